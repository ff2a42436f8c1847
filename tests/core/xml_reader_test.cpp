/*
 * Parses small XML texts and compares the resulting trees and error codes with expected ones.
 * Outline flattens a tree into one string, so a table row can state a whole result. Further tests
 * cover runaway nesting and the conversion between single-byte text and escaped UTF-8.
 */
#include "core/exchange/xml/xml_reader.h"

#include <gmock/gmock.h>

#include "core/exchange/xml/xml_text.h"

namespace nexo {
namespace {

// name{attribute=value}'text'[clear](children)
std::string Outline(const XmlNode& node) {
    std::string outline = node.name;
    // An attribute without a value prints no '=', which keeps {y} distinct from an empty value.
    for (const XmlAttribute& attribute : node.attributes)
        outline += '{' + attribute.name + (attribute.value ? '=' + *attribute.value : "") + '}';
    for (const std::string& text : node.texts)
        outline += '\'' + text + '\'';
    for (const std::string& clear : node.clears)
        outline += '[' + clear + ']';
    for (const XmlNode& child : node.children)
        outline += '(' + Outline(child) + ')';
    return outline;
}

TEST(XmlReader, ToleratesWhatTheCardsSendAndGivesUpOnHardFaults) {
    using enum XmlErrorCode;
    // A missing end tag keeps the tree built so far; the other errors listed leave an empty top
    // node. A text split by a comment is trimmed and joined into one entry, hence the single pair
    // of quotes.
    const std::tuple<const char*, const char*, XmlErrorCode> cases[] = {
        {"<read/>", "read", None},
        {"<?xml version=\"1.0\"?>\n<read><x/></read>", "xml{version=1.0}(read(x))", None},
        {"<a><?pi v=1?><b>2</B></a>", "a(pi{v=1})(b'2')", None},
        {"<a>\r\n x &AMP; y&#60;&#x00e4; = \"z\" > \n</a>", "a'x & y<\xE4 = \"z\" >'", None},
        {"<a>one <!-- c --> two</a>", "a'onetwo'", None},
        {"<a><![CDATA[1<2]]></a>", "a[1<2]", None},
        {"<!DOCTYPE a [<!ENTITY>]><a/>", "[ a [<!ENTITY>](a)", None},
        {"<a><b></a>", "a(b)", MissingEndTag},
        {"<a x=1 y>", "a{x=1}{y}", MissingEndTag},
        {"</a>", "", NoElement},
        {"<a>x & y</a>", "", BadEntity},
        {"<a>&#12</a>", "", BadEntity},
        {"<a>x&#;y</a>", "", BadEntity},
        {"<a>x&#x;y</a>", "", BadEntity},
        {"<a v=\"&#X;\"/>", "", BadEntity},
        {"<a></b>", "", UnmatchedEndTag},
        {"<a><></a>", "", MissingTagName},
        {"<a></>", "", MissingEndTagName},
        {"<a><!-- </a>", "", UnclosedClearSection},
        {"<a x=>", "", UnexpectedToken},
    };
    for (const auto& [text, outline, error] : cases) {
        const XmlDocument document = ParseXmlText(text);
        EXPECT_EQ(Outline(document.top), outline) << text;
        EXPECT_EQ(document.error, error) << text;
    }
}

TEST(XmlReader, EndlessNestingIsRefused) {
    std::string text;
    // Makes 333,334 open tags; the depth limit must win over MissingEndTag.
    while (text.size() < 1'000'000)
        text += "<a>";
    EXPECT_EQ(ParseXmlText(text).error, XmlErrorCode::TooDeep);
}

TEST(XmlText, ScreenTextsTravelAsUtf8) {
    EXPECT_EQ(EscapeXmlText("a<b \xFC"), "a&#x003c;b ü");
    // Unescaping is a single pass, so "&amp;amp;" stops at "&amp;". Unknown entities stay, and
    // what has no single-byte form becomes '?'.
    EXPECT_EQ(UnescapeXmlText("&quot;x&apos; &amp;amp; &xyz; ü Ж \xFF"), "\"x' &amp; &xyz; \xFC ? ?");
}

}  // namespace
}  // namespace nexo

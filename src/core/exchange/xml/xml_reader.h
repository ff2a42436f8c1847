// A small, lenient XML reader. The cards send documents that stock parsers refuse: names in any case,
// missing end tags, unquoted attributes, and text in two encodings. So it works on bytes and never validates.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nexo {

struct XmlAttribute {
    std::string name;
    std::optional<std::string> value;  // nothing: written without '='
};

// Queries ignore case and give an empty node when nothing matches, so they chain.
struct XmlNode {
    std::string name;  // empty for the document node
    std::vector<XmlAttribute> attributes;
    std::vector<XmlNode> children;
    std::vector<std::string> texts;   // trimmed, entities decoded
    std::vector<std::string> clears;  // the contents of CDATA, DOCTYPE, comment and PRE sections

    // Whether this is an element, that is: whether the query found something.
    explicit operator bool() const { return !name.empty(); }

    const XmlNode& Child(std::string_view childName) const;
    const XmlNode& ChildWith(std::string_view childName, std::string_view attribute,
                             std::string_view value) const;
    const XmlAttribute* Attribute(std::string_view attributeName) const;
    // The first text.
    std::optional<std::string_view> Text() const;
};

enum class XmlErrorCode {
    None,
    MissingEndTag,  // this one and the next still give a tree
    NoElement,
    MissingTagName,
    MissingEndTagName,
    UnmatchedEndTag,
    UnclosedClearSection,
    UnexpectedToken,
    BadEntity,
    TooDeep,
};

struct XmlDocument {
    // The only top element, else the document node. The declaration line is an element "xml" that stays
    // open, so everything behind it hangs under it.
    XmlNode top;
    XmlErrorCode error = XmlErrorCode::None;
};

// The text ends at its first zero byte.
XmlDocument ParseXmlText(std::string_view text);

}  // namespace nexo

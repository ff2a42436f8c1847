/*
 * Parses XML text into a tree of XmlNode and looks up elements, attributes and texts in it. Parser
 * descends recursively: ParseContent and ParseElement call each other, and both take their tokens
 * off the front of `rest_`, so the order of the calls is the position in the text. Some faults end
 * the parse and lose the tree; a missing end tag is only noted, and the tree is kept. Lookups
 * ignore case and return an empty node for a missing element, so they can be chained without a
 * check in between.
 */
#include "core/exchange/xml/xml_reader.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "core/exchange/xml/xml_text.h"
#include "platform/code_page.h"

namespace nexo {
namespace {

// Each level of nesting is a level of recursion: a document nested some ten thousand deep, from a card or a
// damaged project file, would overflow the stack. Deeper ones are refused.
constexpr int kMaxDepth = 64;
constexpr std::string_view kWhiteSpace = " \t\r\n";
constexpr auto kNowhere = std::string_view::npos;

// A section that is kept raw up to its closing mark: tags and entities inside are not interpreted.
struct ClearMarker {
    std::string_view open;
    std::string_view close;
};
constexpr ClearMarker kComment{"<!--", "-->"};
constexpr ClearMarker kDoctype{"<!DOCTYPE", ">"};
// The opening marks must differ, since ParseClear finds the closing mark by them. They are matched
// with their case, so "<pre>" is an ordinary element.
constexpr std::array kClearMarkers{ClearMarker{"<![CDATA[", "]]>"}, kDoctype, kComment,
                                   ClearMarker{"<PRE>", "</PRE>"}};

bool SameName(std::string_view a, std::string_view b) {
    // The lengths are compared first, because the comparison covers a.size() characters: "serv"
    // would otherwise equal "service".
    return a.size() == b.size() && qstrnicmp(a.data(), b.data(), a.size()) == 0;
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    return first == kNowhere ? "" : text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// What stands between '&' and ';'. A number names a 16-bit character.
std::optional<char> DecodeEntity(std::string_view entity) {
    for (const XmlEntity& named : kXmlEntities) {
        if (SameName(entity, named.name))
            return named.character;
    }
    if (!entity.starts_with('#'))
        return std::nullopt;
    const bool hex = entity.starts_with("#x") || entity.starts_with("#X");
    const int base = hex ? 16 : 10;
    // A number needs a digit: read as 0, an empty one would put a NUL into the text, which cuts it short
    // where it is stored.
    const std::string_view digits = entity.substr(hex ? 2 : 1);
    if (digits.empty())
        return std::nullopt;
    char16_t character = 0;
    for (const char& c : digits) {
        int digit = 0;
        if (std::from_chars(&c, &c + 1, digit, base).ec != std::errc{})
            return std::nullopt;
        // "#x41" gives 4, then 4 * 16 + 1 = 65, the letter A.
        character = static_cast<char16_t>(character * base + digit);
    }
    // Texts are held with one byte per character, in Windows-1252: "#8364", the euro sign, becomes
    // the byte 0x80.
    return ToCp1252(QStringView(&character, 1)).front();
}

// One bad entity, or a '&' without a ';' behind it, makes the whole text invalid.
std::optional<std::string> DecodeEntities(std::string_view text) {
    std::string decoded;
    for (std::size_t start; (start = text.find('&')) != kNowhere;) {
        const std::size_t end = text.find(';', start);
        const auto character =
            end == kNowhere ? std::nullopt : DecodeEntity(text.substr(start + 1, end - start - 1));
        if (!character)
            return std::nullopt;
        // Decoded characters leave the search, so nothing is decoded twice: "&amp;lt;" gives
        // "&lt;".
        decoded.append(text.substr(0, start)).push_back(*character);
        text.remove_prefix(end + 1);
    }
    return decoded.append(text);
}

// There is no kind for the "?>" of a declaration: its '?' arrives as text, or at the end of one,
// and ParseAttribute removes it.
enum class TokenKind { End, Clear, Open, OpenEnd, OpenDeclaration, Close, CloseEmpty, Equals, Quoted, Text };

// `text` is a view into the parsed text and includes the quotes of a quoted value.
struct Token {
    TokenKind kind;
    std::string_view text;
};

// Takes the next token off the front of `rest`.
Token TakeToken(std::string_view& rest) {
    const auto take = [&rest](TokenKind kind, std::size_t length) {
        const Token token{kind, rest.substr(0, length)};
        rest.remove_prefix(length);
        return token;
    };
    while (!rest.empty() && IsWhiteSpace(rest[0]))
        rest.remove_prefix(1);
    if (rest.empty())
        return take(TokenKind::End, 0);
    if (rest[0] == '<') {
        // Tried before the plain '<', with which these marks begin too.
        for (const ClearMarker& marker : kClearMarkers) {
            if (rest.starts_with(marker.open))
                return take(TokenKind::Clear, marker.open.size());
        }
        if (rest.starts_with("</"))
            return take(TokenKind::OpenEnd, 2);
        return rest.starts_with("<?") ? take(TokenKind::OpenDeclaration, 2) : take(TokenKind::Open, 1);
    }
    if (rest.starts_with("/>"))
        return take(TokenKind::CloseEmpty, 2);
    if (rest[0] == '>' || rest[0] == '=')
        return take(rest[0] == '>' ? TokenKind::Close : TokenKind::Equals, 1);
    if (rest[0] == '"' || rest[0] == '\'') {
        // A '<' before the closing quote means that the quote was never closed. It is then read as
        // ordinary text, which keeps the tags behind it from being swallowed.
        const std::size_t end = rest.find_first_of(rest[0] == '"' ? "\"<" : "'<", 1);
        if (end != kNowhere && rest[end] != '<')
            return take(TokenKind::Quoted, end + 1);
    }
    const auto endsText = [&rest](std::size_t i) {
        const char c = rest[i];
        // A '/' ends the text only as part of "/>": "a/b" stays whole, while "<br/>" gives the
        // name "br".
        return IsWhiteSpace(c) || c == '<' || c == '>' || c == '=' ||
               (c == '/' && rest.substr(i).starts_with("/>"));
    };
    // Starts at 1, so that a token takes at least one character and the parser moves on.
    std::size_t length = 1;
    while (length < rest.size() && !endsText(length))
        ++length;
    return take(TokenKind::Text, length);
}

// The routines return false after a fault that ends the parse.
class Parser {
public:
    explicit Parser(std::string_view text) : rest_(text) {}

    XmlDocument Parse() {
        // A nameless node around the top level; it takes whatever stands outside the elements as
        // well.
        XmlNode document;
        const bool parsed = ParseContent(document, 0, false);
        // Comes before the check for faults: a text without an element is reported as such,
        // whatever else went wrong.
        if (document.children.empty())
            return {std::move(document), XmlErrorCode::NoElement};
        if (!parsed)
            return {{}, error_};
        // A single element with nothing beside it is returned itself, not wrapped in the nameless
        // node. The error can still be set here, for a missing end tag.
        if (document.children.size() == 1 && document.texts.empty() && document.clears.empty())
            return {std::move(document.children.front()), error_};
        return {std::move(document), error_};
    }

private:
    bool Fail(XmlErrorCode error) {
        error_ = error;
        return false;
    }

    bool ParseElement(XmlNode& parent, int depth, bool declaration) {
        const Token name = TakeToken(rest_);
        if (name.kind != TokenKind::Text)
            return Fail(XmlErrorCode::MissingTagName);
        // The top level is depth 1, so 64 levels pass and the 65th is refused.
        if (depth > kMaxDepth)
            return Fail(XmlErrorCode::TooDeep);
        // The reference stays valid because the parent gets no further child until this one is
        // done.
        XmlNode& node = parent.children.emplace_back();
        node.name = name.text;

        Token token = TakeToken(rest_);
        while (token.kind == TokenKind::Text) {
            if (!ParseAttribute(node, token, declaration))
                return false;
        }
        if (token.kind != TokenKind::Close && token.kind != TokenKind::CloseEmpty)
            return Fail(XmlErrorCode::UnexpectedToken);
        // A declaration at the top has no end tag and takes what follows as its content:
        // "<?xml?><a/>" gives a node "xml" with the child "a". A deeper one has no content.
        const bool closed = token.kind == TokenKind::CloseEmpty || (declaration && depth > 1);
        return closed || ParseContent(node, depth, declaration);
    }

    // `token` comes in as the attribute's name and leaves as the token behind the attribute.
    bool ParseAttribute(XmlNode& node, Token& token, bool declaration) {
        const auto withoutMark = [declaration](std::string_view text) {
            return declaration && text.ends_with('?') ? text.substr(0, text.size() - 1) : text;
        };
        std::string_view name = token.text;
        token = TakeToken(rest_);
        if (token.kind != TokenKind::Equals) {
            // The mark can only be on the last name before the '>', so a name followed by another
            // text is left alone.
            if (token.kind != TokenKind::Text)
                name = withoutMark(name);
            // A '?' standing alone is empty by now and adds no attribute.
            if (!name.empty())
                node.attributes.push_back({std::string(name)});
            return true;
        }
        token = TakeToken(rest_);
        if (token.kind != TokenKind::Quoted && token.kind != TokenKind::Text)
            return Fail(XmlErrorCode::UnexpectedToken);
        // An unquoted value may end in the declaration's mark: in "version=1.0?>" the token is
        // "1.0?".
        auto value =
            DecodeEntities(token.kind == TokenKind::Quoted ? token.text.substr(1, token.text.size() - 2)
                                                           : withoutMark(token.text));
        if (!value)
            return Fail(XmlErrorCode::BadEntity);
        node.attributes.push_back({std::string(name), std::move(value)});
        token = TakeToken(rest_);
        return true;
    }

    bool ParseContent(XmlNode& node, int depth, bool declaration) {
        bool afterTextAndComment = false;
        while (true) {
            // Takes everything up to the next '<', or to the end, so the token behind it is an
            // opening mark or the end.
            const std::string_view text = Trimmed(TakeUpTo(rest_.find('<')));
            if (!text.empty() && !AddText(node, text, afterTextAndComment))
                return false;

            const Token token = TakeToken(rest_);
            // A comment does not split a text: "ab<!--x-->cd" becomes the one text "abcd". This
            // matters because XmlNode::Text returns just the first.
            afterTextAndComment = !text.empty() && token.text == kComment.open;
            if (token.kind == TokenKind::End) {
                // The nameless node and a declaration have no end tag, so the end of the text is
                // their normal end.
                if (depth > 0 && !declaration)
                    error_ = XmlErrorCode::MissingEndTag;
                return true;
            }
            if (token.kind == TokenKind::OpenEnd)
                return ParseEndTag(node);
            const bool parsed = token.kind == TokenKind::Clear
                                    ? ParseClear(node, token.text)
                                    : ParseElement(node, depth + 1, token.kind == TokenKind::OpenDeclaration);
            if (!parsed)
                return false;
            // Set when an inner element met the end tag of an outer one. In "<a><b><c></a>", c
            // notes "a" and ends, b does not match and ends, and a matches and clears it.
            if (!pendingEndTag_.empty())
                return CloseByPendingEndTag(node);
        }
    }

    bool AddText(XmlNode& node, std::string_view text, bool joinOverComment) {
        std::optional<std::string> decoded = DecodeEntities(text);
        if (!decoded)
            return Fail(XmlErrorCode::BadEntity);
        if (joinOverComment) {
            // The last section is the comment between the two texts, which ParseClear has just
            // added; it is dropped as they are joined.
            node.clears.pop_back();
            node.texts.back() += *decoded;
        } else {
            node.texts.push_back(std::move(*decoded));
        }
        return true;
    }

    bool ParseClear(XmlNode& node, std::string_view open) {
        std::string_view close = std::ranges::find(kClearMarkers, open, &ClearMarker::open)->close;
        // A '<' before the first '>' means that the document type holds declarations in brackets.
        // Its first '>' would end just the first of them, so "]>" is looked for instead.
        if (open == kDoctype.open && rest_.find('<') < rest_.find('>'))
            close = "]>";
        const std::size_t end = rest_.find(close);
        if (end == kNowhere)
            return Fail(XmlErrorCode::UnclosedClearSection);
        // Kept without its marks, apart from the element's texts, so XmlNode::Text does not return
        // a CDATA section.
        node.clears.emplace_back(TakeUpTo(end));
        rest_.remove_prefix(close.size());
        return true;
    }

    bool ParseEndTag(const XmlNode& node) {
        const Token name = TakeToken(rest_);
        if (name.kind != TokenKind::Text || TakeToken(rest_).kind != TokenKind::Close)
            return Fail(XmlErrorCode::MissingEndTagName);
        // What follows a '/' in the name is ignored: "</a/x>" closes a.
        if (!SameName(name.text.substr(0, name.text.find('/', 1)), node.name)) {
            // Not a fault that ends the parse: the name is kept for the outer elements to compare
            // with theirs.
            error_ = XmlErrorCode::MissingEndTag;
            pendingEndTag_ = name.text;
        }
        return true;
    }

    // The end tag of an outer element closes everything inside it.
    bool CloseByPendingEndTag(const XmlNode& node) {
        // Reaching the nameless node means that no open element had this name.
        if (!node)
            return Fail(XmlErrorCode::UnmatchedEndTag);
        if (SameName(pendingEndTag_, node.name))
            pendingEndTag_ = {};
        return true;
    }

    std::string_view TakeUpTo(std::size_t end) {
        // `end` may be npos, which takes all that is left; hence the prefix is removed by the
        // length taken.
        const std::string_view taken = rest_.substr(0, end);
        rest_.remove_prefix(taken.size());
        return taken;
    }

    // Not parsed yet. The views point into the caller's text, which must outlive the parser.
    std::string_view rest_;
    // Empty unless an end tag is still looking for its element.
    std::string_view pendingEndTag_;
    XmlErrorCode error_ = XmlErrorCode::None;
};

template <typename Predicate>
const XmlNode& FirstChild(const XmlNode& node, Predicate matches) {
    // Static, so that the returned reference stays valid and a search in the empty node finds this
    // one again.
    static const XmlNode kNotFound;
    const auto found = std::ranges::find_if(node.children, matches);
    return found == node.children.end() ? kNotFound : *found;
}

}  // namespace

const XmlNode& XmlNode::Child(std::string_view childName) const {
    return FirstChild(*this, [&](const XmlNode& child) { return SameName(child.name, childName); });
}

const XmlNode& XmlNode::ChildWith(std::string_view childName, std::string_view attribute,
                                  std::string_view value) const {
    return FirstChild(*this, [&](const XmlNode& child) {
        return SameName(child.name, childName) &&
               std::ranges::any_of(child.attributes, [&](const XmlAttribute& candidate) {
                   // An attribute without a value never matches. The value is compared as text, so
                   // "1" does not find "01".
                   return SameName(candidate.name, attribute) && candidate.value &&
                          SameName(*candidate.value, value);
               });
    });
}

const XmlAttribute* XmlNode::Attribute(std::string_view attributeName) const {
    const auto found = std::ranges::find_if(
        attributes, [&](const XmlAttribute& attribute) { return SameName(attribute.name, attributeName); });
    return found == attributes.end() ? nullptr : &*found;
}

std::optional<std::string_view> XmlNode::Text() const {
    // Blank text is never added to a node, so an element of white space counts as having none.
    if (texts.empty())
        return std::nullopt;
    return texts.front();
}

XmlDocument ParseXmlText(std::string_view text) {
    // The text ends at its first NUL, if it has one; what follows is not parsed.
    return Parser(text.substr(0, text.find('\0'))).Parse();
}

}  // namespace nexo

// One description of a section's elements serves both ways: run over a text it writes them, run over a
// parsed element it stores them in the records.
#pragma once

#include <functional>
#include <initializer_list>

#include "core/exchange/xml/xml_reader.h"
#include "core/exchange/xml/xml_text.h"
#include "core/project/fields.h"

namespace nexo::xml {

// A number somewhere in a record. A value too large for its place is cut to the place's width.
struct Cell {
    using Value = long long;

    std::function<Value()> get;
    std::function<void(Value)> set;
};

template <typename T>
requires std::is_integral_v<T> || std::is_enum_v<T> Cell At(T& field) {
    return {[&field] { return static_cast<Cell::Value>(field); },
            [&field](Cell::Value value) { field = static_cast<T>(value); }};
}

template <typename T>
Cell At(LittleEndian<T>& field) {
    return {[&field] { return T{field}; }, [&field](Cell::Value value) { field = static_cast<T>(value); }};
}

// One flag as 0 or 1, or the number in a field of several bits.
template <typename Flag>
Cell At(Flags<Flag>& flags, Flag field) {
    return {[&flags, field] { return flags.Field(field); },
            [&flags, field](Cell::Value value) { flags.SetField(field, static_cast<int>(value)); }};
}

template <typename Flag>
Cell AllOf(Flags<Flag>& flags) {
    return {[&flags] { return flags.Raw(); },
            [&flags](Cell::Value value) { flags.SetRaw(static_cast<typename Flags<Flag>::Bits>(value)); }};
}

// The four digits as a number, in units of `step`.
Cell At(Bcd4& digits, int step = 1);

// The number as the document has it: `offset` more than the record.
Cell Plus(Cell cell, int offset);

// A flag that is set for "off".
Cell Inverted(Cell flag);

// The word for a value. Of several words with one value, or values with one word, the first counts.
struct Word {
    template <typename T>
    constexpr Word(std::string_view text, T value) : text(text), value(static_cast<int>(value)) {}

    std::string_view text;
    int value;
};
using Words = std::initializer_list<Word>;

std::string_view WordFor(Words words, Cell::Value value, std::string_view otherwise = {});
int ValueOf(Words words, std::string_view text, int otherwise = 0);

// What an element that is missing, or has no text, does to its field.
enum class IfMissing { Keep, Reset };

class Fields {
public:
    explicit Fields(std::string& text) : text_(&text) {}
    explicit Fields(const XmlNode& element) : element_(&element) {}

    bool Writing() const { return text_ != nullptr; }
    // Whether the element being read is there at all.
    bool Found() const { return Writing() || static_cast<bool>(*element_); }

    // An element that holds others. The contents are described even when it is missing.
    using Contents = std::function<void(Fields&)>;
    void ParameterGroup(std::string_view name, const Contents& contents);
    void ParameterGroup(std::string_view name, std::string_view attribute, int number,
                        const Contents& contents);

    // An element that is only written, and the text of one that is only read.
    void Put(std::string_view name, std::string_view value);
    void Put(std::string_view name, Cell::Value value) { Put(name, std::to_string(value)); }
    std::optional<std::string_view> Get(std::string_view name) const;
    std::optional<Cell::Value> GetInteger(std::string_view name, int base = 10) const;
    std::optional<double> GetReal(std::string_view name) const;

    // A text that holds no number leaves the field as it is.
    void Number(std::string_view name, const Cell& cell, IfMissing ifMissing = IfMissing::Keep);
    // A decimal fraction, which the record keeps as a count of 1 / stepsPerUnit.
    void Steps(std::string_view name, const Cell& cell, int stepsPerUnit);
    // An unknown word is read as 0; a value without a word leaves the element out.
    void Choice(std::string_view name, const Cell& cell, Words words, IfMissing ifMissing = IfMissing::Keep);
    void Switch(std::string_view name, const Cell& flag) { Choice(name, flag, {{"off", 0}, {"on", 1}}); }

    // Every text is escaped, not only those that the card shows on screen: a bare '&' or '<' in a name, a
    // channel name or a language would leave the document, and the project file that keeps it, unreadable.
    template <std::size_t N>
    void Text(std::string_view name, FixedText<N>& field, IfMissing ifMissing = IfMissing::Keep) {
        if (Writing())
            Put(name, EscapeXmlMarkup(field.View()));
        else if (const auto text = Get(name); text || ifMissing == IfMissing::Reset)
            field.SetBytes(text.value_or(""));
    }

    // A text that the card shows on screen.
    template <std::size_t N>
    void Utf8Text(std::string_view name, FixedText<N>& field) {
        if (Writing())
            Put(name, EscapeXmlText(field.View()));
        else if (const auto text = Get(name))
            field.SetBytes(UnescapeXmlText(*text));
    }

private:
    void WriteGroup(std::string_view name, std::string_view attributes, const Contents& contents);

    std::string* text_ = nullptr;
    const XmlNode* element_ = nullptr;
};

}  // namespace nexo::xml

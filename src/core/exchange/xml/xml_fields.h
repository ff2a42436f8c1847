// One description of a section's elements serves both ways: run over a text it writes them, run over a
// parsed element it stores them in the records.
#pragma once

#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "core/exchange/xml/xml_reader.h"
#include "core/exchange/xml/xml_text.h"
#include "core/project/fields.h"

namespace nexo::xml {

// A number somewhere in a record, and the values that its place holds. A value outside them is not taken:
// cut to the place's width, a service 70000 would become the real service 4464.
struct Cell {
    using Value = long long;

    std::function<Value()> get;
    std::function<void(Value)> set;
    Value lowest = std::numeric_limits<Value>::min();
    Value highest = std::numeric_limits<Value>::max();

    bool Holds(Value value) const { return value >= lowest && value <= highest; }
};

template <typename T>
constexpr std::pair<Cell::Value, Cell::Value> RangeOf() {
    if constexpr (std::is_enum_v<T>)
        return RangeOf<std::underlying_type_t<T>>();
    else
        return {std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
}

template <typename T>
requires std::is_integral_v<T> || std::is_enum_v<T> Cell At(T& field) {
    return {[&field] { return static_cast<Cell::Value>(field); },
            [&field](Cell::Value value) { field = static_cast<T>(value); }, RangeOf<T>().first,
            RangeOf<T>().second};
}

template <typename T>
Cell At(LittleEndian<T>& field) {
    return {[&field] { return T{field}; }, [&field](Cell::Value value) { field = static_cast<T>(value); },
            RangeOf<T>().first, RangeOf<T>().second};
}

// One flag as 0 or 1, or the number in a field of several bits.
template <typename Flag>
Cell At(Flags<Flag>& flags, Flag field) {
    const auto mask = static_cast<Cell::Value>(field);
    return {[&flags, field] { return flags.Field(field); },
            [&flags, field](Cell::Value value) { flags.SetField(field, static_cast<int>(value)); }, 0,
            mask / (mask & -mask)};
}

template <typename Flag>
Cell AllOf(Flags<Flag>& flags) {
    using Bits = typename Flags<Flag>::Bits;
    return {[&flags] { return flags.Raw(); },
            [&flags](Cell::Value value) { flags.SetRaw(static_cast<Bits>(value)); }, RangeOf<Bits>().first,
            RangeOf<Bits>().second};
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
    // Where `leftOut` is given, each value that was not taken is added to it: where it stands and what it
    // says, e.g. "decoder 1 / sid: 70000".
    explicit Fields(const XmlNode& element, std::vector<std::string>* leftOut = nullptr)
        : element_(&element), leftOut_(leftOut) {}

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

    // A text that holds no number, or one that the field can't hold, leaves the field as it is.
    void Number(std::string_view name, const Cell& cell, IfMissing ifMissing = IfMissing::Keep);
    // The same for a value that the caller took from the element's text.
    void Take(std::string_view name, const Cell& cell, std::optional<Cell::Value> value);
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
    Fields Inner(const XmlNode& element, std::string_view name) const;
    void LeaveOut(std::string_view name) const;

    std::string* text_ = nullptr;
    const XmlNode* element_ = nullptr;
    std::vector<std::string>* leftOut_ = nullptr;
    std::string where_;  // the groups around, e.g. "decoder 1 / video / "
};

}  // namespace nexo::xml

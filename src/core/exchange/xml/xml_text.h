// Texts and numbers on their way into and out of the cards' XML.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace nexo {

// &apos; is the apostrophe, wherever it is read: taken as the acute accent 0xB4, a name sent with an
// apostrophe would come back with another character.
struct XmlEntity {
    std::string_view name;
    char character;
};
constexpr std::array<XmlEntity, 5> kXmlEntities{
    {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}}};

// Turns the five markup characters into numeric entities; all other bytes stay.
std::string EscapeXmlMarkup(std::string_view text);

// For the texts that the card shows on screen, which travel as UTF-8. Both ways take a text of any length
// whole: emptied once it outgrew a fixed buffer, an on-screen text of 128 characters, each of which may be
// escaped into eight, would be lost from the card and the project.
std::string EscapeXmlText(std::string_view cp1252);
// The way back, for a text from the reader. Named entities are decoded once more: the card escapes twice.
std::string UnescapeXmlText(std::string_view utf8);

// Takes a leading number off the front of the text, as scanf would; nothing when there is none.
std::optional<long long> TakeInteger(std::string_view& text, int base = 10);
std::optional<long long> LeadingInteger(std::string_view text, int base = 10);
// Read as a double even where the card's format asks for single precision: as a float, "474.3" is
// 474.29998, and cut to tenths it would program 474,2 MHz.
std::optional<double> LeadingReal(std::string_view text);

// The value in whole steps of 1 / stepsPerUnit, the rest cut off: 13.2 is 132 tenths, never 131. Nothing for
// a value far beyond what any field holds, so that the field's own range check refuses it rather than a
// value cut to some limit of its own.
std::optional<long long> WholeSteps(double value, int stepsPerUnit);

// Like "%.*f", whatever the locale.
std::string FixedPointText(double value, int decimals);
// Like "%0*d" and "%0*x".
std::string PaddedNumberText(long long value, int width, int base = 10);

}  // namespace nexo

/*
 * Converts card text between CP1252 and UTF-8, and numbers to text and back. Outgoing markup is
 * escaped before the encoding changes, and incoming entities are decoded before it changes back;
 * both use one entity table of ASCII characters, which the two encodings share. The number readers
 * skip the same blanks and plus sign, and give nothing on failure.
 */
#include "core/exchange/xml/xml_text.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/code_page.h"

namespace nexo {
namespace {

std::string ConvertAnsiToUtf8(std::string_view text) {
    return FromCp1252(text).toStdString();
}

std::string ConvertUtf8ToAnsi(std::string_view text) {
    return ToCp1252(QString::fromUtf8(text.data(), std::ssize(text)));
}

const XmlEntity* LeadingEntity(std::string_view text) {
    if (!text.starts_with('&'))
        return nullptr;
    // Without a semicolon this is npos, and the check at the return discards whatever the lookup
    // found.
    const std::size_t end = text.find(';');
    const auto found = std::ranges::find(kXmlEntities, text.substr(1, end - 1), &XmlEntity::name);
    return end == text.npos || found == kXmlEntities.end() ? nullptr : &*found;
}

std::string_view NumberStart(std::string_view text) {
    // Text of blanks alone gives npos here, so the minimum keeps the cut within the text.
    text.remove_prefix(std::min(text.find_first_not_of(" \t\r\n"), text.size()));
    return text.starts_with('+') ? text.substr(1) : text;
}

}  // namespace

std::string EscapeXmlMarkup(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (std::ranges::find(kXmlEntities, c, &XmlEntity::character) == kXmlEntities.end())
            escaped += c;
        else
            escaped += "&#x" + PaddedNumberText(c, 4, 16) + ';';
    }
    return escaped;
}

std::string EscapeXmlText(std::string_view cp1252) {
    return ConvertAnsiToUtf8(EscapeXmlMarkup(cp1252));
}

std::string UnescapeXmlText(std::string_view utf8) {
    std::string decoded;
    // One pass from the left: a decoded character is not read again, so "&amp;lt;" gives "&lt;".
    // An ampersand that starts no known entity is copied as it is.
    while (!utf8.empty()) {
        const XmlEntity* entity = LeadingEntity(utf8);
        decoded += entity ? entity->character : utf8.front();
        utf8.remove_prefix(entity ? entity->name.size() + 2 : 1);
    }
    return ConvertUtf8ToAnsi(decoded);
}

std::optional<long long> TakeInteger(std::string_view& text, int base) {
    std::string_view digits = NumberStart(text);
    if (base == 16 && (digits.starts_with("0x") || digits.starts_with("0X")))
        digits.remove_prefix(2);
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), value, base);
    if (error != std::errc{})
        return std::nullopt;
    // Moved on success only: "12,5" gives 12 and leaves ",5", while a number too big for long long
    // leaves the caller's text untouched.
    text = {end, digits.end()};
    return value;
}

std::optional<long long> LeadingInteger(std::string_view text, int base) {
    return TakeInteger(text, base);
}

std::optional<double> LeadingReal(std::string_view text) {
    text = NumberStart(text);
    double value = 0;
    // from_chars also accepts "inf" and "nan", which the finite check refuses.
    if (std::from_chars(text.begin(), text.end(), value).ec != std::errc{} || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> WholeSteps(double value, int stepsPerUnit) {
    // Far beyond any field, and still exact in a long long: a value beyond it is none that a field holds.
    constexpr double kLimit = 1e15;
    constexpr double kRoundingError = 1e-6;
    const double steps = value * stepsPerUnit;
    // The negated comparison refuses NaN too.
    if (!(std::abs(steps) <= kLimit))
        return std::nullopt;
    // 4.35 in hundredths comes out as 434.99999999999994; the push away from zero makes the cut
    // give 435, and -435 for -4.35.
    return static_cast<long long>(steps + std::copysign(kRoundingError, steps));
}

std::string FixedPointText(double value, int decimals) {
    return QByteArray::number(value, 'f', decimals).toStdString();
}

std::string PaddedNumberText(long long value, int width, int base) {
    return QByteArray::number(value, base).rightJustified(width, '0').toStdString();
}

}  // namespace nexo

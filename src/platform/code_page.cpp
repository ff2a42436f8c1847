#include "platform/code_page.h"

#include <algorithm>
#include <array>

#include "platform/bytes.h"

namespace nexo {
namespace {

constexpr int kFirstNonAscii = 0x80;

// Bytes 0x80 to 0x9F; all others are Latin-1.
constexpr std::array<char16_t, 32> kWestern = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes 0x80 to 0xBF; the alphabet follows in order.
constexpr std::array<char16_t, 64> kCyrillic = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};
constexpr char16_t kCyrillicCapitalA = 0x0410;

char16_t DecodeWestern(Byte byte) {
    const std::size_t index = byte - kFirstNonAscii;
    return index < kWestern.size() ? kWestern[index] : byte;
}

char16_t DecodeCyrillic(Byte byte) {
    if (byte < kFirstNonAscii)
        return byte;
    const std::size_t index = byte - kFirstNonAscii;
    return index < kCyrillic.size() ? kCyrillic[index] : kCyrillicCapitalA + (index - kCyrillic.size());
}

char EncodeWestern(char16_t character) {
    if (character <= 0xFF && DecodeWestern(LowByte(character)) == character)
        return static_cast<char>(character);
    const auto found = std::ranges::find(kWestern, character);
    return found == kWestern.end() ? '?' : static_cast<char>(kFirstNonAscii + (found - kWestern.begin()));
}

QString Decode(std::string_view bytes, char16_t (*decode)(Byte)) {
    QString text;
    text.reserve(std::ssize(bytes));
    for (const Byte byte : AsBytes(bytes))
        text += QChar(decode(byte));
    return text;
}

}  // namespace

QString FromCp1252(std::string_view bytes) {
    return Decode(bytes, DecodeWestern);
}

std::string ToCp1252(QStringView text) {
    std::string bytes;
    for (const QChar character : text)
        bytes += EncodeWestern(character.unicode());
    return bytes;
}

QString FromCp1251(std::string_view bytes) {
    return Decode(bytes, DecodeCyrillic);
}

}  // namespace nexo

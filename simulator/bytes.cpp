/*
 * Reads byte strings without running past their end, and builds or converts them; Slice pads to a
 * fixed size where From returns only what exists.
 */
#include "simulator/bytes.h"

#include <algorithm>
#include <sstream>

namespace nexo::sim {

int At(ByteSpan bytes, std::size_t position) {
    return position < bytes.size() ? bytes[position] : 0;
}

int WordAt(ByteSpan bytes, std::size_t position) {
    return At(bytes, position) << 8 | At(bytes, position + 1);
}

Bytes Slice(ByteSpan bytes, std::size_t position, std::size_t size) {
    Bytes slice = From(bytes, position, size);
    slice.resize(size);
    return slice;
}

Bytes From(ByteSpan bytes, std::size_t position, std::size_t limit) {
    // subspan and first require bounds within the span, so both are clamped; a position past the
    // end gives an empty result.
    const ByteSpan rest = bytes.subspan(std::min(position, bytes.size()));
    const ByteSpan part = rest.first(std::min(limit, rest.size()));
    return {part.begin(), part.end()};
}

Bytes BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string TextOf(ByteSpan bytes) {
    return {bytes.begin(), std::ranges::find(bytes, 0)};
}

std::string Hex(ByteSpan bytes) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

Bytes FromHex(std::string_view text) {
    std::istringstream stream{std::string(text)};
    Bytes bytes;
    // Numbers are split at white space, and reading stops at the first that is not hexadecimal;
    // each keeps its low 8 bits.
    for (unsigned value = 0; stream >> std::hex >> value;)
        bytes.push_back(value);
    return bytes;
}

Packer& Packer::Number(std::uint64_t value, int width) {
    // Number(0x1234, 2) appends 0x12, then 0x34; bits above the width are dropped.
    while (width-- > 0)
        bytes_.push_back(value >> 8 * width);
    return *this;
}

Packer& Packer::Add(ByteSpan bytes) {
    for (const std::uint8_t byte : bytes)
        bytes_.push_back(byte);
    return *this;
}

}  // namespace nexo::sim

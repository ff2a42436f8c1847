// The vocabulary for raw bytes, whether they come from a file, a device or a record.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace nexo {

using Byte = std::uint8_t;
using Bytes = std::vector<Byte>;
using ByteView = std::span<const Byte>;

inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const Byte*>(text.data()), text.size()};
}

inline std::string_view AsChars(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes ToBytes(ByteView bytes) {
    return {bytes.begin(), bytes.end()};
}

constexpr Byte HighByte(unsigned word) {
    return static_cast<Byte>(word >> 8);
}

constexpr Byte LowByte(unsigned word) {
    return static_cast<Byte>(word);
}

constexpr std::uint16_t MakeWord(Byte high, Byte low) {
    return static_cast<std::uint16_t>(high << 8 | low);
}

}  // namespace nexo

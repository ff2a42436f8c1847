// Byte strings, and the few ways in which the devices put numbers and texts into them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nexo::sim {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

// Reading past the end gives zeros, as a device sees a frame in its cleared buffer.
int At(ByteSpan bytes, std::size_t position);
int WordAt(ByteSpan bytes, std::size_t position);  // High byte first.
Bytes Slice(ByteSpan bytes, std::size_t position, std::size_t size);

// What there is from the position on, at most `limit` bytes.
Bytes From(ByteSpan bytes, std::size_t position, std::size_t limit = std::dynamic_extent);

// Two decimal digits in one byte.
constexpr int Bcd(int number) {
    return number / 10 << 4 | number % 10;
}

Bytes BytesOf(std::string_view text);
std::string TextOf(ByteSpan bytes);  // Up to the first zero.

std::string Hex(ByteSpan bytes);  // "55 AA 03"
Bytes FromHex(std::string_view text);

// Builds a byte string; numbers go high byte first.
class Packer {
public:
    Packer& Byte(std::uint64_t value) { return Number(value, 1); }
    Packer& Word(std::uint64_t value) { return Number(value, 2); }
    Packer& Long(std::uint64_t value) { return Number(value, 4); }
    Packer& Number(std::uint64_t value, int width);
    Packer& Add(ByteSpan bytes);
    Packer& Text(std::string_view text) { return Add(BytesOf(text)); }
    Packer& Field(std::string_view text, std::size_t width) { return Add(Slice(BytesOf(text), 0, width)); }
    Packer& CountedText(std::string_view text) { return Byte(text.size()).Text(text); }
    Packer& Zeros(std::size_t count) { return Add(Bytes(count)); }

    const Bytes& Done() const { return bytes_; }

private:
    Bytes bytes_;
};

}  // namespace nexo::sim

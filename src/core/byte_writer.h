// Builds frames, tables and files front to back. Calls chain: ByteWriter().U8(slot).Be16(pid).Take().
#pragma once

#include <utility>

#include "core/project/fields.h"

namespace nexo {

class ByteWriter {
public:
    ByteWriter& U8(unsigned value) {
        bytes_.push_back(LowByte(value));
        return *this;
    }
    ByteWriter& Be16(unsigned value) { return U8(value >> 8).U8(value); }
    ByteWriter& Be24(unsigned value) { return U8(value >> 16).Be16(value); }
    ByteWriter& Be32(unsigned value) { return U8(value >> 24).Be24(value); }
    // Four BCD digits, high byte first.
    ByteWriter& Bcd(Bcd4 digits) { return Be16(digits.Word()); }

    ByteWriter& Append(ByteView bytes);
    ByteWriter& Zeros(std::size_t count);
    // Exactly `width` bytes: cut, or filled up with zeros.
    ByteWriter& Padded(ByteView bytes, std::size_t width);

    ByteWriter& Text(std::string_view text) { return Append(AsBytes(text)); }
    ByteWriter& Line(std::string_view text = {}) { return Text(text).Text("\r\n"); }

    // A record or field in its stored form.
    template <Record T>
    ByteWriter& Write(const T& record) {
        return Append(BytesOf(record));
    }

    std::size_t Size() const { return bytes_.size(); }
    ByteView View() const { return bytes_; }
    Bytes Take() { return std::exchange(bytes_, {}); }

private:
    Bytes bytes_;
};

}  // namespace nexo

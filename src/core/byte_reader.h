// The one reader for bytes that come from outside: files, devices and servers.
#pragma once

#include "core/project/fields.h"

namespace nexo {

// A read past the end yields zeros and fails the reader for good. So parse straight through into a
// copy, test Ok() once, and only then take the result over.
class ByteReader {
public:
    explicit ByteReader(ByteView bytes) : bytes_(bytes) {}

    [[nodiscard]] bool Ok() const { return !failed_; }
    // For the parser's own objections, such as a count beyond its table.
    void Fail() { failed_ = true; }

    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return failed_ ? 0 : bytes_.size() - position_; }
    bool AtEnd() const { return Remaining() == 0; }
    // The unread bytes, without taking them.
    ByteView Rest() const { return bytes_.last(Remaining()); }

    void Seek(std::size_t position);
    void Skip(std::size_t count) { Take(count); }

    // The next bytes; none when there are too few.
    ByteView Take(std::size_t count);
    // A reader over the next bytes; it has failed when there are too few.
    ByteReader Sub(std::size_t count);

    Byte U8() { return static_cast<Byte>(BigEndian(1)); }
    std::uint16_t Be16() { return static_cast<std::uint16_t>(BigEndian(2)); }
    std::uint32_t Be24() { return BigEndian(3); }
    std::uint32_t Be32() { return BigEndian(4); }
    // Four BCD digits, high byte first.
    Bcd4 Bcd() { return Bcd4::FromWord(Be16()); }

    // A record or field in its stored form, e.g. Read<Le16>().
    template <Record T>
    T Read() {
        T record{};
        ReadInto(record);
        return record;
    }

    // Leaves the record as it is when there are too few bytes.
    template <Record T>
    void ReadInto(T& record) {
        CopyInto(record, Take(sizeof(T)));
    }

private:
    std::uint32_t BigEndian(std::size_t width);

    ByteView bytes_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

}  // namespace nexo

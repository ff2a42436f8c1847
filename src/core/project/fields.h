// The small value types from which all records are built. Each has alignment 1 and no padding, so a
// struct of them is its own byte layout on every machine.
#pragma once

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "platform/bytes.h"
#include "platform/code_page.h"

// Pins a field to its place in a record: files and devices depend on it.
#define NEXO_FIELD_AT(Type, field, offset) static_assert(offsetof(Type, field) == (offset))

namespace nexo {

// Bytes that are spare, or that only another view understands. They pass through untouched.
template <std::size_t N>
using Reserved = std::array<Byte, N>;

// An integer stored low byte first.
template <std::integral T>
class LittleEndian {
public:
    constexpr LittleEndian() = default;
    constexpr LittleEndian(T value) {
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes_[i] = static_cast<Byte>(value >> (8 * i));
    }

    constexpr operator T() const {
        std::make_unsigned_t<T> value = 0;
        for (std::size_t i = sizeof(T); i-- > 0;)
            value = value << 8 | bytes_[i];
        return static_cast<T>(value);
    }

private:
    std::array<Byte, sizeof(T)> bytes_{};
};

using Le16 = LittleEndian<std::uint16_t>;
using Le32 = LittleEndian<std::int32_t>;

// A word stored high byte first, as devices send it.
class Be16 {
public:
    constexpr Be16() = default;
    constexpr Be16(std::uint16_t value) : high_(HighByte(value)), low_(LowByte(value)) {}
    constexpr operator std::uint16_t() const { return MakeWord(high_, low_); }

private:
    Byte high_ = 0;
    Byte low_ = 0;
};

// Named bits: the enumerators of Flag are masks, and its underlying type gives the width. An enumerator
// of several bits names a small number, read and written with Field and SetField.
template <typename Flag>
class Flags {
public:
    using Bits = std::underlying_type_t<Flag>;

    constexpr Bits Raw() const { return bits_; }
    constexpr void SetRaw(Bits bits) { bits_ = bits; }

    constexpr bool Has(Flag flag) const { return (Raw() & Mask(flag)) != 0; }
    constexpr void Set(Flag flag, bool on = true) { SetRaw(on ? Raw() | Mask(flag) : Raw() & ~Mask(flag)); }
    constexpr void Clear(Flag flag) { Set(flag, false); }

    constexpr int Field(Flag field) const { return (Raw() & Mask(field)) / LowestBit(field); }
    constexpr void SetField(Flag field, int value) {
        SetRaw((Raw() & ~Mask(field)) | (static_cast<Bits>(value) * LowestBit(field) & Mask(field)));
    }

    constexpr bool operator==(const Flags& other) const { return Raw() == other.Raw(); }

private:
    static constexpr Bits Mask(Flag flag) { return static_cast<Bits>(flag); }
    static constexpr int LowestBit(Flag field) { return Mask(field) & -Mask(field); }

    LittleEndian<Bits> bits_;
};

// Windows-1252 text of at most N - 1 characters. Reading never leaves the field, terminated or not.
template <std::size_t N>
class FixedText {
public:
    static constexpr int kMaxLength = N - 1;

    constexpr std::string_view View() const {
        const std::string_view all(chars_.data(), kMaxLength);
        return all.substr(0, all.find('\0'));
    }
    QString Text() const { return FromCp1252(View()); }
    // The text that starts at byte `from` and ends at a NUL or after `length` bytes, where a field holds
    // two texts side by side.
    constexpr std::string_view ViewAt(std::size_t from, std::size_t length) const {
        const std::string_view part = std::string_view(chars_.data(), kMaxLength).substr(from, length);
        return part.substr(0, part.find('\0'));
    }
    constexpr bool IsEmpty() const { return chars_[0] == '\0'; }

    // Both cut the text to the field. Storing the text that is already there changes no byte.
    void Set(const QString& text) { SetBytes(ToCp1252(text)); }
    constexpr void SetBytes(std::string_view text) {
        text = text.substr(0, std::min<std::size_t>(text.find('\0'), kMaxLength));
        if (text == View())
            return Terminate();
        std::array<char, N> chars{};
        std::ranges::copy(text, chars.begin());
        chars_ = chars;
    }
    constexpr void Clear() { chars_ = {}; }
    // Leaves a terminated text unwritten, as Zero leaves a blank record.
    constexpr void Terminate() {
        if (chars_.back() != '\0')
            chars_.back() = '\0';
    }

    constexpr bool operator==(std::string_view text) const { return View() == text; }

private:
    std::array<char, N> chars_{};
};

// Four packed-BCD digits. Records store them low byte first (Bcd4), lists and frames high byte first.
template <bool kHighByteFirst>
class PackedBcd {
public:
    constexpr PackedBcd() = default;
    constexpr PackedBcd(Byte high, Byte low)
        : bytes_{kHighByteFirst ? high : low, kHighByteFirst ? low : high} {}
    constexpr PackedBcd(const PackedBcd<!kHighByteFirst>& other) : PackedBcd(other.High(), other.Low()) {}

    // 0x4740 is the number 4740.
    static constexpr PackedBcd FromWord(std::uint16_t word) { return {HighByte(word), LowByte(word)}; }
    static constexpr PackedBcd FromInt(int value) {
        return {PackPair(value / 100 % 100), PackPair(value % 100)};
    }

    constexpr Byte High() const { return bytes_[kHighByteFirst ? 0 : 1]; }
    constexpr Byte Low() const { return bytes_[kHighByteFirst ? 1 : 0]; }
    constexpr std::uint16_t Word() const { return MakeWord(High(), Low()); }
    constexpr int ToInt() const { return UnpackPair(High()) * 100 + UnpackPair(Low()); }
    // False when a nibble is above 9, as in bytes that never were BCD.
    constexpr bool IsDecimal() const { return FromInt(ToInt()) == *this; }

    constexpr bool operator==(const PackedBcd&) const = default;

private:
    static constexpr Byte PackPair(int value) { return static_cast<Byte>(value / 10 << 4 | value % 10); }
    static constexpr int UnpackPair(Byte pair) { return (pair >> 4) * 10 + (pair & 0x0F); }

    std::array<Byte, 2> bytes_{};
};

using Bcd4 = PackedBcd<false>;
using Bcd4HighFirst = PackedBcd<true>;

// Anything whose bytes are its file and wire form.
template <typename T>
concept Record = std::is_trivially_copyable_v<T> && alignof(T) == 1;

template <Record T>
ByteView BytesOf(const T& record) {
    return {reinterpret_cast<const Byte*>(&record), sizeof(T)};
}

template <Record T>
std::span<Byte> WritableBytesOf(T& record) {
    return {reinterpret_cast<Byte*>(&record), sizeof(T)};
}

// Copies as many bytes as both sides have; the rest of the record stays.
template <Record T>
void CopyInto(T& record, ByteView bytes) {
    std::ranges::copy(bytes.first(std::min(bytes.size(), sizeof(T))), WritableBytesOf(record).begin());
}

// Whether every byte is zero. Reading never-written pages of a large allocation costs no memory.
inline bool IsBlank(ByteView bytes) {
    // Each byte equals the one after it, and the first is zero.
    return bytes.empty() ||
           (bytes[0] == 0 && std::memcmp(bytes.data(), bytes.data() + 1, bytes.size() - 1) == 0);
}

// Unlike assigning {}, this builds no temporary, which matters for the large records. A record that is blank
// already is left alone: writing zeros would make the system give memory to pages of a stream record that
// nothing has used.
template <Record T>
void Zero(T& record) {
    if (!IsBlank(BytesOf(record)))
        std::ranges::fill(WritableBytesOf(record), 0);
}

template <Record T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The entries in use of a table whose count came from a file or a device: never more than it has room for.
template <typename Table>
auto FirstEntries(Table& table, int count) {
    return std::span(table).first(std::clamp<std::ptrdiff_t>(count, 0, std::ssize(table)));
}

}  // namespace nexo

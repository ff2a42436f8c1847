// Moves the fields of one table record to or from its bytes, so that a codec states its layout once for
// both directions. Numbers travel high byte first.
#pragma once

#include <string>
#include <vector>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/exchange/tables/table_item.h"

namespace nexo {

class RecordIo {
public:
    RecordIo(ByteWriter& out, TableItem item) : out_(&out), item_(item) {}
    explicit RecordIo(ByteReader& in) : in_(&in) {}

    bool Reading() const { return in_ != nullptr; }
    bool Writing() const { return !Reading(); }

    // For records, or parts of them, that travel in one direction only.
    ByteReader& In() { return *in_; }
    ByteWriter& Out() { return *out_; }
    TableItem Item() const { return item_; }

    // The number of the output or input that the record is about. They return its index, which is below
    // `count` even when the record is refused.
    int Output(int count) { return Locate("output", item_.part, count); }
    int Input(int count) { return Locate("input", item_.value, count); }
    int Index(Byte number, int count);

    // Each field is an integer, an enumeration or Flags.
    void Bytes8(auto&... fields) { (Field(fields, 1), ...); }
    void Words(auto&... fields) { (Field(fields, 2), ...); }
    void Long(auto& field) { Field(field, 4); }
    // A byte that is sent as given and ignored on arrival.
    void Fixed(Byte value) { Bytes8(value); }

    // BCD digits as a binary number of `width` bytes, in units `factor` times smaller. A number of more
    // than four digits is not taken: cut to them, 1234.5 MHz would be the real channel at 234.5 MHz.
    void Decimal(Bcd4& digits, int width, std::string_view name, int factor = 1);

    // For a number received into a field of fewer bits than it travels in: one above `highest` is not
    // taken, and `value` gets `held` back.
    template <typename T>
    void Within(T& value, T held, int highest, std::string_view name) {
        if (Reading() && static_cast<int>(value) > highest) {
            Decline(name, static_cast<std::uint32_t>(value));
            value = held;
        }
    }

    // A length byte and the text.
    template <std::size_t N>
    void Text(FixedText<N>& text) {
        const std::size_t length = Count(text.View().size(), text.kMaxLength, "characters");
        if (Reading())
            text.SetBytes(AsChars(in_->Take(length)));
        else
            out_->Text(text.View());
    }

    // A count byte. One that exceeds the room is cut when written, and refused when read.
    std::size_t Count(std::size_t count, std::size_t room, std::string_view what = "entries");

    // The count byte of a record that has `count`, `entry` and InUse(), then each entry.
    template <typename List>
    void Entries(List& list, auto transferEntry) {
        const std::size_t count = Count(list.InUse().size(), list.entry.size());
        if (Reading())
            Assign(list.count, static_cast<Byte>(count));
        for (auto& entry : std::span(list.entry).first(count))
            transferEntry(entry);
    }

    // Refuses a received record unless the condition holds. `fault` says why, e.g. "33 entries".
    void Require(bool condition, std::string_view fault);

    // Where in the record, and why, it was refused, to follow the record's name: " output 2 input 3: 200
    // entries", or ": output 9".
    std::string Fault() const;
    // The values that were not taken, where they stand and what they were: "output 1 / frequency: 1234500".
    const std::vector<std::string>& NotTaken() const { return notTaken_; }

private:
    int Locate(std::string_view what, Byte number, int count);
    void Decline(std::string_view name, std::uint32_t value);

    // A field that holds the value already is not written: most of a stream record's tables arrive empty,
    // and their pages then stay without memory.
    template <typename T, typename Value>
    static void Assign(T& field, Value value) {
        if (!(field == value))
            field = value;
    }

    template <typename T>
    void Field(T& field, int width) {
        if constexpr (requires { field.Raw(); }) {
            auto bits = field.Raw();
            Field(bits, width);
            if (bits != field.Raw())
                field.SetRaw(bits);
        } else if (Reading()) {
            Assign(field, static_cast<T>(Number(0, width)));
        } else {
            Number(static_cast<std::uint32_t>(field), width);
        }
    }

    std::uint32_t Number(std::uint32_t value, int width);

    ByteReader* in_ = nullptr;
    ByteWriter* out_ = nullptr;
    TableItem item_{};
    std::string where_;  // the output and input read so far, e.g. "output 2 input 3"
    std::string fault_;
    std::vector<std::string> notTaken_;
};

}  // namespace nexo

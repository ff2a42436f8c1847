#include "core/exchange/tables/record_io.h"

namespace nexo {

int RecordIo::Index(Byte number, int count) {
    return Locate("number", number, count);
}

// An output begins the place in the record, and an input follows it.
int RecordIo::Locate(std::string_view what, Byte number, int count) {
    Bytes8(number);
    if (Reading()) {
        const std::string place = std::string(what) + ' ' + std::to_string(number);
        const bool known = number >= 1 && number <= count;
        Require(known, place);
        if (known && fault_.empty())
            where_ = what == "input" && !where_.empty() ? where_ + ' ' + place : place;
    }
    return std::clamp<int>(number, 1, count) - 1;
}

void RecordIo::Decimal(Bcd4& digits, int width, std::string_view name, int factor) {
    constexpr std::uint32_t kMostDigits = 9999;
    const std::uint32_t number = Number(digits.ToInt() * factor, width);
    if (!Reading())
        return;
    if (number / factor > kMostDigits)
        Decline(name, number);
    else
        digits = Bcd4::FromInt(static_cast<int>(number / factor));
}

std::size_t RecordIo::Count(std::size_t count, std::size_t room, std::string_view what) {
    count = Number(std::min(count, room), 1);
    if (count > room)
        Require(false, std::to_string(count) + ' ' + std::string(what));
    return std::min(count, room);
}

void RecordIo::Require(bool condition, std::string_view fault) {
    if (!Reading() || condition)
        return;
    if (fault_.empty() && in_->Ok())
        fault_ = fault;
    in_->Fail();
}

std::string RecordIo::Fault() const {
    const std::string why = ": " + (!fault_.empty() ? fault_ : "too short");
    return where_.empty() ? why : ' ' + where_ + why;
}

void RecordIo::Decline(std::string_view name, std::uint32_t value) {
    const std::string place = where_.empty() ? std::string() : where_ + " / ";
    notTaken_.push_back(place + std::string(name) + ": " + std::to_string(value));
}

std::uint32_t RecordIo::Number(std::uint32_t value, int width) {
    if (Writing()) {
        for (int i = width; i-- > 0;)
            out_->U8(value >> 8 * i);
        return value;
    }
    value = 0;
    for (int i = 0; i < width; ++i)
        value = value << 8 | in_->U8();
    return value;
}

}  // namespace nexo

#include "core/exchange/tables/record_io.h"

namespace nexo {

int RecordIo::Index(Byte number, int count) {
    Bytes8(number);
    Require(number >= 1 && number <= count);
    return std::clamp<int>(number, 1, count) - 1;
}

void RecordIo::Decimal(Bcd4& digits, int width, int factor) {
    const std::uint32_t number = Number(digits.ToInt() * factor, width);
    if (Reading())
        digits = Bcd4::FromInt(static_cast<int>(number / factor % 10000));
}

std::size_t RecordIo::Count(std::size_t count, std::size_t room) {
    count = Number(std::min(count, room), 1);
    Require(count <= room);
    return std::min(count, room);
}

void RecordIo::Require(bool condition) {
    if (Reading() && !condition)
        in_->Fail();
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

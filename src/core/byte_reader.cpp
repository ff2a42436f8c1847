#include "core/byte_reader.h"

namespace nexo {

void ByteReader::Seek(std::size_t position) {
    if (position > bytes_.size())
        return Fail();
    position_ = position;
}

ByteView ByteReader::Take(std::size_t count) {
    if (count > Remaining()) {
        Fail();
        return {};
    }
    position_ += count;
    return bytes_.subspan(position_ - count, count);
}

ByteReader ByteReader::Sub(std::size_t count) {
    ByteReader inner(Take(count));
    inner.failed_ = failed_;
    return inner;
}

std::uint32_t ByteReader::BigEndian(std::size_t width) {
    std::uint32_t value = 0;
    for (const Byte byte : Take(width))
        value = value << 8 | byte;
    return value;
}

}  // namespace nexo

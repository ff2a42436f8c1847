#include "core/byte_writer.h"

namespace nexo {

ByteWriter& ByteWriter::Append(ByteView bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteWriter& ByteWriter::Zeros(std::size_t count) {
    bytes_.resize(bytes_.size() + count);
    return *this;
}

ByteWriter& ByteWriter::Padded(ByteView bytes, std::size_t width) {
    const std::size_t used = std::min(bytes.size(), width);
    return Append(bytes.first(used)).Zeros(width - used);
}

}  // namespace nexo

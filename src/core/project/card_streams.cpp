#include "core/project/card_streams.h"

#include "core/project/card_stream_record.h"

namespace nexo {
namespace {

std::size_t IndexOf(SlotId slot) {
    return slot.unit * kSlotsPerUnit + slot.slot;
}

}  // namespace

CardStreams::CardStreams() = default;
CardStreams::CardStreams(CardStreams&&) noexcept = default;
CardStreams::~CardStreams() = default;

CardStreams::CardStreams(const CardStreams& other) {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (other.records_[i])
            records_[i] = std::make_unique<CardStreamRecord>(*other.records_[i]);
    }
}

CardStreams& CardStreams::operator=(CardStreams other) noexcept {
    records_.swap(other.records_);
    return *this;
}

CardStreamRecord& CardStreams::operator[](SlotId slot) {
    auto& record = records_[IndexOf(slot)];
    if (!record)
        record = std::make_unique<CardStreamRecord>();
    return *record;
}

const CardStreamRecord& CardStreams::operator[](SlotId slot) const {
    static const auto kEmpty = std::make_unique<const CardStreamRecord>();
    return IsAllocated(slot) ? *records_[IndexOf(slot)] : *kEmpty;
}

bool CardStreams::IsAllocated(SlotId slot) const {
    return records_[IndexOf(slot)] != nullptr;
}

void CardStreams::Clear(SlotId slot) {
    if (IsAllocated(slot))
        Zero((*this)[slot]);
}

}  // namespace nexo

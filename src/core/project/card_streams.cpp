#include "core/project/card_streams.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/project/card_stream_record.h"

namespace nexo {
namespace {

std::size_t IndexOf(SlotId slot) {
    return slot.unit * kSlotsPerUnit + slot.slot;
}

// Zeroed memory holds such a record by itself; its bytes are those of a value-initialised one (the tests pin
// that down).
static_assert(std::is_aggregate_v<CardStreamRecord> && std::is_trivially_destructible_v<CardStreamRecord>);

}  // namespace

// A record is mostly empty tables. calloc takes a block this large from pages that the system hands out
// zeroed on first touch, so the pages that are never written cost neither time nor memory.
CardStreams::Owned CardStreams::Allocate() {
    void* memory = std::calloc(1, sizeof(CardStreamRecord));
    if (!memory)
        throw std::bad_alloc();
    return Owned(static_cast<CardStreamRecord*>(memory));
}

void CardStreams::Release::operator()(CardStreamRecord* record) const {
    std::free(record);
}

CardStreams::CardStreams() = default;
CardStreams::CardStreams(CardStreams&&) noexcept = default;
CardStreams::~CardStreams() = default;

CardStreams::CardStreams(const CardStreams& other) {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (other.records_[i]) {
            records_[i] = Allocate();
            std::memcpy(records_[i].get(), other.records_[i].get(), sizeof(CardStreamRecord));
        }
    }
}

CardStreams& CardStreams::operator=(CardStreams other) noexcept {
    records_.swap(other.records_);
    return *this;
}

CardStreamRecord& CardStreams::operator[](SlotId slot) {
    auto& record = records_[IndexOf(slot)];
    if (!record)
        record = Allocate();
    return *record;
}

const CardStreamRecord& CardStreams::operator[](SlotId slot) const {
    // From zeroed memory too: a value-initialised one would have all its pages written.
    static const Owned kEmpty = Allocate();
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

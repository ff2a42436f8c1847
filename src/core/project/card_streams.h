// The stream records of all 160 slots. Each is 480 KB, so it is allocated when its slot first needs it.
#pragma once

#include <array>
#include <memory>

#include "core/project/slot_id.h"

namespace nexo {

struct CardStreamRecord;

class CardStreams {
public:
    CardStreams();
    CardStreams(const CardStreams& other);
    CardStreams(CardStreams&& other) noexcept;
    CardStreams& operator=(CardStreams other) noexcept;
    ~CardStreams();

    // A record stays where it is until the whole object is replaced.
    CardStreamRecord& operator[](SlotId slot);
    // Allocates nothing: a slot without a record reads as all zeros.
    const CardStreamRecord& operator[](SlotId slot) const;

    bool IsAllocated(SlotId slot) const;
    // Zeroes the slot's record, if it has one.
    void Clear(SlotId slot);

private:
    struct Release {
        void operator()(CardStreamRecord* record) const;
    };
    using Owned = std::unique_ptr<CardStreamRecord, Release>;

    static Owned Allocate();

    std::array<Owned, kMaxUnits * kSlotsPerUnit> records_;
};

}  // namespace nexo

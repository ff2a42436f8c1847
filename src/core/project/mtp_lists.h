// The filter lists of the cards with the MTP function. Channel A is the useful channel, channel B the Barker
// channel. Cards, files and windows all go through CountedList, so no count ever reaches past a list.
#pragma once

#include "core/project/card_record.h"
#include "core/project/stream_routing.h"

namespace nexo {

// A count and its entries. Entries behind the count keep whatever they held.
template <Record Entry, int kEntries>
class CountedList {
public:
    using value_type = Entry;
    static constexpr int kRoom = kEntries;

    std::span<const Entry> InUse() const { return FirstEntries(entries_, count_); }
    int Size() const { return std::min<int>(count_, kRoom); }
    bool IsEmpty() const { return count_ == 0; }
    bool IsFull() const { return count_ >= kRoom; }
    // False for bytes from a file that claim more entries than there is room for.
    bool HasValidCount() const { return count_ <= kRoom; }

    bool Contains(std::uint16_t value) const {
        return std::ranges::any_of(InUse(), [value](Entry entry) { return entry == value; });
    }

    void Clear() { count_ = 0; }

    // These two return false, and change nothing, when there is no room.
    bool Add(const Entry& entry) {
        if (IsFull())
            return false;
        entries_[count_] = entry;
        count_ = count_ + 1;
        return true;
    }
    bool Assign(const std::ranges::sized_range auto& entries) {
        if (std::ssize(entries) > kRoom)
            return false;
        std::ranges::copy(entries, entries_.begin());
        count_ = static_cast<std::uint16_t>(std::size(entries));
        return true;
    }

private:
    Le16 count_;
    std::array<Entry, kRoom> entries_;
};

struct MtpLists {
    CountedList<Le16, 32> pids;        // dropped on channel A, passed on channel B
    CountedList<Le16, 64> serviceIds;  // dropped
    CountedList<RemapPair, 8> remaps;
    CountedList<Le16, 10> caSystemIds;  // passed; an empty list passes all

    bool RemapsFrom(std::uint16_t pid) const {
        return std::ranges::any_of(remaps.InUse(), [pid](RemapPair pair) { return pair.from == pid; });
    }
    bool RemapsTo(std::uint16_t pid) const {
        return std::ranges::any_of(remaps.InUse(), [pid](RemapPair pair) { return pair.to == pid; });
    }
    // Of the Barker channel: whether it puts this PID into the output.
    bool Supplies(std::uint16_t pid) const { return pids.Contains(pid) || RemapsTo(pid); }

    bool HasValidCounts() const {
        return pids.HasValidCount() && serviceIds.HasValidCount() && remaps.HasValidCount() &&
               caSystemIds.HasValidCount();
    }
};

inline constexpr std::uint16_t kPatPid = 0x0000;
inline constexpr std::uint16_t kCatPid = 0x0001;
inline constexpr std::uint16_t kSdtPid = 0x0011;

enum class MtpFlag : Byte {
    SiProcessingOff = 0x01,
    // Derived from the Barker channel's lists whenever the flags are written.
    NitFromBarker = 0x02,
    CatFromBarker = 0x04,
    // Only on the wire.
    CableNit = 0x08,
};

struct MtpView {
    Reserved<554> common0;
    MtpLists useful;
    Reserved<557> common806;
    Flags<MtpFlag> flags;
    MtpLists barker;

    MtpLists& operator[](Channel channel) { return channel == Channel::A ? useful : barker; }
    const MtpLists& operator[](Channel channel) const { return channel == Channel::A ? useful : barker; }
};

static_assert(sizeof(MtpView) == sizeof(CardRecord));
NEXO_FIELD_AT(MtpView, useful.serviceIds, 620);
NEXO_FIELD_AT(MtpView, useful.remaps, 750);
NEXO_FIELD_AT(MtpView, useful.caSystemIds, 784);
NEXO_FIELD_AT(MtpView, flags, 1363);
NEXO_FIELD_AT(MtpView, barker.remaps, 1560);

}  // namespace nexo

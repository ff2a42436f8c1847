// The services that the card finds in the streams of its two tuners, from which each of its programs is
// chosen.
#pragma once

#include "core/link/device_link.h"
#include "core/progress.h"
#include "core/project/slot_id.h"

namespace nexo {

struct QuarnelServiceEntry {
    static constexpr Byte kTunerB = 0x80;
    static constexpr int kMaxNameLength = 14;

    QString name;
    Byte type = 0;
    std::uint16_t serviceId = 0;
    // Older firmware numbers the services of each tuner; then the number is what a selection sends.
    Byte tuner = 0;

    bool OnTunerB() const { return (tuner & kTunerB) != 0; }
};

struct ServiceList {
    static constexpr std::size_t kMaxEntries = 512;

    std::vector<QuarnelServiceEntry> entries;
    std::array<int, 2> counts{};  // as the card last reported them, by tuner
};

enum class SearchEnd {
    NotReached,  // the card could not even say how it is
    NoSignal,    // neither used tuner has a signal; the user has been told
    Failed,      // the search began but gave no list
    Completed,
};

// Starts the card's search, waits for it and reads what it found; only a search that completes replaces the
// list. The stream words of the tuners go into the card record.
SearchEnd RunServiceSearch(DeviceLink& link, SlotId slot, Progress& progress, ServiceList& list);

// Tells the card to take a program from a listed service. The card record learns nothing here.
bool SendProgramSelection(DeviceLink& link, SlotId slot, int program, const QuarnelServiceEntry& entry);

}  // namespace nexo

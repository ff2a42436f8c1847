// Checks that stop a programming run before it sends settings that the card cannot use. Each says why itself,
// and returns whether to go on.
#pragma once

#include "core/link/device_link.h"
#include "core/project/slot_id.h"

namespace nexo {

// A service of the useful channel's stream.
struct FilteredService {
    bool dropped = false;
    std::vector<std::uint16_t> pids;
};

// Whether the MTP lists fit together and, when services are given, leave whole those that stay.
bool CheckPidFilter(DeviceLink& link, SlotId slot, std::span<const FilteredService> services = {});

// Whether a DVB-to-PAL twin has a CI extension; nothing when the exchange failed.
std::optional<bool> QueryCiExtension(DeviceLink& link, SlotId slot);

// Channel B can only share channel A's stream through a CI extension, which a five-slot unit may only hold
// when card types are unrestricted.
bool CheckCiExtension(DeviceLink& link, SlotId slot, bool unrestrictedCardTypes);

// A service-filter card that is planned with CI hardware must be new enough to have it. Identify it first.
bool CheckCardHardwareConfig(DeviceLink& link, SlotId slot);

enum class Ac3Check { AfterReading, BeforeProgramming };

// Asks an identified transcoder what it is fitted with, and stores that. Before programming, a card that
// lacks a planned AC-3 decoder is refused.
bool CheckAc3Support(DeviceLink& link, SlotId slot, Ac3Check occasion);

}  // namespace nexo

// MTP and router cards are told when a PC begins and ends working on them.
#pragma once

#include "core/link/device_link.h"
#include "core/project/slot_id.h"

namespace nexo {

enum class MtpMode { Off, On, Restart };

// Other card types are skipped. So is a mode that was
// the last one sent, to this same card. link.cardAccessState says whether the last request was not Off.
bool WriteMtpGroup79(DeviceLink& link, SlotId slot, MtpMode mode);

}  // namespace nexo

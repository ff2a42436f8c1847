// What the modulators need to make a cable NIT: the network's name and its outputs.
#pragma once

#include "core/exchange/output_services.h"
#include "core/link/device_link.h"
#include "core/progress.h"
#include "core/project/slot_id.h"

namespace nexo {

// Replaces the project's network name by the card's.
bool ReadCardGroup40(DeviceLink& link, SlotId slot);

// Skipped unless the project replaces the network name.
bool WriteNetworkNameDescriptor(DeviceLink& link, SlotId slot);

// The number of outputs sent, which is 0 without a cable NIT; nothing when a frame failed. The card takes
// them into use with ParameterGroup::WriteNetworkSettings and this number. A bar that is given is stepped
// before each output.
std::optional<int> WriteOutputServiceList(DeviceLink& link, SlotId slot,
                                          NitEntryForm form = NitEntryForm::Full,
                                          Progress* progress = nullptr);

}  // namespace nexo

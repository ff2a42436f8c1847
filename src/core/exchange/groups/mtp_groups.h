// The filter lists and switches of the cards with the MTP function (see MtpView). A list read replaces its
// list only when it is complete, and fails when the card announces more than the list has room for.
#pragma once

#include "core/link/device_link.h"
#include "core/project/slot_id.h"

namespace nexo {

// Service IDs.
bool ReadMtpGroup68(DeviceLink& link, SlotId slot, Channel channel);
bool WriteMtpGroup69(DeviceLink& link, SlotId slot, Channel channel);

// PIDs.
bool ReadMtpGroup6A(DeviceLink& link, SlotId slot, Channel channel);
bool WriteMtpGroup6B(DeviceLink& link, SlotId slot, Channel channel);

// PID remapping.
bool ReadMtpGroup6C(DeviceLink& link, SlotId slot, Channel channel);
bool WriteMtpGroup6D(DeviceLink& link, SlotId slot, Channel channel);

// CA system IDs.
bool ReadMtpGroup74(DeviceLink& link, SlotId slot, Channel channel);
bool WriteMtpGroup75(DeviceLink& link, SlotId slot, Channel channel);

// The services that the project's other cards drop.
bool WriteCardGroup73(DeviceLink& link, SlotId slot);

// SI processing, and where CAT and NIT come from.
bool ReadMtpGroup76(DeviceLink& link, SlotId slot);
bool WriteMtpGroup77(DeviceLink& link, SlotId slot);

// The transport streams that the channels lock on. The read fills only identifiers that the project lacks.
// The write locks channel B, and refuses with a message when its identifiers are missing.
bool ReadMtpGroup4A(DeviceLink& link, SlotId slot);
bool WriteMtpGroup49(DeviceLink& link, SlotId slot);

}  // namespace nexo

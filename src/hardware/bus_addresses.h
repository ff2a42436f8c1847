// Finding devices on the bus and giving them another address.
#pragma once

#include <optional>

#include "core/link/unit_commands.h"

namespace nexo {

enum class BusDeviceKind { BaseUnit, Splitter };

bool IsValidAddress(BusDeviceKind kind, int address);

// The whole number that was typed; anything else is answered with a message.
std::optional<int> ParseAddress(Prompter& prompter, const QString& text);
// The same for an address that a device of this kind is to get; one out of range is answered with `refusal`.
std::optional<BusAddress> ParseNewAddress(Prompter& prompter, BusDeviceKind kind, const QString& text,
                                          const QString& refusal);

// Asks whichever single device is connected, and shows the answer in `found`, which has a %1 for it.
void ReadUnknownBusAddress(DeviceLink& link, const QString& question, const QString& found);

// Checks that the new address is free, writes it and reads it back. Without an old address, the only
// connected device is meant.
void ProgramBusAddress(DeviceLink& link, std::optional<int> oldAddress, BusAddress newAddress);

// The line of the scan list for the device at an address; nothing, and no question, when none answers.
std::optional<QString> ScanAddress(DeviceLink& link, BusAddress address);

}  // namespace nexo

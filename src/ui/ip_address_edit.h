// The entry of an IPv4 address.
#pragma once

#include "ui/controls.h"

namespace nexo {

// Takes up to four numbers from 0 to 255 with points between them.
QLineEdit* MakeIpAddressEdit(const QString& name);

// As the project stores it: four numbers without leading zeros. Those that are missing count as 0.
QString NormalizedIpAddress(const QString& text);

}  // namespace nexo

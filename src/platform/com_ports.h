// Files and windows say COM n; this maps such a name to the device behind it.
#pragma once

#include <QString>

#include "platform/data_folder.h"

namespace nexo {

constexpr int kComPortCount = 50;

// "COM3" for 3.
QString ComPortName(int number);
// 0 when the name is no COM port's.
int ComPortNumber(const QString& portName);

// The [ports] entry of nexo.ini, else ttyS0… for 1 to 10, ttyUSB0… for 11 to 30 and ttyACM0… for 31 to 50.
// Empty for a port that is neither.
QString ComPortDevice(const DataFolder& folder, int number);

}  // namespace nexo

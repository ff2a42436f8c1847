/*
 * Maps COM numbers to device paths: ComPortDevice asks the settings first and falls back on the
 * range table.
 */
#include "platform/com_ports.h"

namespace nexo {
namespace {

struct PortRange {
    int first;
    int last;
    const char* device;
};

constexpr PortRange kPortRanges[] = {
    {1, 10, "/dev/ttyS"},
    {11, 30, "/dev/ttyUSB"},
    {31, kComPortCount, "/dev/ttyACM"},
};

QString UsualDevice(int number) {
    for (const PortRange& range : kPortRanges) {
        // Numbering starts anew in each range: 12 gives /dev/ttyUSB1, since 12 - 11 = 1.
        if (number >= range.first && number <= range.last)
            return range.device + QString::number(number - range.first);
    }
    return {};
}

}  // namespace

QString ComPortName(int number) {
    return QString("COM%1").arg(number);
}

// toInt() gives 0 for text that is no number, e.g. COMx.
int ComPortNumber(const QString& portName) {
    return portName.startsWith("COM") ? portName.mid(3).toInt() : 0;
}

QString ComPortDevice(const DataFolder& folder, int number) {
    return folder.Setting("ports/" + ComPortName(number), UsualDevice(number));
}

}  // namespace nexo

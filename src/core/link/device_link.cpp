#include "core/link/device_link.h"

namespace nexo {
namespace {

// Ports are not shared: held open for the whole run, an idle port would lock out every other program that
// talks to the head-end, and would keep a stale handle after its USB adapter was pulled and plugged back.
constexpr int kSerialIdleLimit = 10;

}  // namespace

DeviceLink::DeviceLink(ProjectData& project, LiveReadings& live, Clock& clock, Prompter& prompter,
                       const DataFolder& folder, Ports& ports)
    : project(project), live(live), clock(clock), prompter(prompter), folder(folder), ports(ports) {}

bool DeviceLink::ProbeUsbDevice() {
    if (!usbLine || !usbLine->IsOpen())
        usbLine = ports.OpenUsb();
    return usbLine != nullptr;
}

void DeviceLink::ReleaseSerialPort() {
    if (!serialLine)
        return;
    serialLine.reset();
    baudRate = SerialLine::kDefaultBaudRate;
}

void DeviceLink::CountSerialIdleTick() {
    if (serialLine && ++serialIdleTicks > kSerialIdleLimit)
        ReleaseSerialPort();
}

}  // namespace nexo

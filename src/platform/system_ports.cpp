/*
 * Opens serial, USB and TCP lines through a line module that is resolved at first use and then
 * shared by all callers. SystemLineModule keeps both the module and the reason for a failure.
 * Without the module a serial port gives a problem text, USB gives null, and a TCP connection
 * gives an object that is never open.
 */
#include "platform/system_ports.h"

#include <QFileInfo>

#include "platform/com_ports.h"
#include "platform/line_module.h"
#include "platform/modules.h"

namespace nexo {
namespace {

// Called after an open has failed, to put the two usual causes in words a user can act on; any
// other cause, such as a busy device, keeps the system's text.
QString WhyNotOpened(const QString& device, const QString& systemError) {
    const QFileInfo file(device);
    if (!file.exists())
        return "There is no such device.";
    if (!file.isReadable() || !file.isWritable())
        return "Permission denied. Your user has to be a member of the group \"dialout\".";
    return systemError;
}

// Stands in for a connection when the program's lines can't be loaded: it fails as one to a silent peer.
class UnconnectedLine : public TcpLine {
public:
    bool IsConnecting() override { return false; }
    bool IsOpen() override { return false; }
    bool Write(ByteView) override { return false; }
    Bytes Read() override { return {}; }
};

QString WithoutModule(const QString& why) {
    return "The program's module for ports cannot be loaded: " + why;
}

}  // namespace

LineModule* SystemLineModule(QString* why) {
    // Static like the module, because loading is tried once: a later caller gets the reason that
    // the first attempt left here.
    static QString reason;
    static LineModule* const module = [] {
        void* entry = ResolveModuleEntry(kLineModuleName, kLineModuleEntry, reason);
        return entry ? &reinterpret_cast<LineModuleEntry*>(entry)() : nullptr;
    }();
    if (!module && why)
        *why = reason;
    return module;
}

OpenedSerialLine SystemPorts::OpenSerial(const QString& portName) {
    // The device is looked up first, so an unassigned port is reported as such even when the
    // module can't be loaded.
    const QString device = ComPortDevice(folder_, ComPortNumber(portName));
    if (device.isEmpty())
        return {.problem = "No device is assigned to this port in nexo.ini."};

    QString why;
    LineModule* lines = SystemLineModule(&why);
    if (!lines)
        return {.problem = WithoutModule(why)};
    QString error;
    std::unique_ptr<SerialLine> line = lines->OpenSerial(device, error);
    if (!line)
        return {.problem = device + ": " + WhyNotOpened(device, error)};
    return {.line = std::move(line)};
}

std::unique_ptr<ReportLine> SystemPorts::OpenUsb() {
    LineModule* lines = SystemLineModule();
    return lines ? lines->OpenUsb() : nullptr;
}

std::unique_ptr<TcpLine> SystemPorts::Connect(const QString& address, int port) {
    LineModule* lines = SystemLineModule();
    // Unlike OpenUsb, this gives an object even without the module, so that the failure shows in
    // the line's state and not as a null pointer.
    return lines ? lines->Connect(address, port) : std::make_unique<UnconnectedLine>();
}

}  // namespace nexo

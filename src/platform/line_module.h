// The lines of this machine live in the module nexo-lines, which is loaded when the first line is opened:
// Qt Network, Qt SerialPort and hidapi, and the libraries that they bring along, then cost a start without a
// head-end nothing. SystemPorts is its one user.
#pragma once

#include <memory>

#include "platform/lines.h"

namespace nexo {

class LineModule {
public:
    virtual ~LineModule() = default;

    // Null when the device can't be opened, with the system's reason in `error`.
    virtual std::unique_ptr<SerialLine> OpenSerial(const QString& device, QString& error) = 0;
    // Null when the head-end's USB interface is not plugged in.
    virtual std::unique_ptr<ReportLine> OpenUsb() = 0;
    virtual std::unique_ptr<TcpLine> Connect(const QString& address, int port) = 0;
    // Whether the text is an IPv4 or IPv6 address as the network library reads one.
    virtual bool IsHostAddress(const QString& text) = 0;
};

inline constexpr auto kLineModuleName = "nexo-lines";
// The module exports this function, of the type LineModuleEntry, under this name.
inline constexpr auto kLineModuleEntry = "NexoLineModule";
using LineModuleEntry = LineModule&();

// The module, loaded on first use. Null when it can't be, with the reason in `why`.
LineModule* SystemLineModule(QString* why = nullptr);

}  // namespace nexo

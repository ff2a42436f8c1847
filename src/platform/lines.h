// The low-level lines to a head-end. None of them ever waits: the caller does, with Clock::WaitUntil.
#pragma once

#include <QString>

#include <array>
#include <memory>
#include <optional>

#include "platform/bytes.h"

namespace nexo {

// A stream of bytes in both directions. Destroying it closes it.
class ByteLine {
public:
    virtual ~ByteLine() = default;

    // False once the device is gone or the peer has hung up.
    virtual bool IsOpen() = 0;
    virtual bool Write(ByteView bytes) = 0;
    // Takes everything that has arrived.
    virtual Bytes Read() = 0;
    virtual void DiscardInput() { Read(); }
};

// 8 data bits, no parity, one stop bit, no flow control, DTR and RTS on.
class SerialLine : public ByteLine {
public:
    static constexpr int kDefaultBaudRate = 19200;

    virtual bool SetBaudRate(int baudRate) = 0;
};

class TcpLine : public ByteLine {
public:
    // True until the connection is either open or has failed.
    virtual bool IsConnecting() = 0;
};

using HidReport = std::array<Byte, 32>;

class ReportLine {
public:
    virtual ~ReportLine() = default;

    // False once the device has been unplugged.
    virtual bool IsOpen() = 0;
    virtual bool WriteReport(const HidReport& report) = 0;
    virtual std::optional<HidReport> ReadReport() = 0;
};

struct OpenedSerialLine {
    std::unique_ptr<SerialLine> line;
    QString problem;  // without a line: the device and the reason, for the user
};

// Opens lines: real ones in the program, lines to the simulated head-end in tests.
class Ports {
public:
    virtual ~Ports() = default;

    // The name is "COM1" to "COM50".
    virtual OpenedSerialLine OpenSerial(const QString& portName) = 0;
    // Nothing when the head-end's USB interface is not plugged in.
    virtual std::unique_ptr<ReportLine> OpenUsb() = 0;
    virtual std::unique_ptr<TcpLine> Connect(const QString& address, int port) = 0;
};

}  // namespace nexo

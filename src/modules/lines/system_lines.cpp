// The module nexo-lines: this machine's serial ports, its USB interface and the network. It links Qt Network,
// Qt SerialPort and hidapi, which the program itself doesn't, and nothing of the program's own libraries.

#include <hidapi.h>

#include <QHostAddress>
#include <QNetworkProxy>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTimer>

#include <deque>

#include "platform/line_module.h"

namespace nexo {
namespace {

// Keeps a babbling peer from filling the memory while nobody reads.
constexpr qint64 kInputLimit = 64 << 10;

Bytes ReadAll(QIODevice& device) {
    if (!device.isReadable())
        return {};
    const QByteArray bytes = device.readAll();
    return {bytes.begin(), bytes.end()};
}

// Hands the bytes to the system at once, not when the event loop next runs.
bool WriteAll(auto& device, ByteView bytes) {
    if (!device.isWritable() || device.write(AsChars(bytes).data(), std::ssize(bytes)) != std::ssize(bytes))
        return false;
    device.flush();
    return true;
}

class SystemSerialLine : public SerialLine {
public:
    bool Open(const QString& device) {
        port_.setPortName(device);
        port_.setBaudRate(kDefaultBaudRate);
        port_.setReadBufferSize(kInputLimit);
        if (!port_.open(QIODevice::ReadWrite))
            return false;

        // A pseudo-terminal has no control lines, and works without them.
        port_.setDataTerminalReady(true);
        port_.setRequestToSend(true);
        QObject::connect(&port_, &QSerialPort::errorOccurred, &port_, [this](auto error) {
            const bool gone = error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
            if (gone && port_.isOpen())
                port_.close();
        });
        return true;
    }

    QString Error() const { return port_.errorString(); }

    bool IsOpen() override { return port_.isOpen(); }
    bool SetBaudRate(int baudRate) override {
        return IsOpen() && (port_.baudRate() == baudRate || port_.setBaudRate(baudRate));
    }
    bool Write(ByteView bytes) override { return WriteAll(port_, bytes); }
    Bytes Read() override { return ReadAll(port_); }
    void DiscardInput() override {
        if (IsOpen())
            port_.clear(QSerialPort::Input);
    }

private:
    QSerialPort port_;
};

class SystemTcpLine : public TcpLine {
public:
    SystemTcpLine(const QString& address, int port) {
        socket_.setProxy(QNetworkProxy::NoProxy);
        socket_.setReadBufferSize(kInputLimit);
        socket_.connectToHost(QHostAddress(address), port);
    }

    bool IsConnecting() override {
        return socket_.state() == QTcpSocket::HostLookupState ||
               socket_.state() == QTcpSocket::ConnectingState;
    }
    bool IsOpen() override { return socket_.state() == QTcpSocket::ConnectedState; }
    bool Write(ByteView bytes) override { return IsOpen() && WriteAll(socket_, bytes); }
    Bytes Read() override { return ReadAll(socket_); }
    void DiscardInput() override {
        // Fetches what the system has received since the event loop last ran.
        if (IsOpen())
            socket_.waitForReadyRead(0);
        Read();
    }

private:
    QTcpSocket socket_;
};

class HidLine : public ReportLine {
public:
    static constexpr unsigned short kVendorId = 0x03EB;
    static constexpr unsigned short kProductId = 0x2013;

    explicit HidLine(hid_device* device) : device_(device, hid_close) {
        wakeUp_.setSingleShot(true);
        wakeUp_.setInterval(kPollInterval);
    }

    bool IsOpen() override {
        Fetch();
        return device_ != nullptr;
    }

    bool WriteReport(const HidReport& report) override {
        Bytes numbered{0};  // the device has one report only, which hidapi numbers 0
        numbered.insert(numbered.end(), report.begin(), report.end());
        return device_ && hid_write(device_.get(), numbered.data(), numbered.size()) >= 0;
    }

    std::optional<HidReport> ReadReport() override {
        Fetch();
        if (received_.empty()) {
            // hidapi has no descriptor to sleep on, so a timer makes a waiting caller look again.
            wakeUp_.start();
            return std::nullopt;
        }
        const HidReport report = received_.front();
        received_.pop_front();
        return report;
    }

private:
    static constexpr std::chrono::milliseconds kPollInterval{4};
    static constexpr std::size_t kReportLimit = 64;

    // Only a read tells that the device has been unplugged.
    void Fetch() {
        while (device_ && received_.size() < kReportLimit) {
            HidReport report{};
            const int count = hid_read_timeout(device_.get(), report.data(), report.size(), 0);
            if (count < 0)
                device_.reset();
            if (count <= 0)
                return;
            received_.push_back(report);
        }
    }

    std::unique_ptr<hid_device, decltype(&hid_close)> device_;
    std::deque<HidReport> received_;
    QTimer wakeUp_;
};

class SystemLines : public LineModule {
public:
    std::unique_ptr<SerialLine> OpenSerial(const QString& device, QString& error) override {
        auto line = std::make_unique<SystemSerialLine>();
        if (line->Open(device))
            return line;
        error = line->Error();
        return nullptr;
    }

    std::unique_ptr<ReportLine> OpenUsb() override {
        hid_device* device = hid_open(HidLine::kVendorId, HidLine::kProductId, nullptr);
        return device ? std::make_unique<HidLine>(device) : nullptr;
    }

    std::unique_ptr<TcpLine> Connect(const QString& address, int port) override {
        return std::make_unique<SystemTcpLine>(address, port);
    }

    bool IsHostAddress(const QString& text) override { return !QHostAddress(text).isNull(); }
};

}  // namespace
}  // namespace nexo

extern "C" Q_DECL_EXPORT nexo::LineModule& NexoLineModule() {
    static nexo::SystemLines lines;
    return lines;
}
static_assert(std::is_same_v<decltype(NexoLineModule), nexo::LineModuleEntry>);

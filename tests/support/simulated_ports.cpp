#include "support/simulated_ports.h"

namespace nexo {
namespace {

// An endpoint, and the pieces of its replies that are still on their way.
class Wire {
public:
    Wire(std::unique_ptr<sim::Endpoint> endpoint, const Clock& clock)
        : endpoint_(std::move(endpoint)), clock_(clock) {}

    sim::Endpoint* Endpoint() const { return endpoint_.get(); }

    bool IsOpen() const { return endpoint_ && !(dropsAt_ && *dropsAt_ <= clock_.Now()); }

    bool Write(ByteView bytes) {
        if (!IsOpen())
            return false;
        Milliseconds due = clock_.Now();
        for (sim::Chunk& chunk : endpoint_->Write(bytes)) {
            due += Milliseconds(chunk.delayMs);
            if (chunk.disconnect)
                dropsAt_ = due;
            if (!chunk.bytes.empty())
                underway_.emplace(due, std::move(chunk.bytes));
        }
        return true;
    }

    std::optional<Bytes> NextPiece() {
        if (underway_.empty() || underway_.begin()->first > clock_.Now())
            return std::nullopt;
        return std::move(underway_.extract(underway_.begin()).mapped());
    }

private:
    std::unique_ptr<sim::Endpoint> endpoint_;
    const Clock& clock_;
    std::multimap<Milliseconds, Bytes> underway_;
    std::optional<Milliseconds> dropsAt_;
};

template <typename Line>
class StreamLine : public Line {
public:
    explicit StreamLine(Wire wire) : wire_(std::move(wire)) {}

    bool IsOpen() override { return wire_.IsOpen(); }
    bool Write(ByteView bytes) override { return wire_.Write(bytes); }
    Bytes Read() override {
        Bytes arrived;
        while (const std::optional<Bytes> piece = wire_.NextPiece())
            arrived.insert(arrived.end(), piece->begin(), piece->end());
        return arrived;
    }

protected:
    Wire wire_;
};

class SimulatedSerialLine : public StreamLine<SerialLine> {
public:
    using StreamLine::StreamLine;

    bool SetBaudRate(int baudRate) override {
        if (auto* bus = dynamic_cast<sim::SerialEndpoint*>(wire_.Endpoint()))
            bus->baudRate = baudRate;
        return IsOpen();
    }
};

class SimulatedTcpLine : public StreamLine<TcpLine> {
public:
    using StreamLine::StreamLine;

    bool IsConnecting() override { return false; }
};

class SimulatedReportLine : public ReportLine {
public:
    SimulatedReportLine(Wire wire, const bool& present) : wire_(std::move(wire)), present_(present) {}

    bool IsOpen() override { return present_ && wire_.IsOpen(); }
    bool WriteReport(const HidReport& report) override { return present_ && wire_.Write(report); }
    std::optional<HidReport> ReadReport() override {
        const std::optional<Bytes> piece = wire_.NextPiece();
        if (!piece)
            return std::nullopt;
        HidReport report{};
        std::copy_n(piece->begin(), std::min(piece->size(), report.size()), report.begin());
        return report;
    }

private:
    Wire wire_;
    const bool& present_;
};

}  // namespace

OpenedSerialLine SimulatedPorts::OpenSerial(const QString& portName) {
    if (!serialPresent)
        return {.problem = "There is no such device."};
    opened << portName;
    std::unique_ptr<sim::Endpoint> endpoint = serialDevices.contains(portName)
                                                  ? serialDevices[portName]()
                                                  : std::make_unique<sim::SerialEndpoint>(headEnd_);
    return {.line = std::make_unique<SimulatedSerialLine>(Wire(std::move(endpoint), clock_))};
}

std::unique_ptr<ReportLine> SimulatedPorts::OpenUsb() {
    if (!usbPresent)
        return nullptr;
    opened << "USB";
    return std::make_unique<SimulatedReportLine>(Wire(std::make_unique<sim::HidEndpoint>(headEnd_), clock_),
                                                 usbPresent);
}

std::unique_ptr<TcpLine> SimulatedPorts::Connect(const QString& address, int port) {
    opened << QString("%1:%2").arg(address).arg(port);
    auto endpoint = networkPresent ? std::make_unique<sim::NetworkEndpoint>(headEnd_) : nullptr;
    return std::make_unique<SimulatedTcpLine>(Wire(std::move(endpoint), clock_));
}

}  // namespace nexo

/*
 * Connects the program's serial, USB and TCP lines to simulated endpoints in the same process. A
 * write reaches the endpoint at once, and a Wire queues the reply's chunks by the time at which
 * they fall due. Reads hand out what is due by the clock, so a delayed reply arrives only once the
 * clock has moved. A plain serial port keeps its Wire from one opening to the next, while the
 * other lines get a new one each time.
 */
#include "support/simulated_ports.h"

namespace nexo {

// An endpoint, and the pieces of its replies that are still on their way.
class Wire {
public:
    // The endpoint may be null, which makes a wire that is never open. The clock is held by
    // reference and must outlive the wire.
    Wire(std::unique_ptr<sim::Endpoint> endpoint, const Clock& clock)
        : endpoint_(std::move(endpoint)), clock_(clock) {}

    sim::Endpoint* Endpoint() const { return endpoint_.get(); }

    // A disconnect takes effect when the clock reaches it. NextPiece doesn't ask for this, so
    // pieces that are due can still be read afterwards.
    bool IsOpen() const { return endpoint_ && !(dropsAt_ && *dropsAt_ <= clock_.Now()); }

    bool Write(ByteView bytes) {
        if (!IsOpen())
            return false;
        Milliseconds due = clock_.Now();
        for (sim::Chunk& chunk : endpoint_->Write(bytes)) {
            // Delays add up within a reply: chunks of 100 and 50 ms written at 1000 fall due at
            // 1100 and 1150. Pieces due at the same moment keep their order, as a multimap inserts
            // equal keys last.
            due += Milliseconds(chunk.delayMs);
            if (chunk.disconnect)
                dropsAt_ = due;
            if (!chunk.bytes.empty())
                underway_.emplace(due, std::move(chunk.bytes));
        }
        return true;
    }

    // A port that is opened again finds the bus as it is: what arrived while it was closed is lost, and what
    // is still on its way comes.
    void Reopen() {
        dropsAt_.reset();
        while (!underway_.empty() && underway_.begin()->first <= clock_.Now())
            underway_.erase(underway_.begin());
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

namespace {

template <typename Line>
class StreamLine : public Line {
public:
    explicit StreamLine(std::shared_ptr<Wire> wire) : wire_(std::move(wire)) {}

    bool IsOpen() override { return wire_->IsOpen(); }
    bool Write(ByteView bytes) override { return wire_->Write(bytes); }
    // Joins the pieces that are due into one block, which is empty when nothing has arrived.
    Bytes Read() override {
        Bytes arrived;
        while (const std::optional<Bytes> piece = wire_->NextPiece())
            arrived.insert(arrived.end(), piece->begin(), piece->end());
        return arrived;
    }

protected:
    std::shared_ptr<Wire> wire_;
};

class SimulatedSerialLine : public StreamLine<SerialLine> {
public:
    using StreamLine::StreamLine;

    bool SetBaudRate(int baudRate) override {
        // Another kind of endpoint, such as one from serialDevices, ignores the rate, and the call
        // still succeeds while the wire is open.
        if (auto* bus = dynamic_cast<sim::SerialEndpoint*>(wire_->Endpoint()))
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
    // `present` is a reference to the flag in SimulatedPorts, so clearing usbPresent unplugs a
    // line that is already open. The ports must outlive the line.
    SimulatedReportLine(Wire wire, const bool& present) : wire_(std::move(wire)), present_(present) {}

    bool IsOpen() override { return present_ && wire_.IsOpen(); }
    bool WriteReport(const HidReport& report) override { return present_ && wire_.Write(report); }
    std::optional<HidReport> ReadReport() override {
        const std::optional<Bytes> piece = wire_.NextPiece();
        if (!piece)
            return std::nullopt;
        HidReport report{};
        // One piece makes one report: a short one is filled up with zeros, a long one cut.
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
    if (serialDevices.contains(portName))
        return {.line = std::make_unique<SimulatedSerialLine>(
                    std::make_shared<Wire>(serialDevices[portName](), clock_))};
    // The bus to the head-end outlives the port: a reply that is late for a closed port reaches it again.
    std::shared_ptr<Wire>& bus = buses_[portName];
    // The lookup above leaves a null entry on the first opening, which is filled in through the
    // reference.
    if (bus)
        bus->Reopen();
    else
        bus = std::make_shared<Wire>(std::make_unique<sim::SerialEndpoint>(headEnd_), clock_);
    return {.line = std::make_unique<SimulatedSerialLine>(bus)};
}

std::unique_ptr<ReportLine> SimulatedPorts::OpenUsb() {
    if (!usbPresent)
        return nullptr;
    opened << "USB";
    return std::make_unique<SimulatedReportLine>(Wire(std::make_unique<sim::HidEndpoint>(headEnd_), clock_),
                                                 usbPresent);
}

// Returns a line even without a network: its wire has no endpoint, so the line is closed from the
// start and never connecting.
std::unique_ptr<TcpLine> SimulatedPorts::Connect(const QString& address, int port) {
    opened << QString("%1:%2").arg(address).arg(port);
    auto endpoint = networkPresent ? std::make_unique<sim::NetworkEndpoint>(headEnd_) : nullptr;
    return std::make_unique<SimulatedTcpLine>(std::make_shared<Wire>(std::move(endpoint), clock_));
}

}  // namespace nexo

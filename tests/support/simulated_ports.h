// Lines that lead to the simulated head-end in this process. Replies fall due on the test's clock.
#pragma once

#include <functional>
#include <map>

#include "platform/clock.h"
#include "platform/lines.h"
#include "simulator/endpoint.h"

namespace nexo {

class Wire;

class SimulatedPorts : public Ports {
public:
    using EndpointMaker = std::function<std::unique_ptr<sim::Endpoint>()>;

    SimulatedPorts(sim::HeadEnd& headEnd, const Clock& clock) : headEnd_(headEnd), clock_(clock) {}

    OpenedSerialLine OpenSerial(const QString& portName) override;
    std::unique_ptr<ReportLine> OpenUsb() override;
    std::unique_ptr<TcpLine> Connect(const QString& address, int port) override;

    // What is behind a COM port other than the head-end itself, such as a modem.
    std::map<QString, EndpointMaker> serialDevices;

    bool serialPresent = true;
    bool usbPresent = true;
    bool networkPresent = true;

    QStringList opened;  // "COM1", "USB", "192.168.1.10:2001"

private:
    sim::HeadEnd& headEnd_;
    const Clock& clock_;
    std::map<QString, std::shared_ptr<Wire>> buses_;
};

}  // namespace nexo

// This machine's serial ports, USB interface and network.
#pragma once

#include "platform/data_folder.h"
#include "platform/lines.h"

namespace nexo {

class SystemPorts : public Ports {
public:
    explicit SystemPorts(const DataFolder& folder) : folder_(folder) {}

    OpenedSerialLine OpenSerial(const QString& portName) override;
    std::unique_ptr<ReportLine> OpenUsb() override;
    std::unique_ptr<TcpLine> Connect(const QString& address, int port) override;

private:
    const DataFolder& folder_;
};

}  // namespace nexo

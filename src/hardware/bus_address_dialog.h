// Edits the bus addresses of the project's base units or splitters, readdresses devices and scans the bus.
#pragma once

#include <QListWidget>

#include "hardware/bus_addresses.h"
#include "ui/context.h"
#include "ui/dialog.h"

namespace nexo {

class BusadressenDlg : public Dialog {
    Q_OBJECT

public:
    BusadressenDlg(Context& context, BusDeviceKind kind, QWidget* parent = nullptr);

    // One step of a running scan; its timer calls it.
    void ScanNextAddress();

    void done(int result) override;

protected:
    bool Store() override;

private:
    QGroupBox* MakeAddressGroup();
    QGroupBox* MakeProgramGroup();
    QGroupBox* MakeScanGroup();

    int DeviceCount() const;
    BusAddress& StoredAddress(int index) const;
    void ShowAddressFields();
    bool CheckAddressEntry(int index, int address);

    void OnReadUnknown();
    void OnProgramBusAddress();
    void StartOrAbortScan();
    void StartScan();
    void EndScan();
    void ShowScanning(bool scanning);

    Context& context_;
    const BusDeviceKind kind_;
    std::vector<QLineEdit*> entries_;
    QLineEdit* oldAddress_ = MakeEdit("oldAddress", 5);
    QLineEdit* newAddress_ = MakeEdit("newAddress", 5);
    QPushButton* program_;
    QPushButton* readUnknown_;
    QPushButton* scan_;
    QListWidget* scanList_ = Named<QListWidget>("scanList");
    QLabel* scanStatus_ = MakeValueLabel("scanStatus");
    std::optional<int> scanAddress_;  // the next one, while a scan runs
    IdleTimer scanTimer_;
};

}  // namespace nexo

// Lets the user choose the PC's interface to the head-end: a COM port or USB.
#pragma once

#include "platform/data_folder.h"
#include "ui/dialog.h"

namespace nexo {

class Seri_Portdlg : public Dialog {
    Q_OBJECT

public:
    // Interface names are those of DeviceLink: "COM3" or "USB".
    Seri_Portdlg(const QString& interfaceName, const DataFolder& folder, QWidget* parent = nullptr);

    QString InterfaceName() const;

private:
    int PortNumber() const { return SelectedValue(port_).value_or(1); }
    void ShowChoice();

    const DataFolder& folder_;
    QComboBox* port_;
    QLabel* device_;
    QCheckBox* usb_;
};

// "COM 1" to "COM 50", each with its number as value.
Choices ComPortChoices();

}  // namespace nexo

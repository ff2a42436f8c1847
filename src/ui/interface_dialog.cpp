#include "ui/interface_dialog.h"

#include <QFileInfo>

#include "platform/com_ports.h"

namespace nexo {

Choices ComPortChoices() {
    Choices choices;
    for (int number = 1; number <= kComPortCount; ++number)
        choices.emplace_back(QString("COM %1").arg(number), number);
    return choices;
}

Seri_Portdlg::Seri_Portdlg(const QString& interfaceName, const DataFolder& folder, QWidget* parent)
    : Dialog("PC Options", parent),
      folder_(folder),
      port_(MakeCombo("port", ComPortChoices(), [this] { ShowChoice(); })),
      device_(MakeValueLabel("device")),
      usb_(MakeCheckBox("usb", "USB", [this] { ShowChoice(); })) {
    device_->setMinimumWidth(fontMetrics().horizontalAdvance("/dev/ttyACM19 (not present)"));
    Body().addWidget(Group("Communication interface", Column({Row({port_, device_, kStretch}), usb_})));
    AddCloseButton();

    usb_->setChecked(interfaceName.startsWith('U'));
    if (!SelectValue(port_, ComPortNumber(interfaceName)))
        SelectValue(port_, 1);
    ShowChoice();
}

QString Seri_Portdlg::InterfaceName() const {
    return usb_->isChecked() ? "USB" : ComPortName(PortNumber());
}

void Seri_Portdlg::ShowChoice() {
    const QString device = ComPortDevice(folder_, PortNumber());
    device_->setText(QFileInfo::exists(device) ? device : device + " (not present)");
    device_->setEnabled(!usb_->isChecked());
    port_->setEnabled(!usb_->isChecked());
}

}  // namespace nexo

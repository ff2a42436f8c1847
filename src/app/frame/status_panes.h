// The status bar: messages, maker, version, the connection to the head-end and the interface in use.
#pragma once

#include <QLabel>
#include <QStatusBar>

#include <optional>

#include "core/link/device_link.h"

namespace nexo {

class StatusPanes : public QStatusBar {
public:
    StatusPanes(DeviceLink& link, QWidget* parent);

    void Refresh();
    // After the way to the head-end may have changed: the next command also checks the port again.
    void UpdateInterfacePane();
    // A COM port as its name has it ("COM3"), with what follows; as the settings file and the interface
    // dialog give it. A port given otherwise reads "COM 3".
    void ShowInterfaceAsNamed(const QString& after = {});
    // On each tick: the USB pane says whether the device is plugged in, once that differs from what it
    // last said. After the interface dialog it says it on the next tick in any case.
    void ShowUsbPresence();
    void ForgetUsbPresence() { usbPaneState_.reset(); }

private:
    // After a modem link or a session began or ended; once both are over, as UpdateInterfacePane.
    void ShowLinkState();
    QLabel* AddPane(const QString& name, const QString& text = {});
    bool UsesLan() const;
    QString ConnectionText() const;
    QString InterfaceText() const;

    DeviceLink& link_;
    QLabel* connection_;
    QLabel* interface_;
    QString namedPort_;
    QString afterNamedPort_;
    QString usbText_ = "USB  ";                 // as the command line names it
    std::optional<bool> usbPaneState_ = false;  // present, as the pane last said
};

}  // namespace nexo

#include "app/frame/status_panes.h"

#include "core/files/project_file.h"
#include "core/project/project_data.h"
#include "ui/controls.h"

namespace nexo {
namespace {

QString VersionText() {
    const QDate built = QLocale::c().toDate(QString(__DATE__).simplified(), "MMM d yyyy");
    return QString("  %1  (%2)").arg(kProgramVersion, QLocale::c().toString(built, "dd MMM yyyy"));
}

}  // namespace

StatusPanes::StatusPanes(DeviceLink& link, QWidget* parent) : QStatusBar(parent), link_(link) {
    AddPane("maker", "     Tarlo     ");
    AddPane("version", VersionText());
    connection_ = AddPane("connection");
    interface_ = AddPane("interface");
    connect(&link, &DeviceLink::ConnectionChanged, this, &StatusPanes::ShowLinkState);
    connect(&link, &DeviceLink::TraceFileRefused, this,
            [this](const QString& message) { showMessage(QString(message).replace('\n', ' ')); });
    Refresh();
}

void StatusPanes::Refresh() {
    connection_->setText(ConnectionText());
    interface_->setText(InterfaceText());
}

void StatusPanes::UpdateInterfacePane() {
    if (!UsesLan())
        link_.portVerified = false;
    Refresh();
}

void StatusPanes::ShowLinkState() {
    if (link_.modemRemoteActive || link_.Kobo4SessionOpen())
        Refresh();
    else
        UpdateInterfacePane();
}

void StatusPanes::ShowInterfaceAsNamed(const QString& after) {
    namedPort_ = link_.UsesUsb() ? QString() : link_.interfaceName;
    afterNamedPort_ = after;
    if (link_.UsesUsb())
        usbText_ = link_.interfaceName + after;
    UpdateInterfacePane();
}

void StatusPanes::ShowUsbPresence() {
    const bool present = link_.usbLine != nullptr;
    if (!link_.UsesUsb() || usbPaneState_ == present)
        return;
    usbPaneState_ = present;
    usbText_ = present ? "USB (active)" : "USB";
    Refresh();
}

QLabel* StatusPanes::AddPane(const QString& name, const QString& text) {
    QLabel* pane = MakeValueLabel(name, text);
    pane->setContentsMargins(0, 0, fontMetrics().averageCharWidth(), 0);
    addPermanentWidget(pane);
    return pane;
}

bool StatusPanes::UsesLan() const {
    const ProjectData& project = link_.project;
    return project.busController.IsKobo4() && project.projectData.controlByTcp != 0;
}

QString StatusPanes::ConnectionText() const {
    if (link_.modemRemoteActive)
        return "      Modem: *ONLINE*";
    return link_.Kobo4SessionOpen() ? QString(" Online (%1)").arg(link_.login.ipAddress)
                                    : "             OFFLINE";
}

QString StatusPanes::InterfaceText() const {
    if (link_.modemRemoteActive)
        return "   Interface: " + link_.modemPortName;
    if (UsesLan())
        return "    Interface: LAN";
    if (link_.UsesUsb())
        return "   Interface: " + usbText_;
    if (!namedPort_.isEmpty() && namedPort_ == link_.interfaceName)
        return "   Interface: " + namedPort_ + afterNamedPort_;
    return "   Interface: " + QString(link_.interfaceName).replace("COM", "COM ");
}

}  // namespace nexo

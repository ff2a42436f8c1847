#include "app/frame/command_handlers.h"

#include "app/frame/main_frame.h"
#include "app/project/mirel_upgrade.h"
#include "app/update/about_dialog.h"
#include "core/files/pc_settings.h"
#include "core/link/device_link.h"
#include "core/link/trace.h"
#include "hardware/bus_address_dialog.h"
#include "supervision/status/head_end_status.h"
#include "ui/interface_dialog.h"

namespace nexo {
namespace {

// The overview opens on the first unit where it is closed; the channel overview doesn't open with it.
void RunInOverview(Shell& shell, void (BaseUnitOverviewDlg::*operation)()) {
    auto& overview = shell.windows.baseUnitOverview;
    if (shell.project.UnitCount() == 0)
        shell.windows.SetUpProject();
    if (!overview.IsOpen())
        shell.windows.ShowInBaseUnitOverview(0);
    if (overview.IsOpen())
        std::invoke(operation, overview.operator->());
}

}  // namespace

void DisplayBaseUnit(Shell& shell, int unit) {
    if (shell.project.UnitCount() == 0)
        shell.windows.SetUpProject();
    shell.windows.ShowBaseUnit(unit);
}

// Without a base unit nothing is read: the types would go into a unit that the project does not count, so no
// overview would show them and no save would keep them.
void ReadDisplayedCardTypes(Shell& shell) {
    if (shell.project.UnitCount() > 0)
        RunInOverview(shell, &BaseUnitOverviewDlg::ReadAllCardTypes);
}

void ReadDisplayedUnit(Shell& shell) {
    RunInOverview(shell, &BaseUnitOverviewDlg::ReadBaseUnit);
}

void ProgramDisplayedUnit(Shell& shell) {
    RunInOverview(shell, &BaseUnitOverviewDlg::ProgramBaseUnit);
}

void EditUnitAddresses(Shell& shell) {
    shell.project.projectData.unitCount = std::max(shell.project.UnitCount(), 1);
    ShowBusAddressDialog(shell, BusDeviceKind::BaseUnit);
}

void EditSplitterAddresses(Shell& shell) {
    shell.project.projectData.splitterCount = std::max(shell.project.SplitterCount(), 1);
    ShowBusAddressDialog(shell, BusDeviceKind::Splitter);
}

void ShowBusAddressDialog(Shell& shell, BusDeviceKind kind) {
    if (BusadressenDlg(shell, kind, &shell.frame).exec() != QDialog::Accepted)
        return;
    shell.project.busAddressSetupPending = false;
    shell.windows.RefreshOverviews();
}

// Cancel leaves the pane as it was: emptied to "   Interface: " before the answer is known, it would name no
// interface until another is chosen. On a project that the bus controller's LAN connects, the pane keeps
// "Interface: LAN" after OK too: that is how the device is reached, and the port chosen here is only kept
// for later.
void SelectInterface(Shell& shell) {
    Seri_Portdlg dialog(shell.link.interfaceName, shell.folder, &shell.frame);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    shell.panes.ForgetUsbPresence();
    if (!accepted)
        return;
    shell.link.ReleaseSerialPort();
    shell.link.interfaceName = shell.settings.savedInterface = dialog.InterfaceName();
    WritePcSettings(shell.folder, shell.settings);
    shell.panes.ShowInterfaceAsNamed("   ");
}

void ShowAboutDialog(Shell& shell) {
    CAboutDlg dialog(shell, &shell.frame);
    dialog.exec();
    std::optional<UnpackedUpdate>& update = dialog.AcceptedUpdate();
    if (update && shell.frame.StartUpdateInstaller(update->installerPath))
        update->folder.setAutoRemove(false);
}

void ShowHeadEndStatus(Shell& shell) {
    KopfstellenstatusDlg(shell, &shell.frame).exec();
    shell.windows.RefreshOverviews();
}

// The user learns here, and not in the middle of a device sequence, that the trace file can't be written.
void TurnTraceOn(Shell& shell) {
    if (shell.link.traceLogEnabled)
        return;
    if (const QString problem = SwitchTraceOn(shell.link); !problem.isEmpty())
        shell.prompter.Warn(problem, "File Error!");
}

void SwitchTraceOff(Shell& shell) {
    shell.link.traceLogEnabled = false;
    shell.link.traceSent.clear();
    shell.link.traceReceived.clear();
    shell.settings.debugInfoMode = false;
}

void ToggleEnduranceTest(Shell& shell) {
    shell.settings.enduranceTestMode = !shell.settings.enduranceTestMode;
    if (shell.settings.enduranceTestMode)
        TurnTraceOn(shell);
    else
        shell.link.traceLogEnabled = false;
}

void OnMirelUpgrade(Shell& shell) {
    constexpr auto kCaption = "Mirel 4.1 Upgrade";
    if (!shell.prompter.AskYesNo(
            "Sollen alle Mirel 4.1 Einsteckkarten\n in den Kartentyp Mirel 4.2 konvertiert werden?", kCaption,
            Icon::None))
        return;
    UpgradeMirelCards(shell.project);
    shell.windows.ShowBaseUnit(shell.project.currentBaseUnit);
    shell.prompter.Show({"Konvertierung erfolgreich durchgeführt!", kCaption});
}

}  // namespace nexo

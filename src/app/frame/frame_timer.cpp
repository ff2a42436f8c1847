#include "app/frame/frame_timer.h"

#include <QApplication>

#include "app/frame/main_frame.h"
#include "core/link/kobo4_session.h"
#include "core/link/replacements.h"
#include "remote/kobo4/kobo4_commands.h"

namespace nexo {
namespace {

constexpr int kSynchronisationDelay = 2;  // ticks
constexpr Milliseconds kIdleUntilTransmission = 180s;
constexpr Milliseconds kIdleUntilLogout = 290s;

}  // namespace

void FrameTimer::OnTimer() {
    if (shell_.link.UsesUsb())
        shell_.link.ProbeUsbDevice();
    shell_.panes.ShowUsbPresence();
    ApplyReplacements();
    // Reading goes through the units' windows, so it has to wait while a dialog is open over them.
    if (ticksUntilSynchronisation_ > 0 && !QApplication::activeModalWidget() &&
        --ticksUntilSynchronisation_ == 0)
        OfferSynchronisation();
    SuperviseSession();
}

void FrameTimer::RequestSynchronisation(bool needed) {
    ticksUntilSynchronisation_ = needed ? kSynchronisationDelay : 0;
}

void FrameTimer::ApplyReplacements() {
    ProjectData& project = shell_.project;
    if (!project.replacementsActive || project.replaceStatusRead)
        return;
    ReadReplaceStatus(project, shell_.folder);
    if (project.replaceStatusRead)
        shell_.windows.RefreshOverviews();
}

void FrameTimer::OfferSynchronisation() {
    if (!shell_.prompter.AskYesNo(
            "In this project file, yet all device parameters of the\nheadend are not stored. (incl.  "
            "RF-level "
            "and frequency offset)\n\nTherefor the device parameter of all base units has\nto be read!\n\n"
            "That can take several minutes!\n\nDo synchronisation now?",
            "Important information!"))
        return;

    const int shown = shell_.project.currentBaseUnit;
    for (int unit = 0; unit < shell_.project.UnitCount(); ++unit) {
        shell_.windows.ShowInBaseUnitOverview(unit);
        shell_.frame.Run(CommandId::ReadBaseUnit);
        shell_.project.MarkModified();
    }
    shell_.windows.ShowBaseUnit(shown);

    if (shell_.project.busController.IsKobo4() &&
        shell_.prompter.AskYesNo("Transmit the updated project file to Kobo-4?", "Kobo-4 Synchronication!"))
        shell_.frame.Run(CommandId::TransmitProject);
}

void FrameTimer::SuperviseSession() {
    DeviceLink& link = shell_.link;
    if (!link.Kobo4SessionOpen())
        return;

    if (link.IdleTime() > kIdleUntilLogout)
        link.kobo4LogoutPending = true;
    const bool due = link.unsentDeviceChanges && shell_.project.busController.IsKobo4() &&
                     link.IdleTime() > kIdleUntilTransmission;
    if (!due || OfferTransmission())
        CarryOutPendingLogout(link);
}

// False when the project was to be saved and is not.
bool FrameTimer::OfferTransmission() {
    shell_.link.unsentDeviceChanges = false;
    if (AskToSaveAndTransmit(shell_.prompter, Icon::Warning)) {
        const Kobo4Update update =
            SaveThenTransmit(shell_, shell_.lifecycle, [this] { return UpdateKobo4(shell_); });
        if (update == Kobo4Update::NotSaved)
            return false;
        if (update == Kobo4Update::NotTransmitted)
            shell_.project.MarkModified();  // so that the logout offers it again
    }
    shell_.link.lastCommandTick = shell_.clock.Now();
    return true;
}

}  // namespace nexo

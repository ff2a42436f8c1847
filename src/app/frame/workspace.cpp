#include "app/frame/workspace.h"

#include <numeric>

#include "app/frame/window_places.h"
#include "core/files/tv_norm.h"
#include "core/link/device_link.h"
#include "planning/project/project_data_dialog.h"
#include "ui/screen_fit.h"

namespace nexo {
namespace {

QRect FrameOf(const QWidget& window) {
    return {window.pos(), window.size().grownBy(WindowFrame(window))};
}

}  // namespace

Workspace::Workspace(Context& context, QWidget& frame) : context_(context), frame_(frame) {
    baseUnitOverview.create = [this] { return CreateBaseUnitOverview(); };
    remoteProgramming.create = [this] { return new FernprogDlg(context_, &frame_); };
    channelOverview.create = [this] { return CreateChannelOverview(); };
    projectOverview.create = [this] { return CreateProjectOverview(); };

    baseUnitOverview.closedByUser = [this] {
        channelOverviewAutoOpen_ = true;
        emit WindowClosed();
    };
    channelOverview.closedByUser = remoteProgramming.closedByUser = [this] { emit WindowClosed(); };
    connect(&context.link, &DeviceLink::ReplacementsChanged, this, &Workspace::RefreshOverviews);
}

BaseUnitOverviewDlg* Workspace::CreateBaseUnitOverview() {
    auto* window = new BaseUnitOverviewDlg(context_, &frame_);
    connect(window, &BaseUnitOverviewDlg::OutputsChanged, this, &Workspace::ProjectChanged);
    return window;
}

ChannelOverviewDlg* Workspace::CreateChannelOverview() {
    auto* window = new ChannelOverviewDlg(context_, &frame_);
    connect(this, &Workspace::ProjectChanged, window, &ChannelOverviewDlg::InvalidateChannelOverview);
    return window;
}

Projektuebersicht* Workspace::CreateProjectOverview() {
    auto* window = new Projektuebersicht(context_.folder, context_.prompter, &frame_);
    connect(window, &Projektuebersicht::OpenRequested, this, &Workspace::ProjectChosen);
    return window;
}

std::optional<int> Workspace::DisplayedUnit() const {
    return baseUnitOverview.IsOpen() ? std::optional(context_.project.currentBaseUnit) : std::nullopt;
}

void Workspace::ShowBaseUnit(int unit) {
    if (context_.project.UnitCount() == 0) {
        CloseUnitOverview();
        return channelOverview.Destroy();
    }
    const bool unitOverviewWasOpen = baseUnitOverview.IsOpen();
    const bool channelOverviewOpened = OpenChannelOverviewByItself();
    ShowUnitOverview(unit, channelOverviewOpened && !unitOverviewWasOpen);
}

void Workspace::ShowInBaseUnitOverview(int unit) {
    if (context_.project.UnitCount() > 0)
        ShowUnitOverview(unit, false);
}

// Mend: a project without units shows no base-unit overview. Its slots would be a unit that the project
// doesn't count, so that no save would keep what the user planned in them.
void Workspace::ShowNewProject() {
    const bool channelOverviewOpened = OpenChannelOverviewByItself();
    if (context_.project.UnitCount() == 0) {
        CloseUnitOverview();
        emit ProjectChanged();
        return;
    }
    ShowUnitOverview(0, channelOverviewOpened && !baseUnitOverview.IsOpen());
}

void Workspace::ShowOpenedProject(int unit) {
    if (context_.project.UnitCount() == 0 && !channelOverview.IsOpen())
        channelOverviewAutoOpen_ = false;
    ShowBaseUnit(unit);
}

// Once, until the user closes the base-unit overview; an overview that is open already leaves the turn for
// the next showing.
bool Workspace::OpenChannelOverviewByItself() {
    if (!channelOverviewAutoOpen_ || channelOverview.IsOpen())
        return false;
    channelOverview.Open();
    channelOverviewAutoOpen_ = false;
    return true;
}

void Workspace::ShowUnitOverview(int unit, bool besideNewChannelOverview) {
    const ProjectData& project = context_.project;
    // Filled before it shows: what filling it may have to say comes before a window without title or rows.
    baseUnitOverview.Create();
    baseUnitOverview->ShowUnit(std::min(unit, project.UnitCount() - 1));
    baseUnitOverview->show();
    // The two open together, and not one over the other, as they might where the screen is too small for
    // both at their places.
    if (besideNewChannelOverview && channelOverview.IsOpen() &&
        FrameOf(*channelOverview).intersects(FrameOf(*baseUnitOverview)))
        PlaceWindows();
    baseUnitOverview->activateWindow();
    emit ProjectChanged();
}

void Workspace::CloseUnitOverview() {
    baseUnitOverview.Destroy();
    context_.project.currentBaseUnit = 0;
}

void Workspace::RefreshOverviews() {
    if (baseUnitOverview.IsOpen())
        baseUnitOverview->RefreshBaseUnitOverview();
    emit ProjectChanged();
}

void Workspace::RefreshProjectOverview() {
    if (projectOverview.IsOpen())
        projectOverview->Refresh();
}

bool Workspace::ShowProjectDataDialog() {
    ProjectData& project = context_.project;
    const bool accepted = ProjektdatenDlg(context_, &frame_).exec() == QDialog::Accepted;
    if (accepted)
        LoadTvNormAndRaster(context_.folder, project);
    emit ProjectDataEdited();

    // Units are deleted at once, however the dialog ends: an overview of a unit that is gone shows the first.
    // Without units the overviews close after OK; after Cancel the channel overview stays, and the base-unit
    // overview closes all the same, as its unit is gone.
    if (project.UnitCount() == 0) {
        CloseUnitOverview();
        if (accepted)
            channelOverview.Destroy();
    } else if (project.currentBaseUnit >= project.UnitCount()) {
        ShowBaseUnit(0);
    }
    RefreshOverviews();
    RefreshProjectOverview();
    return accepted;
}

void Workspace::SetUpProject() {
    if (!ShowProjectDataDialog())
        return;
    ProjectData& project = context_.project;
    auto& addresses = project.projectData.busAddress;
    if (!project.busAddressSetupPending)
        return addresses.fill(kUnassignedAddress);
    std::iota(addresses.begin(), addresses.begin() + project.UnitCount(), kFirstUnitAddress);
    emit BusAddressesWanted();
}

void Workspace::ToggleChannelOverview() {
    if (channelOverview.IsOpen())
        channelOverview.Destroy();
    else
        channelOverview.Open();
}

void Workspace::ToggleRemoteProgramming() {
    if (!remoteProgramming.IsOpen())
        remoteProgramming.Open();
    else if (remoteProgramming->isMinimized() || remoteProgramming->isMaximized())
        remoteProgramming->showNormal();
    else if (context_.link.modemRemoteActive)
        context_.prompter.Warn("Please terminate the online connection first!", "Information!");
    else
        remoteProgramming.Destroy();
}

void Workspace::TerminateOnlineConnection() {
    const BusyGuard guard(context_.busy);
    if (remoteProgramming.IsOpen())
        remoteProgramming->TerminateOnlineConnection();
    else
        HangUpModem(context_.link);
    remoteProgramming.Destroy();
}

// Placed side by side within the screen's free area: at fixed places such as (300, 100) and 240 x 550, the
// overviews would overlap, or reach past a small screen, on the screens that installers use.
void Workspace::PlaceWindows() {
    const QSize unitSize = baseUnitOverview.IsOpen() ? FrameOf(*baseUnitOverview).size() : QSize(0, 0);
    const QSize channelSize = channelOverview.IsOpen()
                                  ? channelOverview->DefaultSize().grownBy(WindowFrame(*channelOverview))
                                  : QSize();
    const OverviewPlaces places = SideBySide(AvailableArea(frame_), channelSize, unitSize);
    if (baseUnitOverview.IsOpen()) {
        baseUnitOverview->move(places.unitOverview.topLeft());
        FitOnScreen(*baseUnitOverview);
        const QRect place = FrameOf(*baseUnitOverview);
        context_.project.projectData.windows.unitOverviewRect = {place.x(), place.y(), place.width(),
                                                                 place.height()};
    }
    if (channelOverview.IsOpen()) {
        channelOverview->move(places.channelOverview.topLeft());
        channelOverview->resize(places.channelOverview.size().shrunkBy(WindowFrame(*channelOverview)));
        FitOnScreen(*channelOverview);
    }
}

void Workspace::CloseAll() {
    channelOverview.Destroy();
    projectOverview.Destroy();
    baseUnitOverview.Destroy();
    remoteProgramming.Destroy();
}

}  // namespace nexo

// The windows that show the open project beside the main window, and the dialogs that reshape them.
#pragma once

#include "app/frame/modeless_window.h"
#include "planning/channels/channel_overview.h"
#include "planning/overview/base_unit_overview.h"
#include "planning/project/project_overview.h"
#include "remote/modem/remote_programming_dialog.h"
#include "ui/context.h"

namespace nexo {

class Workspace : public QObject {
    Q_OBJECT

public:
    Workspace(Context& context, QWidget& frame);

    std::optional<int> DisplayedUnit() const;
    // In a project without units this closes the overviews. Else the channel overview opens by itself where
    // it is due to.
    void ShowBaseUnit(int unit);
    // The base-unit overview on the unit, without the channel overview, for the commands that work on a
    // unit. Nothing in a project without units.
    void ShowInBaseUnitOverview(int unit);
    // A project just created: the channel overview opens by itself where it is due to, also without units,
    // and the base-unit overview shows the first unit.
    void ShowNewProject();
    // A project just opened: it takes the channel overview's opening by itself also when it has no units,
    // whose lack then closes the overview again.
    void ShowOpenedProject(int unit);
    // After the project has been changed from outside the overviews.
    void RefreshOverviews();
    void RefreshProjectOverview();

    // True when the user closed the dialog with its button.
    bool ShowProjectDataDialog();
    // For an empty project: the project data, then the units' bus addresses.
    void SetUpProject();

    void ToggleChannelOverview();
    void ToggleRemoteProgramming();
    // Ends remote programming: hangs up and closes its window.
    void TerminateOnlineConnection();

    void PlaceWindows();
    void CloseAll();

    ModelessWindow<BaseUnitOverviewDlg> baseUnitOverview;
    ModelessWindow<ChannelOverviewDlg> channelOverview;
    ModelessWindow<FernprogDlg> remoteProgramming;
    ModelessWindow<Projektuebersicht> projectOverview;

signals:
    void WindowClosed();
    // For the windows that show the whole project.
    void ProjectChanged();
    // The project data dialog may have changed the way to the head-end.
    void ProjectDataEdited();
    // A new project with a bus system has got its first addresses, which the user should look over.
    void BusAddressesWanted();
    void ProjectChosen(const QString& path);

private:
    // True when it opened now.
    bool OpenChannelOverviewByItself();
    void ShowUnitOverview(int unit, bool besideNewChannelOverview);
    void CloseUnitOverview();

    BaseUnitOverviewDlg* CreateBaseUnitOverview();
    ChannelOverviewDlg* CreateChannelOverview();
    Projektuebersicht* CreateProjectOverview();

    Context& context_;
    QWidget& frame_;
    bool channelOverviewAutoOpen_ = true;  // once, until the user has closed the base-unit overview
};

}  // namespace nexo

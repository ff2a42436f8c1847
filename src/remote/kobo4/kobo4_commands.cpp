/*
 * Carries out the user's commands for a Kobo 4: transmitting and importing the project, login and
 * logout. Transmitting and logging out share SaveThenTransmitWithRetries, which saves and then
 * sends until it succeeds or the user gives up. UpdateKobo4 sends without saving and tries once. A
 * logout is merely noted in the link's kobo4LogoutPending.
 */
#include "remote/kobo4/kobo4_commands.h"

#include "core/link/kobo4_session.h"
#include "databases/lcn/lcn_files.h"
#include "remote/kobo4/project_import.h"
#include "remote/kobo4/project_transmission.h"

namespace nexo {
namespace {

constexpr auto kNotTransferred = "The project was not transferred to the Kobo4!";

// Giving up at the prompt yields NotTransmitted, by which time the project is already saved. The
// busy guard of SaveThenTransmit stays in force while the prompt is open.
Kobo4Update SaveThenTransmitWithRetries(Context& context, ProjectCommands& commands) {
    return SaveThenTransmit(context, commands, [&] {
        while (TransmitProjectToKobo4(context.link).Failed()) {
            if (context.prompter.Show({kNotTransferred, "Error!", Icon::Warning, Buttons::RetryCancel}) !=
                Answer::Retry)
                return false;
        }
        return true;
    });
}

std::optional<QString> FetchProject(Context& context) {
    // Ends with the fetching, so the project is loaded without this guard.
    const BusyGuard guard(context.busy);
    return ImportProjectFromKobo4(context.link);
}

}  // namespace

bool AskToSaveAndTransmit(Prompter& prompter, Icon icon) {
    return prompter.AskYesNo("Save current data and transmit project on Kobo 4?", "Programming of Kobo 4!",
                             icon);
}

Kobo4Update SaveThenTransmit(Context& context, ProjectCommands& commands,
                             const std::function<bool()>& transmit) {
    if (!commands.SaveProject())
        return Kobo4Update::NotSaved;
    // Set before sending, because the files are on disk by now whether or not the transmission
    // succeeds.
    context.project.MarkSaved();
    // Taken only after SaveProject, which may have to ask for a file name.
    const BusyGuard guard(context.busy);
    return transmit() ? Kobo4Update::Done : Kobo4Update::NotTransmitted;
}

bool UpdateKobo4(Context& context) {
    const BusyGuard guard(context.busy);
    if (TransmitProjectToKobo4(context.link).Failed()) {
        context.prompter.Warn(kNotTransferred, "Error!");
        return false;
    }
    context.prompter.Inform("The project on the Kobo 4 was updated successfully !", "Information!");
    return true;
}

void OnTransmitProjectToKobo4(Context& context, ProjectCommands& commands) {
    Prompter& prompter = context.prompter;
    // Checked ahead of the question, so with the Lcn flag set and a table count of 0 nothing is
    // saved or sent.
    if (context.project.projectData.nitFlags.Has(NitFlag::Lcn) && LoadLcnTable(context.project) == 0) {
        return prompter.Inform(
            "No valid LCN-Table found!\n\nUse the button 'LCN-Editing' in the dialog 'Network (NIT)'.",
            "Information!");
    }
    if (!prompter.AskYesNo("Replace project on Kobo 4!", "Transmit project on Kobo 4") ||
        SaveThenTransmitWithRetries(context, commands) != Kobo4Update::Done)
        return;
    if (prompter.AskYesNo("The project on the Kobo 4 was updated successfully!\n\nLogout now?",
                          "Information!"))
        context.link.kobo4LogoutPending = true;
}

bool OnImportKobo4Project(Context& context, ProjectCommands& commands) {
    // Comes before the fetching, so a user who keeps the open project causes no transfer. If the
    // fetching then fails, the new project stays open.
    if (!commands.NewProject())
        return false;
    const std::optional<QString> path = FetchProject(context);
    return path && commands.LoadProject(*path, ProjectOrigin::Imported);
}

void OnKobo4Login(Context& context) {
    if (!NeedsLogin(context.project))
        return;
    const BusyGuard guard(context.busy);
    if (LoginToKobo4(context.link).Ok())
        context.prompter.Inform("Login successfully!", "Information");
}

void OnKobo4Logout(Context& context, ProjectCommands& commands) {
    const ProjectData& project = context.project;
    if (project.busController.IsKobo4() && project.IsModified() && AskToSaveAndTransmit(context.prompter)) {
        const Kobo4Update update = SaveThenTransmitWithRetries(context, commands);
        // Without a save the logout is dropped, so the changes are not left behind unnoticed.
        // After a failed transmission it goes ahead, since the project is saved on this PC.
        if (update == Kobo4Update::NotSaved)
            return;
        if (update == Kobo4Update::Done)
            context.prompter.Inform("The project on the Kobo 4 was updated successfully!", "Information!");
    }
    context.link.kobo4LogoutPending = true;
}

}  // namespace nexo

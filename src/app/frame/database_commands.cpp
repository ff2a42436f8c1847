#include "app/frame/database_commands.h"

#include "app/frame/main_frame.h"
#include "databases/satellites/download_dialog.h"
#include "databases/satellites/program_editor.h"
#include "databases/satellites/program_lists.h"
#include "databases/satellites/synchronization.h"

namespace nexo {
namespace {

void ReloadCurrentUnitPrograms(Shell& shell) {
    LoadUnitSatellitePrograms(shell.prompter, shell.folder, shell.project, shell.project.currentBaseUnit);
}

void FollowEditedDatabases(Shell& shell) {
    AskVerifyCardsWithSatDatabase(shell.prompter, shell.folder, shell.project);
    shell.windows.RefreshOverviews();
}

}  // namespace

void EditAnalogPrograms(Shell& shell, DatabaseSource source) {
    SAT_ProgAnalogDlg(shell, source, &shell.frame).exec();
    ReloadCurrentUnitPrograms(shell);
    FollowEditedDatabases(shell);
}

void EditDigitalPrograms(Shell& shell, DatabaseSource source) {
    SAT_ProgDigitalDlg(shell, source, &shell.frame).exec();
    LoadAllSatellitePrograms(shell.prompter, shell.folder, shell.project);
    FollowEditedDatabases(shell);
}

void ManageSatelliteDatabases(Shell& shell) {
    FTP_DownloadDlg(shell, &shell.frame).exec();
}

void SwitchSatelliteDatabases(Shell& shell) {
    shell.project.useImportedSatDatabase = !shell.project.useImportedSatDatabase;
    ReloadCurrentUnitPrograms(shell);
    shell.windows.RefreshOverviews();
}

void SynchronizePrograms(Shell& shell) {
    SynchronizeProgramData(shell.prompter, shell.folder, shell.project);
}

}  // namespace nexo

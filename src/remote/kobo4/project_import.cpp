#include "remote/kobo4/project_import.h"

#include <QFile>

#include "core/files/companion_files.h"
#include "core/files/project_sections.h"
#include "core/link/kobo4_files.h"
#include "core/link/kobo4_session.h"
#include "platform/safe_file.h"
#include "remote/kobo4/file_info.h"

namespace nexo {
namespace {

using Folder = Kobo4Import::Folder;

// A file that the controller lacks fails, so that an earlier import's copy is never taken for it. A refusal
// or a silent controller is said here: nothing above tells the user, so an import or a read would otherwise
// end without a word, leaving the empty new project or the old configuration in view as if nothing had gone
// wrong.
CommandResult Fetch(DeviceLink& link, Folder folder, const QString& name) {
    const CommandResult result = TransferKobo4File(link, {folder, name, Kobo4Import::IfEmpty::WarnAndFail});
    const bool refused = result.Is(CommandResult::FileRefused);
    if (refused && name == kKobo4InfoFileName) {
        link.prompter.Warn("There are no project data on the Kobo 4 present!");
    } else if (refused || result.Is(CommandResult::ControllerTimeout)) {
        link.prompter.Warn(
            QString("The file \"%1\" could not be imported!\n\n%2")
                .arg(name, refused ? "The Kobo 4 has refused it." : "The Kobo 4 does not reply."),
            "Error!");
    }
    return result;
}

// The project can be opened without such a file.
bool FetchCompanion(DeviceLink& link, Folder folder, const QString& name) {
    const CommandResult result = Fetch(link, folder, name);
    if (!result.Is(CommandResult::FileEmpty))
        return result.Ok();
    QFile::remove(ImportPath(link.folder, {folder, name}));
    return true;
}

std::optional<Bytes> ReadFetched(DeviceLink& link, Folder folder, const QString& name) {
    const QString path = ImportPath(link.folder, {folder, name});
    QString why;
    std::optional<Bytes> contents = ReadWholeFile(path, kLargestFile, &why);
    if (!contents)
        link.prompter.Warn(
            WithReason(QString("File to be imported cannot be opened!\n\n (%1)").arg(path), why));
    return contents;
}

bool CheckInfo(Prompter& prompter, const Kobo4FileInfoRecord& info) {
    if (!info.CountsFitTheirTables()) {
        prompter.Warn("The list of the project's files on the Kobo 4 is damaged!", "Error!");
        return false;
    }
    const std::optional<QString> unsafe = info.FindUnsafeName();
    return !unsafe || CheckKobo4FileName(prompter, *unsafe);
}

Received<Kobo4FileInfoRecord> FetchInfo(DeviceLink& link, Folder folder) {
    if (const CommandResult login = LoginToKobo4(link); login.Failed())
        return login;
    if (const CommandResult fetched = Fetch(link, folder, kKobo4InfoFileName); fetched.Failed())
        return fetched;

    const std::optional<Bytes> contents = ReadFetched(link, folder, kKobo4InfoFileName);
    if (!contents)
        return {CommandResult::Failure};
    Kobo4FileInfoRecord info{};
    CopyInto(info, *contents);
    return {CheckInfo(link.prompter, info) ? CommandResult::Success : CommandResult::Failure, info};
}

}  // namespace

std::optional<QString> ImportProjectFromKobo4(DeviceLink& link) {
    const Received<Kobo4FileInfoRecord> info = FetchInfo(link, Folder::Top);
    if (info.Is(CommandResult::FileRefused))
        link.kobo4LogoutPending = true;
    const QString projectFile = info.value.projectFileName.Text();
    if (info.Failed() || Fetch(link, Folder::Top, projectFile).Failed())
        return std::nullopt;

    for (const QString& name : info.value.SatelliteFiles()) {
        if (!FetchCompanion(link, Folder::Satellites, name))
            return std::nullopt;
    }
    for (const QString& name : info.value.FurtherFiles()) {
        if (!FetchCompanion(link, name == kLcnDatabaseFileName ? Folder::Satellites : Folder::Top, name))
            return std::nullopt;
    }
    return ImportPath(link.folder, {Folder::Top, projectFile});
}

std::optional<BusControllerRecord> FetchKobo4BusControllerBlock(DeviceLink& link) {
    const Received<Kobo4FileInfoRecord> info = FetchInfo(link, Folder::Temporary);
    const QString projectFile = info.value.projectFileName.Text();
    if (info.Failed() || Fetch(link, Folder::Temporary, projectFile).Failed())
        return std::nullopt;
    const std::optional<Bytes> contents = ReadFetched(link, Folder::Temporary, projectFile);
    if (!contents)
        return std::nullopt;

    BusControllerRecord controller{};
    std::optional<ByteReader> section = ksx::FindSection(ByteReader(*contents), ksx::kBusControllerHeading);
    if (section && ksx::ReadSection(*section, controller))
        return controller;
    // Without the section there is nothing to take over: calling that a complete read would leave the window
    // showing the old configuration as the controller's.
    link.prompter.Warn("The project on the Kobo 4 holds no complete configuration of the bus controller!",
                       "Error!");
    return std::nullopt;
}

}  // namespace nexo

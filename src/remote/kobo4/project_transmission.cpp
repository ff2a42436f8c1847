/*
 * Sends the saved project to a Kobo 4 as a set of files. The companion files found on this PC are
 * listed in a Kobo4FileInfoRecord, whose names are checked before it is written to the data
 * folder. That record goes out first, followed by the project file, the satellite files and the
 * further files. The file names sent come from the same data as the record, so list and transfer
 * agree. The first transfer that fails ends the run, and its result is returned.
 */
#include "remote/kobo4/project_transmission.h"

#include <QFileInfo>

#include "core/files/companion_files.h"
#include "core/link/kobo4_files.h"
#include "platform/safe_file.h"
#include "remote/kobo4/file_info.h"

namespace nexo {
namespace {

using Kind = Kobo4TransferKind;
using Exports = std::vector<Kobo4Export>;

// The record's name field takes at most kMaxLength characters, so a name must pass here before
// ListContents puts it there.
bool CheckProjectFileName(Prompter& prompter, const QString& name) {
    if (!IsPlainFileName(name))
        prompter.Show({"Dateiname ungültig!\n\nBitte geben Sie einen gültigen Dateinamen ein!"});
    else if (name.size() > Kobo4FileInfoRecord::FileName::kMaxLength)
        prompter.Show({"Dateiname zu lang! Max. 50 Zeichen erlaubt!"});
    else
        return true;
    return false;
}

// Each only where this PC has it.
Exports FurtherFiles(const ProjectData& project, const CompanionFiles& companions) {
    const auto readable = [](const QString& path) { return QFileInfo(path).isReadable(); };
    Exports files;
    // What is tested is the companion's path, but what is sent is the project's own file name with
    // the suffix "lcn".
    if (readable(companions.lcnTable))
        files.push_back({Kind::ProjectLcnFile, QFileInfo(WithSuffix(project.projectPath, "lcn")).fileName()});
    if (readable(companions.lcnDatabase))
        files.push_back({Kind::SatelliteFolder, kLcnDatabaseFileName});
    if (readable(companions.raster))
        files.push_back({Kind::ChannelRaster, project.tvNormName + ".tvn"});
    return files;
}

Kobo4FileInfoRecord ListContents(const QString& projectFileName, const CompanionFiles& companions,
                                 const Exports& further) {
    Kobo4FileInfoRecord info{};
    info.projectFileName.Set(projectFileName);
    // Limited to the table's 30 places. Of 32 satellites the last two are neither listed nor sent,
    // because SendFiles takes the names from this record.
    info.satelliteCount = std::min(companions.satellites.size(), info.satelliteNames.size());
    for (int i = 0; i < info.satelliteCount; ++i)
        info.satelliteNames[i].Set(companions.satellites[i].name);
    // Needs no such limit: FurtherFiles gives three names at most, and the table has ten places.
    info.fileCount = further.size();
    for (int i = 0; i < info.fileCount; ++i)
        info.fileNames[i].Set(further[i].name);
    return info;
}

// Before anything is sent, so that a refusal leaves the controller's copy whole.
bool CheckNames(DeviceLink& link, const Kobo4FileInfoRecord& info) {
    const std::optional<QString> unsafe = info.FindUnsafeName();
    // Checked on its own because the raster file is listed only where it is readable. An empty
    // norm name passes.
    const QString& norm = link.project.tvNormName;
    return (!unsafe || CheckKobo4FileName(link.prompter, *unsafe)) &&
           (norm.isEmpty() || CheckKobo4FileName(link.prompter, norm));
}

// Must succeed before SendFiles runs, which transfers the info file by its name from the data
// folder.
bool WriteInfoFile(DeviceLink& link, const Kobo4FileInfoRecord& info) {
    const QString path = link.folder.Path(kKobo4InfoFileName);
    const WriteResult written = WriteWholeFile(path, BytesOf(info));
    if (!written)
        link.prompter.Warn(
            written.Explain(QString("The info file to be exported cannot be created!\n\n (%1)").arg(path)));
    return written.Ok();
}

CommandResult SendFiles(DeviceLink& link, Progress& progress, const Kobo4FileInfoRecord& info,
                        const Exports& further) {
    Exports files{{Kind::ProjectFile, info.projectFileName.Text()}};
    for (const QString& name : info.SatelliteFiles())
        files.push_back({Kind::SatelliteFolder, name});
    files.insert(files.end(), further.begin(), further.end());

    progress.SetPosition(40);
    CommandResult result = TransferKobo4File(link, {Kind::DataFolder, kKobo4InfoFileName});
    // The condition tests the previous result first, so after a failure, that of the info file
    // included, no further file is sent.
    for (auto file = files.begin(); result.Ok() && file != files.end(); ++file) {
        // The project file moves the display to 50, and each later file adds one step.
        if (file == files.begin())
            progress.SetPosition(50);
        else
            progress.Step();
        result = TransferKobo4File(link, *file);
    }
    return result;
}

}  // namespace

CommandResult TransmitProjectToKobo4(DeviceLink& link, Progress& progress) {
    ProjectData& project = link.project;
    const QString name = QFileInfo(project.projectPath).fileName();
    if (!CheckProjectFileName(link.prompter, name))
        return CommandResult::Failure;

    const CompanionFiles companions = ListCompanionFiles(link.folder, project, OpenInputNames::OpenOnly);
    const Exports further = FurtherFiles(project, companions);
    const Kobo4FileInfoRecord info = ListContents(name, companions, further);
    if (!CheckNames(link, info) || !WriteInfoFile(link, info))
        return CommandResult::Failure;

    // That the controller holds another project is the very reason for transmitting.
    project.compareStampAtLogin = false;
    // The flag has to be cleared before this call, as logging in can happen on the way. It stays
    // cleared if the sending fails.
    const CommandResult result = SendFiles(link, progress, info, further);
    // Only a complete transmission renews the tick.
    if (result.Ok())
        link.lastCommandTick = link.clock.Now();
    return result;
}

CommandResult TransmitProjectToKobo4(DeviceLink& link) {
    // Takes the progress steps for callers that have nothing to display them.
    Progress unseen;
    return TransmitProjectToKobo4(link, unseen);
}

}  // namespace nexo

#include "databases/satellites/database_server.h"

#include <QDir>

#include "databases/satellites/satellite_database.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

constexpr auto kConnectionErrorCaption = "Connection error!";
constexpr auto kWriteProtectedText = "Unable to open file!\n\nPerhaps the file is write protected!";
constexpr auto kNewerLocalQuestion =
    "Attention, this local satellite database is newer as\nthe database on the FTP-Server!\n"
    "Possibly even genrated transponder or changes are\noverwritten by the FTP-Download!\n\n"
    "Load ths satellite database nevertheless?";
constexpr qint64 kLargestDatabase = 16 << 20;

QString ClosingMessage(int loaded, int archived, const QString& archiveName) {
    if (loaded == 0)
        return {};
    const QString text = QString(loaded == 1 ? "%1 satellite database loaded successfully!"
                                             : "%1 satellite databases loaded successfully!")
                             .arg(loaded);
    if (archived == 0)
        return text;
    return text + QString(archived == 1
                              ? "\n\n%1 satellite database moved in the subdirectory\n'%2'!"
                              : "\n\n%1 satellite databases moved in the subdirectory\n'%2' verschoben!")
                      .arg(archived)
                      .arg(archiveName);
}

QString WithoutVersion(QString name) {
    const QString mark = "_vxx";
    const qsizetype at = name.indexOf(mark);
    return at < 0 ? name : name.remove(at + mark.size(), 10);
}

}  // namespace

DatabaseServer::DatabaseServer(Prompter& prompter, Progress& progress, const FtpSettings& settings,
                               FtpOptions options)
    : prompter_(prompter), progress_(progress), settings_(settings), client_(settings, [&] {
          options.replyTimeout = 1s;
          return std::move(options);
      }()) {}

bool DatabaseServer::ConnectFtpServer() {
    // Without a server the user is told where to set one: a connection to an empty host name could only fail,
    // with a message that names no server.
    if (settings_.server.isEmpty()) {
        prompter_.Inform("No FTP-Server is set!\n\nPlease enter one under 'FTP-Server settings'.",
                         "Information");
        return false;
    }
    if (client_.Connect())
        return true;
    if (client_.Error().kind == FtpError::Kind::Cancelled)
        return false;

    prompter_.ReportError(client_.Error().kind == FtpError::Kind::Directory
                              ? "The directory of the satellite databases could not be found!\n\n" +
                                    settings_.server + '/' + settings_.directory
                              : "The FTP-Server could not be connected!\n\n" + settings_.server,
                          kConnectionErrorCaption);
    return false;
}

std::optional<std::vector<FtpFile>> DatabaseServer::ListDatabases() {
    progress_.SetText("Refreshing the FTP-Satellite database view");
    ShowProgress(0, 0);
    if (!ConnectFtpServer())
        return std::nullopt;

    auto files = client_.List(QString('*') + SatelliteFolder::kSuffix, kMaxListedDatabases,
                              std::bind_front(&DatabaseServer::ShowProgress, this));
    if (!files && client_.Error().kind == FtpError::Kind::Cancelled)
        return files;
    // A listing that fails is reported and the list stays as it was: shown as it came, an empty or partial
    // list would pass for the databases on the server, and the check marks would be lost with it.
    if (!files) {
        prompter_.ReportError("The satellite databases could not be listed!\n\n" + client_.Error().text,
                              kConnectionErrorCaption);
    } else if (files->size() == kMaxListedDatabases) {
        prompter_.Inform("Too much satellite databases on the FTP-Server!\n\nPlease contact Tarlo!",
                         "Information");
    }
    return files;
}

QString DatabaseServer::DownloadDatabases(const std::vector<FtpFile>& files, const SatelliteFolder& folder,
                                          const Clock& clock) {
    if (!ConnectFtpServer())
        return {};

    // One date for the whole run: taken for each database, a run past midnight would archive into two
    // folders and the closing message name only the last.
    const QString archiveName = clock.LocalTime().toUTC().toString("yyyy_MM_dd") + "_old";
    int loaded = 0;
    int archived = 0;
    for (FtpFile file : files) {
        const QFileInfo local(PathIgnoringCase(folder.Path(), file.name));
        const bool replaces = local.isFile();
        const std::optional<Bytes> contents = Fetch(file, local);
        if (!contents && client_.Error().EndsTheOperation())
            break;
        if (contents && !EnsureFolder(folder))
            return {};
        // The installed database is archived only once the new one is complete, and stays installed when
        // its copy can't be archived: overwritten then, an edited database would be lost, and counted as
        // moved into a folder that doesn't hold it.
        if (!contents || (replaces && !Archive(local, folder.Path() + '/' + archiveName)) ||
            !Install(file, *contents, local.filePath()))
            continue;
        ++loaded;
        archived += replaces;
    }
    return ClosingMessage(loaded, archived, archiveName);
}

// Only once there is something to put in it, so that a transfer that ends early changes nothing.
bool DatabaseServer::EnsureFolder(const SatelliteFolder& folder) {
    if (QDir().mkpath(folder.Path()))
        return true;
    prompter_.Warn("The following directory could not be created:\n\n" + folder.Path(), kFileErrorCaption);
    return false;
}

std::optional<Bytes> DatabaseServer::Fetch(FtpFile& file, const QFileInfo& local) {
    progress_.SetText({});
    if (!client_.Refresh(file)) {
        ReportFailedDownload(file);
        return std::nullopt;
    }
    if (local.exists() && !local.isWritable()) {
        prompter_.Warn(kWriteProtectedText, kFileErrorCaption);
        return std::nullopt;
    }
    // A server that tells no times may hold an older database as well.
    const bool localIsNewer =
        local.exists() && (!file.lastWrite.isValid() || file.lastWrite < local.lastModified());
    if (localIsNewer && !prompter_.AskYesNo(kNewerLocalQuestion, file.name))
        return std::nullopt;

    progress_.SetText("Downloading: \"" + file.name + '"');
    auto contents =
        client_.Download(file, kLargestDatabase, std::bind_front(&DatabaseServer::ShowProgress, this));
    if (!contents)
        ReportFailedDownload(file);
    return contents;
}

void DatabaseServer::ReportFailedDownload(const FtpFile& file) {
    if (client_.Error().kind == FtpError::Kind::Cancelled)
        return;
    if (client_.Error().kind == FtpError::Kind::NoSuchFile)
        return prompter_.Warn("The following satellite database is not present:\n\n" + file.name,
                              "Information!");
    prompter_.ReportError("The following satellite database could not be loaded:\n\n" + file.name + "\n\n" +
                              client_.Error().text,
                          kConnectionErrorCaption);
}

bool DatabaseServer::Archive(const QFileInfo& local, const QString& archiveFolder) {
    const QString copy = PathIgnoringCase(archiveFolder, local.fileName());
    QString problem;
    const std::optional<Bytes> contents = ReadWholeFile(local.filePath(), kLargestFile, &problem);
    if (!contents)
        problem = local.filePath() + ": " + problem;
    else if (!QDir().mkpath(archiveFolder))
        problem = archiveFolder + ": The folder could not be created.";
    else if (const WriteResult written = WriteWholeFile(copy, *contents); !written)
        problem = copy + ": " + written.Reason();
    if (!problem.isEmpty()) {
        prompter_.Warn(
            WithReason(
                "The installed satellite database could not be archived and was not replaced:\n\n" + copy,
                problem),
            kFileErrorCaption);
        return false;
    }
    SetLastWrite(copy, local.lastModified());
    return true;
}

bool DatabaseServer::Install(const FtpFile& file, ByteView contents, const QString& path) {
    if (const WriteResult written = WriteWholeFile(path, contents); !written) {
        prompter_.Warn(written.Explain(kWriteProtectedText, path), kFileErrorCaption);
        return false;
    }
    // Without this time, the next download would take the file for a newer, edited one.
    if (file.lastWrite.isValid())
        SetLastWrite(path, file.lastWrite);
    return true;
}

void DatabaseServer::ShowProgress(qint64 done, qint64 total) {
    constexpr int kScale = 100;
    const int maximum = total > 0 ? kScale : 0;  // a busy bar while there is nothing to count
    if (progress_.Maximum() != maximum)
        progress_.Start(maximum);
    progress_.SetPosition(total > 0 ? static_cast<int>(done * kScale / total) : 0);
}

std::optional<bool> IsNewerThanInstalled(const QString& name, const QStringList& installed) {
    std::optional<bool> newer;
    for (const QString& local : installed) {
        if (WithoutVersion(local) == WithoutVersion(name))
            newer = name > local;
    }
    return newer;
}

QString FormatDownloadSize(qint64 bytes) {
    if (bytes > 1'000'000)
        return QString::asprintf("%.3f MB", static_cast<double>(bytes) / 1e6).replace('.', ',');
    return QString("%1 KB").arg(bytes / 1000);
}

}  // namespace nexo

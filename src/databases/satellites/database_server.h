// The satellite databases on the FTP server: listing them, and downloading them into the local folder.
#pragma once

#include "core/progress.h"
#include "core/prompter.h"
#include "databases/satellites/satellite_folder.h"
#include "platform/clock.h"
#include "platform/ftp.h"

namespace nexo {

constexpr int kMaxListedDatabases = 100;

// One connection, for one operation. Every failure is reported to the user, apart from the user's own
// cancel.
class DatabaseServer {
public:
    // The server answers each command within a second, or not at all.
    DatabaseServer(Prompter& prompter, Progress& progress, const FtpSettings& settings, FtpOptions options);

    std::optional<std::vector<FtpFile>> ListDatabases();

    // A local database is replaced only by a complete download, and only after it was copied into a folder
    // named after the day. A cancelled or stalled transfer ends the run. Returns the closing message; empty
    // when nothing was loaded.
    QString DownloadDatabases(const std::vector<FtpFile>& files, const SatelliteFolder& folder,
                              const Clock& clock);

private:
    bool ConnectFtpServer();
    std::optional<Bytes> Fetch(FtpFile& file, const QFileInfo& local);
    void ReportFailedDownload(const FtpFile& file);
    bool EnsureFolder(const SatelliteFolder& folder);
    bool Archive(const QFileInfo& local, const QString& archiveFolder);
    bool Install(const FtpFile& file, ByteView contents, const QString& path);
    void ShowProgress(qint64 done, qint64 total);

    Prompter& prompter_;
    Progress& progress_;
    FtpSettings settings_;
    FtpClient client_;
};

// Names carry their version in the ten characters behind "_vxx". Nothing when no version is installed.
std::optional<bool> IsNewerThanInstalled(const QString& name, const QStringList& installed);

// "12 KB", or "1,234 MB".
QString FormatDownloadSize(qint64 bytes);

}  // namespace nexo

// One search for a newer program on the update server, which nexo.ini names. It reports its own failures.
#pragma once

#include <QTemporaryDir>

#include "core/progress.h"
#include "platform/ftp.h"
#include "platform/zip.h"
#include "ui/context.h"

namespace nexo {

// A verified update, unpacked into a private folder that goes with this object.
struct UnpackedUpdate {
    QTemporaryDir folder;
    QString installerPath;
};

class UpdateSearch {
public:
    explicit UpdateSearch(const Context& context);

    // The archive on the server, if it is newer than this program (or `force` is set) and the user wants it.
    std::optional<FtpFile> Offer(bool force);

    // Nothing reaches the disk unless the archive bears the signature of the key in nexo.ini.
    std::optional<UnpackedUpdate> Fetch(const FtpFile& archive, Progress& progress);

private:
    bool Connect();
    std::optional<Bytes> DownloadVerified(const FtpFile& archive, Progress& progress);
    std::optional<UnpackedUpdate> Unpack(const std::vector<ZipEntry>& entries);
    std::nullopt_t Refuse(const QString& reason);

    const Context& context_;
    FtpSettings server_;
    FtpClient client_;
};

}  // namespace nexo

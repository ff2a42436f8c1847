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
    // The server's address and login come from nexo.ini, the FTP mode from the settings.
    UpdateSearch(const Context& context, Progress& progress, FtpOptions options = {});

    // The archive on the server, if its name says it is newer than this program (or, with `force`, the same
    // version) and the user wants it.
    std::optional<FtpFile> Offer(bool force);

    // Nothing reaches the disk unless the archive bears the signature of the key in nexo.ini, and the
    // version that it holds is the one its name says. The user may give up until it is unpacked.
    std::optional<UnpackedUpdate> Fetch(const FtpFile& archive);

private:
    bool Connect();
    std::optional<Bytes> DownloadVerified(const FtpFile& archive);
    std::optional<UnpackedUpdate> Unpack(const std::vector<ZipEntry>& entries, const QString& installer);
    std::nullopt_t Refuse(const QString& reason);
    std::nullopt_t RefuseFailedTransfer(const QString& what);

    const Context& context_;
    Progress& progress_;
    FtpSettings server_;
    std::function<bool()> givenUp_;
    FtpClient client_;
    bool anyVersion_ = false;
};

}  // namespace nexo

// A real FTP server (pyftpdlib) on a free loopback port, serving a folder of its own while the object lives.
#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include "platform/ftp.h"

namespace nexo {

class FtpServer {
public:
    struct Faults {
        QString cutFile;        // its transfer breaks off half-way
        QString listedName;     // added to every listing; it may lead to a file elsewhere
        int trickleRate = 0;    // bytes a second on every data connection; 0 for no limit
        int deniedNames = 0;    // listed as "denied000.sat" and on, and refused when asked about
        int lookUpDelayMs = 0;  // before each answer about a file's time or size
    };

    FtpServer() : FtpServer(Faults{}) {}
    explicit FtpServer(const Faults& faults);
    ~FtpServer();

    // An anonymous login, which takes any password.
    FtpSettings Login(const QString& directory) const { return {address_, directory, "anonymous", "test"}; }

    // Creates the folders on the way and returns the file's path.
    QString Put(const QString& relative, std::string_view contents, const QDateTime& lastWrite = {}) const;

private:
    QTemporaryDir root_;
    QProcess process_;
    QString address_;
};

}  // namespace nexo

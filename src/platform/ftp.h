// An FTP client for one directory of one server. Its calls return when they are done, but process events
// meanwhile so that windows keep repainting: hold a busy guard around them.
#pragma once

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

#include "platform/bytes.h"
#include "platform/clock.h"

namespace nexo {

struct FtpSettings {
    bool operator==(const FtpSettings&) const = default;

    QString server;  // "host" or "host:port"
    QString directory;
    QString user;
    QString password;
};

// A call that receives less than this, on average over the stall window, is given up. A listing counts as one
// call with the look-ups it makes; what counts there is the listing and what the server tells about the files
// it finds, not its refusals.
constexpr qint64 kFtpSlowestRate = 1024;  // bytes a second

struct FtpOptions {
    bool passive = false;
    std::chrono::seconds connectTimeout{15};  // also for each reply until the directory is reached
    std::chrono::seconds replyTimeout{3};
    Milliseconds stallWindow = 30s;
    // Asked while a call runs: true gives it up at once, e.g. when the user cancels.
    std::function<bool()> givenUp;
};

struct FtpFile {
    QString name;           // always a plain file name
    QByteArray listedName;  // in the server's own encoding
    qint64 size = 0;
    QDateTime lastWrite;  // UTC; invalid when the server doesn't tell
};

struct FtpError {
    enum class Kind {
        None,
        Connection,
        Directory,
        NoSuchFile,
        TooLarge,
        Refused,
        Broken,
        Stalled,
        Cancelled
    };

    // A call ended by the user or by the stall window leaves nothing worth going on with.
    bool EndsTheOperation() const { return kind == Kind::Stalled || kind == Kind::Cancelled; }

    Kind kind = Kind::None;
    QString text;  // for the user, in our own words
};

class FtpClient {
public:
    // Gets the files or bytes so far, and how many there will be (0 while that is unknown).
    using OnProgress = std::function<void(qint64 done, qint64 total)>;

    FtpClient(FtpSettings settings, FtpOptions options);
    ~FtpClient();

    // Logs in and enters the directory. The connection stays open for the other calls.
    [[nodiscard]] bool Connect();

    // The first files that match a pattern such as "*.sat", ignoring case, in the server's order. Names that
    // could lead out of a folder are left out, and so are names that the server then says nothing about.
    std::optional<std::vector<FtpFile>> List(const QString& pattern, int maxCount,
                                             const OnProgress& onProgress = {});

    // Asks the server for the file's present size and time.
    [[nodiscard]] bool Refresh(FtpFile& file);

    // The whole file, or nothing. The progress counts up to the file's listed size while the server doesn't
    // tell it.
    std::optional<Bytes> Download(const FtpFile& file, qint64 maxSize, const OnProgress& onProgress = {});

    // Why the last call failed.
    const FtpError& Error() const { return error_; }

private:
    struct Request;
    class Handles;
    class StallWatch;

    bool Perform(Request& request);
    // `gained` is what the operation to which the request belongs has received before it.
    bool Perform(Request& request, StallWatch& watch, qint64 gained);
    bool LookUp(FtpFile& file, Request& request, StallWatch& watch, qint64 gained);
    void Configure(Request& request);

    FtpSettings settings_;
    FtpOptions options_;
    std::unique_ptr<Handles> curl_;
    bool connected_ = false;
    FtpError error_;
};

}  // namespace nexo

/*
 * Runs each FTP request on a thread of its own while the calling thread processes events, reports
 * progress and decides when to give up. Connect, List, Refresh and Download fill a Request and
 * hand it to Perform, which resets and configures the one libcurl handle and waits for
 * Handles::Run to end. The two threads meet in the request's atomics: byte counts come back
 * through them, `stop` goes out. Until Connect has succeeded, a failure that libcurl reports is
 * told as one of connecting. The outcome of the last request stands in error_.
 */
#include "platform/ftp.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QDir>
#include <QStringDecoder>
#include <QUrl>

#include <atomic>
#include <future>

#include "platform/code_page.h"
#include "platform/data_folder.h"
#include "platform/loaded_library.h"

namespace nexo {
namespace {

constexpr qint64 kLargestListing = 1 << 20;
constexpr std::chrono::milliseconds kRepaintInterval{20};

// libcurl, and the score of libraries that it brings along, are loaded when FTP is first used, not at every
// start of the program.
struct Curl {
    decltype(curl_easy_init)* easyInit = nullptr;
    decltype(curl_easy_cleanup)* easyCleanup = nullptr;
    decltype(curl_easy_reset)* easyReset = nullptr;
    decltype(curl_easy_setopt)* easySetopt = nullptr;
    decltype(curl_easy_getinfo)* easyGetinfo = nullptr;
    decltype(curl_multi_init)* multiInit = nullptr;
    decltype(curl_multi_cleanup)* multiCleanup = nullptr;
    decltype(curl_multi_add_handle)* multiAddHandle = nullptr;
    decltype(curl_multi_remove_handle)* multiRemoveHandle = nullptr;
    decltype(curl_multi_perform)* multiPerform = nullptr;
    decltype(curl_multi_poll)* multiPoll = nullptr;
    decltype(curl_multi_info_read)* multiInfoRead = nullptr;
    decltype(curl_multi_wakeup)* multiWakeup = nullptr;
    bool usable = false;
};

// Filled once, on first use; the initialization of a static local is thread-safe, so the transfer
// threads read the table without a lock.
const Curl& LibCurl() {
    static const Curl curl = [] {
        LoadedLibrary library("curl", 4);
        Curl bound;
        decltype(curl_global_init)* globalInit = nullptr;
        library.Bind(globalInit, "curl_global_init");
        library.Bind(bound.easyInit, "curl_easy_init");
        library.Bind(bound.easyCleanup, "curl_easy_cleanup");
        library.Bind(bound.easyReset, "curl_easy_reset");
        library.Bind(bound.easySetopt, "curl_easy_setopt");
        library.Bind(bound.easyGetinfo, "curl_easy_getinfo");
        library.Bind(bound.multiInit, "curl_multi_init");
        library.Bind(bound.multiCleanup, "curl_multi_cleanup");
        library.Bind(bound.multiAddHandle, "curl_multi_add_handle");
        library.Bind(bound.multiRemoveHandle, "curl_multi_remove_handle");
        library.Bind(bound.multiPerform, "curl_multi_perform");
        library.Bind(bound.multiPoll, "curl_multi_poll");
        library.Bind(bound.multiInfoRead, "curl_multi_info_read");
        library.Bind(bound.multiWakeup, "curl_multi_wakeup");
        // globalInit may be null unless all symbols were found, so FoundAll() has to stand before
        // the call.
        bound.usable = library.FoundAll() && globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return bound;
    }();
    return curl;
}

CURL* NewHandle() {
    return LibCurl().usable ? LibCurl().easyInit() : nullptr;
}

// Empty unless the server is a bare host name with an optional port.
QByteArray DirectoryUrl(const FtpSettings& settings) {
    QUrl url;
    url.setScheme("ftp");
    url.setAuthority(settings.server.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return {};

    // A URL's path starts at the login directory; only an escaped slash leads to the root.
    QByteArray text = url.toEncoded() + (settings.directory.startsWith('/') ? "/%2F/" : "/");
    // Each step ends in a slash, as libcurl takes what follows the last one for a file name. For
    // the directory pub/sat the result ends in /pub/sat/, for /pub/sat in /%2F/pub/sat/.
    for (const QString& step : settings.directory.split('/', Qt::SkipEmptyParts))
        text += QUrl::toPercentEncoding(step) + '/';
    return text;
}

// Older servers list names in their code page.
QString DecodeName(const QByteArray& name) {
    // In the code page ü is the single byte FC, which is no valid UTF-8: the error then selects
    // the second decoding.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(name);
    return utf8.hasError() ? FromCp1252(name.toStdString()) : text;
}

std::vector<FtpFile> MatchingFiles(ByteView listing, const QString& pattern) {
    std::vector<FtpFile> files;
    for (QByteArray line : QByteArray(AsChars(listing).data(), std::ssize(listing)).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // The decoded name serves the tests and the user; the server is asked with its own bytes,
        // which may not survive decoding and encoding again.
        const QString name = DecodeName(line);
        if (IsPlainFileName(name) && QDir::match(pattern, name))
            files.push_back({.name = name, .listedName = line});
    }
    return files;
}

bool IsRefusal(CURLcode code) {
    switch (code) {
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_LOGIN_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_FTP_COULDNT_SET_TYPE: return true;
    default: return false;
    }
}

// Our own words: libcurl's texts speak of its insides, and a connection that breaks off mid-transfer can
// read as a fault of the local network.
FtpError ErrorOf(CURLcode code, bool connected, bool tooLarge) {
    using Kind = FtpError::Kind;
    // During Connect no file is asked for, so a denied access concerns the directory; everything
    // else, a refused login too, counts as a failed connection.
    if (!connected) {
        return code == CURLE_REMOTE_ACCESS_DENIED
                   ? FtpError{Kind::Directory, "The directory was not found on the FTP-Server."}
                   : FtpError{Kind::Connection, "The FTP-Server could not be connected."};
    }
    if (code == CURLE_REMOTE_FILE_NOT_FOUND)
        return {Kind::NoSuchFile, "The file is not on the FTP-Server."};
    // Receive ended the transfer itself here, and its CURLE_WRITE_ERROR would otherwise be taken
    // for a broken connection.
    if (tooLarge)
        return {Kind::TooLarge, "The file is larger than expected."};
    if (IsRefusal(code))
        return {Kind::Refused, "The FTP-Server refused the transfer."};
    return {Kind::Broken, "The connection to the FTP-Server broke off."};
}

FtpError GivenUpError(FtpError::Kind kind, Milliseconds stallWindow) {
    if (kind == FtpError::Kind::Cancelled)
        return {kind, "The transfer was cancelled."};
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(stallWindow).count();
    return {
        kind,
        QString("The FTP-Server sent less than 1 KB/s for %1 s: the transfer was given up.").arg(seconds)};
}

}  // namespace

// Tells when a call has received less than the slowest rate over the last window.
class FtpClient::StallWatch {
public:
    explicit StallWatch(Milliseconds window) : window_(window), lastProgress_(Clock::now()) {}

    // Progress is counted in whole portions: with a window of 30 s, 1024 * 30000 / 1000 = 30720
    // bytes must come before the window starts anew. If 20000 bytes have come after 10 s, nothing
    // moves; with 31000 after 15 s the next limit is at 45 s. `received` has to be the sum for the
    // whole operation, since a count that began again at 0 would look like no progress.
    bool Stalled(qint64 received) {
        const Clock::time_point now = Clock::now();
        if (received - receivedAtLastProgress_ >= kFtpSlowestRate * window_.count() / 1000) {
            lastProgress_ = now;
            receivedAtLastProgress_ = received;
        }
        return now - lastProgress_ >= window_;
    }

private:
    using Clock = std::chrono::steady_clock;

    Milliseconds window_;
    Clock::time_point lastProgress_;
    qint64 receivedAtLastProgress_ = 0;
};

// libcurl's multi interface, so that a transfer can be woken and given up at once. Its connections outlive a
// request, so that one login serves them all.
class FtpClient::Handles {
public:
    // Without a multi handle IsValid() is false, and Perform returns before it uses either handle.
    Handles() : easy_(NewHandle()), multi_(easy_ ? LibCurl().multiInit() : nullptr) {}
    ~Handles() {
        if (multi_)
            LibCurl().multiCleanup(multi_);
        if (easy_)
            LibCurl().easyCleanup(easy_);
    }
    Q_DISABLE_COPY_MOVE(Handles)

    bool IsValid() const { return multi_ != nullptr; }
    CURL* Easy() const { return easy_; }

    // Runs one request on the calling thread until it ends or `stop` is set.
    CURLcode Run(const std::atomic<bool>& stop) {
        constexpr int kLongestPoll = 1000;  // ms; a wake-up ends it earlier
        // Added for one run only: the connections stay with the multi handle when the easy one is
        // removed.
        LibCurl().multiAddHandle(multi_, easy_);
        int running = 1;
        // `stop` is read before each step; setting it alone could go unseen for up to a second,
        // hence Wake().
        while (running > 0 && !stop && LibCurl().multiPerform(multi_, &running) == CURLM_OK) {
            if (running > 0)
                LibCurl().multiPoll(multi_, nullptr, 0, kLongestPoll, nullptr);
        }
        // Stays when the loop ended without a finished transfer, as after `stop`.
        CURLcode code = CURLE_ABORTED_BY_CALLBACK;
        int queued = 0;
        // Read before the handle is removed, since its messages don't outlive the removal.
        while (const CURLMsg* message = LibCurl().multiInfoRead(multi_, &queued)) {
            if (message->msg == CURLMSG_DONE)
                code = message->data.result;
        }
        LibCurl().multiRemoveHandle(multi_, easy_);
        return code;
    }

    // May be called from any thread.
    void Wake() const { LibCurl().multiWakeup(multi_); }

private:
    CURL* easy_;
    CURLM* multi_;
};

// While it runs, the transfer's thread owns everything here but the counts, `stop` and onProgress.
struct FtpClient::Request {
    enum class Purpose { Look, List, Fetch };

    // Called by libcurl on the transfer's thread, with a size that is always 1, so count is in
    // bytes. A return value below count makes the transfer fail.
    static std::size_t Receive(char* data, std::size_t, std::size_t count, void* context) {
        auto& request = *static_cast<Request*>(context);
        if (request.purpose == Purpose::Look)
            return count;
        // Exactly maxSize bytes still fit. The test comes before the insert, so contents never
        // grows beyond the limit.
        if (request.contents.size() + count > static_cast<std::size_t>(request.maxSize)) {
            request.tooLarge = true;
            return 0;  // ends the transfer with CURLE_WRITE_ERROR
        }
        request.contents.insert(request.contents.end(), data, data + count);
        return count;
    }

    // The server's replies on the control connection, and what libcurl tells of the file from them.
    static std::size_t Hear(char*, std::size_t, std::size_t count, void* context) {
        static_cast<Request*>(context)->replyBytes += static_cast<qint64>(count);
        return count;
    }

    // Passes the counts to the thread that waits. A result other than 0 makes libcurl abort, a
    // second way for `stop` to end a transfer that is busy inside libcurl.
    static int Count(void* context, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t) {
        auto& request = *static_cast<Request*>(context);
        request.total = total;
        request.done = done;
        return request.stop ? 1 : 0;
    }

    // Download fills the first four members by position: keep their order.
    Purpose purpose = Purpose::Look;
    QByteArray fileName;  // empty: the directory
    qint64 maxSize = 0;
    OnProgress onProgress;

    Bytes contents;
    bool tooLarge = false;
    std::atomic<qint64> done = 0;
    std::atomic<qint64> total = 0;
    std::atomic<qint64> replyBytes = 0;
    std::atomic<bool> stop = false;
};

FtpClient::FtpClient(FtpSettings settings, FtpOptions options)
    : settings_(std::move(settings)), options_(std::move(options)), curl_(std::make_unique<Handles>()) {}

FtpClient::~FtpClient() = default;

bool FtpClient::Connect() {
    // With no file name and no body wanted, the request only logs in and enters the directory.
    Request request;
    // Cleared first, because Configure and ErrorOf treat the request as connecting while this is
    // false.
    connected_ = false;
    connected_ = Perform(request);
    return connected_;
}

std::optional<std::vector<FtpFile>> FtpClient::List(const QString& pattern, int maxCount,
                                                    const OnProgress& onProgress) {
    const auto failed = [&] {
        if (error_.kind == FtpError::Kind::Stalled) {
            const auto seconds = std::chrono::ceil<std::chrono::seconds>(options_.stallWindow).count();
            error_.text = QString(
                              "The FTP-Server %1 sent less than 1 KB/s for %2 s while listing %3 in '%4': "
                              "the listing was given up.")
                              .arg(settings_.server, QString::number(seconds), pattern, settings_.directory);
        }
        return std::nullopt;
    };
    // Long listings differ from server to server, so this asks for names, and then about each file.
    StallWatch watch(options_.stallWindow);
    Request request{.purpose = Request::Purpose::List, .maxSize = kLargestListing};
    // Some servers call an empty directory a missing file.
    if (!Perform(request, watch, 0) && error_.kind != FtpError::Kind::NoSuchFile)
        return failed();

    // `gained` grows from request to request, so that the one watch measures the whole operation.
    // A listing of 2000 bytes and a found file with 300 bytes of replies give 2300 for the next
    // look-up.
    qint64 gained = std::ssize(request.contents);
    std::vector<FtpFile> matches = MatchingFiles(request.contents, pattern);
    // maxCount limits the files found, not those asked about: of five matches with a maxCount of
    // 3, if the second is gone, the first, third and fourth are returned.
    const qint64 total = std::min<qint64>(std::ssize(matches), maxCount);
    std::vector<FtpFile> files;
    for (FtpFile& file : matches) {
        if (std::ssize(files) == total)
            break;
        Request lookUp{.fileName = file.listedName};
        if (LookUp(file, lookUp, watch, gained)) {
            files.push_back(file);
            gained += lookUp.replyBytes;
        } else if (error_.kind != FtpError::Kind::NoSuchFile) {
            return failed();
        }
        if (onProgress)
            onProgress(std::ssize(files), total);
    }
    // A file skipped above has left its NoSuchFile error here, though the call as a whole
    // succeeded.
    error_ = {};
    return files;
}

bool FtpClient::Refresh(FtpFile& file) {
    Request request{.fileName = file.listedName};
    StallWatch watch(options_.stallWindow);
    return LookUp(file, request, watch, 0);
}

// Leaves the file untouched on failure. The handle is read right after the request, before another
// Perform resets it.
bool FtpClient::LookUp(FtpFile& file, Request& request, StallWatch& watch, qint64 gained) {
    if (!Perform(request, watch, gained))
        return false;

    // libcurl gives -1 for what the server didn't tell: the size then becomes 0, the time an
    // invalid one.
    curl_off_t size = -1;
    curl_off_t seconds = -1;
    LibCurl().easyGetinfo(curl_->Easy(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    LibCurl().easyGetinfo(curl_->Easy(), CURLINFO_FILETIME_T, &seconds);
    file.size = std::max<qint64>(size, 0);
    file.lastWrite = seconds < 0 ? QDateTime() : QDateTime::fromSecsSinceEpoch(seconds).toUTC();
    return true;
}

std::optional<Bytes> FtpClient::Download(const FtpFile& file, qint64 maxSize, const OnProgress& onProgress) {
    const auto showProgress = [&](qint64 done, qint64 total) {
        if (onProgress)
            onProgress(done, total > 0 ? total : file.size);
    };
    Request request{Request::Purpose::Fetch, file.listedName, maxSize, showProgress};
    if (!Perform(request))
        return std::nullopt;
    showProgress(std::ssize(request.contents), std::ssize(request.contents));
    return std::move(request.contents);
}

// Sets everything anew, since Perform has just reset the handle. Strings may be temporaries, as
// libcurl copies them; the request is passed by address and has to stay until Run has ended.
void FtpClient::Configure(Request& request) {
    CURL* curl = curl_->Easy();
    const auto set = [curl](CURLoption option, auto value) { LibCurl().easySetopt(curl, option, value); };
    const auto setTime = [&](CURLoption option, std::chrono::seconds time) {
        set(option, static_cast<long>(time.count()));
    };

    set(CURLOPT_URL, (DirectoryUrl(settings_) + request.fileName.toPercentEncoding()).constData());
    set(CURLOPT_USERNAME, (settings_.user.isEmpty() ? "anonymous" : settings_.user).toUtf8().constData());
    set(CURLOPT_PASSWORD, settings_.password.toUtf8().constData());
    if (!options_.passive)
        set(CURLOPT_FTPPORT, "-");
    set(CURLOPT_HTTPPROXYTUNNEL, 1L);  // a proxy would otherwise turn listings into web pages
    set(CURLOPT_NOSIGNAL, 1L);

    setTime(CURLOPT_CONNECTTIMEOUT, options_.connectTimeout);
    // Before the connection stands, greeting, login and directory change may each take 15 s by
    // default; afterwards a reply has 3 s.
    setTime(CURLOPT_SERVER_RESPONSE_TIMEOUT, connected_ ? options_.replyTimeout : options_.connectTimeout);
    set(CURLOPT_ACCEPTTIMEOUT_MS,
        static_cast<long>(std::chrono::milliseconds(options_.connectTimeout).count()));

    set(CURLOPT_NOBODY, long{request.purpose == Request::Purpose::Look});
    set(CURLOPT_FILETIME, long{request.purpose == Request::Purpose::Look});
    set(CURLOPT_DIRLISTONLY, long{request.purpose == Request::Purpose::List});
    set(CURLOPT_WRITEFUNCTION, &Request::Receive);
    set(CURLOPT_WRITEDATA, &request);
    set(CURLOPT_HEADERFUNCTION, &Request::Hear);
    set(CURLOPT_HEADERDATA, &request);
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &Request::Count);
    set(CURLOPT_XFERINFODATA, &request);
}

bool FtpClient::Perform(Request& request) {
    StallWatch watch(options_.stallWindow);
    return Perform(request, watch, 0);
}

bool FtpClient::Perform(Request& request, StallWatch& watch, qint64 gained) {
    error_ = {};
    if (!curl_->IsValid() || DirectoryUrl(settings_).isEmpty()) {
        error_ = {FtpError::Kind::Connection,
                  curl_->IsValid() ? "The name of the FTP-Server is invalid." : "FTP is not available."};
        return false;
    }

    // Clears what the last request set, e.g. NOBODY, but leaves the connections open.
    LibCurl().easyReset(curl_->Easy());
    Configure(request);
    // libcurl blocks in places even when asked not to, so it gets a thread of its own.
    std::future<CURLcode> result = std::async(std::launch::async, [&] { return curl_->Run(request.stop); });
    std::optional<FtpError::Kind> givenUp;
    do {
        if (request.onProgress)
            request.onProgress(request.done, request.total);
        // Runs before givenUp is asked, so that a click on a cancel button counts in this same
        // round.
        QCoreApplication::processEvents();
        // In a do-while, continue goes to the condition: the loop keeps waiting, as the thread
        // still uses the request and `stop` needs a moment to take effect.
        if (givenUp)
            continue;
        if (options_.givenUp && options_.givenUp())
            givenUp = FtpError::Kind::Cancelled;
        else if (watch.Stalled(gained + request.done))
            givenUp = FtpError::Kind::Stalled;
        if (givenUp) {
            request.stop = true;
            curl_->Wake();
        }
    } while (result.wait_for(kRepaintInterval) != std::future_status::ready);
    // The handle outlives the request.
    LibCurl().easySetopt(curl_->Easy(), CURLOPT_NOPROGRESS, 1L);

    const CURLcode code = result.get();
    // Giving up outweighs the result, even that of a transfer that finished just then.
    if (givenUp)
        error_ = GivenUpError(*givenUp, options_.stallWindow);
    else if (code != CURLE_OK)
        error_ = ErrorOf(code, connected_, request.tooLarge);
    return error_.kind == FtpError::Kind::None;
}

}  // namespace nexo

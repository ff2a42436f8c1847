#include "platform/ftp.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringDecoder>
#include <QUrl>

#include <atomic>
#include <future>

#include "platform/code_page.h"
#include "platform/data_folder.h"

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
    decltype(curl_easy_perform)* easyPerform = nullptr;
    decltype(curl_easy_strerror)* easyStrerror = nullptr;
    bool usable = false;
};

template <typename Function>
void Bind(QLibrary& library, Function*& function, const char* name) {
    function = reinterpret_cast<Function*>(library.resolve(name));
}

const Curl& LibCurl() {
    static const Curl curl = [] {
        QLibrary library("curl", 4);  // stays loaded for the rest of the run
        Curl bound;
        decltype(curl_global_init)* globalInit = nullptr;
        Bind(library, globalInit, "curl_global_init");
        Bind(library, bound.easyInit, "curl_easy_init");
        Bind(library, bound.easyCleanup, "curl_easy_cleanup");
        Bind(library, bound.easyReset, "curl_easy_reset");
        Bind(library, bound.easySetopt, "curl_easy_setopt");
        Bind(library, bound.easyGetinfo, "curl_easy_getinfo");
        Bind(library, bound.easyPerform, "curl_easy_perform");
        Bind(library, bound.easyStrerror, "curl_easy_strerror");
        bound.usable = globalInit && bound.easyInit && bound.easyCleanup && bound.easyReset &&
                       bound.easySetopt && bound.easyGetinfo && bound.easyPerform && bound.easyStrerror &&
                       globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return bound;
    }();
    return curl;
}

CURL* NewHandle() {
    const Curl& curl = LibCurl();
    return curl.usable ? curl.easyInit() : nullptr;
}

void FreeHandle(void* handle) {
    if (handle)
        LibCurl().easyCleanup(handle);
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
    for (const QString& step : settings.directory.split('/', Qt::SkipEmptyParts))
        text += QUrl::toPercentEncoding(step) + '/';
    return text;
}

// Older servers list names in their code page.
QString DecodeName(const QByteArray& name) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(name);
    return utf8.hasError() ? FromCp1252(name.toStdString()) : text;
}

std::vector<FtpFile> MatchingFiles(ByteView listing, const QString& pattern) {
    std::vector<FtpFile> files;
    for (QByteArray line : QByteArray(AsChars(listing).data(), std::ssize(listing)).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString name = DecodeName(line);
        if (IsPlainFileName(name) && QDir::match(pattern, name))
            files.push_back({.name = name, .listedName = line});
    }
    return files;
}

FtpError::Kind KindOf(CURLcode code, bool connected) {
    if (!connected)
        return code == CURLE_REMOTE_ACCESS_DENIED ? FtpError::Kind::Directory : FtpError::Kind::Connection;
    return code == CURLE_REMOTE_FILE_NOT_FOUND ? FtpError::Kind::NoSuchFile : FtpError::Kind::Transfer;
}

}  // namespace

// While it runs, the transfer's thread owns everything here but the two counts and onProgress.
struct FtpClient::Request {
    enum class Purpose { Look, List, Fetch };

    static std::size_t Receive(char* data, std::size_t, std::size_t count, void* context) {
        auto& request = *static_cast<Request*>(context);
        if (request.purpose == Purpose::Look)
            return count;
        if (request.contents.size() + count > static_cast<std::size_t>(request.maxSize))
            return 0;  // ends the transfer with CURLE_WRITE_ERROR
        request.contents.insert(request.contents.end(), data, data + count);
        return count;
    }

    static int Count(void* context, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t) {
        auto& request = *static_cast<Request*>(context);
        request.total = total;
        request.done = done;
        return 0;
    }

    Purpose purpose = Purpose::Look;
    QByteArray fileName;  // empty: the directory
    qint64 maxSize = 0;
    OnProgress onProgress;

    Bytes contents;
    std::array<char, CURL_ERROR_SIZE> errorText{};
    std::atomic<qint64> done = 0;
    std::atomic<qint64> total = 0;
};

FtpClient::FtpClient(FtpSettings settings, FtpOptions options)
    : settings_(std::move(settings)), options_(options), curl_(NewHandle(), FreeHandle) {}

FtpClient::~FtpClient() = default;

bool FtpClient::Connect() {
    Request request;
    connected_ = false;
    connected_ = Perform(request);
    return connected_;
}

std::optional<std::vector<FtpFile>> FtpClient::List(const QString& pattern, int maxCount,
                                                    const OnProgress& onProgress) {
    // Long listings differ from server to server, so this asks for names, and then about each file.
    Request request{.purpose = Request::Purpose::List, .maxSize = kLargestListing};
    // Some servers call an empty directory a missing file.
    if (!Perform(request) && error_.kind != FtpError::Kind::NoSuchFile)
        return std::nullopt;

    std::vector<FtpFile> matches = MatchingFiles(request.contents, pattern);
    const qint64 total = std::min<qint64>(std::ssize(matches), maxCount);
    std::vector<FtpFile> files;
    for (FtpFile& file : matches) {
        if (std::ssize(files) == total)
            break;
        if (Refresh(file))
            files.push_back(file);
        else if (error_.kind != FtpError::Kind::NoSuchFile)
            return std::nullopt;
        if (onProgress)
            onProgress(std::ssize(files), total);
    }
    return files;
}

bool FtpClient::Refresh(FtpFile& file) {
    Request request{.fileName = file.listedName};
    if (!Perform(request))
        return false;

    curl_off_t size = -1;
    curl_off_t seconds = -1;
    LibCurl().easyGetinfo(curl_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    LibCurl().easyGetinfo(curl_.get(), CURLINFO_FILETIME_T, &seconds);
    file.size = std::max<qint64>(size, 0);
    file.lastWrite = seconds < 0 ? QDateTime() : QDateTime::fromSecsSinceEpoch(seconds).toUTC();
    return true;
}

std::optional<Bytes> FtpClient::Download(const FtpFile& file, qint64 maxSize, const OnProgress& onProgress) {
    Request request{Request::Purpose::Fetch, file.listedName, maxSize, onProgress};
    if (!Perform(request))
        return std::nullopt;
    if (onProgress)
        onProgress(std::ssize(request.contents), std::ssize(request.contents));
    return std::move(request.contents);
}

void FtpClient::Configure(Request& request) {
    const auto set = [this](CURLoption option, auto value) {
        LibCurl().easySetopt(curl_.get(), option, value);
    };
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
    setTime(CURLOPT_SERVER_RESPONSE_TIMEOUT, connected_ ? options_.replyTimeout : options_.connectTimeout);
    setTime(CURLOPT_LOW_SPEED_TIME, options_.stallTimeout);
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_ACCEPTTIMEOUT_MS,
        static_cast<long>(std::chrono::milliseconds(options_.connectTimeout).count()));

    set(CURLOPT_NOBODY, long{request.purpose == Request::Purpose::Look});
    set(CURLOPT_FILETIME, long{request.purpose == Request::Purpose::Look});
    set(CURLOPT_DIRLISTONLY, long{request.purpose == Request::Purpose::List});
    set(CURLOPT_WRITEFUNCTION, &Request::Receive);
    set(CURLOPT_WRITEDATA, &request);
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &Request::Count);
    set(CURLOPT_XFERINFODATA, &request);
    set(CURLOPT_ERRORBUFFER, request.errorText.data());
}

bool FtpClient::Perform(Request& request) {
    error_ = {};
    if (!curl_ || DirectoryUrl(settings_).isEmpty()) {
        error_ = {FtpError::Kind::Connection, curl_ ? "The server name is invalid" : "FTP is not available"};
        return false;
    }

    LibCurl().easyReset(curl_.get());
    Configure(request);
    // libcurl blocks in places even when asked not to, so it gets a thread of its own.
    std::future<CURLcode> result = std::async(std::launch::async, LibCurl().easyPerform, curl_.get());
    do {
        if (request.onProgress)
            request.onProgress(request.done, request.total);
        QCoreApplication::processEvents();
    } while (result.wait_for(kRepaintInterval) != std::future_status::ready);
    // The handle outlives the request.
    LibCurl().easySetopt(curl_.get(), CURLOPT_ERRORBUFFER, nullptr);
    LibCurl().easySetopt(curl_.get(), CURLOPT_NOPROGRESS, 1L);

    const CURLcode code = result.get();
    if (code == CURLE_OK)
        return true;
    const char* text = request.errorText[0] ? request.errorText.data() : LibCurl().easyStrerror(code);
    error_ = {KindOf(code, connected_), code == CURLE_WRITE_ERROR ? "The file is too large" : text};
    return false;
}

}  // namespace nexo

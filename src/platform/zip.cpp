#include "platform/zip.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <QBuffer>
#include <QDateTime>
#include <QStringDecoder>

#include <memory>

#include "platform/code_page.h"

namespace nexo {
namespace {

constexpr uLong kUtf8Names = 1 << 11;
constexpr uLong kEncrypted = 1;
constexpr int kDefaultMemoryLevel = 8;

QBuffer& BufferOf(voidpf stream) {
    return *static_cast<QBuffer*>(stream);
}

long Seek(voidpf, voidpf stream, uLong offset, int origin) {
    QBuffer& buffer = BufferOf(stream);
    qint64 position = static_cast<qint64>(offset);
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        position += buffer.pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        position += buffer.size();
    return position >= 0 && position <= buffer.size() && buffer.seek(position) ? 0 : -1;
}

// Makes minizip take an open buffer for its file.
zlib_filefunc_def FileFunctions(QBuffer& buffer) {
    return {
        .zopen_file = [](voidpf opaque, const char*, int) { return opaque; },
        .zread_file = [](voidpf, voidpf stream, void* data, uLong size) -> uLong {
            return std::max<qint64>(BufferOf(stream).read(static_cast<char*>(data), size), 0);
        },
        .zwrite_file = [](voidpf, voidpf stream, const void* data, uLong size) -> uLong {
            return std::max<qint64>(BufferOf(stream).write(static_cast<const char*>(data), size), 0);
        },
        .ztell_file = [](voidpf, voidpf stream) -> long { return BufferOf(stream).pos(); },
        .zseek_file = Seek,
        .zclose_file = [](voidpf, voidpf) { return 0; },
        .zerror_file = [](voidpf, voidpf) { return 0; },
        .opaque = &buffer,
    };
}

zip_fileinfo StampedNow() {
    const QDateTime now = QDateTime::currentDateTime();
    zip_fileinfo info{};
    info.tmz_date.tm_year = now.date().year();
    info.tmz_date.tm_mon = now.date().month() - 1;
    info.tmz_date.tm_mday = now.date().day();
    info.tmz_date.tm_hour = now.time().hour();
    info.tmz_date.tm_min = now.time().minute();
    info.tmz_date.tm_sec = now.time().second();
    return info;
}

bool AddEntry(zipFile zip, const ZipEntry& entry) {
    const zip_fileinfo info = StampedNow();
    return zipOpenNewFileInZip4(zip, entry.name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, kDefaultMemoryLevel,
                                Z_DEFAULT_STRATEGY, nullptr, 0, 0, kUtf8Names) == ZIP_OK &&
           zipWriteInFileInZip(zip, entry.contents.data(), entry.contents.size()) == ZIP_OK &&
           zipCloseFileInZip(zip) == ZIP_OK;
}

// Many packers write UTF-8 without saying so.
QString DecodeName(const std::string& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = utf8(QByteArrayView(bytes));
    return utf8.hasError() ? FromCp1252(bytes) : name;
}

// Never unpacks more than the entry announces; the checksum then catches one that lied.
std::optional<ZipEntry> ReadCurrentEntry(unzFile zip, std::size_t room) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > room || (info.flag & kEncrypted) != 0)
        return std::nullopt;

    std::string name(info.size_filename, '\0');
    Bytes contents(info.uncompressed_size);
    const bool read =
        unzGetCurrentFileInfo64(zip, nullptr, name.data(), name.size(), nullptr, 0, nullptr, 0) == UNZ_OK &&
        unzOpenCurrentFile(zip) == UNZ_OK &&
        unzReadCurrentFile(zip, contents.data(), contents.size()) == std::ssize(contents) &&
        unzCloseCurrentFile(zip) == UNZ_OK;
    if (!read)
        return std::nullopt;
    return ZipEntry{DecodeName(name), std::move(contents)};
}

}  // namespace

QString ZipEntry::BaseName() const {
    return name.mid(std::max(name.lastIndexOf('/'), name.lastIndexOf('\\')) + 1);
}

std::optional<Bytes> PackZip(std::span<const ZipEntry> entries) {
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    zlib_filefunc_def functions = FileFunctions(buffer);
    const zipFile zip = zipOpen2("", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip)
        return std::nullopt;

    const bool added = std::ranges::all_of(entries, [&](const auto& entry) { return AddEntry(zip, entry); });
    if (zipClose(zip, nullptr) != ZIP_OK || !added)
        return std::nullopt;
    return Bytes(buffer.data().begin(), buffer.data().end());
}

std::optional<std::vector<ZipEntry>> UnpackZip(ByteView archive, ZipLimits limits) {
    QByteArray bytes = QByteArray::fromRawData(AsChars(archive).data(), std::ssize(archive));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    zlib_filefunc_def functions = FileFunctions(buffer);
    const std::unique_ptr<void, decltype(&unzClose)> zip(unzOpen2("", &functions), unzClose);
    unz_global_info64 info{};
    if (!zip || unzGetGlobalInfo64(zip.get(), &info) != UNZ_OK || info.number_entry > limits.entries)
        return std::nullopt;

    std::vector<ZipEntry> entries;
    std::size_t room = limits.totalSize;
    while (entries.size() < info.number_entry) {
        if (!entries.empty() && unzGoToNextFile(zip.get()) != UNZ_OK)
            return std::nullopt;
        std::optional<ZipEntry> entry = ReadCurrentEntry(zip.get(), room);
        if (!entry)
            return std::nullopt;
        room -= entry->contents.size();
        entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace nexo

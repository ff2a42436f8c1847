/*
 * Packs and unpacks zip archives with minizip, which is made to work on a QBuffer in place of a
 * file. PackZip and UnpackZip first test that LibMinizip found all functions; the helpers they
 * call rely on that test. FileFunctions passes the buffer to minizip as an opaque pointer, and
 * each callback gets it back as its stream. Packing adds the entries in turn and takes the bytes
 * after the archive is closed; unpacking walks the entries in order, with a budget of bytes that
 * each entry reduces.
 */
#include "platform/zip.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <QBuffer>
#include <QDateTime>
#include <QStringDecoder>

#include <memory>

#include "platform/code_page.h"
#include "platform/loaded_library.h"

namespace nexo {
namespace {

// Bit 11 of an entry's general purpose flags says that its name is UTF-8.
constexpr uLong kUtf8Names = 1 << 11;
// Bit 0 of the same flags marks an encrypted entry.
constexpr uLong kEncrypted = 1;
constexpr int kDefaultMemoryLevel = 8;

// minizip is loaded when an archive is first packed or unpacked, not at every start of the program.
struct Minizip {
    decltype(zipOpen2)* open = nullptr;
    decltype(zipOpenNewFileInZip4)* openNewFile = nullptr;
    decltype(zipWriteInFileInZip)* write = nullptr;
    decltype(zipCloseFileInZip)* closeFile = nullptr;
    decltype(zipClose)* close = nullptr;
    decltype(unzOpen2)* unpackOpen = nullptr;
    decltype(unzClose)* unpackClose = nullptr;
    decltype(unzGetGlobalInfo64)* unpackGlobalInfo = nullptr;
    decltype(unzGetCurrentFileInfo64)* unpackFileInfo = nullptr;
    decltype(unzOpenCurrentFile)* unpackOpenFile = nullptr;
    decltype(unzReadCurrentFile)* unpackRead = nullptr;
    decltype(unzCloseCurrentFile)* unpackCloseFile = nullptr;
    decltype(unzGoToNextFile)* unpackNextFile = nullptr;
    bool usable = false;
};

// Bound once, at the first call, and a failed load is not tried again. The pointers may be null
// while usable is false.
const Minizip& LibMinizip() {
    static const Minizip minizip = [] {
        LoadedLibrary library("minizip", 1);
        Minizip bound;
        library.Bind(bound.open, "zipOpen2");
        library.Bind(bound.openNewFile, "zipOpenNewFileInZip4");
        library.Bind(bound.write, "zipWriteInFileInZip");
        library.Bind(bound.closeFile, "zipCloseFileInZip");
        library.Bind(bound.close, "zipClose");
        library.Bind(bound.unpackOpen, "unzOpen2");
        library.Bind(bound.unpackClose, "unzClose");
        library.Bind(bound.unpackGlobalInfo, "unzGetGlobalInfo64");
        library.Bind(bound.unpackFileInfo, "unzGetCurrentFileInfo64");
        library.Bind(bound.unpackOpenFile, "unzOpenCurrentFile");
        library.Bind(bound.unpackRead, "unzReadCurrentFile");
        library.Bind(bound.unpackCloseFile, "unzCloseCurrentFile");
        library.Bind(bound.unpackNextFile, "unzGoToNextFile");
        bound.usable = library.FoundAll();
        return bound;
    }();
    return minizip;
}

// The stream is what zopen_file returned, which is the opaque pointer, and so the QBuffer given to
// FileFunctions.
QBuffer& BufferOf(voidpf stream) {
    return *static_cast<QBuffer*>(stream);
}

// Gives 0 on success and -1 on failure, as minizip expects. In a buffer of 100 bytes, an offset of
// 0 from the end gives position 100, which is allowed; position 101 is refused, where a writable
// QBuffer would fill the gap with zeros.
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
    // The lambdas capture nothing, so that they convert to the plain function pointers of the C
    // interface. The buffer is held by address only and must outlive the archive opened on it.
    return {
        .zopen_file = [](voidpf opaque, const char*, int) { return opaque; },
        .zread_file = [](voidpf, voidpf stream, void* data, uLong size) -> uLong {
            // QBuffer reports an error as -1, which would turn into a huge count as an unsigned
            // uLong; 0 reads as nothing delivered.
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
    // Months count from 0 here and from 1 in QDate: December is 11, not 12.
    info.tmz_date.tm_mon = now.date().month() - 1;
    info.tmz_date.tm_mday = now.date().day();
    info.tmz_date.tm_hour = now.time().hour();
    info.tmz_date.tm_min = now.time().minute();
    info.tmz_date.tm_sec = now.time().second();
    return info;
}

// The three calls must run in this order, and closing the entry is what completes its sizes and
// checksum. The negative window bits ask for raw deflate data without a zlib header, which is what
// a zip entry holds. The temporary UTF-8 name lives until the whole expression is done.
bool AddEntry(zipFile zip, const ZipEntry& entry) {
    const zip_fileinfo info = StampedNow();
    const Minizip& minizip = LibMinizip();
    return minizip.openNewFile(zip, entry.name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                               Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, kDefaultMemoryLevel,
                               Z_DEFAULT_STRATEGY, nullptr, 0, 0, kUtf8Names) == ZIP_OK &&
           minizip.write(zip, entry.contents.data(), entry.contents.size()) == ZIP_OK &&
           minizip.closeFile(zip) == ZIP_OK;
}

// Many packers write UTF-8 without saying so.
QString DecodeName(const std::string& bytes) {
    // Stateless makes a sequence cut off at the end an error, rather than something to be
    // continued by a next call. A lone byte 0xE9 is therefore no valid UTF-8, and the name is read
    // as code page 1252, where it is "é".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = utf8(QByteArrayView(bytes));
    return utf8.hasError() ? FromCp1252(bytes) : name;
}

// Never unpacks more than the entry announces; the checksum then catches one that lied.
std::optional<ZipEntry> ReadCurrentEntry(unzFile zip, std::size_t room) {
    const Minizip& minizip = LibMinizip();
    unz_file_info64 info{};
    // This first call fetches only the sizes and flags. The announced size is held against the
    // room before any memory is taken for it, so a huge one costs nothing.
    if (minizip.unpackFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > room || (info.flag & kEncrypted) != 0)
        return std::nullopt;

    std::string name(info.size_filename, '\0');
    Bytes contents(info.uncompressed_size);
    const bool read =
        minizip.unpackFileInfo(zip, nullptr, name.data(), name.size(), nullptr, 0, nullptr, 0) == UNZ_OK &&
        minizip.unpackOpenFile(zip) == UNZ_OK &&
        minizip.unpackRead(zip, contents.data(), contents.size()) == std::ssize(contents) &&
        minizip.unpackCloseFile(zip) == UNZ_OK;
    if (!read)
        return std::nullopt;
    return ZipEntry{DecodeName(name), std::move(contents)};
}

}  // namespace

QString ZipEntry::BaseName() const {
    // For "a\b/c.txt" the separators are at 1 and 3, so the name starts at 4: "c.txt". Without a
    // separator both searches give -1, and the whole name is kept; a name that ends in one gives
    // an empty text.
    return name.mid(std::max(name.lastIndexOf('/'), name.lastIndexOf('\\')) + 1);
}

std::optional<Bytes> PackZip(std::span<const ZipEntry> entries) {
    const Minizip& minizip = LibMinizip();
    if (!minizip.usable)
        return std::nullopt;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    zlib_filefunc_def functions = FileFunctions(buffer);
    const zipFile zip = minizip.open("", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip)
        return std::nullopt;

    const bool added = std::ranges::all_of(entries, [&](const auto& entry) { return AddEntry(zip, entry); });
    // Closing stands first in the condition so that it happens even when an entry failed, since it
    // frees what minizip holds. It also writes the central directory, without which the buffer is
    // no complete archive.
    if (minizip.close(zip, nullptr) != ZIP_OK || !added)
        return std::nullopt;
    return Bytes(buffer.data().begin(), buffer.data().end());
}

std::optional<std::vector<ZipEntry>> UnpackZip(ByteView archive, ZipLimits limits) {
    const Minizip& minizip = LibMinizip();
    if (!minizip.usable)
        return std::nullopt;
    // The bytes are not copied: the array points into the caller's archive, which has to stay in
    // place until this function returns.
    QByteArray bytes = QByteArray::fromRawData(AsChars(archive).data(), std::ssize(archive));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    zlib_filefunc_def functions = FileFunctions(buffer);
    // Declared after the buffer and its functions, so that it is destroyed before them and closes
    // the archive, on every return, while they still exist.
    const std::unique_ptr<void, decltype(minizip.unpackClose)> zip(minizip.unpackOpen("", &functions),
                                                                   minizip.unpackClose);
    unz_global_info64 info{};
    if (!zip || minizip.unpackGlobalInfo(zip.get(), &info) != UNZ_OK || info.number_entry > limits.entries)
        return std::nullopt;

    std::vector<ZipEntry> entries;
    std::size_t room = limits.totalSize;
    while (entries.size() < info.number_entry) {
        // Opening leaves minizip at the first entry, so it moves on only from the second one.
        if (!entries.empty() && minizip.unpackNextFile(zip.get()) != UNZ_OK)
            return std::nullopt;
        std::optional<ZipEntry> entry = ReadCurrentEntry(zip.get(), room);
        if (!entry)
            return std::nullopt;
        // This can't wrap below zero, since an entry larger than the room was refused. With room
        // for 100 bytes, an entry of 60 leaves 40, and one of 41 after it fails the whole archive.
        room -= entry->contents.size();
        entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace nexo

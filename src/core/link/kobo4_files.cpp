/*
 * Copies files between the disk and the network bus controller, in numbered blocks after an
 * opening frame that names the file. An export reads the local file whole, logs in, opens the
 * transfer, sends the blocks and then leaves a record with the link, by which the whole export can
 * be repeated. An import learns the size from the reply to the opening frame, gathers the blocks
 * in memory and writes the file only when it is complete. Both directions check the name first,
 * and their results pass through AsTransferResult before a caller sees them.
 */
#include "core/link/kobo4_files.h"

#include <QDir>
#include <QFileInfo>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/files/companion_files.h"
#include "core/files/tv_norm.h"
#include "core/link/device_command.h"
#include "core/link/kobo4_command.h"
#include "core/link/kobo4_session.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

// With the 3 offset bytes and the 4 of ADDR, CMD, HCHK and CHK this makes 1024, exactly eight
// units of a long frame, so no filler is added.
constexpr std::size_t kBlockSize = 1017;
constexpr std::size_t kOffsetSize = 3;
constexpr qint64 kLargestTransfer = 0xFFFFFF;  // sizes and offsets travel as 24 bits
// Direction, size and name length take 5 bytes, and 5 + 231 = 236 is frame::kMostShortData.
constexpr int kLongestName = 231;              // what a short frame has room for

// The values go out as the first data byte of the opening frame.
enum class Direction { Import = 0, Export = 1 };

// For the project's own files and the raster, `file.name` doesn't choose the path; it is only the
// name that the controller is given.
QString ExportPath(const DeviceLink& link, const Kobo4Export& file) {
    const ProjectData& project = link.project;
    switch (file.kind) {
    case Kobo4TransferKind::DataFolder: return link.folder.Path(file.name);
    case Kobo4TransferKind::ProjectFile: return project.projectPath;
    case Kobo4TransferKind::ProjectLcnFile: return LcnTablePath(project.projectPath);
    case Kobo4TransferKind::ChannelRaster: return RasterPath(link.folder, project);
    case Kobo4TransferKind::SatelliteFolder: break;
    }
    // Reads from where an import of satellite files puts them, so that an imported database goes
    // back out and not the one in the data folder.
    if (project.useImportedSatDatabase)
        return ImportPath(link.folder, {Kobo4Import::Folder::Satellites, file.name});
    return link.folder.Path(QString(DataFolder::kSatelliteFolder) + '/' + file.name);
}

// An export of 2000 bytes named a.txt sends 01, 00 07 D0, 05 and the five letters. An import
// leaves the size at zero, as the controller supplies it in its reply. When the login fails, no
// opening frame goes out.
Reply OpenTransfer(DeviceLink& link, Direction direction, const QString& name, std::size_t size = 0) {
    if (const CommandResult login = LoginToKobo4(link); login.Failed())
        return login;
    const std::string bytes = ToCp1252(name);
    ByteWriter data;
    data.U8(static_cast<Byte>(direction)).Be24(size).U8(bytes.size()).Text(bytes);
    return SendKobo4Command(link, Kobo4Command::OpenFileTransfer, data.View());
}

// The number of bytes gathered so far is the next offset. For 2000 bytes the requests ask for
// offsets 0 and 1017, and the second block gives its first 983 bytes.
Received<Bytes> FetchBlocks(DeviceLink& link, std::size_t size) {
    ByteWriter contents;
    while (contents.Size() < size) {
        const Reply reply = SendKobo4Command(link, Kobo4Command::RequestImportBlock,
                                             ByteWriter().Be24(contents.Size()).View());
        if (reply.Failed())
            return reply;
        // A successful reply always holds data here, if perhaps none of any length. The offset is
        // skipped unread because SendKobo4Command has already matched it to the request.
        ByteReader block(*reply.data);
        block.Skip(kOffsetSize);
        contents.Append(block.Take(std::min(kBlockSize, size - contents.Size())));
        // A block shorter than what is still due ends the import; going on would leave a gap in
        // the file.
        if (!block.Ok())
            return {CommandResult::FileRefused};
    }
    return {CommandResult::Success, contents.Take()};
}

// A file transfer ends in its own results and the login's. Before a frame to the controller goes out, a
// reply that contradicts an earlier answer of a device is asked about, and what the device said, or the
// result of a frame sent again on the user's Yes, would end the transfer: the user has been told, and to the
// transfer that is a failure.
CommandResult AsTransferResult(CommandResult result) {
    const int number = result.Number();
    // Relies on the numeric order in CommandResult: a result of the login or transfer that is
    // added outside these ranges would reach the caller as a plain Failure.
    const bool own = number <= CommandResult::Failure || number == CommandResult::NoConnection ||
                     (number >= CommandResult::LoginCancelled && number <= CommandResult::ControllerBusy);
    return own ? result : CommandResult::Failure;
}

// Nothing is written in any of the cases, so after WarnAndGoOn's success a file from an earlier
// import may still be in place.
CommandResult ReportEmpty(Prompter& prompter, const Kobo4Import& file) {
    if (file.ifEmpty != Kobo4Import::IfEmpty::FailQuietly)
        prompter.Warn(
            QString("The file \"%1\" to be imported cannot be read by the bus controller!").arg(file.name));
    return file.ifEmpty == Kobo4Import::IfEmpty::WarnAndGoOn ? CommandResult::Success
                                                             : CommandResult::FileEmpty;
}

}  // namespace

// Comes before the name is joined to a folder or put in a frame, in both directions.
bool CheckKobo4FileName(Prompter& prompter, const QString& name) {
    if (IsPlainFileName(name) && name.size() <= kLongestName)
        return true;
    prompter.Warn(QString("The file name \"%1\" is invalid!").arg(name));
    return false;
}

QString ImportPath(const DataFolder& folder, const Kobo4Import& import) {
    QStringList steps{kImportFolder};
    if (import.folder == Kobo4Import::Folder::Satellites)
        steps << DataFolder::kSatelliteFolder;
    if (import.folder == Kobo4Import::Folder::Temporary)
        steps << "tmp";
    return folder.Path((steps << import.name).join('/'));
}

namespace {

CommandResult Export(DeviceLink& link, const Kobo4Export& file) {
    if (!CheckKobo4FileName(link.prompter, file.name))
        return CommandResult::Failure;
    const QString path = ExportPath(link, file);
    QString why;
    // Read before the opening frame goes out: that frame empties the controller's file, so a local
    // file that can't be read or is too large must fail while the old one is still there.
    const std::optional<Bytes> contents = ReadWholeFile(path, kLargestTransfer, &why);
    if (!contents) {
        link.prompter.Warn(
            WithReason(QString("File to be exported cannot be opened!\n\n (%1)").arg(path), why));
        return CommandResult::Failure;
    }

    // Taken before the opening frame, so that the record's time span covers it as well as the
    // blocks.
    const Milliseconds from = link.clock.Now();
    CommandResult result = OpenTransfer(link, Direction::Export, file.name, contents->size());
    // The last block is filled up to full size; the controller knows the true length from the
    // opening frame. An empty file is opened with size zero and sends no block.
    for (std::size_t offset = 0; result.Ok() && offset < contents->size(); offset += kBlockSize) {
        ByteWriter block;
        block.Be24(offset).Padded(ByteView(*contents).subspan(offset), kBlockSize);
        result = SendKobo4Command(link, Kobo4Command::ExportBlock, block.View());
    }
    // A failed export leaves no record, so it isn't repeated later. The record of a finished one
    // holds a copy of `file`, as it may be used after this call has returned.
    if (result.Failed())
        return result;
    // The open empties the file that the blocks then fill: where a reply that comes later contradicts the
    // answer to one of them, the export goes again whole, never a frame of it on its own.
    link.line.Ended({
        .commands = {static_cast<Byte>(Kobo4Command::OpenFileTransfer),
                     static_cast<Byte>(Kobo4Command::ExportBlock)},
        .address = kControllerAddress,
        .from = from,
        .to = link.clock.Now(),
        .sendAgain = [&link, file] { return TransferKobo4File(link, file); },
    });
    // Can still fail the export after every block was accepted, when a late reply contradicts one
    // of the answers.
    return EndWriteRun(link);
}

CommandResult Import(DeviceLink& link, const Kobo4Import& file) {
    if (!CheckKobo4FileName(link.prompter, file.name))
        return CommandResult::Failure;
    const Reply opened = OpenTransfer(link, Direction::Import, file.name);
    if (opened.Failed())
        return opened;
    // The size is in data bytes 1 to 3, high byte first: 00 07 D0 is 2000. Bytes missing from a
    // short reply read as zero, so a reply without a size counts as an empty file.
    const std::size_t size = ByteReader(opened.Slice(1, kOffsetSize)).Be24();
    if (size == 0)
        return ReportEmpty(link.prompter, file);

    // A transfer that breaks off returns here, before the disk is touched, and an earlier import
    // of that name stays as it was.
    const Received<Bytes> contents = FetchBlocks(link, size);
    if (contents.Failed())
        return contents;
    const QString path = ImportPath(link.folder, file);
    const WriteResult written = WriteImportedFile(link.folder, path, contents.value);
    if (written)
        return CommandResult::Success;
    link.prompter.Warn(written.Explain(QString("File to be imported cannot be saved!\n\n (%1)").arg(path)));
    return CommandResult::Failure;
}

}  // namespace

// A repeat asked for by the link's record also enters here, so it reads the file afresh and goes
// through the login and the opening frame again.
CommandResult TransferKobo4File(DeviceLink& link, const Kobo4Export& file) {
    return AsTransferResult(Export(link, file));
}

CommandResult TransferKobo4File(DeviceLink& link, const Kobo4Import& file) {
    return AsTransferResult(Import(link, file));
}

}  // namespace nexo

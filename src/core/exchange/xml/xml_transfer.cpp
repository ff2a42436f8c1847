#include "core/exchange/xml/xml_transfer.h"

#include <QFileInfo>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/exchange/bus_speed.h"
#include "core/exchange/tables/table_transfer.h"
#include "core/link/card_commands.h"
#include "core/link/device_request.h"
#include "platform/crc32.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

constexpr std::size_t kBlockSize = 128;
constexpr std::size_t kCrcSize = 4;
constexpr int kMaxEmptyPolls = 100;

enum PollCode : Byte { kNextPiece = 0, kRepeatPiece = 1 };

// How every document begins, and where the card begins its text anew.
constexpr std::string_view kXmlDeclarationStart = "<?xml";

bool AskRetry(DeviceLink& link, const QString& caption) {
    return link.prompter.AskYesNo("Retry function?", caption);
}

// The value is the reply without its CRC. When that is wrong and the user wants another try, the result is
// Ok and there is no value.
using BlockReply = Received<std::optional<Bytes>>;

BlockReply ExchangeBlock(DeviceLink& link, SlotId slot, ByteView data) {
    const LineMemory::Moment before = link.line.Now();
    const Received<Bytes> reply =
        SendXmlBlock(link, slot, ByteWriter().Append(data).Be32(Crc32(data)).View());
    if (reply.Failed())
        return {reply};
    // Yes to a contradiction started the document again before this block went: it goes from its start.
    if (reply.value.empty() && link.line.HappenedSince(before, LineMemory::Event::XmlDocumentBroken))
        return {CommandResult::Success};
    if (reply.value.size() < kCrcSize)
        return ReportInvalidAnswer(link);
    ByteReader reader(reply.value);
    if (const ByteView text = reader.Take(reader.Remaining() - kCrcSize); reader.Be32() == Crc32(text))
        return {{}, ToBytes(text)};
    return {AskRetry(link, "CRC-Error!") ? CommandResult::Success : CommandResult::Failure};
}

// Gives the reply to the last block, which for a read request is the first piece of the answer.
Received<Bytes> SendDocument(DeviceLink& link, SlotId slot, ByteView text) {
    std::size_t position = 0;
    LineMemory::Moment started = link.line.Now();
    while (true) {
        const ByteView block = text.subspan(position, std::min(kBlockSize, text.size() - position));
        const LineMemory::Moment before = link.line.Now();
        if (position == 0)
            started = before;
        const BlockReply reply = ExchangeBlock(link, slot, block);
        if (reply.Failed())
            return {reply};
        // Where an earlier block's answer may have been a copy, a refusal taken for this block's answer may
        // have been the device's about that one, which the card then lacks: after the user's Yes to it the
        // text goes again from its start, without asking once more.
        if (link.line.HappenedSince(before, LineMemory::Event::RefusalSentAgain) &&
            link.line.HappenedSince(started, LineMemory::Event::TakenLikeAnEarlier) && reply.value) {
            position = 0;
            continue;
        }
        // Another document went again whole to the card meanwhile, behind the blocks that this one has sent,
        // or Yes to a contradiction sent this one's again: it starts again, its first block beginning a
        // document of its own, without asking once more.
        if (position > 0 && link.line.HappenedSince(before, LineMemory::Event::XmlDocumentBroken)) {
            position = 0;
            continue;
        }
        // A block carries no offset: one that went again after a send whose answer was lost or damaged may
        // be in the card's text twice. The text is sent again from its start, as after a CRC error. Not so
        // the first block of a document that more blocks follow, or that the card acknowledged as a whole
        // one: the card begins its text anew at the XML declaration, however often it came. A test file that
        // begins otherwise is sent as it is; the request of a read is answered with the first piece of its
        // answer, of which a second may come.
        const bool acknowledged = reply.value && reply.value->size() == 1;
        const bool beginsAnew = position == 0 && (block.size() < text.size() || acknowledged) &&
                                AsChars(block).starts_with(kXmlDeclarationStart);
        if (!beginsAnew && link.line.HappenedSince(before, LineMemory::Event::SentAgainUnsure) &&
            reply.value) {
            if (!AskRetry(link, "CRC-Error!"))
                return {CommandResult::Failure};
            position = 0;
            continue;
        }
        // After a reply that failed its CRC, the user's new try sends the same text from its start. Built
        // anew, a test file would have to be chosen again, and what the card gets could differ from the
        // blocks that it has taken already.
        if (!reply.value) {
            position = 0;
        } else if (const bool refused = reply.value->size() == 1 && reply.value->front() != 0; refused) {
            if (!AskRetry(link, "Card answer != 0x00"))
                return {CommandResult::Failure};
        } else if (position += block.size(); position == text.size()) {
            return {{}, *reply.value};
        }
    }
}

// Sends a document that the card keeps, and remembers it for as long as a reply that contradicts the answer
// to one of its blocks may come: Yes to that sends it again from its start (SentTransfer).
CommandResult WriteDocument(DeviceLink& link, SlotId slot, const Bytes& text, const QString& section) {
    const Milliseconds from = link.clock.Now();
    const Received<Bytes> sent = SendDocument(link, slot, text);
    if (sent.Failed())
        return sent;
    link.line.Ended({
        .commands = {static_cast<Byte>(DeviceCommand::XmlBlock)},
        .address = static_cast<Byte>(link.project.AddressOf(slot.unit)),
        .slotNumber = static_cast<Byte>(slot.SlotNumber()),
        .card = slot,
        .section = section,
        .from = from,
        .to = link.clock.Now(),
        .sendAgain = [&link, slot, text, section] { return WriteDocument(link, slot, text, section); },
    });
    return sent;
}

Received<Bytes> PollPiece(DeviceLink& link, SlotId slot) {
    const LineMemory::Moment before = link.line.Now();
    for (Byte code = kNextPiece;; code = kRepeatPiece) {
        const BlockReply reply = ExchangeBlock(link, slot, {&code, 1});
        // A poll that did not go brings no piece: the read asks whether it can go on (ReadSection).
        if (reply.Failed() || reply.value ||
            link.line.HappenedSince(before, LineMemory::Event::XmlDocumentBroken))
            return {reply, reply.value.value_or(Bytes{})};
    }
}

bool IsComplete(std::string_view answer) {
    const std::size_t lastTag = answer.rfind('<');
    return lastTag != answer.npos && answer.substr(lastTag).starts_with("</read>");
}

CommandResult ReadSection(DeviceLink& link, SlotId slot, XmlSectionId id) {
    std::string answer;
    int emptyPolls = 0;
    Received<Bytes> piece = SendDocument(link, slot, AsBytes(BuildXmlReadRequest(id)));
    for (LineMemory::Moment before = link.line.Now(); piece.Ok();
         before = link.line.Now(), piece = PollPiece(link, slot)) {
        // A poll carries no offset: one that went again after its reply was lost made the card move on twice,
        // and a piece is missing from the answer, whatever the rest looks like.
        if (link.line.HappenedSince(before, LineMemory::Event::SentAgainUnsure)) {
            link.prompter.Inform(
                "A reply of the card was lost on the line: the received configuration table is incomplete!",
                "Communication error!");
            return CommandResult::Failure;
        }
        const std::string_view text = AsChars(piece.value);
        emptyPolls = text.empty() ? emptyPolls + 1 : 0;
        answer += text;
        if (text.find('\0') != text.npos || answer.size() > kMaxXmlSize || emptyPolls > kMaxEmptyPolls)
            return ReportInvalidAnswer(link);
        // An answer that the parser refuses would otherwise count as read: it is shown as invalid, and fails.
        if (IsComplete(answer)) {
            const bool parsed = ParseCardXml(link.project, link.live, slot, id, answer);
            return parsed ? CommandResult::Success : ReportInvalidAnswer(link);
        }
    }
    return piece;
}

CommandResult TransferConfiguration(DeviceLink& link, SlotId slot, XmlDirection direction,
                                    Progress& progress) {
    const CardTypeCode type = link.project.TypeOf(slot);
    if (!IsQuadTcCard(type))
        return {};
    if (const CommandResult identified = ReadCardIdentity(link, slot); identified.Failed())
        return identified;
    return AtFastBusSpeed(link, slot.unit, [&]() -> CommandResult {
        for (const XmlSectionId id : XmlSettingsSections(type)) {
            if (const CommandResult result = TransferCardXml(link, slot, direction, id); result.Failed())
                return result;
            // The bar steps after every section, the last one included, not only between sections: from 20
            // in steps of 5, a transcoder's read ends at 70 with two inputs, 80 with four and 60 on the
            // two-output cards. This follows the account of the routine itself, where its steps are laid
            // down; the transcoder window's ("all but the last") only tells what the window sees of it, and
            // would end the bar one step lower.
            progress.StepProgressBelow();
        }
        return {};
    });
}

}  // namespace

CommandResult TransferCardXml(DeviceLink& link, SlotId slot, XmlDirection direction, XmlSectionId id) {
    if (direction == XmlDirection::Read)
        return ReadSection(link, slot, id);
    return WriteDocument(link, slot, ToBytes(AsBytes(BuildCardXml(link.project, slot, {&id, 1}))),
                         XmlSectionName(id));
}

CommandResult ReadXmlCardConfiguration(DeviceLink& link, SlotId slot, Progress& progress) {
    return TransferConfiguration(link, slot, XmlDirection::Read, progress);
}

CommandResult WriteXmlCardConfiguration(DeviceLink& link, SlotId slot, Progress& progress) {
    return TransferConfiguration(link, slot, XmlDirection::Write, progress);
}

CommandResult SendXmlTestFile(DeviceLink& link, SlotId slot) {
    const std::optional<QString> path = link.prompter.ChooseFile({
        .start = link.xmlTestFile.isEmpty() ? link.folder.Root() : link.xmlTestFile,
        .filter = "XML-Testdateien (*.xml)",
        .suffix = "xml",
    });
    if (!path)
        return CommandResult::Cancelled;
    link.xmlTestFile = *path;
    QString why;
    const std::optional<Bytes> text = ReadWholeFile(*path, kMaxXmlSize, &why);
    if (!text) {
        link.prompter.Warn(
            WithReason(QString("Projektdatei kann nicht geöffnet werden!\n\n\"%1\"").arg(*path), why),
            "Dateifehler!");
        return CommandResult::Failure;
    }
    return WriteDocument(link, slot, *text, QFileInfo(*path).fileName());
}

}  // namespace nexo

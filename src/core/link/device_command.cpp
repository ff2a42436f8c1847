#include "core/link/device_command.h"

#include <tuple>

#include "core/byte_writer.h"
#include "core/link/frame.h"
#include "core/link/kobo4_session.h"
#include "core/link/trace.h"
#include "core/link/transports.h"

namespace nexo {
namespace {

constexpr Byte kStatusBusy = 2;
constexpr Byte kStatusStillBusy = 3;
constexpr Byte kStatusNotReady = 4;
// Higher ones are for the caller to explain.
constexpr Byte kLastAskedStatus = 128;

constexpr const char* kStatusQuestion =
    "Error during data communication!\n\nRetry?\n\n\n\nIf the error occurs repeatedly, please check if the "
    "software\nversions of the connected devices are up-to-date!";

constexpr int kSendsBeforeAsking = 3;
constexpr int kSendsWhileBusy = 5;
constexpr int kSendsWhileNotReady = 10;

constexpr CardTypeSet MayBeNotReady{110, 111, {149, 156}, {192, 196}, {248, 252}};
constexpr CardTypeSet IsSlowToRecover = HasMtpFunction;
constexpr CardTypeSet MayBeBusy =
    MayBeNotReady | IsSlowToRecover | IsDvbPalTwinCard | CardTypeSet{{104, 108}};

Byte FrameCommand(DeviceCommand command) {
    using enum DeviceCommand;
    switch (command) {
    case ReadControllerSettings:
    case ReadDiseqcSettings:
    case ReadCardParametersToBuffer:
    case ReadSplitterSettings: return 0x00;
    case WriteControllerSettings:
    case WriteDiseqcSettings:
    case WriteSplitterSettings: return 0x03;
    case ModemIdentify: return 0xE0;
    case ReadSwitchingPattern: return 0xE6;
    case WriteSwitchingPattern: return 0xE7;
    case ReadInfoTextPart: return 0xEA;
    case WriteInfoTextPart: return 0xEB;
    case ReadEmailServiceNumber: return 0xEC;
    case WriteEmailServiceNumber: return 0xED;
    case ReadEmailAddress: return 0xEE;
    case WriteEmailAddress: return 0xEF;
    case ReadControllerStatus: return 0xF2;
    default: return static_cast<Byte>(command);
    }
}

// The bus controller expects CHK on these even when they carry no data.
bool AlwaysHasSum(DeviceCommand command) {
    using enum DeviceCommand;
    return command == ReadEmailServiceNumber || command == WriteEmailServiceNumber ||
           command == ReadControllerStatus || command == WriteInfoText;
}

bool CarriesControllerCode(DeviceCommand command) {
    using enum DeviceCommand;
    return command == ReadControllerSettings || command == WriteControllerSettings ||
           command == ModemIdentify;
}

Bytes BuildFrame(const DeviceRequest& request) {
    const Byte command = FrameCommand(request.command);
    if (request.data.empty() && !AlwaysHasSum(request.command))
        return frame::BuildBareRequest(request.address, command);
    return frame::BuildRequest(request.address, command, request.data);
}

CardTypeCode CardTypeIn(const ProjectData& project, SlotId slot) {
    const bool exists =
        slot.unit >= 0 && slot.unit < kMaxUnits && slot.slot >= 0 && slot.slot < kSlotsPerUnit;
    return exists ? project.TypeOf(slot) : kUnknownCard;
}

// The login has shown its own message, and repeating it unasked would only annoy.
bool EndsAtOnce(CommandResult result) {
    return result.Number() >= CommandResult::LoginCancelled &&
           result.Number() <= CommandResult::LoginDeclined;
}

// A table block's request: slot and control byte lead its data. Each further block goes on from the CRC of
// the one before, so a table can only be sent again from its first block.
constexpr std::size_t kTableSlotAt = 6;
constexpr std::size_t kTableControlAt = 7;
constexpr Byte kFirstTableBlock = 0x83;
constexpr Byte kNextTableBlock = 0x03;

bool IsTableBlock(ByteView request, Byte control) {
    return request.size() > kTableControlAt + 1 &&
           request[frame::kCommandAt] == static_cast<Byte>(DeviceCommand::ConfigTableBlock) &&
           request[kTableControlAt] == control;
}

bool SameCard(ByteView request, ByteView other) {
    return request.size() > kTableSlotAt && other.size() > kTableSlotAt &&
           request[frame::kAddressAt] == other[frame::kAddressAt] &&
           request[kTableSlotAt] == other[kTableSlotAt];
}

// One command on its way: its frame, and how often it has been sent.
class CommandRun {
public:
    CommandRun(DeviceLink& link, const DeviceRequest& request)
        : CommandRun(link, request, BuildFrame(request)) {}

    Reply Run() {
        while (true) {
            if (const std::optional<Reply> reply = Attempt())
                return *reply;
        }
    }

    // Asks about a contradiction on the line before a frame that goes out outside any run: the network bus
    // controller's own. No fails that frame's command.
    static CommandResult Settle(DeviceLink& link) {
        const std::optional<CopiedReplies::Contradiction> contradiction =
            link.line.copies.TakeContradiction();
        if (!contradiction)
            return CommandResult::Success;
        const DeviceRequest none{
            .command = DeviceCommand::ReadControllerStatus, .address = kControllerAddress, .slot = {-1, -1}};
        CommandRun run(link, none, Bytes{});
        const std::optional<Reply> judged = run.JudgeContradiction(*contradiction, false);
        return judged ? CommandResult(*judged) : CommandResult::Success;
    }

private:
    CommandRun(DeviceLink& link, const DeviceRequest& request, Bytes frame)
        : link_(link),
          request_(request),
          frame_(std::move(frame)),
          cardType_(CardTypeIn(link.project, request.slot)) {}

    // This and the Judge functions return nothing when the frame is to be sent again.
    std::optional<Reply> Attempt() {
        if (link_.singleStepMode) {
            const Answer answer = link_.prompter.Show(
                {"--> " + Format(frame_), "Funktion ausführen?", Icon::Question, Buttons::YesNoCancel});
            if (answer != Answer::Yes)
                return Reply(answer == Answer::No ? CommandResult::Success : CommandResult::Cancelled);
        }

        std::optional<Transferred> transferred;
        do {
            transferred = Transfer();
            if (!transferred)
                return Reply(CommandResult::Failure);
            if (EndsAtOnce(transferred->result))
                return Reply(transferred->result);
        } while (link_.singleStepMode && !transferred->held && AskToRepeatStep(transferred->reply));

        const Bytes& reply = transferred->reply;
        if (link_.traceLogEnabled && !transferred->held)
            Trace(link_, "-> " + Format(frame_), HasBody(reply) ? "<- " + Format(reply) : kNoAnswerTraceLine);
        if (const std::optional<CopiedReplies::Contradiction> contradiction =
                link_.line.copies.TakeContradiction())
            return JudgeContradiction(*contradiction, !transferred->held);
        return transferred->result.Ok() ? JudgeReply(reply, transferred->damaged)
                                        : JudgeFailure(*transferred);
    }

    // A device said otherwise, unasked, about a frame whose answer was taken as a success: that answer was a
    // copy, and what went on from it stands on a refusal, or on what the device really answered. It is asked
    // about before anything else goes out, with the question its own answer would have had. No ends this
    // command with what the device said, so that the run it belongs to doesn't end in success. Yes sends the
    // frames that it may answer again, and then this one, which went already where what contradicts came
    // while it was awaited. Each counts as sent again after an unsure send: a transfer without offsets
    // starts again.
    std::optional<Reply> JudgeContradiction(const CopiedReplies::Contradiction& contradiction, bool sent) {
        const Byte status = contradiction.reply[frame::kStatusAt];
        // Where a block of a table or an XML document whose transfer has ended is among them, Yes sends that
        // transfer again: the question says which, and to which card, once for each. The question may come
        // before another card's frame.
        QString documents;
        std::vector<const SentTransfer*> named;
        for (const CopiedReplies::Contradiction::Frame& earlier : contradiction.frames) {
            const SentTransfer* transfer = EndedTransferOf(earlier);
            if (!transfer || !transfer->card || std::ranges::find(named, transfer) != named.end())
                continue;
            named.push_back(transfer);
            const SlotId card = *transfer->card;
            if (transfer->section.isEmpty()) {
                documents += QString(
                                 "\n\nThe card in slot %1 of the %2. Base-unit %3 a configuration "
                                 "table.\nRetry sends the table again from its start.")
                                 .arg(card.SlotNumber())
                                 .arg(card.UnitNumber())
                                 .arg(status == 0 ? "answered otherwise to" : "refused");
            } else {
                documents += QString("\n\nRetry sends the XML section \"%1\" again from its start.")
                                 .arg(transfer->section);
            }
        }
        const bool again =
            status == 0
                ? link_.prompter.AskYesNo("Checksum Error!\n\nRetry?" + documents, "Communication Error!")
                : link_.prompter.AskYesNo(kStatusQuestion + documents,
                                          QString::asprintf("Communication error! (0x%.2X)", status));
        if (!again) {
            link_.line.Happened(LineMemory::Event::ContradictionDeclined);
            return Reply(status == 0 ? CommandResult::Failure : CommandResult::FromStatus(status));
        }
        return SendAgainFirst(contradiction.frames, sent);
    }

    // Sends the frames whose answer may have been a copy again, judged as any, in the order they went, before
    // this one goes again. A block of a table or an XML document whose transfer has ended goes again with its
    // whole transfer, from its start, once: a table block's CRC goes on from the block before, and an XML
    // block would land at the end of the card's text. Where this frame is in the middle of a table or a
    // document to the same card, that starts again too. Any other frame goes again on its own; the device may
    // have carried it out already, so it counts as sent again after an unsure send, and a transfer without
    // offsets that it belongs to starts again. `sent`: this frame went already.
    std::optional<Reply> SendAgainFirst(const std::vector<CopiedReplies::Contradiction::Frame>& frames,
                                        bool sent) {
        std::optional<Bytes> chain;  // the last table block that went again
        const LineMemory::Moment before = link_.line.Now();
        std::vector<std::tuple<Byte, Byte, Milliseconds>> transfersSent;  // card and start of each
        // Found before anything goes: sending a transfer again remembers it anew, and may forget others.
        std::vector<std::optional<SentTransfer>> owners;
        for (const CopiedReplies::Contradiction::Frame& earlier : frames) {
            const SentTransfer* transfer = EndedTransferOf(earlier);
            owners.push_back(transfer ? std::optional(*transfer) : std::nullopt);
        }
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const Bytes& before = frames[i].request;
            const auto command = static_cast<DeviceCommand>(before[frame::kCommandAt]);
            if (const std::optional<SentTransfer>& transfer = owners[i]) {
                const auto key =
                    std::tuple(transfer->address, transfer->slotNumber.value_or(0), transfer->from);
                if (std::ranges::find(transfersSent, key) != transfersSent.end())
                    continue;
                transfersSent.push_back(key);
                if (frame_.size() > kTableSlotAt && transfer->slotNumber &&
                    std::ranges::find(transfer->commands, frame_[frame::kCommandAt]) !=
                        transfer->commands.end() &&
                    SameCard(frame_, before)) {
                    if (command == DeviceCommand::XmlBlock)
                        link_.line.Happened(LineMemory::Event::XmlDocumentBroken);
                    else if (IsTableBlock(frame_, kNextTableBlock))
                        link_.line.Happened(LineMemory::Event::TableChainBroken);
                }
                if (const CommandResult resent = transfer->sendAgain(); resent.Failed())
                    return Reply(resent);
                continue;
            }
            link_.line.Happened(LineMemory::Event::SentAgainUnsure);
            if (std::ranges::equal(before, frame_))
                continue;
            // A block of the table or document that this frame is in the middle of: that starts again.
            const bool inTheMiddle = frame_.size() > kTableSlotAt &&
                                     frame_[frame::kCommandAt] == before[frame::kCommandAt] &&
                                     SameCard(frame_, before);
            // A block whose transfer is forgotten can't go again on its own: sending nothing would leave
            // the card short of it, so the command fails.
            if (command == DeviceCommand::XmlBlock) {
                if (!inTheMiddle)
                    return Reply(CommandResult::Failure);
                link_.line.Happened(LineMemory::Event::XmlDocumentBroken);
                continue;
            }
            if (command == DeviceCommand::ConfigTableBlock) {
                const bool goesOn =
                    IsTableBlock(before, kFirstTableBlock) ||
                    (IsTableBlock(before, kNextTableBlock) && chain && SameCard(*chain, before));
                chain = goesOn ? std::optional(before) : std::nullopt;
                if (!goesOn && inTheMiddle)
                    continue;
                if (!goesOn)
                    return Reply(CommandResult::Failure);
                if (IsTableBlock(frame_, kNextTableBlock) && SameCard(frame_, before))
                    link_.line.Happened(LineMemory::Event::TableChainBroken);
            }
            // Without its card's slot and its own test of replies, which belonged to the run it went in.
            const DeviceRequest resend{
                .command = command, .address = before[frame::kAddressAt], .slot = {-1, -1}};
            if (const Reply resent = CommandRun(link_, resend, before).Run(); resent.Failed())
                return resent;
        }
        // This block can't go on from those: its table sends its first block again instead of it, its XML
        // document its first block.
        if (link_.line.HappenedSince(before, LineMemory::Event::TableChainBroken) ||
            (frame_.size() > frame::kCommandAt &&
             frame_[frame::kCommandAt] == static_cast<Byte>(DeviceCommand::XmlBlock) &&
             link_.line.HappenedSince(before, LineMemory::Event::XmlDocumentBroken)))
            return Reply(CommandResult::Success, Bytes{});
        if (sent)
            link_.line.Happened(LineMemory::Event::SentAgainUnsure);
        return std::nullopt;
    }

    // The table or XML document whose transfer has ended that `earlier`, a block of it, belongs to.
    const SentTransfer* EndedTransferOf(const CopiedReplies::Contradiction::Frame& earlier) const {
        const Bytes& request = earlier.request;
        if (request.size() <= kTableSlotAt)
            return nullptr;
        const auto found = std::ranges::find_if(link_.line.transfers, [&](const SentTransfer& transfer) {
            return std::ranges::find(transfer.commands, request[frame::kCommandAt]) !=
                       transfer.commands.end() &&
                   transfer.address == request[frame::kAddressAt] &&
                   (!transfer.slotNumber || transfer.slotNumber == request[kTableSlotAt]) &&
                   earlier.at >= transfer.from && earlier.at <= transfer.to;
        });
        return found == link_.line.transfers.end() ? nullptr : &*found;
    }

    // Nothing when the local interface cannot be used.
    std::optional<Transferred> Transfer() {
        link_.modemLinkIdle = false;
        const IsOwnReply& isOwn = request_.isOwn;
        if (link_.modemRemoteActive)
            return ModemTransfer(link_, frame_, isOwn);
        if (link_.project.IsControlledByTcp()) {
            if (NeedsLogin(link_.project)) {
                if (const CommandResult login = LoginToKobo4(link_); login.Failed())
                    return Transferred{login};
            }
            return TcpTransfer(link_, frame_, isOwn);
        }
        if (!link_.portVerified && !CheckInterfacePresent(link_))
            return std::nullopt;
        return link_.UsesUsb() ? UsbTransfer(link_, frame_, isOwn) : SerialTransfer(link_, frame_, isOwn);
    }

    std::optional<Reply> JudgeFailure(const Transferred& failure) {
        const bool mayHaveArrived =
            failure.result.Is(CommandResult::NoReply) || failure.result.Is(CommandResult::Fragmentary);
        const std::optional<Reply> judged = JudgeSendAgain(failure);
        if (!judged && mayHaveArrived)
            link_.line.Happened(LineMemory::Event::SentAgainUnsure);
        return judged;
    }

    std::optional<Reply> JudgeSendAgain(const Transferred& failure) {
        if (sends_ < kSendsBeforeAsking && !failure.result.Is(CommandResult::NoConnection))
            return RepeatAfter(sends_ == 1 ? 1200ms : 500ms);
        if (link_.busScanMode ||
            !link_.prompter.AskYesNo(FailureText(failure) + "\n\nRetry?", "Interface Error!"))
            return Reply(failure.result);
        if (IsSlowToRecover(cardType_))
            sends_ = 0;
        return std::nullopt;
    }

    std::optional<Reply> JudgeReply(ByteView reply, bool damaged) {
        if (damaged || !frame::HasValidSum(reply))
            return AskAboutDamage();
        const ByteView data = frame::DataOf(reply);
        const Byte status = IsBusyGroupReply(data) ? kStatusBusy : reply[frame::kStatusAt];
        if (status != 0)
            return JudgeStatus(status, reply);
        // What a reply shorter than its command's lacks would be stored as zeros: it is damaged.
        if (request_.replySize && data.size() < request_.replySize(data))
            return AskAboutDamage();
        return Reply(CommandResult::Success, ToBytes(data));
    }

    // As for a reply whose sum is wrong.
    std::optional<Reply> AskAboutDamage() {
        if (link_.prompter.AskYesNo("Checksum Error!\n\nRetry?", "Communication Error!")) {
            link_.line.Happened(LineMemory::Event::SentAgainUnsure);
            return std::nullopt;
        }
        return Reply(CommandResult::Failure);
    }

    std::optional<Reply> JudgeStatus(Byte status, ByteView reply) {
        if (status > kLastAskedStatus || link_.noStatusPrompt) {
            link_.unreportedStatus = status;
            return Reply(CommandResult::FromStatus(status));
        }
        if (status == kStatusNotReady && sends_ < kSendsWhileNotReady && MayBeNotReady(cardType_))
            return RepeatAfter(1500ms);
        const bool busy = status == kStatusBusy || status == kStatusStillBusy;
        if (busy && sends_ < kSendsWhileBusy && MayBeBusy(cardType_))
            return RepeatAfter(IsSlowToRecover(cardType_) ? 3000ms : 1000ms);

        if (link_.prompter.AskYesNo(kStatusQuestion,
                                    QString::asprintf("Communication error! (0x%.2X)", status)))
            return RepeatAfterRefusal(reply);
        return Reply(CommandResult::FromStatus(status));
    }

    // The user's Yes to a refusal sends the frame again. Where the refusal was like a reply taken for
    // another frame whose copy had not come, it may have been that copy, and this frame may have been carried
    // out already: it goes again after an unsure send.
    std::nullopt_t RepeatAfterRefusal(ByteView reply) {
        link_.line.Happened(LineMemory::Event::RefusalSentAgain);
        if (link_.line.copies.TakenLikeAnEarlier(frame_, reply))
            link_.line.Happened(LineMemory::Event::SentAgainUnsure);
        return std::nullopt;
    }

    std::nullopt_t RepeatAfter(Milliseconds pause) {
        ++sends_;
        link_.clock.WaitMs(pause);
        return std::nullopt;
    }

    // A card that is busy with a group answers, after the slot number, with the one-byte group FF.
    bool IsBusyGroupReply(ByteView data) const {
        return request_.command == DeviceCommand::ParameterGroup && data.size() >= 3 && data[1] == 1 &&
               data[2] == 0xFF;
    }

    QString FailureText(const Transferred& failure) const {
        switch (failure.result.Number()) {
        case CommandResult::NoReply:
            if (CarriesControllerCode(request_.command))
                return "The buscontroller does not reply!\n\nPlease check the connections!";
            return QString(
                       "Device with bus address %1 does not reply!\n\nPlease check the connections\nand "
                       "the bus addresses.")
                .arg(request_.address);
        case CommandResult::Echoed: return "The device is switched 'OFF'!";
        case CommandResult::Fragmentary: return "The received data are fragmentary!";
        case CommandResult::PortError:
            return "COM-Port Error!\nPlease check the setup of the COM-Port!" +
                   (failure.problem.isEmpty() ? "" : "\n\n" + failure.problem);
        case CommandResult::NoConnection:
            return QString("No connection to (%1)!").arg(link_.project.projectData.ipAddress.Text());
        default: return "The login to the bus controller failed!";
        }
    }

    // The user's repeat sends a frame that the device may have carried out already.
    bool AskToRepeatStep(ByteView reply) {
        const QString answer = HasBody(reply) ? Format(reply) : "Keine Antwort vom Gerät!";
        const bool again =
            link_.prompter.AskYesNo("--> " + Format(frame_) + "\n\n<-- " + answer, "Funktion wiederholen?");
        if (again)
            link_.line.Happened(LineMemory::Event::SentAgainUnsure);
        return again;
    }

    static bool HasBody(ByteView reply) { return reply.size() > frame::kLengthAt && reply[frame::kLengthAt]; }

    QString Format(ByteView frame) const {
        const bool secret = CarriesControllerCode(request_.command);
        return FormatFrame(frame, secret ? FrameSecrets::CodeAndPin : FrameSecrets::None);
    }

    DeviceLink& link_;
    const DeviceRequest& request_;
    const Bytes frame_;
    const CardTypeCode cardType_;
    int sends_ = 1;  // those at the user's request don't count
};

}  // namespace

Bytes Reply::From(std::size_t first) const {
    return data && first < data->size() ? Bytes(data->begin() + first, data->end()) : Bytes{};
}

Bytes Reply::Slice(std::size_t first, std::size_t count) const {
    Bytes slice = From(first);
    slice.resize(count);
    return slice;
}

Reply SendDeviceCommand(DeviceLink& link, const DeviceRequest& request) {
    link.lastCommandTick = link.clock.Now();
    // A longer frame would be taken for one of the network bus controller's long ones.
    if (request.data.size() > frame::kMostShortData) {
        link.prompter.ReportError("The data are too long for the device!", "Communication Error!");
        return {CommandResult::Failure};
    }
    return CommandRun(link, request).Run();
}

Reply SendToController(DeviceLink& link, DeviceCommand command, ByteView data, ReplySize replySize) {
    return SendDeviceCommand(link, {command, kControllerAddress, ToBytes(data), {}, replySize});
}

Reply SendToController(DeviceLink& link, DeviceCommand command, int index, ByteView data,
                       ReplySize replySize) {
    return SendDeviceCommand(
        link,
        {command, kControllerAddress, ByteWriter().U8(index).Append(data).Take(), {0, index}, replySize});
}

CommandResult SettleContradiction(DeviceLink& link) {
    return CommandRun::Settle(link);
}

CommandResult EndWriteRun(DeviceLink& link) {
    ListenForLastCopies(link);
    return CommandRun::Settle(link);
}

CommandResult RejectInvalidData(DeviceLink& link) {
    link.prompter.ReportError("The device has sent invalid data!", "Communication Error!");
    return CommandResult::Failure;
}

}  // namespace nexo

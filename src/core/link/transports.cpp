#include "core/link/transports.h"

#include "core/link/frame.h"
#include "core/link/line_input.h"
#include "core/project/project_data.h"

namespace nexo {
namespace {

using GiveUpKey = LineInput::GiveUpKey;

constexpr Milliseconds kWriteTimeout = 5000ms;
constexpr Milliseconds kReadTimeout = 3000ms;
constexpr Milliseconds kScanTimeout = 500ms;
constexpr Milliseconds kShortTimeout = 800ms;
constexpr Milliseconds kModemBodyAllowance = 2000ms;
constexpr Milliseconds kNetworkTimeout = 3100ms;

// Over USB this parameter group keeps its usual time-out even during a scan.
constexpr Byte kSlowGroup = 0xC3;

// Commands that write have odd numbers.
Milliseconds ReplyTimeout(ByteView request, bool scanning) {
    if (scanning)
        return kScanTimeout;
    return request[frame::kCommandAt] % 2 ? kWriteTimeout : kReadTimeout;
}

// How long after a reply its copy may come. A copy's lag belongs to the line, not to the frame's own
// time-out: under a short wait (a scan, a unit whose firmware is known to be fast) it is still its command's
// usual time-out.
Milliseconds CopyLag(const DeviceLink& link, ByteView request, Milliseconds timeout = 0ms) {
    const bool network = !link.modemRemoteActive && link.project.IsControlledByTcp();
    return std::max(timeout, network ? kNetworkTimeout : ReplyTimeout(request, false));
}

// The time that each stage of a reply may take: the two sync bytes, the length, the body.
struct ReplyLimits {
    Milliseconds stage;
    Milliseconds body;
    GiveUpKey key = GiveUpKey::Ignored;
    Milliseconds end = Milliseconds::max();      // of all stages together
    Milliseconds syncEnd = Milliseconds::max();  // of the hunt for the two sync bytes
    bool longFrames = false;                     // the network bus controller's, from LEN F1 on
    // What is read unasked: where what follows AA 55 makes no whole frame with a right sum, the hunt starts
    // again from the byte after them, so that noise swallows no reply behind it.
    bool huntOnAfterNoise = false;
};

Milliseconds DeadlineAfter(const LineInput& input, Milliseconds duration, const ReplyLimits& limits) {
    return std::min(input.Now() + duration, limits.end);
}

// Skips everything up to and including AA 55. The first sync byte is due by `deadline`. Each AA gives the
// second one a stage of its own, and a byte other than 55 sends the hunt back to the first, whose time then
// counts from that AA. So a peer that keeps sending AA 00 would hold the wait open for ever: the hunt ends at
// `limits.syncEnd` all the same.
bool AwaitSync(LineInput& input, const ReplyLimits& limits, Milliseconds deadline) {
    deadline = std::min(deadline, limits.syncEnd);
    bool afterFirst = false;
    while (input.Await(1, deadline, afterFirst ? GiveUpKey::Ignored : limits.key)) {
        const Byte byte = input.Take(1).front();
        if (afterFirst && byte == frame::kReplySync2)
            return true;
        if (!afterFirst && byte == frame::kReplySync1)
            deadline = std::min(DeadlineAfter(input, limits.stage, limits), limits.syncEnd);
        afterFirst = byte == frame::kReplySync1;
        if (input.Now() > deadline)
            break;
    }
    return false;
}

// A frame that ends before its status byte would otherwise pass as a successful one.
Transferred Completed(Bytes reply) {
    const bool whole = reply.size() == frame::kHeadSize + frame::BodySize(reply[frame::kLengthAt]);
    const bool hasStatus = reply.size() > frame::kStatusAt;
    return {whole && hasStatus ? CommandResult::Success : CommandResult::Fragmentary, std::move(reply)};
}

// The body is read once at least LEN bytes are there, and what follows is left. Waiting for exactly LEN
// bytes, a whole reply with noise after it would count as fragmentary: its own sum judges it.
Transferred ReadFrame(LineInput& input, const ReplyLimits& limits, Milliseconds syncDeadline) {
    if (!AwaitSync(input, limits, syncDeadline) ||
        !input.Await(1, DeadlineAfter(input, limits.stage, limits)))
        return {CommandResult::NoReply};

    const Byte announced = input.Take(1).front();
    const bool isLong = limits.longFrames && announced >= frame::kFirstLongLength;
    const Byte length = isLong ? announced : std::min(announced, frame::kLongestReply);
    const std::size_t body = frame::BodySize(length);
    Bytes reply{frame::kReplySync1, frame::kReplySync2, length};
    std::ignore = input.Await(body, DeadlineAfter(input, limits.body, limits));
    std::ranges::copy(input.Take(body), std::back_inserter(reply));
    Transferred read = Completed(std::move(reply));
    if (limits.huntOnAfterNoise && (read.result.Failed() || !frame::HasValidSum(read.reply))) {
        input.PutBack(ByteView(read.reply).subspan(frame::kHeadSize));
        input.PutBack({&announced, 1});
        return {CommandResult::NoReply};
    }
    return read;
}

// A successful reply of the request's address, command, slot and group code that carries another block's
// mark: a copy of an earlier reply.
bool IsCopyOfAnother(ByteView reply, const IsOwnReply& isOwn) {
    return isOwn && reply.size() > frame::kStatusAt && frame::HasValidSum(reply) &&
           reply[frame::kStatusAt] == 0 && !isOwn(frame::DataOf(reply));
}

}  // namespace

// On a line that may double, a reply like one taken lately whose copy may still come is counted as that copy
// before it settles a reply owed: the copy's time ends sooner, and the reply owed is waited for on.
void DropUnasked(DeviceLink& link, ByteView reply, Milliseconds now) {
    const bool mayDouble = link.line.copies.MayDouble();
    if (!(mayDouble && link.line.copies.MayBeCopyOfOneTaken(reply, now)) &&
        link.line.owed.Arrived(reply, now, mayDouble))
        link.line.copies.LateCame(reply, now);
    else
        link.line.copies.Unasked(reply, now);
}

namespace {

// A line from which nothing more comes: what an exchange left unread on the line before.
class ReadOut : public ByteLine {
public:
    bool IsOpen() override { return false; }
    bool Write(ByteView) override { return false; }
    Bytes Read() override { return {}; }
};

}  // namespace

void UseLine(DeviceLink& link, const QString& line, const void* opened) {
    // Reports that the USB interface queued and no exchange has read yet came on the line given up as much
    // as what an exchange left unread behind its answer: they are judged with it.
    if (!link.line.copies.IsOn(line) && link.line.copies.IsOn("usb") && link.usbLine &&
        link.usbLine->IsOpen()) {
        while (const std::optional<HidReport> report = link.usbLine->ReadReport())
            link.line.unread.insert(link.line.unread.end(), report->begin(), report->end());
    }
    if (!link.line.copies.IsOn(line) && !link.line.unread.empty()) {
        // Judged before the line is forgotten: a refusal among them is asked about before the next frame.
        LineInput input(std::make_shared<ReadOut>(), link.clock, link.line.unread);
        const ReplyLimits limits{.stage = 0ms, .body = 0ms, .huntOnAfterNoise = true};
        while (!input.Pending().empty()) {
            const std::size_t before = input.NoiseTaken();
            const Transferred arrived = ReadFrame(input, limits, input.Now());
            if (arrived.result.Ok())
                DropUnasked(link, arrived.reply, input.Now());
            else if (input.NoiseTaken() != before)
                link.line.copies.Unasked({}, input.Now());
        }
    }
    link.line.OnLine(line, opened);
}

Transferred ListenForAnswer(DeviceLink& link, ByteView request, const std::function<bool(ByteView)>& answers,
                            ReplyTest test, Milliseconds deadline,
                            const std::function<Transferred()>& readOne) {
    std::optional<Transferred> taken;
    const auto takenOr = [&](Transferred other) { return taken ? *std::move(taken) : std::move(other); };
    while (true) {
        Transferred transferred = readOne();
        if (transferred.result.Failed())
            return takenOr(std::move(transferred));
        if (transferred.damaged)
            return transferred;
        const Bytes& reply = transferred.reply;
        const Milliseconds now = link.clock.Now();
        if (!answers(reply)) {
            DropUnasked(link, reply, now);
        } else if (test == ReplyTest::ByFrame && !frame::HasValidSum(reply)) {
            return transferred;
        } else if (taken) {
            const bool same = std::ranges::equal(reply, taken->reply);
            link.line.copies.Unasked(same ? reply : taken->reply, now);
            return same ? *std::move(taken) : transferred;
        } else if (link.line.copies.MayBeCopy(request, reply, now)) {
            taken = std::move(transferred);
        } else {
            return transferred;
        }
        if (now > deadline)
            return takenOr({CommandResult::NoReply});
    }
}

namespace {

// The answer to a frame to a device: a reply of another exchange, or the copy of an earlier reply that its
// mark tells, is no answer.
Transferred FirstAnswer(DeviceLink& link, ByteView request, const IsOwnReply& isOwn, Milliseconds deadline,
                        const std::function<Transferred()>& readOne) {
    const auto answers = [&](ByteView reply) {
        return !frame::IsStrayReply(reply, request) && !IsCopyOfAnother(reply, isOwn);
    };
    return ListenForAnswer(link, request, answers, ReplyTest::ByFrame, deadline, readOne);
}

// A device that did not answer in time, or whose answer was damaged, may answer yet (see OwedReplies). A scan
// asks where there may be no device, with short time-outs: there a silence owes no more than one reply time
// beyond its own, so that the scan and the programming of bus addresses keep their pace.
Transferred NotingLateness(DeviceLink& link, Transferred transferred, Milliseconds sentAt,
                           Milliseconds timeout, ByteView request, const IsOwnReply& isOwn) {
    const Milliseconds due = sentAt + (link.busScanMode ? 2 * timeout : OwedReplies::kOwedFor);
    const CommandResult result = transferred.result;
    if (result.Is(CommandResult::NoReply) || result.Is(CommandResult::Fragmentary) || transferred.damaged) {
        link.line.owed.TimedOut(request, due, CopyLag(link, request, timeout));
    } else if (result.Ok()) {
        const bool owedToIt = link.line.owed.Answered(request, transferred.reply, sentAt, due);
        const Milliseconds copyLag = CopyLag(link, request, timeout);
        if (frame::HasValidSum(transferred.reply)) {
            link.line.copies.Taken(request, transferred.reply, link.clock.Now(), link.clock.Now() + copyLag,
                                   isOwn, owedToIt);
            if (link.line.copies.TakenLikeAnEarlier(request, transferred.reply))
                link.line.Happened(LineMemory::Event::TakenLikeAnEarlier);
        }
    }
    return transferred;
}

// Without noise both sync bytes come within two stages of the request, which bounds the hunt.
Transferred ReadReply(DeviceLink& link, LineInput& input, ByteView request, const IsOwnReply& isOwn,
                      ReplyLimits limits, Milliseconds sentAt) {
    limits.syncEnd = std::min(limits.syncEnd, sentAt + 2 * limits.stage);
    const Milliseconds syncDeadline = DeadlineAfter(input, limits.stage, limits);
    return NotingLateness(link,
                          FirstAnswer(link, request, isOwn, syncDeadline,
                                      [&] { return ReadFrame(input, limits, syncDeadline); }),
                          sentAt, limits.stage, request, isOwn);
}

Transferred ExchangeOnSerialLine(DeviceLink& link, ByteView request, const IsOwnReply& isOwn) {
    if (!link.serialLine) {
        auto [line, problem] = link.ports.OpenSerial(link.interfaceName);
        if (!line)
            return {CommandResult::PortError, {}, problem};
        link.serialLine = std::move(line);
    }
    UseLine(link, "serial " + link.interfaceName, link.serialLine.get());
    LineInput input(link.serialLine, link.clock, link.line.unread);
    if (!link.serialLine->SetBaudRate(link.baudRate))
        return {CommandResult::PortError};
    if (!DropLateReplies(link, input, request, isOwn, ReplyTest::ByFrame, GiveUpKey::Watched))
        return {.result = CommandResult::Success, .held = true};
    if (!input.Send(request))
        return {CommandResult::PortError};

    const bool shortWait = std::exchange(link.shortReplyWaitOnce, false);
    const Milliseconds timeout = shortWait ? kShortTimeout : ReplyTimeout(request, link.busScanMode);
    return ReadReply(link, input, request, isOwn, {timeout, timeout, GiveUpKey::Watched}, input.Now());
}

bool WriteReports(ReportLine& line, ByteView request) {
    while (!request.empty()) {
        HidReport report{};
        const std::size_t count = std::min(request.size(), report.size());
        std::ranges::copy(request.first(count), report.begin());
        if (!line.WriteReport(report))
            return false;
        request = request.subspan(count);
    }
    return true;
}

bool AppendReport(Bytes& reply, ReportLine& line, Clock& clock, Milliseconds deadline) {
    std::optional<HidReport> report;
    const auto settled = [&] {
        if (!report)
            report = line.ReadReport();
        return report || !line.IsOpen();
    };
    clock.WaitUntil(settled, deadline - clock.Now());
    if (report)
        reply.insert(reply.end(), report->begin(), report->end());
    return report.has_value();
}

// Waits for as long as what arrives repeats the request.
bool IsEchoed(LineInput& input, ByteView request, Milliseconds deadline) {
    for (std::size_t i = 0; i < request.size(); ++i) {
        if (!input.Await(i + 1, deadline) || input.Pending()[i] != request[i])
            return false;
    }
    return true;
}

// One reply frame, in as many reports as it needs.
Transferred ReadReports(ReportLine& line, Clock& clock, Milliseconds deadline) {
    Bytes reply;
    // The interface answers with a report that begins with 0 for a device that stays silent.
    if (!AppendReport(reply, line, clock, deadline) || reply[0] == 0)
        return {CommandResult::NoReply};
    // Any other report is a reply, judged by its sum. One that doesn't begin AA 55 is damaged, though its sum
    // may be right, as an echo's is.
    if (reply[0] != frame::kReplySync1 || reply[1] != frame::kReplySync2) {
        reply.resize(std::min<std::size_t>(reply.size(), frame::kHeadSize + reply[frame::kLengthAt]));
        return {.result = CommandResult::Success, .reply = std::move(reply), .damaged = true};
    }

    reply[frame::kLengthAt] = std::min(reply[frame::kLengthAt], frame::kLongestReply);
    const std::size_t size = frame::kHeadSize + reply[frame::kLengthAt];
    while (reply.size() < size) {
        if (!AppendReport(reply, line, clock, deadline))
            return {CommandResult::NoReply, reply};
    }
    reply.resize(size);
    return Completed(std::move(reply));
}

// What the interface passes on, report after report, as one stream. Each frame begins a report and the rest
// of its last report is zeros, so frames are found in it as on a serial line.
class ReportStream : public ByteLine {
public:
    explicit ReportStream(std::shared_ptr<ReportLine> line) : line_(std::move(line)) {}

    bool IsOpen() override { return line_->IsOpen(); }
    bool Write(ByteView bytes) override { return WriteReports(*line_, bytes); }
    Bytes Read() override {
        Bytes arrived;
        while (const std::optional<HidReport> report = line_->ReadReport())
            arrived.insert(arrived.end(), report->begin(), report->end());
        return arrived;
    }

private:
    std::shared_ptr<ReportLine> line_;
};

}  // namespace

bool DropLateReplies(DeviceLink& link, LineInput& input, ByteView request, const IsOwnReply& isOwn,
                     ReplyTest test, GiveUpKey key) {
    OwedReplies& owed = link.line.owed;
    // The network bus controller's own replies may be long frames, which its line delivers to any exchange.
    const bool network = !link.modemRemoteActive && link.project.IsControlledByTcp();
    // A reply that would be taken for this request's answer, were it to come again.
    const auto couldAnswer = [&](ByteView reply) {
        if (test == ReplyTest::AsItComes)
            return reply.size() > frame::kCommandAt &&
                   reply[frame::kCommandAt] == request[frame::kCommandAt] && !IsCopyOfAnother(reply, isOwn);
        return !frame::IsStrayReply(reply, request) && !IsCopyOfAnother(reply, isOwn);
    };
    // What comes unasked keeps the line from being quiet, for as long as CopiedReplies::TalksOn says.
    link.line.copies.WaitBegins();
    const auto unasked = [&] { return link.line.copies.TalksOn(input.Now()); };
    while (true) {
        const Milliseconds now = input.Now();
        const CopiedReplies& copied = link.line.copies;
        const Milliseconds end = std::max(
            {now, owed.HoldsBack(request, now, test, static_cast<bool>(isOwn)).value_or(now),
             copied.HoldsBack(request, now, couldAnswer).value_or(now), copied.QuietAt(now).value_or(now)});
        const std::size_t before = input.NoiseTaken();
        const Transferred arrived = ReadFrame(input,
                                              {.stage = end - now,
                                               .body = end - now,
                                               .key = key,
                                               .end = end,
                                               .longFrames = network,
                                               .huntOnAfterNoise = true},
                                              end);
        if (arrived.result.Ok()) {
            DropUnasked(link, arrived.reply, input.Now());
            if (unasked())
                continue;
        } else if (input.NoiseTaken() != before) {
            link.line.copies.Unasked({}, input.Now());
            if (unasked())
                continue;
        }
        link.line.copies.Quiet(input.Now());
        if (input.Now() >= end || !input.IsOpen() ||
            (key == GiveUpKey::Watched && link.clock.heldKeys.giveUp))
            return !link.line.copies.Contradicted();
    }
}

void ListenForLastCopies(DeviceLink& link) {
    if (!link.line.copies.LastCopyDue(link.clock.Now()))
        return;
    std::shared_ptr<ByteLine> line;
    if (link.modemRemoteActive)
        line = link.modemLine;
    else if (link.project.IsControlledByTcp())
        line = link.kobo4Socket;
    else if (link.UsesUsb() && link.usbLine)
        line = std::make_shared<ReportStream>(link.usbLine);
    else
        line = link.serialLine;
    if (!line)
        return;
    const bool network = !link.modemRemoteActive && link.project.IsControlledByTcp();
    LineInput input(line, link.clock, link.line.unread);
    // Until the last answer's copy has come or is overdue, and then until the line is quiet, as before a
    // frame (CopiedReplies::TalksOn).
    link.line.copies.WaitBegins();
    while (input.IsOpen()) {
        const Milliseconds now = input.Now();
        const CopiedReplies& copies = link.line.copies;
        // A reply that contradicts is asked about once the line is quiet; the copy's wait ends there.
        const Milliseconds copyDue = copies.Contradicted() ? now : copies.LastCopyDue(now).value_or(now);
        const Milliseconds end = std::max({now, copyDue, copies.QuietAt(now).value_or(now)});
        if (end == now)
            return;
        const std::size_t before = input.NoiseTaken();
        const Transferred arrived = ReadFrame(input,
                                              {.stage = end - now,
                                               .body = end - now,
                                               .end = end,
                                               .longFrames = network,
                                               .huntOnAfterNoise = true},
                                              end);
        if (arrived.result.Ok())
            DropUnasked(link, arrived.reply, input.Now());
        else if (input.NoiseTaken() != before)
            link.line.copies.Unasked({}, input.Now());
        if (arrived.result.Ok() || input.NoiseTaken() != before)
            link.line.copies.TalksOn(input.Now());
        link.line.copies.Quiet(input.Now());
    }
}

Transferred SerialTransfer(DeviceLink& link, ByteView request, const IsOwnReply& isOwn) {
    Transferred transferred = ExchangeOnSerialLine(link, request, isOwn);
    link.serialIdleTicks = 0;
    if (transferred.result.Failed())
        link.serialLine.reset();
    return transferred;
}

Transferred UsbTransfer(DeviceLink& link, ByteView request, const IsOwnReply& isOwn) {
    if (!link.ProbeUsbDevice())
        return {CommandResult::NoReply};
    UseLine(link, "usb", link.usbLine.get());
    const std::shared_ptr<ReportLine> line = link.usbLine;
    {
        // Reports that come from now on are read as the reply is looked for, and judged there.
        LineInput stale(std::make_shared<ReportStream>(line), link.clock, link.line.unread);
        if (!DropLateReplies(link, stale, request, isOwn))
            return {.result = CommandResult::Success, .held = true};
    }
    if (!WriteReports(*line, request))
        return {CommandResult::NoReply};

    const bool slowGroup = request.size() > frame::kGroupCodeAt && request[frame::kGroupCodeAt] == kSlowGroup;
    const Milliseconds timeout = ReplyTimeout(request, link.busScanMode && !slowGroup);
    const Milliseconds sentAt = link.clock.Now();
    const Milliseconds deadline = sentAt + timeout;
    return NotingLateness(
        link,
        FirstAnswer(link, request, isOwn, deadline, [&] { return ReadReports(*line, link.clock, deadline); }),
        sentAt, timeout, request, isOwn);
}

Transferred ModemTransfer(DeviceLink& link, ByteView request, const IsOwnReply& isOwn) {
    // Without a line there is no reply: a success with the reply cleared would be read as zeros.
    if (!link.modemLine)
        return {CommandResult::NoReply};
    UseLine(link, "modem " + link.modemPortName, link.modemLine.get());
    LineInput input(link.modemLine, link.clock, link.line.unread);
    if (!DropLateReplies(link, input, request, isOwn))
        return {.result = CommandResult::Success, .held = true};
    if (!input.Send(request))
        return {CommandResult::NoReply};

    const Milliseconds timeout = ReplyTimeout(request, link.busScanMode);
    return ReadReply(link, input, request, isOwn, {timeout, timeout + kModemBodyAllowance}, input.Now());
}

Transferred TcpTransfer(DeviceLink& link, ByteView request, const IsOwnReply& isOwn) {
    if (!link.kobo4Socket)
        return {CommandResult::NoReply};
    UseLine(link, NetworkLine(link), link.kobo4Socket.get());
    LineInput input(link.kobo4Socket, link.clock, link.line.unread);
    if (!DropLateReplies(link, input, request, isOwn))
        return {.result = CommandResult::Success, .held = true};
    if (!input.Send(request))
        return {CommandResult::NoReply};

    const Milliseconds sentAt = input.Now();
    const Milliseconds deadline = sentAt + kNetworkTimeout;
    if (IsEchoed(input, request, deadline))
        return {CommandResult::Echoed, ToBytes(request)};
    return ReadReply(link, input, request, isOwn,
                     {.stage = kNetworkTimeout, .body = kNetworkTimeout, .end = deadline}, sentAt);
}

QString NetworkLine(const DeviceLink& link) {
    return "tcp " + link.project.projectData.ipAddress.Text();
}

bool CheckInterfacePresent(DeviceLink& link) {
    if (link.modemRemoteActive)
        return true;
    if (!link.UsesUsb()) {
        link.portVerified = CheckPortPresent(link, link.interfaceName);
        return link.portVerified;
    }
    if (link.ProbeUsbDevice())
        return true;
    link.prompter.Show({"No compatible USB device is connected!", "Information"});
    return false;
}

bool CheckPortPresent(DeviceLink& link, const QString& portName) {
    // Ports are not shared, so our own idle line would be in the way.
    link.serialLine.reset();
    const OpenedSerialLine opened = link.ports.OpenSerial(portName);
    // With the system's reason, which the port's name alone does not give: a missing device and a missing
    // right (the dialout group) would read the same.
    if (!opened.line)
        link.prompter.Show({portName + " cannot be opened!\n\n" + opened.problem, "Interface Error!"});
    return opened.line != nullptr;
}

}  // namespace nexo

#include "core/link/kobo4_command.h"

#include <cerrno>

#include "core/link/device_command.h"
#include "core/link/frame.h"
#include "core/link/line_input.h"
#include "core/link/trace.h"
#include "core/link/transports.h"

namespace nexo {
namespace {

constexpr Milliseconds kReplyTimeout = 5500ms;
constexpr std::size_t kOffsetSize = 3;

// Empty unless the whole frame arrives: these replies are used without a sum test.
Bytes ReadWholeFrame(LineInput& input, Milliseconds deadline) {
    if (!input.Await(frame::kHeadSize, deadline))
        return {};
    const std::size_t size = frame::kHeadSize + frame::BodySize(input.Pending()[frame::kLengthAt]);
    return input.Await(size, deadline) ? input.Take(size) : Bytes{};
}

// The reply of another command is no answer, nor is that of another block where the reply carries its offset:
// a block of an imported file begins with it. An acknowledgement of an exported block is its status alone, as
// are those of all blocks alike, so the copy of one from a line that sends each reply twice is told as any
// copy is (see CopiedReplies): the next block waits for it, and where a like reply may still be a copy, the
// wait goes on until its time-out, and a refusal that follows is the answer. A refusal carries no offset.
bool Answers(Kobo4Command command, ByteView request, ByteView reply) {
    if (reply[frame::kCommandAt] != request[frame::kCommandAt])
        return false;
    const ByteView data = frame::DataOf(reply);
    if (command != Kobo4Command::RequestImportBlock || reply[frame::kStatusAt] != 0)
        return true;
    const ByteView offset = data.first(std::min(kOffsetSize, data.size()));
    return std::ranges::equal(offset, frame::DataOf(request).first(kOffsetSize));
}

Bytes ReadAnswer(DeviceLink& link, LineInput& input, Kobo4Command command, ByteView request) {
    const Milliseconds deadline = input.Now() + kReplyTimeout;
    const auto readOne = [&]() -> Transferred {
        Bytes reply = ReadWholeFrame(input, deadline);
        if (reply.size() <= frame::kStatusAt)
            return {CommandResult::NoReply, std::move(reply)};
        return {CommandResult::Success, std::move(reply)};
    };
    const auto answers = [&](ByteView reply) { return Answers(command, request, reply); };
    return ListenForAnswer(link, request, answers, ReplyTest::AsItComes, deadline, readOne).reply;
}

}  // namespace

Reply SendKobo4Command(DeviceLink& link, Kobo4Command command, ByteView data) {
    const auto code = static_cast<Byte>(command);
    const Bytes request = data.empty() ? frame::BuildBareRequest(kControllerAddress, code)
                                       : frame::BuildRequest(kControllerAddress, code, data);
    // An imported block's reply begins with its offset: the copy of another block's can't pass for it.
    IsOwnReply isOwn;
    if (command == Kobo4Command::RequestImportBlock) {
        isOwn = [offset = ToBytes(frame::DataOf(request).first(kOffsetSize))](ByteView reply) {
            return reply.size() >= kOffsetSize && std::ranges::equal(reply.first(kOffsetSize), offset);
        };
    }
    // A device's late reply would pass for the controller's, which is taken without a sum test. A reply that
    // contradicts an answer taken is asked about before this frame goes out, as before any other.
    while (link.kobo4Socket) {
        UseLine(link, NetworkLine(link), link.kobo4Socket.get());
        {
            LineInput stale(link.kobo4Socket, link.clock, link.line.unread);
            std::ignore = DropLateReplies(link, stale, request, isOwn, ReplyTest::AsItComes);
        }
        if (!link.line.copies.Contradicted())
            break;
        if (const CommandResult settled = SettleContradiction(link); settled.Failed())
            return settled;
    }
    LineInput input(link.kobo4Socket, link.clock, link.line.unread);
    const bool sent = link.kobo4Socket && input.Send(request);
    // Never the bytes themselves: the login frame holds the password.
    Trace(link, QString("Send = %1").arg(sent ? std::ssize(request) : -1),
          QString("Send-Error= %1").arg(sent ? 0 : ENOTCONN));

    const Bytes reply = sent ? ReadAnswer(link, input, command, request) : Bytes{};
    if (reply.size() <= frame::kStatusAt)
        return {CommandResult::ControllerTimeout};
    link.line.copies.Taken(request, reply, input.Now(), input.Now() + kReplyTimeout, isOwn);
    if (link.line.copies.TakenLikeAnEarlier(request, reply))
        link.line.Happened(LineMemory::Event::TakenLikeAnEarlier);
    if (reply[frame::kStatusAt] != 0 && command != Kobo4Command::Status)
        return {command == Kobo4Command::Login ? CommandResult::LoginRefused : CommandResult::FileRefused};
    return {CommandResult::Success, ToBytes(frame::DataOf(reply))};
}

}  // namespace nexo

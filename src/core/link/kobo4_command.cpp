#include "core/link/kobo4_command.h"

#include <cerrno>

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

// The reply of another command is no answer, nor is that of another block: a block of an imported file
// begins with its offset, and the acknowledgement of an exported one may carry it too. Such replies are
// copies of earlier ones, from a line that sends each reply twice. Taken, the copy of an import block would
// put other bytes into the file, and that of the open or an earlier export block would stand for the
// answer to the next block: a refusal of the last would end the export in success. A refusal carries no
// offset.
bool Answers(Kobo4Command command, ByteView request, ByteView reply) {
    if (reply[frame::kCommandAt] != request[frame::kCommandAt])
        return false;
    const bool block = command == Kobo4Command::RequestImportBlock || command == Kobo4Command::ExportBlock;
    const ByteView data = frame::DataOf(reply);
    if (!block || reply[frame::kStatusAt] != 0 ||
        (command == Kobo4Command::ExportBlock && data.size() < kOffsetSize))
        return true;
    const ByteView offset = data.first(std::min(kOffsetSize, data.size()));
    return std::ranges::equal(offset, frame::DataOf(request).first(kOffsetSize));
}

Bytes ReadAnswer(LineInput& input, Kobo4Command command, ByteView request) {
    const Milliseconds deadline = input.Now() + kReplyTimeout;
    while (true) {
        Bytes reply = ReadWholeFrame(input, deadline);
        if (reply.size() <= frame::kStatusAt || Answers(command, request, reply))
            return reply;
    }
}

}  // namespace

Reply SendKobo4Command(DeviceLink& link, Kobo4Command command, ByteView data) {
    const auto code = static_cast<Byte>(command);
    const Bytes request = data.empty() ? frame::BuildBareRequest(kControllerAddress, code)
                                       : frame::BuildRequest(kControllerAddress, code, data);
    LineInput input(link.kobo4Socket, link.clock);
    // A device's late reply would pass for the controller's, which is taken without a sum test.
    if (link.kobo4Socket)
        DropLateReplies(link, input, request, {}, ReplyTest::AsItComes);
    const bool sent = link.kobo4Socket && input.Send(request);
    // Never the bytes themselves: the login frame holds the password.
    Trace(link, QString("Send = %1").arg(sent ? std::ssize(request) : -1),
          QString("Send-Error= %1").arg(sent ? 0 : ENOTCONN));

    const Bytes reply = sent ? ReadAnswer(input, command, request) : Bytes{};
    if (reply.size() <= frame::kStatusAt)
        return {CommandResult::ControllerTimeout};
    if (reply[frame::kStatusAt] != 0 && command != Kobo4Command::Status)
        return {command == Kobo4Command::Login ? CommandResult::LoginRefused : CommandResult::FileRefused};
    return {CommandResult::Success, ToBytes(frame::DataOf(reply))};
}

}  // namespace nexo

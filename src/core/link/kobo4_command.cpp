#include "core/link/kobo4_command.h"

#include <cerrno>

#include "core/link/frame.h"
#include "core/link/line_input.h"
#include "core/link/trace.h"
#include "core/link/transports.h"

namespace nexo {
namespace {

constexpr Milliseconds kReplyTimeout = 5500ms;

// Empty unless the whole frame arrives: these replies are used without a sum test.
Bytes ReadWholeFrame(LineInput& input) {
    const Milliseconds deadline = input.Now() + kReplyTimeout;
    if (!input.Await(frame::kHeadSize, deadline))
        return {};
    const std::size_t size = frame::kHeadSize + frame::BodySize(input.Pending()[frame::kLengthAt]);
    return input.Await(size, deadline) ? input.Take(size) : Bytes{};
}

}  // namespace

Reply SendKobo4Command(DeviceLink& link, Kobo4Command command, ByteView data) {
    const auto code = static_cast<Byte>(command);
    const Bytes request = data.empty() ? frame::BuildBareRequest(kControllerAddress, code)
                                       : frame::BuildRequest(kControllerAddress, code, data);
    LineInput input(link.kobo4Socket, link.clock);
    // A device's late reply would pass for the controller's, which is taken without a sum test.
    if (link.kobo4Socket)
        DropLateReplies(link, input, request);
    const bool sent = link.kobo4Socket && input.Send(request);
    // Never the bytes themselves: the login frame holds the password.
    Trace(link, QString("Send = %1").arg(sent ? std::ssize(request) : -1),
          QString("Send-Error= %1").arg(sent ? 0 : ENOTCONN));

    const Bytes reply = sent ? ReadWholeFrame(input) : Bytes{};
    if (reply.size() <= frame::kStatusAt)
        return {CommandResult::ControllerTimeout};
    if (reply[frame::kStatusAt] != 0 && command != Kobo4Command::Status)
        return {command == Kobo4Command::Login ? CommandResult::LoginRefused : CommandResult::FileRefused};
    return {CommandResult::Success, ToBytes(frame::DataOf(reply))};
}

}  // namespace nexo

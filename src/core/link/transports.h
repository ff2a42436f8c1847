// The four ways of moving one request frame to a device and collecting one reply frame. They show no
// messages of their own, apart from the network login; SendDeviceCommand chooses among them.
#pragma once

#include "core/link/device_link.h"
#include "core/link/device_request.h"
#include "core/link/line_input.h"

namespace nexo {

// The result, and as much of the reply frame as arrived.
struct Transferred {
    CommandResult result;
    Bytes reply;
    QString problem;  // why the serial port could not be opened
    // Something came that can't be the reply, such as a USB report that begins with neither AA 55 nor the
    // interface's zero; the result is Ok, and the user is asked as for a wrong sum.
    bool damaged = false;
    // Not sent: a reply that came before it contradicts an answer taken earlier, and is judged first.
    bool held = false;
};

// The port stays open between exchanges, and is closed when one fails. A reply that `isOwn` refuses is
// dropped, as one from another exchange is.
Transferred SerialTransfer(DeviceLink& link, ByteView request, const IsOwnReply& isOwn = {});
Transferred UsbTransfer(DeviceLink& link, ByteView request, const IsOwnReply& isOwn = {});
Transferred ModemTransfer(DeviceLink& link, ByteView request, const IsOwnReply& isOwn = {});
// On the open session with the network bus controller; the caller logs in first where that is needed.
Transferred TcpTransfer(DeviceLink& link, ByteView request, const IsOwnReply& isOwn = {});

// Before a request goes out: reads what came since the last exchange, and what an exchange left behind its
// answer (LineMemory::unread), and judges it before it is dropped: late replies, copies and noise. A late
// reply settles one that is owed (see OwedReplies); while one is owed that could pass for the request's
// answer, this goes on until it has come or is overdue, and so it does for the copy of a reply taken lately
// that could pass for it, as long as CopiedReplies::HoldsBack says. After anything unasked it goes on until
// the line is quiet. The held 'Q' ends it, where it ends the wait for a reply too. Whether the request may go
// out: not while a reply that came contradicts an answer taken before (CopiedReplies::TakeContradiction).
[[nodiscard]] bool DropLateReplies(DeviceLink& link, LineInput& input, ByteView request,
                                   const IsOwnReply& isOwn = {}, ReplyTest test = ReplyTest::ByFrame,
                                   LineInput::GiveUpKey key = LineInput::GiveUpKey::Ignored);

// The one way an exchange listens for its answer, on every line and for the bus controller's own frames:
// `readOne` gives the next reply, `answers` says whether it is one for this request, the others being
// dropped as unasked (DropUnasked). The first that answers is taken, though it may be like one taken lately
// for another frame; where it may be that one's copy (CopiedReplies::MayBeCopy), the exchange listens on
// until `deadline`: a like reply confirms it, and another one that answers is the answer, the one taken
// having been the copy. So a refusal that comes after the copy of an acknowledgement is the reply. With
// ReplyTest::ByFrame a reply with a wrong sum ends the wait at once.
Transferred ListenForAnswer(DeviceLink& link, ByteView request, const std::function<bool(ByteView)>& answers,
                            ReplyTest test, Milliseconds deadline,
                            const std::function<Transferred()>& readOne);

// What came and answers no request in progress: a late reply, which settles one that is owed, or a copy, or
// another reply unasked (see CopiedReplies).
void DropUnasked(DeviceLink& link, ByteView reply, Milliseconds now);

// The exchanges go over this line now (LineMemory::OnLine). Where it is another line than before, what the
// last one delivered and left unread is judged first, and a reply that contradicts an answer taken is asked
// about before the next frame, whichever line that goes over.
void UseLine(DeviceLink& link, const QString& line, const void* opened);

// Where the line has shown copies since it was taken into use: reads and judges what it delivers until no
// copy of a reply taken lately can come any more, so that a refusal behind the last answer of a write run is
// known before the run reports done. A line that has never shown copies costs nothing.
void ListenForLastCopies(DeviceLink& link);

// The name under which the network session's line is known to CopiedReplies::OnLine: each bus controller on
// the network is a line of its own.
QString NetworkLine(const DeviceLink& link);

// Whether the chosen COM port or USB interface can be used; tells the user when not.
[[nodiscard]] bool CheckInterfacePresent(DeviceLink& link);
// Opens the port and closes it again; tells the user when that fails.
[[nodiscard]] bool CheckPortPresent(DeviceLink& link, const QString& portName);

}  // namespace nexo

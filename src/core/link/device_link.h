// The program's connection to the head-end: the chosen interface, the open lines, and the switches that
// steer every exchange. The exchanges themselves are free functions that take the link:
//   card_commands.h, unit_commands.h (also splitters), controller_commands.h, nit_commands.h
//   base_unit.h (identification, SAT inputs)   kobo4_session.h (login, logout)   kobo4_files.h
#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

#include "core/link/command_result.h"
#include "core/link/line_memory.h"
#include "core/project/slot_id.h"
#include "core/prompter.h"
#include "platform/clock.h"
#include "platform/data_folder.h"
#include "platform/lines.h"

namespace nexo {

struct LiveReadings;
class ProjectData;

class DeviceLink : public QObject {
    Q_OBJECT

public:
    // As the settings file stores it.
    static constexpr auto kUsbInterfaceName = "USB  ";

    DeviceLink(ProjectData& project, LiveReadings& live, Clock& clock, Prompter& prompter,
               const DataFolder& folder, Ports& ports);

    bool UsesUsb() const { return interfaceName.startsWith('U'); }

    // Whether the USB interface is plugged in now. There is no notification: call it from a timer.
    bool ProbeUsbDevice();

    // Frees the COM port for other programs and goes back to 19200 baud; the next exchange opens it again.
    void ReleaseSerialPort();
    // Call once a second: releases the port after more than ten calls without an exchange.
    void CountSerialIdleTick();

    bool Kobo4SessionOpen() const { return kobo4Socket != nullptr; }
    Milliseconds IdleTime() const { return clock.Now() - lastCommandTick; }

    ProjectData& project;
    LiveReadings& live;
    Clock& clock;
    Prompter& prompter;
    const DataFolder& folder;
    Ports& ports;

    // The local interface.
    QString interfaceName = "COM1";  // or kUsbInterfaceName
    int baudRate = SerialLine::kDefaultBaudRate;
    bool portVerified = false;  // clear it to have the next command check the port again
    // What the link remembers of the line, kept across exchanges and ports.
    LineMemory line;
    bool shortReplyWaitOnce = false;
    int serialIdleTicks = 0;
    std::shared_ptr<SerialLine> serialLine;
    std::shared_ptr<ReportLine> usbLine;

    // Set these two for the length of an operation with QScopedValueRollback.
    bool busScanMode = false;     // short time-outs, and no question when a device stays silent
    bool noStatusPrompt = false;  // a refusing or busy status is returned at once
    // The last refusing status that was returned without a question. Whoever tells the user clears it.
    std::optional<Byte> unreportedStatus;

    // The last mode asked of an MTP or router card, and the card if it arrived. See WriteMtpGroup79.
    bool cardAccessState = false;
    std::optional<SlotId> cardAccessSentTo;

    bool singleStepMode = false;
    bool traceLogEnabled = false;
    bool traceFileRefused = false;  // debug.txt can't be written, and the user has been told
    QString xmlTestFile;            // the one chosen last
    QStringList traceSent;          // the last ten exchanges, oldest first
    QStringList traceReceived;

    // Remote programming opens and closes the line; AT commands and device frames share it.
    QString modemPortName = "COM1";
    std::shared_ptr<SerialLine> modemLine;
    bool modemRemoteActive = false;  // all commands go over the modem
    bool modemLinkIdle = false;      // cleared by every send

    // The session with the network bus controller.
    std::shared_ptr<TcpLine> kobo4Socket;
    LoginData login;                      // what the login dialog shows, and what was entered last
    bool loginDialogAutoConfirm = false;  // the next login takes `login` without waiting for the user
    bool kobo4LogoutPending = false;      // see CarryOutPendingLogout
    QString timeSharedRfNotice;
    Milliseconds lastCommandTick{};
    bool unsentDeviceChanges = false;  // devices were programmed since the controller got the project

signals:
    // A network session or the modem connection has begun or ended.
    void ConnectionChanged();
    void TraceChanged();
    // debug.txt can't be written: the message, with the file and the reason.
    void TraceFileRefused(const QString& message);
    // A login or logout has applied or undone replacements, so card records have changed.
    void ReplacementsChanged();
};

// Whether the user has said No to a reply that contradicts an answer taken, since this was made. That No
// fails the command that was about to go, so that the run it belongs to fails. A run that passes over the
// failure of some of its commands asks this about them: the frame whose answer was contradicted went earlier
// in the run, and the run must not end in success.
class ContradictionWatch {
public:
    explicit ContradictionWatch(const DeviceLink& link) : link_(link), since_(link.line.Now()) {}

    [[nodiscard]] bool Declined() const {
        return link_.line.HappenedSince(since_, LineMemory::Event::ContradictionDeclined);
    }

private:
    const DeviceLink& link_;
    LineMemory::Moment since_;
};

}  // namespace nexo

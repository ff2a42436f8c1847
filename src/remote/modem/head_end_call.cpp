/*
 * Makes a modem call to a head-end, one step per Tick. StartHeadEndCall checks the call data and
 * sets the first dial state. Each tick then sends the commands of one state, until Dial gets a
 * connection and Identify sends the identification code. Once online, the same Tick watches for
 * traffic and ends a call that has been idle too long. A step that fails ends in Reset, which
 * drops the line and clears the progress display.
 */
#include "remote/modem/head_end_call.h"

#include "core/link/controller_commands.h"
#include "core/link/transports.h"
#include "platform/com_ports.h"

namespace nexo {
namespace {

using Code = ModemCommandCode;

constexpr int kLongestCallNumber = 15;
constexpr int kTicksPerCheck = 10;
constexpr int kIdleChecksUntilHangUp = 28;
constexpr Milliseconds kPauseAfterRefusal = 2s;
constexpr auto kNotEstablished = "The online connection could not established!";

void GoOnline(DeviceLink& link) {
    // Set before the signal, so that whoever receives it already finds the new state.
    link.modemRemoteActive = true;
    emit link.ConnectionChanged();
}

void GoOffline(DeviceLink& link) {
    link.modemLine.reset();
    // The exchange clears the flag and tells whether it was set, so the signal goes out only on a
    // real change and not on a repeated call.
    if (std::exchange(link.modemRemoteActive, false))
        emit link.ConnectionChanged();
}

}  // namespace

// Gives up the line only while a call is still being set up. An established connection has
// dialState_ at Idle and outlives this object.
HeadEndCall::~HeadEndCall() {
    if (dialState_ != DialState::Idle)
        link_.modemLine.reset();
}

HeadEndCall::Start HeadEndCall::StartHeadEndCall(const CallData& data) {
    Prompter& prompter = link_.prompter;
    // Stored before the checks, so the chosen port is kept even when the call is refused.
    link_.project.projectData.modemComPort = LowByte(data.comPort);
    link_.modemPortName = ComPortName(data.comPort);

    if (data.number.size() > kLongestCallNumber || !IsDialString(data.number)) {
        prompter.Warn("The call number is invalid!", "Error!");
        return Start::Refused;
    }
    if (data.number.isEmpty()) {
        prompter.Warn("Please enter the call number!", "Data missing!");
        return Start::Refused;
    }
    if (data.identCode.isEmpty()) {
        prompter.Warn("Please enter the identification code!", "Information");
        return Start::IdentCodeMissing;
    }
    // Lets go of a line still held from before, ahead of the port check and the new call.
    Reset();
    if (!CheckPortPresent(link_, link_.modemPortName))
        return Start::Refused;

    // Nothing has been sent so far: the next Tick begins with the first commands.
    data_ = data;
    dialState_ = DialState::EchoOn;
    progress_.SetText("Modem initialisation...");
    return Start::Started;
}

// Dialling takes precedence, and ticksOnline_ advances only while online, so a check falls on
// every tenth online tick.
void HeadEndCall::Tick() {
    if (dialState_ != DialState::Idle)
        RunDialStep();
    else if (IsOnline() && ++ticksOnline_ % kTicksPerCheck == 0)
        Watch();
}

// One step a tick, so that the user can break the call off in between.
void HeadEndCall::RunDialStep() {
    const BusyGuard guard(busy_);
    switch (dialState_) {
    case DialState::EchoOn: return Prepare(15, {Code::EchoOn, Code::ResultCodesOn}, DialState::DtrIgnored);
    case DialState::DtrIgnored: return Prepare(30, {Code::IgnoreDtr}, DialState::ResultCodes);
    case DialState::ResultCodes: return Prepare(45, {Code::DialBlind}, DialState::Dial);
    // Only the Dial state gets here, since Tick does not call this when Idle.
    default: return Dial();
    }
}

void HeadEndCall::Prepare(int position, std::initializer_list<ModemCommandCode> commands, DialState next) {
    progress_.SetPosition(position);
    // Stops at the first command without an answer. The state moves on only if all were answered,
    // otherwise the call is over.
    if (std::ranges::all_of(commands,
                            [this](Code code) { return SendModemCommand(link_, code).has_value(); }))
        dialState_ = next;
    else
        Reset();
}

void HeadEndCall::Dial() {
    // Left before dialling, so whatever the outcome, the next tick does not dial again.
    dialState_ = DialState::Idle;
    progress_.SetText("Head-End is calling...");
    progress_.SetPosition(60);
    const std::optional<QString> report = SendModemCommand(link_, Code::Dial, data_.number);
    if (!report)
        return Reset();
    // Only the beginning is compared, because modems often add the speed, as in "CONNECT 9600".
    if (report->startsWith("connect", Qt::CaseInsensitive))
        return Identify();

    if (report->compare("busy", Qt::CaseInsensitive) == 0)
        link_.prompter.Warn("The remote subscriber is busy!", "Information!");
    else
        link_.prompter.Warn(kNotEstablished, "Error!");
    Reset();
}

void HeadEndCall::Identify() {
    progress_.SetText("*** Online connection! ***");
    progress_.Finish();
    // The link already counts as online while the code is sent. If the code is not accepted,
    // HangUp takes that back through GoOffline.
    GoOnline(link_);
    const CommandResult result = ModemIdentify(link_, ToCp1252(data_.identCode));
    // Only a controller that took the code carries the device traffic: any other outcome hangs up, as a
    // line that proved nothing would send every window's commands into the void.
    if (result.Ok()) {
        // A new call starts with no idle checks, whatever an earlier one had counted.
        ticksOnline_ = idleChecks_ = 0;
        link_.modemLinkIdle = true;
        emit Connected();
        return;
    }

    progress_.SetPosition(35);
    link_.clock.WaitMs(kPauseAfterRefusal);
    // Done before the message appears, so the line is not held while the user reads it.
    HangUp("Online connection is disconnected...");
    if (result.IsStatus(kWrongIdentCode)) {
        progress_.SetText("*** Wrong idendification code! ***");
        progress_.Finish();
        link_.prompter.Warn(
            "The entered identification code is invalid!\n\nThe online connection was disconnected!",
            "Information!");
    } else {
        link_.prompter.Warn(kNotEstablished, "Error!");
    }
    Reset();
}

// A forgotten call must not run up the telephone bill.
void HeadEndCall::Watch() {
    // Reads the idle flag and sets it again in one go. Traffic in between has to clear it, which
    // puts the count back to 0. A call without any traffic is hung up at its 28th check, 28 * 10 =
    // 280 ticks after it began.
    idleChecks_ = std::exchange(link_.modemLinkIdle, true) ? idleChecks_ + 1 : 0;
    if (idleChecks_ < kIdleChecksUntilHangUp)
        return;
    emit TimedOut();
    TerminateOnlineConnection();
    link_.prompter.Warn("The Online connection was terminated!\n\n(No transmission in the last 5 minutes.)",
                        "Information!");
}

void HeadEndCall::TerminateOnlineConnection() {
    const BusyGuard guard(busy_);
    HangUp("Online connection is terminated...");
    Reset();
    // Comes after Reset, which would otherwise wipe the text.
    progress_.SetText("No Online connection!");
}

void HeadEndCall::HangUp(const QString& status) {
    progress_.SetText(status);
    progress_.SetPosition(35);
    // "ath" only once "+++" has brought the modem into its command mode: sent without it, the modem would
    // carry it down the line to the head-end as data.
    if (SendModemCommand(link_, Code::Escape)) {
        progress_.SetPosition(70);
        SendModemCommand(link_, Code::HangUp);
    }
    // Runs even if the modem did not answer, so on this side the connection is over in any case.
    GoOffline(link_);
}

void HeadEndCall::Reset() {
    dialState_ = DialState::Idle;
    link_.modemLine.reset();
    progress_.SetText({});
    progress_.SetPosition(0);
}

// Unlike HeadEndCall::HangUp, this leaves the link online when either command goes unanswered, and
// returns false so the caller knows.
bool HangUpModem(DeviceLink& link) {
    if (!SendModemCommand(link, Code::Escape) || !SendModemCommand(link, Code::HangUp)) {
        // The line may still stand, and the device traffic with it.
        link.prompter.Warn("Fehler beim Verbindungsabbau!", "Fehler!");
        return false;
    }
    GoOffline(link);
    link.prompter.Inform("The Online connection was terminated successful!", "Information!");
    return true;
}

}  // namespace nexo

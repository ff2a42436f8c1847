// A call by modem to the bus controller of a distant head-end. While it is online, every device command of
// the program travels over it.
#pragma once

#include "core/link/device_link.h"
#include "core/progress.h"
#include "remote/modem/modem_commands.h"
#include "ui/busy_guard.h"

namespace nexo {

struct CallData {
    int comPort = 0;
    QString number;
    QString identCode;
};

// Has no timer of its own: call Tick() once a second. It holds the busy guard while it talks to the modem.
class HeadEndCall : public QObject {
    Q_OBJECT

public:
    enum class Start { Started, Refused, IdentCodeMissing };

    HeadEndCall(DeviceLink& link, BusyState& busy, Progress& progress)
        : link_(link), busy_(busy), progress_(progress) {}
    // Frees the port of a call that is still being set up.
    ~HeadEndCall() override;

    bool IsOnline() const { return link_.modemRemoteActive; }
    // Being set up, or online.
    bool IsActive() const { return dialState_ != DialState::Idle || IsOnline(); }

    // Checks the data and the port, and tells the user what is wrong. The ticks that follow set the call up.
    Start StartHeadEndCall(const CallData& data);
    void Tick();
    void TerminateOnlineConnection();

signals:
    // The identification code was accepted.
    void Connected();
    // The call is about to be ended for lack of traffic.
    void TimedOut();

private:
    enum class DialState { Idle, EchoOn, DtrIgnored, ResultCodes, Dial };

    void RunDialStep();
    void Prepare(int position, std::initializer_list<ModemCommandCode> commands, DialState next);
    void Dial();
    void Identify();
    void Watch();
    void HangUp(const QString& status);
    void Reset();

    DeviceLink& link_;
    BusyState& busy_;
    Progress& progress_;
    CallData data_;
    DialState dialState_ = DialState::Idle;
    int ticksOnline_ = 0;
    int idleChecks_ = 0;
};

// For a connection that has no call object to end it. Tells the user how it went.
bool HangUpModem(DeviceLink& link);

}  // namespace nexo

#include "core/link/kobo4_session.h"

#include "core/byte_writer.h"
#include "core/link/kobo4_command.h"
#include "core/link/replacements.h"
#include "core/project/project_data.h"
#include "core/version.h"

namespace nexo {
namespace {

using Peer = LoginRequest::Peer;

constexpr int kControllerPort = 2001;
constexpr Milliseconds kConnectTimeout = 3020ms;
constexpr std::size_t kCredentialWidth = 15;

enum class StatusFlag : Byte {
    UpdatesRunning = 0x01,
    TimeSharedRfScheduled = 0x02,
    InitialisationsRunning = 0x04,
};

struct ControllerStatus {
    Flags<StatusFlag> flags;
    std::array<char, 12> nextTimeSharedRf;  // DDMMYYYYhhmm
    std::array<char, 8> projectStamp;       // hexadecimal; older controllers leave it out
};

Peer PeerOf(const ProjectData& project) {
    const BusControllerRecord& controller = project.busController;
    if (controller.IsKobo4())
        return Peer::Kobo4;
    return controller.IsIpGateway() ? Peer::IpGateway : Peer::Unknown;
}

bool AskLoginData(DeviceLink& link) {
    const ProjectDataRecord& data = link.project.projectData;
    if (!data.ipAddress.IsEmpty())
        link.login = {data.ipAddress.Text(), data.loginUser.Text(), data.loginPassword.Text()};
    const Peer peer = PeerOf(link.project);
    if (peer == Peer::IpGateway)
        link.login.user.clear();

    const std::optional<LoginData> entered =
        link.prompter.AskLogin({link.login, peer, std::exchange(link.loginDialogAutoConfirm, false)});
    if (entered)
        link.login = *entered;
    return entered.has_value();
}

bool TakeOverAddress(DeviceLink& link) {
    auto& stored = link.project.projectData.ipAddress;
    if (stored.Text() == link.login.ipAddress)
        return true;
    const QString question =
        QString(
            "The entered IP-Address (%1) does not match with the IP-Address (%2) of the project data!\n\n"
            "The entered IP-Address will be take over in the project data!")
            .arg(link.login.ipAddress, stored.Text());
    if (!stored.IsEmpty() && !link.prompter.AskOkCancel(question, {}, Icon::Information))
        return false;
    stored.Set(link.login.ipAddress);
    return true;
}

bool Connect(DeviceLink& link) {
    const std::shared_ptr<TcpLine> socket = link.ports.Connect(link.login.ipAddress, kControllerPort);
    link.clock.WaitUntil([&] { return !socket->IsConnecting(); }, kConnectTimeout);
    if (socket->IsOpen())
        link.kobo4Socket = socket;
    return link.Kobo4SessionOpen();
}

QString TimeSharedRfNotice(const ControllerStatus& status) {
    if (!status.flags.Has(StatusFlag::TimeSharedRfScheduled))
        return {};
    QString date = FromCp1252(AsChars(BytesOf(status.nextTimeSharedRf)));
    date.insert(10, ':').insert(8, " at ").insert(4, '.').insert(2, '.');
    return QString("Next time-shared RF-Channel at the %1 !").arg(date);
}

std::uint32_t ProjectStamp(const ControllerStatus& status) {
    const std::string digits(AsChars(BytesOf(status.projectStamp)));
    return static_cast<std::uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
}

// One attempt to get from a closed socket to a session.
class Login {
public:
    explicit Login(DeviceLink& link) : link_(link) {}

    CommandResult Run() {
        if (!Connect(link_))
            return CommandResult::NoConnection;
        link_.lastCommandTick = link_.clock.Now();
        // The IP gateway knows no users.
        if (link_.login.user.isEmpty() && PeerOf(link_.project) != Peer::Kobo4)
            return CommandResult::Success;

        if (const CommandResult status = ReadStatus(); status.Failed())
            return status;
        if (!ConfirmTimeSharedRf())
            return CommandResult::LoginDeclined;
        if (const CommandResult login = SendCredentials(); login.Failed())
            return login;
        return ConfirmDifferentProject() ? CommandResult::Success : CommandResult::LoginDeclined;
    }

    void Explain(CommandResult failure) {
        Prompter& prompter = link_.prompter;
        switch (failure.Number()) {
        case CommandResult::NoConnection:
            return prompter.Warn(QString("No connection to (%1 - Port 2001)!").arg(link_.login.ipAddress));
        case CommandResult::ControllerTimeout: return prompter.Warn("Login-Timeout!");
        case CommandResult::LoginRefused: return prompter.Warn("User name or password invalid!");
        case CommandResult::UpdatesActive: return prompter.Inform("Updates active!\n\nPlease retry later!");
        case CommandResult::ProgramTooOld:
            return prompter.Inform(
                QString::asprintf("Please use a Nexo Programming software version > %d.%02d!\n"
                                  "(see the firmware page of the manufacturer's web site)",
                                  requiredVersion_.first, requiredVersion_.second));
        case CommandResult::ControllerBusy:
            return prompter.Inform("Initializations or replacements are active!\n\nPlease retry later!");
        }
    }

private:
    CommandResult ReadStatus() {
        const Reply reply = SendKobo4Command(link_, Kobo4Command::Status);
        if (reply.Failed())
            return CommandResult::NoConnection;
        const auto status = reply.As<ControllerStatus>();
        if (status.flags.Has(StatusFlag::UpdatesRunning))
            return CommandResult::UpdatesActive;
        if (status.flags.Has(StatusFlag::InitialisationsRunning))
            return CommandResult::ControllerBusy;
        kobo4ProjectStamp_ = ProjectStamp(status);
        link_.timeSharedRfNotice = TimeSharedRfNotice(status);
        return CommandResult::Success;
    }

    bool ConfirmTimeSharedRf() {
        return link_.timeSharedRfNotice.isEmpty() ||
               link_.prompter.AskYesNo(QString("Attention, during a online connection no time-shared "
                                               "RF-Channels are executed!\n\n%1\n\nDo Kobo 4 Login?")
                                           .arg(link_.timeSharedRfNotice));
    }

    CommandResult SendCredentials() {
        ByteWriter data;
        data.Padded(AsBytes(ToCp1252(link_.login.user)), kCredentialWidth);
        data.Padded(AsBytes(ToCp1252(link_.login.password)), kCredentialWidth);
        data.Zeros(17).Be16(kMajorVersion).Be16(kMinorVersion).Be16(kPatchVersion);
        const Reply reply = SendKobo4Command(link_, Kobo4Command::Login, data.View());
        if (reply.Failed())
            return reply;

        requiredVersion_ = {MakeWord(reply.At(0), reply.At(1)), MakeWord(reply.At(2), reply.At(3))};
        const bool tooOld = std::pair(kMajorVersion, kMinorVersion) < requiredVersion_;
        return tooOld ? CommandResult::ProgramTooOld : CommandResult::Success;
    }

    bool ConfirmDifferentProject() {
        const auto localStamp = static_cast<std::uint32_t>(link_.project.projectData.saveStamp);
        const bool differs = localStamp != 0 && kobo4ProjectStamp_ != 0 && localStamp != kobo4ProjectStamp_;
        return !differs || !link_.project.compareStampAtLogin ||
               link_.prompter.AskYesNo(
                   "Attention, the local open project differs from\nthe project stored on "
                   "the Kobo-4!\n\nContinue anyway?");
    }

    DeviceLink& link_;
    std::uint32_t kobo4ProjectStamp_ = 0;
    std::pair<int, int> requiredVersion_;
};

void BeginSession(DeviceLink& link) {
    ProjectData& project = link.project;
    project.compareStampAtLogin = true;
    link.kobo4LogoutPending = false;

    // After a lost connection the project still shows the last session's replacements, and an operation
    // may be in the middle of programming them: it must not see the planned state in between.
    const bool wasApplied = project.replaceStatusRead;
    project.replacementsActive = FetchReplaceStatus(link).Ok();
    if (wasApplied) {
        ApplyPendingCardChanges(project);
        if (project.replacementsActive)
            ReadReplaceStatus(project, link.folder);
        emit link.ReplacementsChanged();
    }
    if (project.replacementsActive)
        ShowActiveReplacements(link.folder, link.prompter);

    link.unsentDeviceChanges = false;
    link.lastCommandTick = link.clock.Now();
    emit link.ConnectionChanged();
}

CommandResult AskAndLogIn(DeviceLink& link) {
    if (!AskLoginData(link) || !TakeOverAddress(link))
        return CommandResult::LoginCancelled;

    Login login(link);
    const CommandResult result = login.Run();
    if (result.Failed()) {
        // Before the message, so that nothing can use the socket while it is shown.
        link.kobo4Socket.reset();
        login.Explain(result);
    }
    return result;
}

void EndSession(DeviceLink& link) {
    link.kobo4Socket.reset();
    link.kobo4LogoutPending = false;
    link.timeSharedRfNotice.clear();
    link.project.replacementsActive = false;
    if (link.project.replaceStatusRead) {
        ApplyPendingCardChanges(link.project);
        emit link.ReplacementsChanged();
    }
    emit link.ConnectionChanged();
}

}  // namespace

bool NeedsLogin(const ProjectData& project) {
    return PeerOf(project) != Peer::Unknown;
}

CommandResult LoginToKobo4(DeviceLink& link) {
    if (link.kobo4Socket && link.kobo4Socket->IsOpen())
        return CommandResult::Success;

    link.kobo4Socket.reset();
    const CommandResult result = AskAndLogIn(link);
    if (result.Ok())
        BeginSession(link);
    else
        EndSession(link);
    return result;
}

void LogoutFromKobo4(DeviceLink& link) {
    if (link.Kobo4SessionOpen())
        EndSession(link);
}

void CloseConnections(DeviceLink& link) {
    LogoutFromKobo4(link);
    link.ReleaseSerialPort();
}

void CarryOutPendingLogout(DeviceLink& link) {
    if (link.kobo4Socket && (link.kobo4LogoutPending || !link.kobo4Socket->IsOpen()))
        EndSession(link);
}

}  // namespace nexo

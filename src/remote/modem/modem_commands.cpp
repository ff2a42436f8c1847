#include "remote/modem/modem_commands.h"

#include <QRegularExpression>

#include "core/link/line_input.h"
#include "core/link/trace.h"
#include "platform/code_page.h"

namespace nexo {
namespace {

using Code = ModemCommandCode;

constexpr std::size_t kLongestAnswer = 170;
constexpr int kLongestReport = 50;
constexpr int kTracedLength = 25;
constexpr Milliseconds kSettlingTime = 2500ms;

enum class Check {
    Nothing,  // not even that an answer comes
    AnyAnswer,
    Ok,
    Report,
};

struct CommandRow {
    Code code;
    const char* text;
    Check check;
};

constexpr CommandRow kCommands[] = {
    {Code::Attention, "at", Check::AnyAnswer},
    {Code::AnswerAfterTwoRings, "ats0=2", Check::Ok},
    {Code::IgnoreDtr, "at&d0", Check::Ok},
    {Code::ResultCodesOn, "atq0", Check::Ok},
    {Code::ResultCodesOff, "atq1", Check::Nothing},
    {Code::DialBlind, "atx3", Check::Ok},
    {Code::StoreProfile, "at&w0", Check::Nothing},
    {Code::EchoOn, "ate1", Check::Nothing},
    {Code::Dial, "atdt", Check::Report},
    {Code::Escape, "+++", Check::Nothing},
    {Code::HangUp, "ath", Check::Ok},
    {Code::FactorySettings, "at&f", Check::Ok},
    {Code::Raw, "", Check::Ok},
    {Code::BackOnline, "atO", Check::Ok},
};

// A modem doesn't mark the end of its answer. Once enough of it is there, the rest gets time to arrive.
struct AnswerWait {
    std::size_t enough;
    Milliseconds timeout;
    Milliseconds settling = kSettlingTime;
};

constexpr AnswerWait kAfterCallProgress{7, 20s, 3s};

bool IsDial(const QString& command) {
    return command.startsWith("atd");
}

AnswerWait WaitFor(const QString& command) {
    const std::size_t moreThanEcho = command.size() + 2;
    if (IsDial(command))
        return {moreThanEcho, 45s + 1s * (command.indexOf('\r') - 3), 3s};
    if (command.startsWith("ath"))
        return {4, 5s};
    return {moreThanEcho, 3s};
}

std::optional<QString> ReadAnswer(LineInput& input, const AnswerWait& wait) {
    if (!input.Await(wait.enough, input.Now() + wait.timeout, LineInput::GiveUpKey::Watched))
        return std::nullopt;
    std::ignore = input.Await(kLongestAnswer, input.Now() + wait.settling);
    const Bytes answer = input.Take(input.Pending().size());
    return FromCp1252(AsChars(answer).substr(0, kLongestAnswer));
}

// "RINGING" or "DIALING" near the start, where the echo has its "dt": the result is still to come.
bool ReportsCallProgress(const QString& answer) {
    static const QRegularExpression kProgress("[Rr]|D(?!T)|d(?!t)");
    const QRegularExpressionMatch match = kProgress.match(answer);
    return match.hasMatch() && match.capturedStart() < 12;
}

bool HoldsOk(const QString& answer, const QString& command) {
    const qsizetype at = answer.indexOf("ok", 0, Qt::CaseInsensitive);
    return at >= 0 && at <= command.size() + 5;
}

QString DialReport(const QString& answer, const QString& command) {
    constexpr qsizetype kLatestStartWithoutEcho = 10;
    qsizetype start = answer.left(kLatestStartWithoutEcho).indexOf('c', 0, Qt::CaseInsensitive);
    if (answer.startsWith('a', Qt::CaseInsensitive))
        start = command.size() + (answer.mid(command.size() + 1, 1) == "\n" ? 2 : 1);
    else if (start < 0)
        start = kLatestStartWithoutEcho;
    return answer.mid(start).section('\r', 0, 0).left(kLongestReport);
}

bool OpenModemLine(DeviceLink& link) {
    if (link.modemLine)
        return true;
    if (link.interfaceName == link.modemPortName)
        link.ReleaseSerialPort();
    auto [line, problem] = link.ports.OpenSerial(link.modemPortName);
    if (line && line->SetBaudRate(SerialLine::kDefaultBaudRate))
        link.modemLine = std::move(line);
    else  // says which port and why, where an execution error would send the user looking at the modem
        link.prompter.Show({link.modemPortName + " cannot be opened!\n\n" + problem, "Interface Error!"});
    return link.modemLine != nullptr;
}

// Nothing when the command could not be written, or when an answer is needed and none came.
std::optional<QString> ModemCommandExchange(DeviceLink& link, const QString& command, Check check) {
    LineInput input(link.modemLine, link.clock);
    if (!input.Send(AsBytes(ToCp1252(command)))) {
        link.modemLine.reset();
        return std::nullopt;
    }
    std::optional<QString> answer = ReadAnswer(input, WaitFor(command));
    while (answer && IsDial(command) && ReportsCallProgress(*answer))
        answer = ReadAnswer(input, kAfterCallProgress);
    return check == Check::Nothing ? answer.value_or(QString()) : answer;
}

bool AskToRetry(Prompter& prompter, bool answered) {
    if (answered)
        return prompter.AskYesNo("(246) Execution Error!\n\n Retry?", "Error!");
    return prompter.AskYesNo("The modem does not answer!\n\nPlease check the connections!\n\nRetry?",
                             "Modem Error!");
}

}  // namespace

bool IsDialString(const QString& number) {
    // Digits and keys, the dial modifiers, and punctuation that modems skip.
    static const QString kAllowed =
        "0123456789*#+ABCD"
        "PTW,!@"
        " ()-./";
    return std::ranges::all_of(number,
                               [](QChar c) { return c.unicode() < 0x80 && kAllowed.contains(c.toUpper()); });
}

std::optional<QString> SendModemCommand(DeviceLink& link, ModemCommandCode code, const QString& text) {
    if (code == Code::Dial && !IsDialString(text)) {
        link.prompter.Warn("The call number is invalid!", "Error!");
        return std::nullopt;
    }
    const CommandRow& row = *std::ranges::find(kCommands, code, &CommandRow::code);
    const QString command = row.text + text + (code == Code::Escape ? "" : "\r\n");

    while (OpenModemLine(link)) {
        const std::optional<QString> answer = ModemCommandExchange(link, command, row.check);
        AddToTraceLists(link, command.left(kTracedLength).simplified(),
                        answer.value_or(QString()).left(kTracedLength).simplified());
        if (answer && (row.check != Check::Ok || HoldsOk(*answer, command)))
            return row.check == Check::Report ? DialReport(*answer, command) : QString();
        if (!AskToRetry(link.prompter, answer.has_value()))
            break;
    }
    return std::nullopt;
}

}  // namespace nexo

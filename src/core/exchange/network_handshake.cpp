/*
 * Asks a card which streams it receives and stores the identifiers it reports in the project. Both
 * entry points share RunPolls, which queries the card, has the judge of a Rules table settle each
 * pending channel, and stops when none is pending, the rules give up or the polls run out. The
 * Poll then tells the caller what to report. ReadNetworkInformation relies on an earlier
 * RequestNetworkInformation, while RunNetworkHandshake sends the request itself.
 */
#include "core/exchange/network_handshake.h"

#include "core/exchange/groups/group_frame.h"
#include "core/exchange/groups/stream_ids.h"
#include "core/project/card_stream_record.h"

namespace nexo {
namespace {

using enum StreamIdState;

// A full round waits 2 s, 500 ms before the query and 1500 ms after it, so 25 polls take nearly 50
// s. The eighth query comes after 14.5 s of waiting.
constexpr int kMaxPolls = 25;
constexpr int kPollsWithoutSignal = 8;
constexpr Byte kFirstSpecialFirmware = 0x50;

constexpr CardTypeSet ReceivesOneStream{98, 110};
constexpr CardTypeSet ReceivesFourStreams{{149, 151}, 192, 195};
constexpr CardTypeSet HasFourOutputsOnA{151};
constexpr CardTypeSet TunesSlowly{110, 118, {149, 156}, {192, 195}, 244, {247, 250}};

constexpr auto kReadFailed = "It was not possible to read the network information!\n";
constexpr auto kDatabaseTaken = "The network information of the database will be taken.\n";
constexpr auto kNoSatSignal = "Reason: No SAT-Signal!\n\n";

// A channel stays pending until its verdict is something other than Wait. Reports are replaced as
// a whole with each answer, so Shows gives a settled channel's latest state, not the one it was
// settled with.
struct Poll {
    int count = 0;
    StreamIdReports reports{};  // the last ones
    std::array<bool, kMaxCardChannels> pending{};
    bool specialMode = false;

    bool IsComplete() const { return std::ranges::count(pending, true) == 0; }
    bool Shows(int channel, StreamIdState state) const { return reports[channel].state.Has(state); }
    bool EitherShows(StreamIdState state) const { return Shows(0, state) || Shows(1, state); }
    bool BothShow(StreamIdState state) const { return Shows(0, state) && Shows(1, state); }
    bool WaitsWithoutSignal() const {
        for (int channel = 0; channel < kMaxCardChannels; ++channel) {
            if (pending[channel] && Shows(channel, NoSignal))
                return true;
        }
        return false;
    }
};

// What becomes of a pending channel after a poll.
enum class Verdict { Wait, Take, Unused, Special };

struct Rules {
    int progressStep;
    Verdict (*judge)(const ProjectData&, SlotId, int channel, const StreamIdReport&);
    bool (*givesUp)(const Poll&);
};

bool IsInUse(const ProjectData& project, SlotId slot, int channel) {
    if (channel < kFirstExtensionChannel) {
        const ConstChannelFields fields = project.Card(slot)[kBothChannels[channel]];
        return !fields.programName.IsEmpty() && fields.IsOn();
    }
    const CardStreamRecord& stream = project.Stream(slot);
    return !stream.tuning[channel].name.IsEmpty() && stream.output[channel].flags.Has(OutputFlag::Active);
}

Verdict JudgeTwin4(const ProjectData& project, SlotId slot, int, const StreamIdReport& report) {
    return !project.Card(slot).programNameA.IsEmpty() && report.HasIds() ? Verdict::Take : Verdict::Wait;
}

// An unused channel is settled without identifiers, so it can't hold up the card. Identifiers that
// come in special mode are not taken: the channel waits until they come without it or the polls
// end.
Verdict JudgeTwin(const ProjectData& project, SlotId slot, int channel, const StreamIdReport& report) {
    if (!IsInUse(project, slot, channel))
        return Verdict::Unused;
    return report.HasIds() && !report.state.Has(SpecialMode) ? Verdict::Take : Verdict::Wait;
}

// Special mode with a signal settles channel A or B at once, even if identifiers came along, and
// only raises the flag for the caller. With NoSignal set as well, the channel waits unless it has
// identifiers.
Verdict JudgeInHeadEnd(const ProjectData& project, SlotId slot, int channel, const StreamIdReport& report) {
    if (!IsInUse(project, slot, channel))
        return Verdict::Unused;
    if (channel < kFirstExtensionChannel && report.state.Has(SpecialMode) && !report.state.Has(NoSignal))
        return Verdict::Special;
    return report.HasIds() ? Verdict::Take : Verdict::Wait;
}

// Ends the polls early when one channel is settled and the other has no signal or is in special
// mode, or when both show the same obstacle. If both are pending, one without signal and the other
// in special mode, polling goes on. A one-stream card has channel 1 settled from the start, so an
// obstacle on channel 0 ends it at once.
bool TwinGivesUp(const Poll& poll) {
    const auto isHopeless = [&](int channel) {
        return poll.Shows(channel, NoSignal) || poll.Shows(channel, SpecialMode);
    };
    return (!poll.pending[0] && isHopeless(1)) || (!poll.pending[1] && isHopeless(0)) ||
           poll.BothShow(NoSignal) || poll.BothShow(SpecialMode);
}

// The count is already raised when this runs, so the eighth poll is the first that can end here. A
// signal missing only in the first seven does no harm.
bool HeadEndGivesUp(const Poll& poll) {
    return poll.count >= kPollsWithoutSignal && poll.WaitsWithoutSignal();
}

constexpr Rules kTwin4Rules{1, JudgeTwin4, [](const Poll&) { return false; }};
constexpr Rules kTwinRules{1, JudgeTwin, TwinGivesUp};
constexpr Rules kHeadEndRules{2, JudgeInHeadEnd, HeadEndGivesUp};

Poll StartPoll(int channels) {
    Poll poll;
    std::fill_n(poll.pending.begin(), channels, true);
    return poll;
}

int StreamCount(CardTypeCode type) {
    return ReceivesOneStream(type) ? 1 : ReceivesFourStreams(type) ? kMaxCardChannels : 2;
}

// Identifiers go into the project as soon as a channel reports them, so they remain even if a
// later poll fails. Settled channels are skipped, and a later report can't overwrite what was
// taken.
void Settle(ProjectData& project, SlotId slot, const Rules& rules, Poll& poll) {
    for (int channel = 0; channel < kMaxCardChannels; ++channel) {
        if (!poll.pending[channel])
            continue;
        const Verdict verdict = rules.judge(project, slot, channel, poll.reports[channel]);
        if (verdict == Verdict::Take)
            StoreStreamIds(project, slot, channel, poll.reports[channel]);
        poll.specialMode |= verdict == Verdict::Special;
        poll.pending[channel] = verdict == Verdict::Wait;
    }
}

// False when an exchange failed.
bool RunPolls(DeviceLink& link, SlotId slot, Progress& progress, const Rules& rules, Poll& poll) {
    // Giving up or running out of polls still counts as success here, so callers have to look at
    // IsComplete. After a failed query the reports remain those of the poll before.
    while (poll.count++ < kMaxPolls) {
        progress.SetPosition(progress.Position() + rules.progressStep);
        link.clock.WaitMs(500ms);
        const auto reports = QueryStreamIds(link, slot);
        if (!reports)
            return false;
        poll.reports = *reports;
        Settle(link.project, slot, rules, poll);
        if (poll.IsComplete() || rules.givesUp(poll))
            break;
        link.clock.WaitMs(1500ms);
    }
    return true;
}

QString Caption(const char* format, SlotId slot) {
    return QString(format).arg(slot.UnitNumber()).arg(slot.SlotNumber());
}

void WarnOfDatabaseIds(DeviceLink& link, const char* reason, const QString& caption) {
    link.prompter.Warn(QString(kReadFailed) + kDatabaseTaken + "\n" + reason, caption);
}

void ReportTwin(DeviceLink& link, SlotId slot, const Poll& poll) {
    QString caption = Caption("%1. Base-unit / %2. Plug-in card", slot);
    for (const Channel channel : kBothChannels) {
        if (!poll.Shows(IndexOf(channel), Valid) || poll.Shows(IndexOf(channel), SpecialMode))
            caption += channel == Channel::A ? " / Channel A" : " / Channel B";
    }
    // A missing signal outranks special mode as the reason, and firmware from 0x50 on turns it
    // into the special software version. With B alone lacking a signal and firmware 0x20, the
    // reason is kNoSatSignal.
    const char* reason = poll.EitherShows(SpecialMode) ? "Reason: Special software mode!\n\n" : "";
    if (poll.EitherShows(NoSignal)) {
        const bool isSpecial = link.project.SlotInfo(slot).firmwareMinor >= kFirstSpecialFirmware;
        reason = isSpecial ? "Reason: Special software version!\n\n" : kNoSatSignal;
    }
    WarnOfDatabaseIds(link, reason, caption);
}

// Cards with four streams name only channels that are still pending, which leaves out unused ones;
// the others go by the Valid state alone. A pending channel 2 without Valid gives " / Chan. B1" on
// type 192 and " / Chan. A3" on type 151.
QString MissingChannelMarks(CardTypeCode type, const Poll& poll) {
    const bool hasFour = ReceivesFourStreams(type);
    const QStringList names = !hasFour                  ? QStringList{"A", "B"}
                              : HasFourOutputsOnA(type) ? QStringList{"A1", "A2", "A3", "A4"}
                                                        : QStringList{"A1", "A2", "B1", "B2"};
    QString marks;
    for (int channel = 0; channel < names.size(); ++channel) {
        if (!poll.Shows(channel, Valid) && (poll.pending[channel] || !hasFour))
            marks += " / Chan. " + names[channel];
    }
    return marks;
}

bool AskToGoOn(DeviceLink& link, SlotId slot, const Poll& poll) {
    const QString text = QString(kReadFailed) + "\n" +
                         (poll.WaitsWithoutSignal() ? "Reason: No Input-Signal!\n\n" : "") + kDatabaseTaken +
                         "Please ensure, that the database is up to date!\n\n"
                         "Do continue with the other cards?";
    return link.prompter.AskYesNo(text, Caption("%1. Base-unit / %2. Plug-in card", slot) +
                                            MissingChannelMarks(link.project.TypeOf(slot), poll));
}

// For types without a minimum the threshold is 0, and no firmware byte is below that. A router
// card with 0x11 is too old, one with 0x12 is not.
bool IsTooOldToReport(const ProjectData& project, SlotId slot) {
    constexpr CardTypeSet IsEarlyServiceFilter{249, 250};
    const CardTypeCode type = project.TypeOf(slot);
    const Byte firstFirmware = IsRouterCard(type) ? 0x12 : IsEarlyServiceFilter(type) ? 0x11 : 0;
    return project.SlotInfo(slot).firmwareMinor < firstFirmware;
}

}  // namespace

bool RequestNetworkInformation(DeviceLink& link, SlotId slot) {
    constexpr Byte kWriteNetworkSettings = 0x35;
    constexpr Byte kCollectIds = 0x80;
    ByteWriter out;
    out.U8(kCollectIds).U8(0).Be16(link.project.projectData.networkId);
    return groups::Write(link, slot, kWriteNetworkSettings, out.View());
}

bool RunNetworkHandshake(DeviceLink& link, SlotId slot, Progress& progress) {
    if (!RequestNetworkInformation(link, slot))
        return false;
    const CommandResult written = WriteCardParameters(link, slot);
    // A missing card gets its own message, but Failed alone decides whether to stop.
    if (written.NoCard())
        link.prompter.Warn("The card is not addressable!", "Information!");
    if (written.Failed())
        return false;

    progress.SetText("Reading network information...");
    link.clock.WaitMs(2000ms);
    const CardTypeCode type = link.project.TypeOf(slot);
    const bool isTwin4 = IsTwin4Card(type);
    Poll poll = StartPoll(isTwin4 ? 1 : StreamCount(type));
    if (!RunPolls(link, slot, progress, isTwin4 ? kTwin4Rules : kTwinRules, poll))
        return false;

    if (isTwin4 && poll.Shows(0, NoSignal))
        WarnOfDatabaseIds(link, kNoSatSignal, Caption("%1. Base-unit / %2. plug-in card / Channel A", slot));
    else if (!isTwin4 && !poll.IsComplete())
        ReportTwin(link, slot, poll);
    return true;
}

NetworkReadResult ReadNetworkInformation(DeviceLink& link, SlotId slot, Progress& progress) {
    const CardTypeCode type = link.project.TypeOf(slot);
    link.clock.WaitMs(TunesSlowly(type) ? 7000ms : 2000ms);
    if (IsTooOldToReport(link.project, slot)) {
        // Its channels count as read without a request, in the first round of the poll.
        progress.SetPosition(progress.Position() + kHeadEndRules.progressStep);
        link.clock.WaitMs(500ms);
        return {};
    }

    Poll poll = StartPoll(StreamCount(type));
    const bool answered = RunPolls(link, slot, progress, kHeadEndRules, poll);
    // The order of the tests matters: a failed exchange skips the question and lets the caller go
    // on, as does a complete poll. The user is asked only when polling ended with channels still
    // pending.
    return {!answered || poll.IsComplete() || AskToGoOn(link, slot, poll), poll.specialMode};
}

}  // namespace nexo

#include "cards/routing/online_stream_read.h"

#include "cards/window/output_tabs.h"
#include "core/exchange/groups/mtp_mode.h"
#include "core/exchange/tables/table_transfer.h"
#include "core/link/card_commands.h"
#include "core/project/project_data.h"

namespace nexo::routing {
namespace {

constexpr Milliseconds kServiceTime{5000};
constexpr Milliseconds kPidTime{5000};
constexpr Milliseconds kAfterRestart{3000};
constexpr Milliseconds kServiceRetry{1000};
constexpr Milliseconds kPidRetry{100};
constexpr Byte kExtendedInfoFirmware = 0x14;  // minor versions above it know service types and languages

// Bits of an input's state byte in the card's status.
constexpr Byte kNewServiceInformation = 0x04;
constexpr Byte kStateNoSignal = 0x80;

using InputFlags = PerInput<bool>;

bool InUse(const CardStreamRecord& stream, int input) {
    return stream.inputFlags[input].Has(InputFlag::Active);
}

bool AllDone(const InputFlags& done) {
    return std::ranges::all_of(done, [](bool flag) { return flag; });
}

constexpr auto kServicesFailed =
    "Reading of the service information\nof the following input channels failed:\n\n%1\nRetry?";
constexpr auto kPidsFailed = "Reading of the TS-PIDS\nof the following input channels failed:\n\n%1\nRetry?";

// Asks whether to try again for the inputs that are not done; nothing to ask is a no.
bool AskRetry(Prompter& prompter, const InputFlags& done, const char* question,
              const StreamFamily& family = kRoutingCardStream) {
    QString lines;
    for (int input = 0; input < family.inputs; ++input) {
        if (!done[input])
            lines += family.retryLine(input) + "\n";
    }
    if (lines.isEmpty())
        return false;
    return prompter.AskYesNo(QString(question).arg(lines), "Information");
}

struct Attempt {
    DeviceLink& link;
    SlotId slot;
    Progress& progress;
    OnlineReadState& state;
    TooManyPids tooManyPids;

    ProjectData& project = link.project;
    LiveReadings& live = link.live;
    const CardStreamRecord& stream = project.Stream(slot);

    bool HasSignal(int input) const {
        return (project.Status(slot).channelStatus[input] & kNoInputSignal) == 0;
    }

    // Nothing when the read has to end; else which inputs failed.
    std::optional<InputFlags> ReadServices() {
        const std::optional<InputFlags> done =
            PollInputServices(link, slot, progress, state, kRoutingCardStream);
        if (!done)
            return std::nullopt;
        InputFlags failed{};
        std::ranges::transform(*done, failed.begin(), [](bool flag) { return !flag; });
        return failed;
    }

    // Nothing when the read has to end; else which inputs are done.
    std::optional<InputFlags> ReadPids(const InputFlags& servicesFailed) {
        progress.SetText("Reading of TS-PIDS...");
        const Milliseconds start = link.clock.Now();
        InputFlags done{};
        for (;;) {
            for (int input = 0; input < kStreamInputCount; ++input) {
                if (done[input])
                    continue;
                done[input] = servicesFailed[input];
                if (!InUse(stream, input) || !HasSignal(input)) {
                    done[input] = true;
                    continue;
                }
                if (ReadTable(link, slot, TableClass::Status, OfInput(TableTag::PidInfo, input)).Failed())
                    return std::nullopt;
                const LivePidInfoRecord& info = live.livePidInfo[0][input];
                done[input] |= HoldsStreamInfo(info.flags) && !info.pids.empty() && !info.tooManyPids;
            }
            if (AllDone(done))
                break;
            link.clock.WaitMs(kPidRetry);
            if (link.clock.Now() - start >= kPidTime)
                break;
        }
        if (tooManyPids == TooManyPids::NoneShown) {
            for (int input = 0; input < kStreamInputCount; ++input) {
                LivePidInfoRecord& info = live.livePidInfo[0][input];
                if (!done[input] && info.tooManyPids) {
                    info.pids.clear();
                    info.tooManyPids = false;
                }
            }
        }
        return done;
    }
};

enum class AttemptResult { Ended, Retry, Complete };

AttemptResult RunAttempt(Attempt& attempt) {
    if (!WriteMtpGroup79(attempt.link, attempt.slot, MtpMode::On))
        return AttemptResult::Ended;
    const std::optional<InputFlags> servicesFailed = attempt.ReadServices();
    if (!servicesFailed)
        return AttemptResult::Ended;
    InputFlags servicesDone{};
    std::ranges::transform(*servicesFailed, servicesDone.begin(), [](bool flag) { return !flag; });
    if (AskRetry(attempt.link.prompter, servicesDone, kServicesFailed))
        return AttemptResult::Retry;
    const std::optional<InputFlags> pidsDone = attempt.ReadPids(*servicesFailed);
    if (!pidsDone)
        return AttemptResult::Ended;
    if (AskRetry(attempt.link.prompter, *pidsDone, kPidsFailed))
        return AttemptResult::Retry;
    return AttemptResult::Complete;
}

// Each PID of an input's stream takes the kind and CA system of a component with its PID.
void MatchPidsToServices(LiveServicePage& services, LivePidPage& pids) {
    for (int input = 0; input < kStreamInputCount; ++input) {
        for (LivePidEntry& t : pids[input].pids) {
            ForEachComponentWithPid(services[input], t.pid,
                                    [&](const LiveServiceEntry&, const LivePidEntry& c) {
                                        t.kind = c.kind;
                                        t.caSystemId = c.caSystemId;
                                        t.referenced = true;
                                    });
        }
    }
}

bool HasPid(const std::vector<LivePidEntry>& entries, std::uint16_t pid) {
    return std::ranges::find(entries, pid, &LivePidEntry::pid) != entries.end();
}

}  // namespace

QString InputCaption(int input) {
    return "Input " + PortLetter(input);
}

QString InputChannelLine(int input) {
    return "Input channel " + PortLetter(input);
}

std::optional<PerInput<bool>> PollInputServices(DeviceLink& link, SlotId slot, Progress& progress,
                                                OnlineReadState& state, const StreamFamily& family,
                                                std::optional<Milliseconds> startedAt) {
    const ProjectData& project = link.project;
    LiveReadings& live = link.live;
    const CardStreamRecord& stream = project.Stream(slot);
    if (!startedAt) {
        progress.SetText("Reading of service information...");
        startedAt = link.clock.Now();
    }
    const Milliseconds start = *startedAt;
    const Milliseconds limit = kServiceTime + state.restartAllowance;
    if (state.restartAllowance.count() != 0)
        link.clock.WaitMs(kAfterRestart);
    InputFlags done{};
    for (int input = family.inputs; input < kStreamInputCount; ++input)
        done[input] = true;
    const bool readsUnused =
        family.splitterFeedsUnusedInputs && stream.mode.options.Has(HardwareOption::TsSplitter);
    for (;;) {
        if (ReadStatusTable(link, slot).Failed())
            return std::nullopt;
        for (int input = 0; input < family.inputs; ++input) {
            if (done[input])
                continue;
            if (!InUse(stream, input) && !readsUnused) {
                done[input] = true;
            } else if ((project.Status(slot).channelStatus[input] & kNoInputSignal) != 0) {
                live.liveServiceInfo[0][input] = {};
                live.livePidInfo[0][input] = {};
                link.prompter.Warn("No Input signal!", family.inputCaption(input));
                state.noSignalReported[input] = true;
                done[input] = true;
            } else {
                if (ReadTable(link, slot, TableClass::Status, OfInput(TableTag::ServiceInfo, input)).Failed())
                    return std::nullopt;
                const LiveServiceInfoRecord& info = live.liveServiceInfo[0][input];
                done[input] = info.IsFilled() && !info.tooManyServices;
            }
        }
        if (AllDone(done))
            break;
        link.clock.WaitMs(kServiceRetry);
        if (link.clock.Now() - start >= limit)
            break;
    }
    state.restartAllowance = {};
    return done;
}

bool ReadInputServices(DeviceLink& link, SlotId slot, Progress& progress, OnlineReadState& state,
                       const StreamFamily& family) {
    const auto identify = [&] {
        if (ReadCardIdentity(link, slot).Failed())
            return false;
        link.live.extendedServiceInfo = link.project.SlotInfo(slot).firmwareMinor > kExtendedInfoFirmware;
        return true;
    };
    const auto end = [&](bool complete) {
        progress.SetText({});
        return complete;
    };
    if (!family.identifiesEachAttempt && !identify())
        return end(false);
    for (;;) {
        // An attempt that identifies the card first counts its time from before the identification.
        std::optional<Milliseconds> startedAt;
        if (family.identifiesEachAttempt) {
            progress.SetText("Reading of service information...");
            startedAt = link.clock.Now();
            if (!identify())
                return end(false);
        }
        const std::optional<InputFlags> done =
            PollInputServices(link, slot, progress, state, family, startedAt);
        if (!done)
            return end(false);
        if (!AskRetry(link.prompter, *done, kServicesFailed, family))
            return end(true);
    }
}

bool ReadServiceInformation(DeviceLink& link, SlotId slot, Progress& progress, OnlineReadState& state,
                            const StreamFamily& family) {
    LiveReadings& live = link.live;
    if (state.streamInfoRead) {
        live.previousLiveServiceInfo = live.liveServiceInfo[0];
        live.previousLivePidInfo = live.livePidInfo[0];
    }
    if (!ReadInputServices(link, slot, progress, state, family))
        return false;
    if (state.streamInfoRead)
        MarkNewStreamItems(live);
    for (int output = 1; output < family.outputs; ++output) {
        live.liveServiceInfo[output] = live.liveServiceInfo[0];
        live.livePidInfo[output] = live.livePidInfo[0];
    }
    state.streamInfoRead = true;
    return true;
}

void MarkNewStreamItems(LiveReadings& live) {
    for (int input = 0; input < kStreamInputCount; ++input) {
        const LiveServiceInfoRecord& before = live.previousLiveServiceInfo[input];
        for (LiveServiceEntry& service : live.liveServiceInfo[0][input].services) {
            const auto old =
                std::ranges::find(before.services, service.serviceId, &LiveServiceEntry::serviceId);
            if (old == before.services.end())
                continue;
            service.isNew = false;
            for (LivePidEntry& component : service.pids) {
                component.isNew = !HasPid(old->pids, component.pid);
                service.isNew |= component.isNew;
            }
        }
        const LivePidInfoRecord& pidsBefore = live.previousLivePidInfo[input];
        if (pidsBefore.pids.empty())
            continue;
        for (LivePidEntry& t : live.livePidInfo[0][input].pids)
            t.isNew = !HasPid(pidsBefore.pids, t.pid);
    }
}

bool ReadStreamInformation(DeviceLink& link, SlotId slot, Progress& progress, OnlineReadState& state,
                           TooManyPids tooManyPids) {
    LiveReadings& live = link.live;
    if (state.streamInfoRead) {
        live.previousLiveServiceInfo = live.liveServiceInfo[0];
        live.previousLivePidInfo = live.livePidInfo[0];
    }
    if (ReadCardIdentity(link, slot).Failed())
        return false;
    live.extendedServiceInfo = link.project.SlotInfo(slot).firmwareMinor > kExtendedInfoFirmware;

    Attempt attempt{link, slot, progress, state, tooManyPids};
    AttemptResult result = AttemptResult::Retry;
    while (result == AttemptResult::Retry)
        result = RunAttempt(attempt);
    progress.SetText({});
    if (result == AttemptResult::Ended)
        return false;

    MatchPidsToServices(live.liveServiceInfo[0], live.livePidInfo[0]);
    if (state.streamInfoRead)
        MarkNewStreamItems(live);
    for (int output = 1; output < kStreamOutputCount; ++output) {
        live.liveServiceInfo[output] = live.liveServiceInfo[0];
        live.livePidInfo[output] = live.livePidInfo[0];
    }
    state.streamInfoRead = true;
    return true;
}

PollResult PollNewServiceInformation(DeviceLink& link, SlotId slot, OnlineReadState& state, int inputs) {
    if (ReadStatusTable(link, slot).Failed())
        return PollResult::Failed;
    const SlotStatus& status = link.project.Status(slot);
    const CardStreamRecord& stream = link.project.Stream(slot);
    for (int input = 0; input < inputs; ++input) {
        const Byte raw = status.tsInputState[input];
        const bool inUse = InUse(stream, input);
        if (inUse && (raw & kNewServiceInformation) != 0)
            return PollResult::NewInformation;
        const bool lost = (raw & kStateNoSignal) != 0;
        if (!inUse || !lost)
            state.noSignalReported[input] = false;
        if (inUse && lost && !state.noSignalReported[input]) {
            state.noSignalReported[input] = true;
            return PollResult::NewInformation;
        }
    }
    return PollResult::Nothing;
}

bool CollectOutputPids(const CardStreamRecord& stream, int output, int selectedInput,
                       const LiveServicePage& services, const LivePidPage& pids,
                       PerInput<RateMeasurementList>& lists) {
    const SiConfigRecord& si = stream.siConfig[output];
    bool changed = false;
    for (int input = 0; input < kStreamInputCount; ++input) {
        std::vector<std::uint16_t> wanted;
        if (input == selectedInput) {
            for (const LivePidEntry& t : pids[input].pids)
                wanted.push_back(t.pid);
        } else {
            for (const LiveServiceEntry& service : services[input].services) {
                for (const LivePidEntry& c : service.pids) {
                    if (c.passed && !c.caDropped)
                        wanted.push_back(c.pid);
                }
            }
            for (const LivePidEntry& t : pids[input].pids) {
                if ((t.passed && !t.caDropped) || t.remapped)
                    wanted.push_back(t.pid);
            }
            const auto fromHere = [&](Flags<TableSource> source) { return SourceInput(source) == input; };
            const Flags<SiSwitch> switches = si.switches;
            const std::pair<bool, std::uint16_t> tables[] = {
                {switches.Has(SiSwitch::SiBuffering) && fromHere(si.pat.source), kPatPid},
                {switches.Has(SiSwitch::SiBuffering) && fromHere(si.cat.source), kCatPid},
                {switches.Has(SiSwitch::SiBuffering) && fromHere(si.sdtActual.source), kSdtPid},
                {switches.Has(SiSwitch::NitBuffering) && fromHere(si.nit.source), kNitPid},
                {switches.Has(SiSwitch::EitBuffering) && fromHere(si.eitActualPf.source), kEitPid},
                {fromHere(si.timeSource), kTdtPid},
            };
            for (const auto& [wantedTable, pid] : tables) {
                if (wantedTable)
                    wanted.push_back(pid);
            }
            std::ranges::sort(wanted);
            wanted.erase(std::ranges::unique(wanted).begin(), wanted.end());
        }
        if (wanted.size() > RateMeasurementList::kMaxRates)
            wanted.resize(RateMeasurementList::kMaxRates);
        if (wanted != lists[input].pids) {
            lists[input] = {.pids = std::move(wanted), .rates = {}};
            changed = true;
        }
    }
    return changed;
}

void AssignMeasuredDataRates(const PerInput<RateMeasurementList>& lists, LiveServicePage& services,
                             LivePidPage& pids, NotRunningMarker marker) {
    for (int input = 0; input < kStreamInputCount; ++input) {
        const RateMeasurementList& list = lists[input];
        AssignServiceRates(services[input], list, marker);
        std::uint32_t total = 0;
        for (LivePidEntry& t : pids[input].pids) {
            t.rate = t.pid == kNullPid ? 0 : MeasuredRateOf(list, t.pid);
            total += t.rate;
        }
        pids[input].rate = total;
        services[input].rate = total;
    }
}

bool WriteRateLists(DeviceLink& link, SlotId slot, const StreamFamily& family) {
    if (family.measuresInMtpMode && !WriteMtpGroup79(link, slot, MtpMode::On))
        return false;
    std::vector<TableItem> items;
    for (int input = 0; input < family.inputs; ++input)
        items.push_back(OfInput(TableTag::DataRates, input));
    return WriteTable(link, slot, TableClass::Status, items).Ok();
}

RateReading ReadMeasuredRates(DeviceLink& link, SlotId slot, const StreamFamily& family) {
    if (family.measuresInMtpMode && !WriteMtpGroup79(link, slot, MtpMode::On))
        return RateReading::FailedLater;
    for (int input = 0; input < family.inputs; ++input) {
        if (ReadTable(link, slot, TableClass::Status, OfInput(TableTag::DataRates, input)).Failed())
            return input == 0 ? RateReading::FailedAtOnce : RateReading::FailedLater;
    }
    return RateReading::Done;
}

}  // namespace nexo::routing

#include "cards/servfilter/online_read.h"

#include "cards/servfilter/online_routing.h"
#include "core/exchange/tables/table_transfer.h"
#include "core/link/card_commands.h"

namespace nexo {
namespace {

using namespace std::chrono_literals;

// Firmware from this minor version on reports service types and languages.
constexpr Byte kLastFirmwareWithoutTypes = 0x14;
constexpr Byte kInputStateNewServices = 0x04;
constexpr Milliseconds kRestartWait = 3000ms;
constexpr Milliseconds kReadTime = 5000ms;
constexpr Milliseconds kPollPeriod = 1000ms;

QString InputLetter(int input) {
    return QString(QChar('A' + input));
}

bool IsUsed(const CardStreamRecord& stream, int input) {
    return stream.inputFlags[input].Has(InputFlag::Active);
}

using Done = std::array<bool, kOnlineOutputCount>;

// One attempt; false when an exchange failed.
bool PollInputs(const OnlineReadTools& tools, SlotId slot, OnlineReadState& state, Done& done) {
    const CardStreamRecord& stream = tools.project.Stream(slot);
    const Milliseconds start = tools.clock.Now();
    if (!ReadCardIdentity(tools.link, slot).Ok())
        return false;
    tools.live.extendedServiceInfo = tools.project.SlotInfo(slot).firmwareMinor > kLastFirmwareWithoutTypes;
    done = {};
    if (state.extraWait != 0ms)
        tools.clock.WaitMs(kRestartWait);
    while (true) {
        if (!ReadStatusTable(tools.link, slot).Ok())
            return false;
        for (int input = 0; input < kOnlineOutputCount; ++input) {
            if (done[input])
                continue;
            if (!IsUsed(stream, input) && !stream.mode.options.Has(HardwareOption::TsSplitter)) {
                done[input] = true;
            } else if (tools.project.Status(slot).channelStatus[input] & kNoInputSignal) {
                tools.live.liveServiceInfo[0][input] = {};
                tools.live.livePidInfo[0][input] = {};
                tools.prompter.Warn("No Input signal!", "Input " + InputLetter(input));
                state.noSignalReported[input] = true;
                done[input] = true;
            } else {
                if (!ReadTable(tools.link, slot, TableClass::Status, OfInput(TableTag::ServiceInfo, input))
                         .Ok())
                    return false;
                const LiveServiceInfoRecord& info = tools.live.liveServiceInfo[0][input];
                done[input] = info.IsFilled() && !info.tooManyServices;
            }
        }
        if (std::ranges::all_of(done, std::identity{}))
            return true;
        tools.clock.WaitMs(kPollPeriod);
        if (tools.clock.Now() - start >= state.extraWait + kReadTime)
            return true;
    }
}

}  // namespace

bool ReadStreamInformation(const OnlineReadTools& tools, SlotId slot, OnlineReadState& state) {
    LiveReadings& live = tools.live;
    if (state.streamInfoRead) {
        live.previousLiveServiceInfo = live.liveServiceInfo[0];
        live.previousLivePidInfo = live.livePidInfo[0];
    }
    Done done{};
    while (true) {
        tools.showProgress("Reading of service information...");
        const bool read = PollInputs(tools, slot, state, done);
        tools.showProgress({});
        if (!read)
            return false;
        state.extraWait = 0ms;
        QString failed;
        for (int input = 0; input < kOnlineOutputCount; ++input) {
            if (!done[input])
                failed += "Input channel " + InputLetter(input) + "\n";
        }
        if (failed.isEmpty() ||
            !tools.prompter.AskYesNo("Reading of the service information\nof the following input channels "
                                     "failed:\n\n" +
                                         failed + "\nRetry?",
                                     "Information"))
            break;
    }
    if (state.streamInfoRead) {
        for (int input = 0; input < kOnlineOutputCount; ++input)
            MarkNewComponents(live.previousLiveServiceInfo[input], live.liveServiceInfo[0][input]);
    }
    live.liveServiceInfo[1] = live.liveServiceInfo[0];
    live.livePidInfo[1] = live.livePidInfo[0];
    state.streamInfoRead = true;
    return true;
}

NewInformation CheckNewServiceInformation(const OnlineReadTools& tools, SlotId slot, OnlineReadState& state) {
    if (!ReadStatusTable(tools.link, slot).Ok())
        return NewInformation::Unknown;
    const SlotStatus& status = tools.project.Status(slot);
    for (int input = 0; input < kOnlineOutputCount; ++input) {
        if (!IsUsed(tools.project.Stream(slot), input))
            continue;
        const Byte reported = status.tsInputState[input];
        if (reported & kInputStateNewServices)
            return NewInformation::Present;
        if (reported & kInputStateNoSignal) {
            if (!state.noSignalReported[input]) {
                state.noSignalReported[input] = true;
                return NewInformation::Present;
            }
            continue;
        }
        state.noSignalReported[input] = false;
    }
    return NewInformation::None;
}

}  // namespace nexo

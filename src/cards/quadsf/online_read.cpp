#include "cards/quadsf/online_read.h"

#include "cards/quadsf/online_routing.h"
#include "cards/routing/online_stream_read.h"
#include "core/exchange/tables/table_transfer.h"
#include "core/link/card_commands.h"
#include "core/project/project_data.h"

namespace nexo::quadsf {
namespace {

constexpr Byte kExtendedInfoFirmware = 0x14;  // minor versions above it know service types and languages

using InputFlags = PerInput<bool>;

// Each input feeds the channel of the same number.
QString ChannelCaption(int input) {
    return "Channel " + ChannelName(input);
}

bool AskRetry(Prompter& prompter, const InputFlags& done) {
    QString lines;
    for (int input = 0; input < kStreamInputCount; ++input) {
        if (!done[input])
            lines += ChannelCaption(input) + "\n";
    }
    if (lines.isEmpty())
        return false;
    return prompter.AskYesNo(
        QString("Reading of the service information\nof the following input channels failed:\n\n%1\nRetry?")
            .arg(lines),
        "Information");
}

void MarkReferencedPids(LiveServicePage& services, LivePidPage& pids) {
    for (int input = 0; input < kStreamInputCount; ++input) {
        for (LivePidEntry& t : pids[input].pids) {
            ForEachComponentWithPid(
                services[input], t.pid,
                [&](const LiveServiceEntry&, const LivePidEntry&) { t.referenced = true; });
        }
    }
}

}  // namespace

bool ReadStreamInformation(DeviceLink& link, SlotId slot, Progress& progress, OnlineReadState& state) {
    LiveReadings& live = link.live;
    if (state.streamInfoRead) {
        live.previousLivePidInfo = live.livePidInfo[0];
        live.previousLiveServiceInfo = live.liveServiceInfo[0];
    }
    const auto end = [&](bool complete) {
        progress.SetText({});
        return complete;
    };
    if (ReadCardIdentity(link, slot).Failed())
        return end(false);
    live.extendedServiceInfo = link.project.SlotInfo(slot).firmwareMinor > kExtendedInfoFirmware;
    for (;;) {
        const std::optional<InputFlags> done =
            routing::PollInputServices(link, slot, progress, state, ChannelCaption);
        if (!done)
            return end(false);
        if (!AskRetry(link.prompter, *done))
            break;
    }
    MarkReferencedPids(live.liveServiceInfo[0], live.livePidInfo[0]);
    if (state.streamInfoRead)
        routing::MarkNewStreamItems(live);
    for (int copy = 1; copy < kStreamOutputCount; ++copy)
        live.liveServiceInfo[copy] = live.liveServiceInfo[0];
    state.streamInfoRead = true;
    return end(true);
}

bool WriteMeasurementLists(DeviceLink& link, SlotId slot) {
    std::vector<TableItem> items;
    for (int input = 0; input < kStreamInputCount; ++input)
        items.push_back(OfInput(TableTag::DataRates, input));
    return WriteTable(link, slot, TableClass::Status, items).Ok();
}

RateReading ReadMeasuredRates(DeviceLink& link, SlotId slot) {
    for (int input = 0; input < kStreamInputCount; ++input) {
        if (ReadTable(link, slot, TableClass::Status, OfInput(TableTag::DataRates, input)).Failed())
            return input == 0 ? RateReading::FailedAtOnce : RateReading::FailedLater;
    }
    return RateReading::Done;
}

}  // namespace nexo::quadsf

/*
 * Runs the closing steps of programming a routing card, restarts one on command and checks its
 * drop filters. WriteTablesAndRestart ends in AwaitInputSignals, so its result covers the status
 * reads too, while RestartRoutingCard counts out a fixed time and reads nothing back. Failures
 * travel as false, and CheckDropFilters also shows a warning before it returns one.
 */
#include "cards/routing/routing_card_steps.h"

#include "core/exchange/card_steps.h"
#include "core/exchange/tables/table_transfer.h"
#include "core/exchange/tables/ts_card_tables.h"
#include "core/project/card_stream_record.h"

namespace nexo {
namespace {

// Six reads with 4 s between them make at most 20 s of waiting, or 24 s when
// waitAfterLastStatusRead adds a wait after the last.
constexpr int kStatusReads = 6;
constexpr int kRestartSteps = 10;

bool AnyInputWithoutSignal(const SlotStatus& status) {
    return std::ranges::any_of(status.channelStatus, [](Byte byte) { return (byte & kNoInputSignal) != 0; });
}

}  // namespace

bool WriteTablesAndRestart(CardRun& run, const ProjectData& project, const RoutingCardRules& rules) {
    // The chain stops at the first step that yields false, so the card state is read only after
    // the parameters were written and both waits, 4 s and 6 s, are over.
    return WriteTsCardTables(run.link, run.slot, run.progress).Ok() && run.At(85) && run.SayStored() &&
           run.WriteParameters() && run.Wait(4s) && run.At(90) && run.SayRestarted() && run.At(100) &&
           run.Wait(6s) && ReadCardState(run.link, run.slot).Ok() && AwaitInputSignals(run, project, rules);
}

bool AwaitInputSignals(CardRun& run, const ProjectData& project, const RoutingCardRules& rules) {
    for (int read = 0; read < kStatusReads; ++read) {
        if (ReadStatusTable(run.link, run.slot).Failed())
            return false;
        if (!AnyInputWithoutSignal(project.Status(run.slot)))
            return true;
        if (rules.waitAfterLastStatusRead || read + 1 < kStatusReads)
            run.Wait(4s);
    }
    // Inputs that still lack a signal after the last read are no failure; only a failed status
    // read is.
    return true;
}

bool CheckDropFilters(const Context& context, SlotId slot, const RoutingCardRules& rules) {
    const ProjectData& project = context.project;
    const CardStreamRecord& stream = project.Stream(slot);
    for (const Channel channel : kBothChannels) {
        const int output = IndexOf(channel);
        if (rules.switchedOffOutputsExempt && !project.Card(slot)[channel].IsOn())
            continue;
        if (stream.idOverride[output].on != 0)
            continue;
        // One filter with the Drop flag is enough for an output.
        if (std::ranges::any_of(stream.serviceFilter[output],
                                [](const auto& filter) { return filter.flags.Has(FilterFlag::Drop); }))
            continue;
        context.prompter.Warn(
            QString("At least one Drop-Filter must be shown to every exit!\n\nPlease check the "
                    "SID/PID-Parameter for Output %1!")
                .arg(QChar('A' + output)),
            rules.dropFilterCaption);
        return false;
    }
    return true;
}

bool RestartRoutingCard(CardRun& run, const std::function<void()>& restarted,
                        const std::function<void()>& commanded) {
    if (WriteTable(run.link, run.slot, TableClass::Command, TableItem{TableTag::Restart}).Failed())
        return false;
    commanded();
    run.Say("The card is restarted..");
    // Ten steps of 1.7 s take the progress from 10 to 100 in about 17 s.
    for (int step = 1; step <= kRestartSteps; ++step)
        run.At(10 * step) && run.Wait(1700ms);
    run.At(0);
    restarted();
    run.Say({});
    run.link.prompter.Show({"The card was restarted!", "Information"});
    return true;
}

}  // namespace nexo

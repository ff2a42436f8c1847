#include "cards/quadr/quad_r_window.h"

#include "cards/quadr/input_page.h"
#include "cards/quadr/offline_page.h"
#include "cards/quadr/online_page.h"
#include "cards/quadr/output_page.h"
#include "cards/quadr/tsr_page.h"
#include "core/exchange/card_steps.h"
#include "core/exchange/tables/table_transfer.h"
#include "core/exchange/tables/ts_card_tables.h"
#include "core/project/card_stream_record.h"
#include "core/project/channel_names.h"
#include "core/project/program_lookup.h"
#include "supervision/logbook/logbook_dialog.h"
#include "ui/dialog_prompter.h"

namespace nexo {
namespace {

constexpr int kStatusReads = 6;
constexpr int kRestartSteps = 10;
constexpr int kRfOutputs = 2;
constexpr Milliseconds kRestartAllowance = 15s;

bool AnyInputWithoutSignal(const SlotStatus& status) {
    return std::ranges::any_of(status.channelStatus, [](Byte byte) { return (byte & kNoInputSignal) != 0; });
}

}  // namespace

Karte_Quad_R_Sheet::Karte_Quad_R_Sheet(Context& context, SlotId slot, QWidget* parent)
    : CardWindow(context, slot, {.storing = PageHost::Storing::OnLeaving}, parent) {
    context.project.activeOutputTab = 0;
    AddPage(new Karte_Quad_R_Input(context, slot), "Input parameter");
    AddPage(new Karte_Quad_R_Output(context, slot), "Output parameter");
    AddPage(new Karte_Quad_R_Config_Sheet(context, slot), "TSR-Configuration");
    online_ = AddPage(new Karte_Quad_R_Online_Sheet(context, slot), "Online-Routing");
    AddPage(new Karte_Quad_R_Offline_Sheet(context, slot), "Offline-Routing");
    AddButton("reset", "Reset &card", [this] { RestartQuadRCard(); });
    AddButton("logbook", "Logbook", [this] { OpenLogbook(); });
    Pages().setCurrentIndex(kInput);
}

bool Karte_Quad_R_Sheet::Read(CardRun& run) {
    DeviceLink& link = run.link;
    const bool read = run.At(10) && run.IdentifyUnit() && run.At(20) && run.ReadIdentity() &&
                      run.OfferTakeOver() && run.At(30) && run.At(40) && ReadCardState(link, slot_).Ok() &&
                      run.At(50) && run.StepUpTo(70, 10) &&
                      ReadTsCardTables(link, slot_, run.progress).Ok() && run.ReadParameters() && run.At(80);
    if (!read)
        return false;
    for (int channel = 0; channel < kStreamInputCount; ++channel) {
        FrequencyToChannelName(context_.project, slot_, channel, ChannelColumn::Centre);
        LookUpProgramName(context_.project, slot_, channel);
    }
    return run.At(100);
}

bool Karte_Quad_R_Sheet::Program(CardRun& run) {
    DeviceLink& link = run.link;
    const bool programmed = run.At(5) && run.IdentifyUnit() && run.At(10) && run.SupplyUnit() && run.At(20) &&
                            run.ReadIdentity() && run.RequirePlannedType() && run.SayProgramming() &&
                            run.At(30) && run.At(40) && WriteTsCardTables(link, slot_, run.progress).Ok() &&
                            run.At(85) && run.SayStored() && run.WriteParameters() && run.Wait(4s) &&
                            run.At(90) && run.SayRestarted() && run.At(100) && run.Wait(6s) &&
                            ReadCardState(link, slot_).Ok() && AwaitInputSignals(run);
    if (programmed)
        online_->GrantRestartAllowance(kRestartAllowance);
    return programmed;
}

// The pages first, so that the rule sees what the user has just entered.
bool Karte_Quad_R_Sheet::UpdateCardFromPages() {
    const int activeOutputTab = context_.project.activeOutputTab;
    const bool stored = CardWindow::UpdateCardFromPages();
    context_.project.activeOutputTab = activeOutputTab;
    return stored && CheckDropFilters();
}

bool Karte_Quad_R_Sheet::CheckDropFilters() {
    const CardStreamRecord& stream = std::as_const(context_.project).Stream(slot_);
    for (int output = 0; output < kRfOutputs; ++output) {
        if (stream.idOverride[output].on != 0)
            continue;
        if (std::ranges::any_of(stream.serviceFilter[output],
                                [](const auto& filter) { return filter.flags.Has(FilterFlag::Drop); }))
            continue;
        context_.prompter.Warn(
            QString("At least one Drop-Filter must be shown to every exit!\n\nPlease check "
                    "the SID/PID-Parameter for Output %1!")
                .arg(QChar('A' + output)),
            "Error by the SID/PID-Filter configuration!");
        return false;
    }
    return true;
}

// No pages stored, no identification: the card merely starts again with what it has.
void Karte_Quad_R_Sheet::RestartQuadRCard() {
    online_->StopForRestart();
    RunSequence(
        [this](CardRun& run) {
            if (WriteTable(run.link, slot_, TableClass::Command, TableItem{TableTag::Restart}).Failed())
                return false;
            run.Say("The card is restarted..");
            for (int step = 1; step <= kRestartSteps; ++step)
                run.At(10 * step) && run.Wait(1700ms);
            run.At(0);
            online_->GrantRestartAllowance(kRestartAllowance);
            run.Say({});
            run.link.prompter.Show({"The card was restarted!", "Information"});
            return true;
        },
        Changes::Nothing);
}

void Karte_Quad_R_Sheet::OpenLogbook() {
    LogbuchDlg logbook(context_, slot_, this);
    RunModal(logbook);
}

// A card that has just started takes a while to lock onto its inputs; the read clears the signal bits of
// the channels that are not in use.
bool Karte_Quad_R_Sheet::AwaitInputSignals(CardRun& run) {
    for (int read = 0; read < kStatusReads; ++read) {
        if (ReadStatusTable(run.link, slot_).Failed())
            return false;
        if (!AnyInputWithoutSignal(context_.project.Status(slot_)))
            return true;
        if (read + 1 < kStatusReads)
            run.Wait(4s);
    }
    return true;
}

}  // namespace nexo

#include "cards/quadr/quad_r_window.h"

#include "cards/quadr/input_page.h"
#include "cards/quadr/offline_page.h"
#include "cards/quadr/online_page.h"
#include "cards/quadr/output_page.h"
#include "cards/quadr/tsr_page.h"
#include "cards/routing/routing_card_steps.h"
#include "core/exchange/card_steps.h"
#include "core/exchange/tables/ts_card_tables.h"
#include "core/project/channel_names.h"
#include "core/project/program_lookup.h"
#include "supervision/logbook/logbook_dialog.h"
#include "ui/dialog_prompter.h"

namespace nexo {
namespace {

constexpr RoutingCardRules kRules{.waitAfterLastStatusRead = false,
                                  .switchedOffOutputsExempt = false,
                                  .dropFilterCaption = "Error by the SID/PID-Filter configuration!"};

// Every page shows and stores once as the window opens, and whenever it is left. Close and Program store
// every page wherever the user stands, but those that are added as stored only while in front.
constexpr PagePlan kPages{.opening = PagePlan::Opening::StoresEveryPage,
                          .leaving = PagePlan::Leaving::Stores};

}  // namespace

Karte_Quad_R_Sheet::Karte_Quad_R_Sheet(Context& context, SlotId slot, QWidget* parent)
    : CardWindow(context, slot, {.pages = kPages, .programShownFrom = 5}, parent) {
    context.project.activeOutputTab = 0;
    AddPage(new Karte_Quad_R_Input(context, slot), "Input parameter");
    AddPage(new Karte_Quad_R_Output(context, slot), "Output parameter");
    AddPage(new Karte_Quad_R_Config_Sheet(context, slot), "TSR-Configuration");
    online_ = AddPage(new Karte_Quad_R_Online_Sheet(context, slot), "Online-Routing", Stored::OnlyInFront);
    AddPage(new Karte_Quad_R_Offline_Sheet(context, slot), "Offline-Routing", Stored::OnlyInFront);
    AddButton("reset", "Reset &card", [this] { RestartQuadRCard(); });
    AddButton("logbook", "Logbook", [this] { OpenLogbook(); });
    Pages().OpenOn(kInput);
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

// The routing pages show the records again only while in front: the online page's show arms the check for
// new service information, which would then poll the card behind the page in front.
void Karte_Quad_R_Sheet::ShowPagesAfterReading() {
    ShowAgainAllBut({kOnlineRouting, kOfflineRouting});
}

// The routing pages show the records again when in front; the others keep what the user typed.
void Karte_Quad_R_Sheet::ShowPagesAfterProgramming(bool /*programmed*/) {
    ShowAgainInFront({kOnlineRouting, kOfflineRouting});
}

bool Karte_Quad_R_Sheet::Program(CardRun& run) {
    const bool programmed = run.IdentifyUnit() && run.At(10) && run.SupplyUnit() && run.At(20) &&
                            run.ReadIdentity() && run.RequirePlannedType() && run.SayProgramming() &&
                            run.At(30) && run.At(40) && WriteTablesAndRestart(run, context_.project, kRules);
    if (programmed)
        online_->GrantRestartAllowance(kRoutingRestartAllowance);
    return programmed;
}

// The pages first, so that the rule sees what the user has just entered.
bool Karte_Quad_R_Sheet::UpdateCardFromPages() {
    const int activeOutputTab = context_.project.activeOutputTab;
    const bool stored = CardWindow::UpdateCardFromPages();
    context_.project.activeOutputTab = activeOutputTab;
    return stored && CheckDropFilters(context_, slot_, kRules);
}

// No pages stored, no identification: the card merely starts again with what it has.
void Karte_Quad_R_Sheet::RestartQuadRCard() {
    online_->StopForRestart();
    RunSequence([this](CardRun& run) { return RestartRoutingCard(run, online_); }, Changes::Nothing);
}

void Karte_Quad_R_Sheet::OpenLogbook() {
    LogbuchDlg logbook(context_, slot_, this);
    RunModal(logbook);
}

}  // namespace nexo

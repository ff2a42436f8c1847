#include "cards/router/router_window.h"

#include "cards/common/multi_standard_input_page.h"
#include "cards/router/hardware_page.h"
#include "cards/router/input_page.h"
#include "cards/router/offline_page.h"
#include "cards/router/online_page.h"
#include "cards/router/output_page.h"
#include "cards/router/router_status.h"
#include "cards/router/tsr_page.h"
#include "cards/routing/routing_card_steps.h"
#include "core/exchange/card_steps.h"
#include "core/exchange/groups/mtp_mode.h"
#include "core/exchange/tables/ts_card_tables.h"
#include "core/project/channel_names.h"
#include "core/project/program_lookup.h"
#include "measurement/signal_quality_dialogs.h"
#include "supervision/logbook/logbook_dialog.h"
#include "ui/dialog_prompter.h"
#include "ui/label.h"

namespace nexo {
namespace {

// Outputs A and B must each pass at least one input as a whole, when they are on.
constexpr RoutingCardRules kRules{.waitAfterLastStatusRead = true,
                                  .switchedOffOutputsExempt = true,
                                  .dropFilterCaption = "Error by the SID/PID-Filterconfiguration!"};

// Every page shows and stores once as the window opens, and whenever it is left. Close and Program store
// every page wherever the user stands, but those that are added as stored only while in front.
constexpr PagePlan kPages{
    .opening = PagePlan::Opening::StoresEveryPage,
    .leaving = PagePlan::Leaving::Stores,
};

// A card that can't be told stops the run where it stands, with the status line and the bar as they are.
bool SetAccessState(CardRun& run) {
    return WriteMtpGroup79(run.link, run.slot, MtpMode::On) || run.Halt();
}

}  // namespace

Karte_Router_Sheet::Karte_Router_Sheet(Context& context, SlotId slot, QWidget* parent)
    : CardWindow(context, slot, {.pages = kPages, .passwordGate = true, .programShownFrom = 5}, parent) {
    // The per-output tabs of the TSR and routing pages open on output A.
    context.project.activeOutputTab = 0;
    hardwarePage_ = AddPage(new Karte_Router_Hardware_Page(context, slot), "Hardware configuration");
    AddInputPage();
    AddPage(new Karte_Router_Output(context, slot), "Output parameter");
    AddPage(new Karte_Router_MTP_Config_Sheet(context, slot), "TSR-Configuration");
    AddOnlinePage(new Karte_Router_Online(context, slot));
    AddPage(new Karte_Router_Offline_Sheet(context, slot), "Offline-Routing", Stored::OnlyInFront);
    AddButton("reset", "Reset &card", [this] { RestartRouterCard(); });
    AddButton("logbook", "Logbook", [this] { OpenCardLogbook(); });
    connect(hardwarePage_, &Karte_Router_Hardware_Page::RebuildRequested, this,
            [this] { RebuildOnPage(kHardware); });
    Pages().OpenOn(kInput);
}

// A card that reported multi-standard tuners gets their page in place of the satellite and ASI one.
void Karte_Router_Sheet::AddInputPage() {
    if (!IsMultiStandardInputMode(context_.project, slot_)) {
        AddPage(new Karte_Router_Page(context_, slot_, [this](int input) { CheckSignalQuality(input); }),
                "Input parameter");
        return;
    }
    multiStandardPage_ = AddPage(new Karte_Quad_SF_M_Input(context_, slot_), "Input Parameter");
    connect(multiStandardPage_, &Karte_Quad_SF_M_Input::StatusRefreshRequest, this, [this] { ShowStatus(); });
}

void Karte_Router_Sheet::ShowStatus() {
    CardWindow::ShowStatus();
    if (!multiStandardPage_)
        return;
    const SlotStatus& status = context_.project.Status(slot_);
    for (int input = 0; input < Karte_Quad_SF_M_Input::kInputs; ++input) {
        const std::optional<Byte> code = RouterInputStatusCode(status, input);
        if (!code)
            continue;
        const Byte errorInfo = input < kFirstExtensionChannel ? status.tsAuxState[input] : 0;
        const RouterStatusLine line = DescribeRouterStatus(context_.project, slot_, *code, errorInfo, input);
        multiStandardPage_->StatusLabel(input)->setText(line.text);
        multiStandardPage_->StatusLabel(input)->SetFontBold(line.bold);
    }
    multiStandardPage_->ErrorInfoButton()->setVisible(HasErrorInfo(status, RouterSide::Input));
}

bool IsMultiStandardInputMode(const ProjectData& project, SlotId slot) {
    return IsRouterCard(project.TypeOf(slot)) &&
           project.Stream(slot).mode.input[0].Mode() == InputMode::MultiStandard;
}

void Karte_Router_Sheet::reject() {
    if (context_.link.cardAccessState) {
        const BusyGuard guard(context_.busy);
        std::ignore = WriteMtpGroup79(context_.link, slot_, MtpMode::Off);
    }
    CardWindow::reject();
}

bool Karte_Router_Sheet::Read(CardRun& run) {
    DeviceLink& link = run.link;
    const bool read = run.At(10) && run.IdentifyUnit() && run.At(20) && run.ReadIdentity() &&
                      run.OfferTakeOver() && run.At(25) && SetAccessState(run) && run.At(30) &&
                      ReadCardState(link, slot_).Ok() && run.At(35) && run.StepUpTo(60, 1) &&
                      ReadTsCardTables(link, slot_, run.progress).Ok() && run.ReadParameters() && run.At(70);
    if (!read)
        return false;
    for (const Channel channel : kBothChannels) {
        FrequencyToChannelName(context_.project, slot_, channel, ChannelColumn::Centre);
        LookUpProgramName(context_.project, slot_, channel);
    }
    return run.At(100);
}

// The routing pages show the records again only while in front: the online page's show arms the check for
// new service information, which would then poll the card behind the page in front.
void Karte_Router_Sheet::ShowPagesAfterReading() {
    ShowAgainAllBut({kOnlineRouting, kOfflineRouting});
}

// The routing pages show the records again when in front; the others keep what the user typed.
void Karte_Router_Sheet::ShowPagesAfterProgramming(bool /*programmed*/) {
    ShowAgainInFront({kOnlineRouting, kOfflineRouting});
}

bool Karte_Router_Sheet::Program(CardRun& run) {
    const bool programmed = run.IdentifyUnit() && run.At(10) && run.SupplyUnit() && run.At(20) &&
                            run.ReadIdentity() && run.RequirePlannedType() && run.SayProgramming() &&
                            run.At(30) && SetAccessState(run) && run.At(50) && run.StepUpTo(85, 1) &&
                            WriteTablesAndRestart(run, context_.project, kRules);
    if (programmed)
        GrantRestartAllowance();
    return programmed;
}

// The pages first, so that the rule sees what the user has just entered.
bool Karte_Router_Sheet::UpdateCardFromPages() {
    const int activeOutputTab = context_.project.activeOutputTab;
    const bool stored = CardWindow::UpdateCardFromPages();
    context_.project.activeOutputTab = activeOutputTab;
    return stored && CheckDropFilters(context_, slot_, kRules);
}

bool Karte_Router_Sheet::Store() {
    if (!UpdateCardFromPages())
        return false;
    if (context_.link.cardAccessState) {
        const BusyGuard guard(context_.busy);
        std::ignore = WriteMtpGroup79(context_.link, slot_, MtpMode::Off);
    }
    return true;
}

// No password, no pages stored, no identification: the card merely starts again with what it has.
void Karte_Router_Sheet::RestartRouterCard() {
    if (online_)
        online_->StopForRestart();
    RunSequence([this](CardRun& run) { return RestartRoutingCard(run, online_); });
}

void Karte_Router_Sheet::CheckSignalQuality(int input) {
    BitfehlermessungDlg measurement(context_, slot_, input, this);
    RunTool(measurement);
}

void Karte_Router_Sheet::OpenCardLogbook() {
    LogbuchDlg logbook(context_, slot_, this);
    RunModal(logbook);
}

void Karte_Router_Sheet::GrantRestartAllowance() {
    if (online_)
        online_->GrantRestartAllowance(kRoutingRestartAllowance);
}

}  // namespace nexo

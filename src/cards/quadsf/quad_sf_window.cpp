#include "cards/quadsf/quad_sf_window.h"

#include "cards/common/multi_standard_input_page.h"
#include "cards/quadsf/input_page.h"
#include "cards/quadsf/output_page.h"
#include "cards/quadsf/output_rules.h"
#include "cards/quadsf/si_psi_sheet.h"
#include "cards/routing/quad_sf_online_page.h"
#include "cards/routing/ts_page_helpers.h"
#include "cards/window/input_status_line.h"
#include "core/exchange/card_steps.h"
#include "core/exchange/output_services.h"
#include "core/exchange/tables/table_transfer.h"
#include "core/exchange/tables/ts_card_tables.h"
#include "core/project/channel_names.h"
#include "core/project/program_lookup.h"
#include "core/project/stream_channels.h"
#include "supervision/logbook/logbook_dialog.h"

namespace nexo {
namespace {

// These restart themselves on a command table; the others are restarted by their unit.
constexpr CardTypeSet RestartsByTable{192, 195};
constexpr CardTypeSet HasLogbookButton{{149, 156}};

constexpr int kSignalChecks = 8;
// The pages after the input and output pages.
constexpr int kSiPsiPage = 2;
constexpr int kOnlinePage = 3;
constexpr Milliseconds kRestartStepTime = 1500ms;

// Every page shows and stores once as the window opens, and whenever it is left. Close and Program store
// every page wherever the user stands, but those that are added as stored only while in front.
constexpr PagePlan kPages{
    .opening = PagePlan::Opening::StoresEveryPage,
    .leaving = PagePlan::Leaving::Stores,
};

}  // namespace

Karte_Quad_SF_Sheet::Karte_Quad_SF_Sheet(Context& context, SlotId slot, QWidget* parent)
    : CardWindow(context, slot, {.pages = kPages, .programShownFrom = 5}, parent) {
    // What the card last received belongs to the last look at it, not to this one.
    for (ReceivedIdsRecord& ids : context.project.Stream(slot).receivedIds) {
        ids.tsId = 0;
        ids.onId = 0;
    }
    AddInputPage();
    outputPage_ = AddPage(new Karte_Quad_SF_Output(context, slot), "Output parameter");
    AddPage(new Karte_Quad_SF_Config_Sheet(context, slot, activeOutputTab_), "SI-/PSI-Configuration");
    AddOnlinePage();
    Pages().OpenOn(0);
    if (RestartsByTable(card_.cardType))
        AddButton("reset", "Reset &card", [this] { RestartQuadSfCard(); });
    else
        AddResetButton();
    AddLogbookButton();
    outputPage_->CheckFrequencies(true);
}

void Karte_Quad_SF_Sheet::AddInputPage() {
    if (quadsf::HasMultiStandardInputs(card_.cardType)) {
        multiStandardPage_ = AddPage(new Karte_Quad_SF_M_Input(context_, slot_), "Input Parameter");
        connect(multiStandardPage_, &Karte_Quad_SF_M_Input::StatusRefreshRequest, this,
                [this] { ShowStatus(); });
        return;
    }
    auto* page = AddPage(new Karte_Quad_SF_Input(context_, slot_), "Input parameter");
    connect(page, &Karte_Quad_SF_Input::StatusRefreshRequest, this, [this] { ShowStatus(); });
}

// The online page stores only while in front. Stored with the other pages, it would write its routing over
// the service filters of the SI/PSI page, and "Program card" from that page would drop a service ID that the
// user had just added there.
void Karte_Quad_SF_Sheet::AddOnlinePage() {
    if (quadsf::HasOnlineRouting(card_.cardType))
        onlinePage_ = AddPage(new Karte_Quad_SF_Online(context_, slot_, activeOutputTab_), "Online-Routing",
                              Stored::OnlyInFront);
}

void Karte_Quad_SF_Sheet::ShowStatus() {
    CardWindow::ShowStatus();
    ShowQuadSfInputStatus();
}

// The multi-standard page serves several families, each of which reads its status in its own way.
void Karte_Quad_SF_Sheet::ShowQuadSfInputStatus() {
    if (!multiStandardPage_)
        return;
    const SlotStatus& status = context_.project.Status(slot_);
    for (int input = 0; input < 2; ++input) {
        if (status.statusRead[input])
            ShowInputStatusLine(multiStandardPage_->StatusLabel(input), context_.project, slot_,
                                quadsf::InputStatusCode(status, input), input);
    }
    multiStandardPage_->ErrorInfoButton()->setVisible(
        status.statusRead[0] && ((status.tsAuxState[0] | status.tsAuxState[1]) & 0x01) != 0);
}

void Karte_Quad_SF_Sheet::AddLogbookButton() {
    if (!context_.link.traceLogEnabled || !HasLogbookButton(card_.cardType))
        return;
    AddButton("logbook", "Logbook", [this] { OpenCardLogbook(); });
}

void Karte_Quad_SF_Sheet::OpenCardLogbook() {
    LogbuchDlg logbook(context_, slot_, this);
    RunTool(logbook);
}

// The online page shows the records again only while in front: its show arms the check for new service
// information, which would then poll the card behind the page in front.
void Karte_Quad_SF_Sheet::ShowPagesAfterReading() {
    ShowAgainAllBut({kOnlinePage});
}

// The SI/PSI and online pages show the records again when in front; the others keep what the user typed.
void Karte_Quad_SF_Sheet::ShowPagesAfterProgramming(bool /*programmed*/) {
    ShowAgainInFront({kSiPsiPage, kOnlinePage});
}

bool Karte_Quad_SF_Sheet::Read(CardRun& run) {
    DeviceLink& link = run.link;
    const bool read = run.At(10) && run.IdentifyUnit() && run.At(20) && run.ReadIdentity() &&
                      run.OfferTakeOver() && run.At(25) && ReadCardState(link, slot_).Ok() && run.At(30) &&
                      run.StepUpTo(70, 2) && ReadTsCardTables(link, slot_, run.progress).Ok() && run.At(70) &&
                      run.ReadParameters() && run.At(90);
    if (!read)
        return false;
    for (int channel = 0; channel < kStreamOutputCount; ++channel) {
        FrequencyToChannelName(context_.project, slot_, channel, ChannelColumn::Centre);
        LookUpProgramName(context_.project, slot_, channel);
    }
    return run.At(100);
}

// The online page gives the restarted card time to settle only after a programming whose status check ran.
bool Karte_Quad_SF_Sheet::Program(CardRun& run) {
    DeviceLink& link = run.link;
    const bool programmed = run.IdentifyUnit() && run.At(10) && run.SupplyUnit() && run.ReadIdentity() &&
                            run.At(20) && run.RequirePlannedType() && run.SayProgramming() &&
                            run.StepUpTo(84, 2) && WriteTsCardTables(link, slot_, run.progress).Ok() &&
                            run.At(85) && run.SayStored() && run.WriteParameters() && run.Wait(4s) &&
                            run.At(90) && run.SayRestarted() && run.At(100) &&
                            ReadCardState(link, slot_).Ok() && AwaitInputSignals(run);
    if (programmed && onlinePage_)
        onlinePage_->GrantRestartAllowance();
    return programmed;
}

bool Karte_Quad_SF_Sheet::AwaitInputSignals(CardRun& run) {
    const CardStreamRecord& stream = context_.project.Stream(slot_);
    const SlotStatus& status = context_.project.Status(slot_);
    const auto waitsForSignal = [&](int input) {
        return stream.inputFlags[input].Has(InputFlag::Active) &&
               (status.channelStatus[input] & kNoInputSignal) != 0;
    };
    for (int check = 0; check < kSignalChecks; ++check) {
        run.Wait(1500ms);
        if (ReadStatusTable(run.link, slot_).Failed())
            return false;
        if (std::ranges::none_of(std::views::iota(0, kStreamInputCount), waitsForSignal))
            break;
    }
    return true;
}

bool Karte_Quad_SF_Sheet::UpdateCardFromPages() {
    if (!CardWindow::UpdateCardFromPages())
        return false;
    if (quadsf::HasMultiStandardInputs(card_.cardType))
        NameUnnamedOutputs(context_.project, slot_);
    return true;
}

// A restart that the card refused leaves the check for new information as it was.
void Karte_Quad_SF_Sheet::RestartQuadSfCard() {
    RunSequence(
        [this](CardRun& run) {
            if (!run.CommandRestart())
                return false;
            if (onlinePage_)
                onlinePage_->StopPolling();
            if (!run.AwaitRestart(kRestartStepTime))
                return false;
            run.At(0);
            if (onlinePage_)
                onlinePage_->GrantRestartAllowance();
            run.Say({});
            return run.SayCardRestarted();
        },
        Changes::Nothing);
}

}  // namespace nexo

#include "cards/quadtc/quad_tc_window.h"

#include "cards/common/four_channel_input_page.h"
#include "cards/common/multi_standard_input_page.h"
#include "cards/quadtc/hardware_page.h"
#include "cards/quadtc/output_page.h"
#include "cards/quadtc/program_selection_page.h"
#include "cards/quadtc/two_tuner_input_page.h"
#include "cards/routing/ts_page_helpers.h"
#include "cards/window/input_status_line.h"
#include "core/exchange/card_checks.h"
#include "core/exchange/card_steps.h"
#include "core/exchange/xml/xml_transfer.h"
#include "core/project/channel_names.h"
#include "core/project/program_lookup.h"
#include "core/project/slot_backup.h"
#include "core/project/stream_channels.h"

namespace nexo {
namespace {

constexpr int kStatusPolls = 5;
constexpr Byte kDecoderError = 0x04;

constexpr double kFirstSoundCarrier = 5.5;         // MHz
constexpr double kSecondSoundCarrier = 5.7421875;  // MHz
constexpr int kFirstCarrierLevel = -130;           // 0.1 dB
constexpr int kSecondCarrierLevel = -200;

// Every page shows and stores once as the window opens, and whenever it is left; Close and Program store
// every page.
constexpr PagePlan kPages{.opening = PagePlan::Opening::StoresEveryPage,
                          .leaving = PagePlan::Leaving::Stores};

}  // namespace

Karte_Quad_TC_Sheet::Karte_Quad_TC_Sheet(Context& context, SlotId slot, QWidget* parent)
    : CardWindow(context, slot, {.pages = kPages, .programShownFrom = 5}, parent) {
    SetSoundDefaults();
    // What the stream model keeps first in each output's word means nothing to these cards.
    for (OutputIdOverrideRecord& output : context.project.Stream(slot).idOverride)
        output.on = 0;

    hardwarePage_ = AddPage(new Karte_Quad_TC_Hardware(context, slot), "Hardware information");
    CardPage* input = AddPage(MakeInputPage(), "Input parameter");
    outputPage_ = AddPage(new Karte_Quad_TC_Output(context, slot), "Output parameter");
    programPage_ = AddPage(new Karte_Quad_TC_ProgSelect(context, slot, ProgressBar()), "Program selection");
    connect(programPage_, &Karte_Quad_TC_ProgSelect::HardwareRead, this, [this] { hardwarePage_->Load(); });
    Pages().OpenOn(Pages().indexOf(input));
    // From now on, not yet while the window opens, the multi-standard cards check their frequencies.
    outputPage_->SetFrequencyCheckEnabled(IsMultiStandardTcCard(card_.cardType));
    if (multiStandardPage_)
        multiStandardPage_->SetFrequencyCheckEnabled(true);

    AddButton("reset", "Reset &card", [this] { ResetCard(); });
    AddButton("refresh", "&Refresh status", [this] { RefreshCardStatus(); });
}

// An output whose first sound carrier was never set gets the usual A2 carriers.
void Karte_Quad_TC_Sheet::SetSoundDefaults() {
    for (TcOutputRecord& output : context_.project.Stream(slot_).transcoder.outputs) {
        if (output.soundCarrierMHz[0] != 0.0)
            continue;
        output.soundStandard = TcSoundStandard::A2;
        output.soundCarrierMHz = {kFirstSoundCarrier, kSecondSoundCarrier};
        output.soundCarrierLevels = {kFirstCarrierLevel, kSecondCarrierLevel};
    }
}

CardPage* Karte_Quad_TC_Sheet::MakeInputPage() {
    if (IsFourInputTcCard(card_.cardType))
        return new Karte_Quad_TC_Input_4(context_, slot_);
    if (IsMultiStandardTcCard(card_.cardType)) {
        multiStandardPage_ = new Karte_Quad_SF_M_Input(context_, slot_);
        connect(multiStandardPage_, &Karte_Quad_SF_M_Input::StatusRefreshRequest, this,
                [this] { ShowStatus(); });
        return multiStandardPage_;
    }
    return new Karte_Quad_TC_Input(context_, slot_);
}

bool Karte_Quad_TC_Sheet::Read(CardRun& run) {
    DeviceLink& link = run.link;
    const SlotBackup backup(link.project, slot_);
    const bool done = run.At(10) && run.IdentifyUnit() && run.At(20) && run.ReadIdentity() &&
                      run.OfferTakeOver() && run.StepUpTo(80, 5) &&
                      ReadXmlCardConfiguration(link, slot_, run.progress).Ok() &&
                      CheckAc3Support(link, slot_, Ac3Check::AfterReading) && ReadParameters(link) &&
                      run.At(80) && ReadCardState(link, slot_).Ok() && NameChannels() && run.At(100);
    // A read that breaks off puts back what the slot held. Kept, the sections read so far would make a mixed
    // record, say the card's inputs and modulators beside the project's decoders, which is neither what the
    // card runs nor what was planned, and which the next "Program card" or save would take for settled. A
    // card of another type is taken over.
    if (!done && !run.TookOver())
        backup.Restore();
    return done;
}

// "No card" in answer to the parameter read ends the read without a message: the card has just answered its
// identity and its settings.
bool Karte_Quad_TC_Sheet::ReadParameters(DeviceLink& link) {
    const CommandResult result = ReadCardParameters(link, slot_);
    if (result.NoCard())
        link.unreportedStatus.reset();
    return result.Ok();
}

bool Karte_Quad_TC_Sheet::NameChannels() {
    for (int channel = 0; channel < kTcOutputs; ++channel) {
        FrequencyToChannelName(context_.project, slot_, channel, ChannelColumn::VisionCarrier);
        LookUpProgramName(context_.project, slot_, channel);
    }
    return true;
}

// What the card just said it is fitted with.
bool Karte_Quad_TC_Sheet::ShowHardware() {
    hardwarePage_->Load();
    return true;
}

// The program selection shows the records again only while in front, as the routing pages of the other
// transport-stream windows do.
void Karte_Quad_TC_Sheet::ShowPagesAfterReading() {
    ShowAgainAllBut({Pages().indexOf(programPage_)});
}

// The program selection shows the records again when in front; the others keep what the user typed.
void Karte_Quad_TC_Sheet::ShowPagesAfterProgramming(bool /*programmed*/) {
    ShowAgainInFront({Pages().indexOf(programPage_)});
}

bool Karte_Quad_TC_Sheet::Program(CardRun& run) {
    DeviceLink& link = run.link;
    programPage_->CheckBeforeProgramming();
    const bool written = run.IdentifyUnit() && run.At(10) && run.SupplyUnit() && run.ReadIdentity() &&
                         run.RequirePlannedType() && run.SayProgramming() &&
                         CheckAc3Support(link, slot_, Ac3Check::BeforeProgramming) && ShowHardware() &&
                         run.StepUpTo(80, 5) && WriteXmlCardConfiguration(link, slot_, run.progress).Ok() &&
                         run.At(85) && run.SayStored() && run.WriteParameters();
    if (!written)
        return false;
    programPage_->ResetCamDisplay();
    run.Wait(Milliseconds{2000});
    run.At(90);
    run.SayRestarted();
    programPage_->HideChangeHint();
    run.At(100);
    run.Wait(Milliseconds{3000});
    if (IsTwoOutputTcCard(card_.cardType))
        run.Wait(Milliseconds{2000});
    return AwaitDecoders(run);
}

// The decoders need a while after a restart; a switched-on output that still reports an error is asked again.
// A failed state read ends the polls and fails nothing, but the user's No to a reply that contradicted an
// answer taken before it does: what the programming did on from that answer stands on nothing.
bool Karte_Quad_TC_Sheet::AwaitDecoders(CardRun& run) {
    const ContradictionWatch watch(run.link);
    const CardStreamRecord& stream = context_.project.Stream(slot_);
    const auto decoderFails = [&](int output) {
        const bool on = IsExtensionChannel(output) ? stream.output[output].flags.Has(OutputFlag::Active)
                                                   : card_[ChannelAt(output)].IsOn();
        return on && (context_.project.Status(slot_).channelStatus[output] & kDecoderError) != 0;
    };
    for (int poll = 0; poll < kStatusPolls; ++poll) {
        run.Wait(Milliseconds{1000});
        if (ReadCardState(run.link, slot_).Failed())
            break;
        if (std::ranges::none_of(std::views::iota(0, kTcOutputs), decoderFails))
            break;
    }
    return !watch.Declined();
}

// The multi-standard page serves several families, each of which shows its status in its own way. Its
// "Error info" button stays hidden on these cards.
void Karte_Quad_TC_Sheet::ShowStatus() {
    CardWindow::ShowStatus();
    if (multiStandardPage_)
        ShowInputStatus(std::array{multiStandardPage_->StatusLabel(0), multiStandardPage_->StatusLabel(1)},
                        context_.project, slot_);
}

void Karte_Quad_TC_Sheet::ResetCard() {
    {
        const BusyGuard guard(context_.busy);
        RestartAllCards(context_.link, slot_);
    }
    // Whether or not the cards restarted, the CAMs are asked again.
    programPage_->ResetCamDisplay();
}

void Karte_Quad_TC_Sheet::RefreshCardStatus() {
    RunSequence(
        [this](CardRun& run) {
            run.Say("Refreshing status...");
            run.At(30);
            run.Wait(Milliseconds{500});
            run.At(50);
            const bool read = ReadCardState(run.link, slot_).Ok();
            run.At(100);
            run.Wait(Milliseconds{500});
            return read;
        },
        Changes::Nothing);
}

void Karte_Quad_TC_Sheet::SendXmlTestFile() {
    const BusyGuard guard(context_.busy);
    if (nexo::SendXmlTestFile(context_.link, slot_).Ok())
        context_.prompter.Inform("XML-Testdaten erfolgreich übertragen!", "Information");
}

}  // namespace nexo

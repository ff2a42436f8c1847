#include "cards/servfilter/servfilter_window.h"

#include "cards/common/multi_standard_input_page.h"
#include "cards/routing/service_filter_online_page.h"
#include "cards/routing/ts_page_helpers.h"
#include "cards/servfilter/asi_output_page.h"
#include "cards/servfilter/cam_page.h"
#include "cards/servfilter/hardware_page.h"
#include "cards/servfilter/input_page.h"
#include "cards/servfilter/output_page.h"
#include "cards/servfilter/si_config_page.h"
#include "cards/servfilter/stream_status.h"
#include "core/exchange/card_checks.h"
#include "core/exchange/card_steps.h"
#include "core/exchange/output_services.h"
#include "core/exchange/tables/table_transfer.h"
#include "core/exchange/tables/ts_card_tables.h"
#include "core/project/card_stream_record.h"
#include "core/project/channel_names.h"
#include "core/project/program_lookup.h"

namespace nexo {
namespace {

using namespace std::chrono_literals;

constexpr CardTypeSet HasOnlyAsiOutputs{196};

// Reading and writing the configuration tables both step the bar towards 70. The write could also go as one
// table that moves no bar; stepping it, as the read is stepped, is the form chosen, so that the bar does not
// stand at 50 through the longest part of programming.
constexpr int kTableProgressLimit = 70;
constexpr int kTableProgressStep = 10;
constexpr Milliseconds kRestartStepTime = 1500ms;

// Every page shows and stores once as the window opens, and whenever it is left. Close and Program store
// every page wherever the user stands, but those that are added as stored only while in front.
constexpr PagePlan kPages{
    .opening = PagePlan::Opening::StoresEveryPage,
    .leaving = PagePlan::Leaving::Stores,
};

}  // namespace

Karte_ServFilter_Sheet::Karte_ServFilter_Sheet(Context& context, SlotId slot, QWidget* parent)
    : CardWindow(context, slot, {.pages = kPages, .programShownFrom = 5}, parent),
      hardware_(new Karte_ServFilter_Hardware(context, slot)),
      online_(new Karte_ServFilter_Online(context, slot, context.project.activeOutputTab)) {
    context.project.activeOutputTab = 0;
    // The identities that the inputs last reported belong to the stream the card received then.
    for (ReceivedIdsRecord& ids : std::span(context.project.Stream(slot).receivedIds).first(2)) {
        ids.tsId = 0;
        ids.onId = 0;
    }

    AddCardPage(hardware_, "Hardware configuration");
    if (UsesMultiStandardInput()) {
        multiStandardInput_ = new Karte_Quad_SF_M_Input(context, slot);
        connect(multiStandardInput_, &Karte_Quad_SF_M_Input::StatusRefreshRequest, this,
                &Karte_ServFilter_Sheet::ShowStatus);
        input_ = multiStandardInput_;
    } else {
        input_ = new Karte_ServFilter_Input(context, slot);
    }
    AddCardPage(input_, multiStandardInput_ ? "Input Parameter" : "Input parameter");
    if (HasOnlyAsiOutputs(card_.cardType))
        output_ = new Karte_ServFilter_ASI_Output(context, slot);
    else
        output_ = new Karte_ServFilter_Output(context, slot);
    AddCardPage(output_, "Output parameter");
    AddCardPage(new Karte_ServFilter_Config_Sheet(context, slot), "SI-Configuration", Stored::OnlyInFront);
    AddCardPage(online_, "Online-Routing", Stored::OnlyInFront);
    AdjustCamPage();
    Pages().OpenOn(kInputPage);

    connect(hardware_, &Karte_ServFilter_Hardware::InputTypeChanged, this,
            [this] { RebuildOnPage(kHardwarePage); });
    connect(hardware_, &Karte_ServFilter_Hardware::OptionsChanged, this,
            &Karte_ServFilter_Sheet::AdjustCamPage, Qt::QueuedConnection);
    AddButton("reset", "Reset &card", [this] { RestartServiceFilterCard(); });
    connect(this, &Karte_ServFilter_Sheet::RestartBegun, online_, &Karte_ServFilter_Online::StopPolling);
    connect(this, &Karte_ServFilter_Sheet::CardRestarted, online_,
            &Karte_ServFilter_Online::AllowRestartTime);
}

bool Karte_ServFilter_Sheet::Read(CardRun& run) {
    DeviceLink& link = run.link;
    const InputModeByte& inputA = context_.project.Stream(slot_).mode.input[0];
    std::optional<InputMode> modeBefore;
    const auto rememberMode = [&] {
        modeBefore = inputA.Mode();
        return true;
    };
    const auto nameChannels = [&] {
        for (const Channel channel : kBothChannels)
            FrequencyToChannelName(context_.project, slot_, channel, ChannelColumn::Centre);
        for (const Channel channel : kBothChannels)
            LookUpProgramName(context_.project, slot_, channel);
        return true;
    };
    const bool read = run.At(10) && run.IdentifyUnit() && run.At(20) && run.ReadIdentity() &&
                      run.OfferTakeOver() && run.At(30) && ReadCardState(link, slot_).Ok() && run.At(40) &&
                      rememberMode() && run.StepUpTo(kTableProgressLimit, kTableProgressStep) &&
                      ReadTsCardTables(link, slot_, run.progress).Ok() && run.ReadParameters() &&
                      run.At(80) && nameChannels() && run.At(100);

    // A card fitted with another kind of input needs another input page.
    if (modeBefore && *modeBefore != inputA.Mode()) {
        RebuildOnPage(Pages().currentIndex());
        return read;
    }
    AdjustCamPage();
    if (HasCiHardware())
        emit CamStatesOutdated();
    return read;
}

bool Karte_ServFilter_Sheet::Program(CardRun& run) {
    DeviceLink& link = run.link;
    const bool programmed =
        run.IdentifyUnit() && run.At(10) && run.SupplyUnit() && run.ReadIdentity() &&
        run.RequirePlannedType() && run.At(20) && CheckCardHardwareConfig(link, slot_) &&
        run.SayProgramming() && run.At(50) && run.StepUpTo(kTableProgressLimit, kTableProgressStep) &&
        WriteTsCardTables(link, slot_, run.progress).Ok() && run.At(85) && run.SayStored() &&
        run.WriteParameters() && run.Wait(4s) && run.At(90) && run.SayRestarted() && run.At(100) &&
        run.Wait(6s) && ReadCardState(link, slot_).Ok() && ReadStatusTable(link, slot_).Ok();
    if (programmed)
        AfterRestart();
    return programmed;
}

// The online page shows the records again only while in front: its show arms the check for new service
// information, which would then poll the card behind the page in front.
void Karte_ServFilter_Sheet::ShowPagesAfterReading() {
    ShowAgainAllBut({kOnlinePage});
}

// The pages that store only while in front show the records again when in front; the others keep what the
// user typed.
void Karte_ServFilter_Sheet::ShowPagesAfterProgramming(bool /*programmed*/) {
    ShowAgainInFront({kSiConfigPage, kOnlinePage, kCamPage});
}

// The card restarts on its own command, and is neither identified first nor read afterwards. The bar and the
// status text are cleared before the closing message.
void Karte_ServFilter_Sheet::RestartServiceFilterCard() {
    RunSequence(
        [this](CardRun& run) {
            if (!run.CommandRestart())
                return false;
            emit RestartBegun();
            run.AwaitRestart(kRestartStepTime);
            run.At(0);
            AfterRestart();
            run.Say({});
            return run.SayCardRestarted();
        },
        Changes::Nothing);
}

bool Karte_ServFilter_Sheet::UpdateCardFromPages() {
    if (!CardWindow::UpdateCardFromPages())
        return false;
    // A multi-standard input that is switched on gets a name when it has none.
    if (UsesMultiStandardInput())
        NameUnnamedOutputs(context_.project, slot_);
    // The CAM lists follow the routing just stored.
    if (cam_ && Pages().CurrentPage() == online_) {
        cam_->Load();
        return cam_->Store();
    }
    return true;
}

// The multi-standard input page leaves its status lines to the window.
void Karte_ServFilter_Sheet::ShowStatus() {
    CardWindow::ShowStatus();
    if (!multiStandardInput_)
        return;
    ShowInputStatusLines(std::array{multiStandardInput_->StatusLabel(0), multiStandardInput_->StatusLabel(1)},
                         multiStandardInput_->ErrorInfoButton(), context_.project, slot_);
}

bool Karte_ServFilter_Sheet::UsesMultiStandardInput() const {
    return context_.project.Stream(slot_).mode.input[0].Mode() == InputMode::MultiStandard;
}

bool Karte_ServFilter_Sheet::HasCiHardware() const {
    return context_.project.Stream(slot_).mode.options.Has(HardwareOption::CiHardware);
}

void Karte_ServFilter_Sheet::AddCardPage(CardPage* page, const QString& title, Stored stored) {
    if (page)
        AddPage(page, title, stored);
}

void Karte_ServFilter_Sheet::AdjustCamPage() {
    if (cam_ && !HasCiHardware()) {
        Pages().RemovePage(cam_);
        cam_ = nullptr;
    } else if (!cam_ && HasCiHardware() && (cam_ = MakeCamPage())) {
        AddPage(cam_, "CAM", Stored::OnlyInFront);
    }
    if (cam_)
        cam_->ShowStatus();
}

Karte_ServFilter_CAM_Sheet* Karte_ServFilter_Sheet::MakeCamPage() {
    auto* page = new Karte_ServFilter_CAM_Sheet(context_, slot_, context_.project.activeOutputTab);
    connect(this, &Karte_ServFilter_Sheet::CamStatesOutdated, page,
            &Karte_ServFilter_CAM_Sheet::ResetCamStateLamps);
    return page;
}

void Karte_ServFilter_Sheet::AfterRestart() {
    emit CardRestarted();
    if (HasCiHardware())
        emit CamStatesOutdated();
}

}  // namespace nexo

#include "cards/fm/quad_fm_window.h"

#include "cards/common/rds_dialog.h"
#include "cards/fm/clock_source_dialog.h"
#include "cards/fm/fm_level_dialog.h"
#include "cards/fm/quad_fm_input_page.h"
#include "cards/fm/quad_fm_output_page.h"
#include "core/exchange/card_steps.h"
#include "core/exchange/groups/fm_groups.h"
#include "core/exchange/groups/level_groups.h"

namespace nexo {
namespace {

// Both pages show and store once as the window opens, and whenever they are left; Close and Program store
// both.
constexpr PagePlan kPages{.opening = PagePlan::Opening::StoresEveryPage,
                          .leaving = PagePlan::Leaving::Stores};

}  // namespace

Karte_Quad_FMC_Sheet::Karte_Quad_FMC_Sheet(Context& context, SlotId slot, QWidget* parent)
    : CardWindow(context, slot, {.pages = kPages, .programButton = "Program card"}, parent),
      inputs_(AddPage(new Karte_Quad_FMC_Input(context, slot), "Input parameter")),
      outputs_(AddPage(new Karte_Quad_FMC_Output(context, slot, OutputTools()), "Output parameter")) {
    AddResetButton();
    // The outputs carry the programs of the inputs, as named there so far.
    connect(&Pages(), &PageHost::PageEntered, this, [this](int page) {
        if (Pages().PageAt(page) == outputs_)
            outputs_->ShowPrograms(inputs_->ProgramNames());
    });
    Pages().OpenOn(0);
}

// They work on the record as last stored, and edit it only: the window programs the card.
QuadFmOutputTools Karte_Quad_FMC_Sheet::OutputTools() {
    return {
        .rdsData =
            [this](int output) {
                RDS_InfomationenDlg rds(context_, slot_, {.program = output, .editOnly = true}, this);
                RunTool(rds);
            },
        .clockSource = [this] { OpenClockSourceDialog(context_, slot_, this); },
        .level = [this] { OpenFmLevelDialog(context_, slot_, this); },
    };
}

bool Karte_Quad_FMC_Sheet::Read(CardRun& run) {
    DeviceLink& link = run.link;
    return run.At(10) && run.IdentifyUnit() && run.At(20) && run.ReadIdentity() && run.OfferTakeOver() &&
           run.ReadParameters() && run.At(50) && ReadProgramNames(link, slot_, run.progress) &&
           ReadProgramGroup26(link, slot_, run.progress) && run.At(70) && ReadFmCardGroup00(link, slot_) &&
           ReadCardGroupA2(link, slot_, run.progress) && run.At(75) && ReadCardGroupA4(link, slot_) &&
           run.At(80) && ReadProgramGroup22(link, slot_, run.progress) && run.At(100) && ReadState(run);
}

// The pages are stored before this runs, and a page that refuses its values stops it: programming on would
// send the card what the refused page never stored.
bool Karte_Quad_FMC_Sheet::Program(CardRun& run) {
    DeviceLink& link = run.link;
    return run.At(20) && run.IdentifyUnit() && run.At(30) && run.SupplyUnit() && run.At(40) &&
           run.ProbeForProgramming() && run.At(45) && run.ReadIdentity() &&
           ReadLevelsUnlessKnown(link, slot_) && WriteProgramGroup27(link, slot_, run.progress) &&
           run.At(55) && WriteFmCardGroup01(link, slot_) && WriteProgramNames(link, slot_, run.progress) &&
           WriteProgramGroup23(link, slot_, run.progress) && WriteCardGroupA3(link, slot_, run.progress) &&
           WriteCardGroupA5(link, slot_) && run.Wait(100ms) && run.At(80) && run.SayStored() &&
           run.WriteParameters() && run.Wait(2s) && run.At(85) && run.SayRestarted() && run.Wait(3s) &&
           run.At(100) && ReadState(run);
}

bool Karte_Quad_FMC_Sheet::ReadState(CardRun& run) {
    return ReadCardState(run.link, slot_).Ok();
}

}  // namespace nexo

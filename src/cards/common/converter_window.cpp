#include "cards/common/converter_window.h"

#include "cards/common/converter_page.h"
#include "cards/common/rds_dialog.h"
#include "core/exchange/card_steps.h"
#include "core/exchange/groups/level_groups.h"
#include "core/exchange/sequences/steps.h"
#include "core/exchange/sequences/whole_card.h"
#include "measurement/level_adjustment.h"
#include "measurement/signal_quality_dialogs.h"

namespace nexo {
namespace {

// They can't be asked who they are, and give their type only with their parameters.
constexpr CardTypeSet HasNoIdentity{{0, 79}, 109};

}  // namespace

ConverterWindow::ConverterWindow(Context& context, SlotId slot, const QString& levelButton, QWidget* parent)
    : CardWindow(context, slot, {}, parent) {
    AddPage(new ConverterPage(context, slot,
                              {.checkSignal = [this](Channel channel) { OpenBitErrorMeasurement(channel); },
                               .rdsData = [this](Channel channel) { OpenRdsData(channel); }}));
    if (HasLevelGroup(card_.cardType))
        AddButton("level", levelButton, [this] { OpenLevelAdjustment(context_, slot_, this); });
}

bool ConverterWindow::Read(CardRun& run) {
    if (!(run.At(10) && run.IdentifyUnit() && run.At(20) && Identify(run) && run.OfferTakeOver()))
        return false;
    return run.StepUpTo(90, 10) &&
           ReadWholeCard(run.link, slot_, run.progress, context_.settings) == CardReadResult::Done &&
           run.At(100);
}

bool ConverterWindow::Program(CardRun& run) {
    return run.At(5) && run.IdentifyUnit() && run.At(10) && run.SupplyUnit() && run.At(20) && Identify(run) &&
           run.RequirePlannedType() && run.StepUpTo(80, 10) &&
           ProgramWholeCard(run.link, slot_, run.progress, context_.settings) && run.At(85) &&
           run.SayRestarted() && run.Wait(4s) && run.At(100) && ReadStatus(run);
}

bool ConverterWindow::Identify(CardRun& run) const {
    return HasNoIdentity(card_.cardType) ? run.ProbeCard() : run.ReadIdentity();
}

bool ConverterWindow::ReadStatus(CardRun& run) {
    if (steps::ReportsState(card_.cardType))
        return ReadCardState(run.link, slot_).Ok();
    if (!run.ProbeCard())  // The others report their status in the place of the sub code.
        return false;
    SlotStatus& status = context_.project.Status(slot_);
    status.statusRead[0] = true;
    status.channelStatus[0] = run.Probed().subCode;
    return true;
}

void ConverterWindow::OpenBitErrorMeasurement(Channel channel) {
    BitfehlermessungDlg measurement(context_, slot_, IndexOf(channel), this);
    RunTool(measurement);
}

// The card of one FM channel takes its RDS data from the dialog itself; the others get theirs when the
// window programs the card.
void ConverterWindow::OpenRdsData(Channel channel) {
    RDS_InfomationenDlg rds(context_, slot_,
                            {.channel = channel, .editOnly = !IsDvbFmSingleCard(card_.cardType)}, this);
    RunTool(rds);
}

}  // namespace nexo

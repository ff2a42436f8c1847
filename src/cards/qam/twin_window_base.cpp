/*
 * Lays out one page per channel and gives the derived windows the opening and closing stretches of
 * their runs, each returning a bool to be chained with &&. The order matters: identification comes
 * first, then the exchanges, and the card's state is read last. features_, bound once from the
 * card type, decides how many channels there are and which names are looked up.
 */
#include "cards/qam/twin_window_base.h"

#include "cards/qam/twin_channel_page.h"
#include "core/exchange/groups/level_groups.h"
#include "core/exchange/groups/network_groups.h"
#include "core/exchange/groups/parameter_groups.h"
#include "core/project/channel_names.h"
#include "core/project/program_lookup.h"
#include "measurement/signal_quality_dialogs.h"

namespace nexo {
namespace {

// A failed read of the card's state fails no run, but the user's No to a reply that contradicted an answer
// taken earlier in the run does: that answer was a copy, and what the run did on from it stands on nothing.
bool ReadStateAtTheEnd(DeviceLink& link, SlotId slot, FirmwareAdvice advice) {
    const ContradictionWatch watch(link);
    std::ignore = ReadCardState(link, slot, advice);
    return !watch.Declined();
}

}  // namespace

TwinWindowBase::TwinWindowBase(Context& context, SlotId slot, const CardWindowTraits& traits, QWidget* parent)
    : CardWindow(context, slot, traits, parent), features_(twin::FeaturesOf(card_.cardType)) {
    if (features_.layout == twin::Layout::OneChannel) {
        AddPage(new Karte_D_Twin_Page(context, slot, Channel::A), "Parameters");
        return;
    }
    // Every layout but OneChannel comes here, the one with two inputs and a single output too.
    const auto* pageA = AddPage(new Karte_D_Twin_Page(context, slot, Channel::A), "Channel A");
    const auto* pageB = AddPage(new Karte_D_Twin_Page(context, slot, Channel::B), "Channel B");
    pageB->Output().Follow(pageA->Output());
}

std::span<const Channel> TwinWindowBase::Channels() const {
    return std::span(kBothChannels).first(features_.layout == twin::Layout::OneChannel ? 1 : 2);
}

Karte_D_Twin_Page& TwinWindowBase::ChannelPage(Channel channel) const {
    // The cast is unchecked and rests on the constructor adding the channel pages first, in
    // channel order. Pass only channels from Channels(): on a one-channel card, index 1 is no
    // channel page.
    return *static_cast<Karte_D_Twin_Page*>(Pages().PageAt(IndexOf(channel)));
}

// All pages come in the order of the channels, so the page in front tells which one is meant.
void TwinWindowBase::AddSignalQualityButton(const QString& text) {
    // With the pages A, B, options A and options B, index 3 gives 3 % 2 = 1, which is channel B.
    AddButton("signalQuality", text,
              [this] { OpenBitErrorMeasurement(Channels()[Pages().currentIndex() % Channels().size()]); });
}

void TwinWindowBase::OpenBitErrorMeasurement(Channel channel) {
    BitfehlermessungDlg measurement(context_, slot_, IndexOf(channel), this);
    RunTool(measurement);
}

bool TwinWindowBase::IdentifyForReading(CardRun& run) {
    return run.At(10) && run.IdentifyUnit() && run.At(20) && run.ReadIdentity() && run.OfferTakeOver();
}

bool TwinWindowBase::ReadChannels(CardRun& run) {
    if (!run.ReadParameters())
        return false;
    for (const Channel channel : Channels()) {
        // With two inputs and one output only channel A has an output channel to name, while the
        // program name is looked up for both inputs. Both look-ups come after ReadParameters, so
        // that they work on what was just read.
        if (channel == Channel::A || features_.layout == twin::Layout::TwoChannels)
            FrequencyToChannelName(context_.project, slot_, channel, ChannelColumn::Centre);
        if (features_.HasSatInput())
            LookUpProgramName(context_.project, slot_, channel);
    }
    return run.At(30);
}

bool TwinWindowBase::FinishReading(CardRun& run, FirmwareAdvice advice) {
    if (!ReadCardGroupA4(run.link, slot_))
        return false;
    run.At(100);
    return ReadStateAtTheEnd(run.link, slot_, advice);
}

bool TwinWindowBase::IdentifyForProgramming(CardRun& run) {
    // The planned type is checked right after the identity is read, so a mismatch ends the run
    // before the levels are asked for.
    return run.At(5) && run.IdentifyUnit() && run.At(10) && run.SupplyUnit() && run.ReadIdentity() &&
           run.RequirePlannedType() && ReadLevelsUnlessKnown(run.link, slot_);
}

bool TwinWindowBase::WriteNetworkInformation(CardRun& run) {
    if (!WriteNetworkNameDescriptor(run.link, slot_))
        return false;
    // Zero, not empty: without the cable NIT the settings are written with 0 outputs. Empty means
    // that the service list failed, and ends the run before the settings are written.
    std::optional<int> outputs = 0;
    if (context_.project.projectData.nitFlags.Has(NitFlag::CableNit)) {
        outputs = WriteOutputServiceList(run.link, slot_);
        if (outputs)
            run.At(run.progress.Position() + 1);
    }
    return outputs && ExchangeParameterGroup(run.link, slot_, ParameterGroup::WriteNetworkSettings, *outputs);
}

bool TwinWindowBase::WriteLevelsAndParameters(CardRun& run) {
    return run.At(85) && run.SayStored() && WriteCardGroupA5(run.link, slot_) && run.WriteParameters();
}

bool TwinWindowBase::AwaitRestart(CardRun& run, FirmwareAdvice advice) {
    // The results of At and Wait are not used here, so the state is read after both waits, 7 s in
    // all, whatever they return.
    run.Wait(3s);
    run.At(90);
    run.SayRestarted();
    run.At(100);
    run.Wait(4s);
    return ReadStateAtTheEnd(run.link, slot_, advice);
}

}  // namespace nexo

/*
 * Adds the options pages to the channel pages that the base has built, and joins the base's steps
 * into whole read and program runs. Both runs are && chains: the first step that returns false
 * skips the rest, and the order in the text is the order of the exchanges. Reading keeps
 * identification apart from ReadSettings, so that the endurance test can repeat the second alone.
 */
#include "cards/qam/twin_window.h"

#include "cards/qam/twin_channel_page.h"
#include "cards/qam/twin_options_page.h"
#include "core/exchange/groups/mtp_groups.h"
#include "core/exchange/groups/network_groups.h"
#include "core/exchange/groups/parameter_groups.h"
#include "core/exchange/groups/stream_ids.h"
#include "core/exchange/network_handshake.h"
#include "core/exchange/output_services.h"

namespace nexo {

// The base constructor has already set features_ and added the channel pages, so the options pages
// land behind them in the same channel order. Two channels without kOptions get no options pages
// at all.
Karte_D_TWIN_Sheet::Karte_D_TWIN_Sheet(Context& context, SlotId slot, QWidget* parent)
    : TwinWindowBase(context, slot, {}, parent) {
    if (features_.layout == twin::Layout::OneChannel) {
        AddPage(new Karte_D_Twin_Page_opt(context, slot, Channel::A), "Options");
    } else if (features_.Has(twin::kOptions)) {
        auto* optionsA =
            AddPage(new Karte_D_Twin_Page_opt(context, slot, Channel::A), "Options of channel A");
        auto* optionsB =
            AddPage(new Karte_D_Twin_Page_opt(context, slot, Channel::B), "Options of channel B");
        optionsB->Follow(*optionsA);
    }
    AddSignalQualityButton("Check signal &quality");
}

void Karte_D_TWIN_Sheet::ProgramCardToDevice() {
    TwinWindowBase::ProgramCardToDevice();
    // The same condition makes WriteOptionGroups begin with the network handshake.
    if (UsesStaticNit(context_.project.projectData)) {
        context_.prompter.Warn(
            "To update the network information'\nof all plug-in cards, please use now\n"
            "the function 'Program System!",
            "Information!");
    }
}

bool Karte_D_TWIN_Sheet::Read(CardRun& run) {
    for (const Channel channel : Channels())
        ChannelPage(channel).Input().StoreProgramName();
    bool read = IdentifyForReading(run) && ReadSettings(run);
    // The endurance test reads again whatever the last pass met, a failed identification too, without
    // identifying again: only the held key, or a type taken over, ends it.
    while (context_.settings.enduranceTestMode && !context_.clock.heldKeys.skipWait && !run.TookOver()) {
        Pages().LoadAll();
        // OfferTakeOver is called again here because IdentifyForReading, which holds the first
        // offer, is not repeated. Each pass replaces the result, so a failed pass followed by a
        // good one counts as read.
        read = run.OfferTakeOver() && ReadSettings(run);
    }
    return read;
}

bool Karte_D_TWIN_Sheet::Program(CardRun& run) {
    return IdentifyForProgramming(run) &&
           ExchangeParameterGroup(run.link, slot_, ParameterGroup::WriteCaDescriptor) &&
           (!features_.HasOptionGroups() || WriteOptionGroups(run)) && WriteLevelsAndParameters(run) &&
           AwaitRestart(run, FirmwareAdvice::Show);
}

bool Karte_D_TWIN_Sheet::UpdateCardFromPages() {
    if (!TwinWindowBase::UpdateCardFromPages())
        return false;
    // Reached only when the base call has succeeded, so that the names are filled in after the
    // pages are stored.
    for (const Channel channel : Channels()) {
        if (card_[channel].IsOn())
            SetDefaultTransponderName(card_[channel].programName, context_.project, slot_, channel);
    }
    return true;
}

void Karte_D_TWIN_Sheet::ShowPagesAfterProgramming(bool programmed) {
    if (!programmed)
        return;
    // The channel count is the index of the first options page: 2 with two channels, 1 with one.
    // Without options pages the loop ends at once.
    for (int page = static_cast<int>(Channels().size()); page < Pages().count(); ++page)
        Pages().PageAt(page)->Load();
}

bool Karte_D_TWIN_Sheet::ReadSettings(CardRun& run) {
    return ReadChannels(run) && ExchangeParameterGroup(run.link, slot_, ParameterGroup::ReadCaDescriptor) &&
           (!features_.HasOptionGroups() || ReadOptionGroups(run)) &&
           FinishReading(run, FirmwareAdvice::Show);
}

bool Karte_D_TWIN_Sheet::ReadOptionGroups(CardRun& run) {
    DeviceLink& link = run.link;
    const auto readFilter = [&](Channel channel) {
        return ExchangeParameterGroup(link, slot_, ParameterGroup::ReadProgramFilter, channel);
    };
    const auto readRemaps = [&](Channel channel) { return ReadMtpGroup6C(link, slot_, channel); };

    // A group that the card lacks counts as success and the progress still moves on: with one
    // channel, the filter of B is passed over and the run goes from 70 to 80.
    return run.At(60) && readFilter(Channel::A) && run.At(70) &&
           (Channels().size() == 1 || readFilter(Channel::B)) && run.At(80) &&
           (!features_.Has(twin::kRemapLists) || ForEachChannel(readRemaps)) && run.At(90) &&
           ExchangeParameterGroup(link, slot_, ParameterGroup::ReadNetworkSettings) &&
           ReadCardGroup40(link, slot_) && ReadStreamIds(link, slot_);
}

bool Karte_D_TWIN_Sheet::WriteOptionGroups(CardRun& run) {
    DeviceLink& link = run.link;
    const auto writeFilter = [&](Channel channel) {
        return ExchangeParameterGroup(link, slot_, ParameterGroup::WriteProgramFilter, channel);
    };
    const auto writeRemaps = [&](Channel channel) { return WriteMtpGroup6D(link, slot_, channel); };

    // With a static NIT the handshake must succeed before any of these groups is written.
    return (!UsesStaticNit(context_.project.projectData) || RunNetworkHandshake(link, slot_, run.progress)) &&
           run.SayProgramming() && run.At(30) && writeFilter(Channel::A) && run.At(35) &&
           (Channels().size() == 1 || writeFilter(Channel::B)) && run.At(40) &&
           (!features_.Has(twin::kRemapLists) || ForEachChannel(writeRemaps)) && run.At(55) &&
           WriteNetworkInformation(run);
}

bool Karte_D_TWIN_Sheet::ForEachChannel(const std::function<bool(Channel)>& step) const {
    // all_of stops at the first false, so after a failure on A nothing is exchanged for B.
    return std::ranges::all_of(Channels(), step);
}

}  // namespace nexo

#include "cards/qam/single_qam_window.h"

#include "cards/qam/single_qam_page.h"
#include "core/project/channel_names.h"
#include "core/project/program_lookup.h"

namespace nexo {
namespace {

constexpr CardTypeSet IsUnreachable{103};

// Before version 3.00 these cards can't be asked who they are. Their parameter block has the version
// instead: 0x80 plus two BCD digits.
constexpr CardTypeSet HasVersionInBlock{96};
constexpr Byte kVersionBase = 0x80;
constexpr Byte kVersion110 = 0x91;
constexpr Byte kVersion300 = 0xB0;
constexpr Byte kEarlyMajorVersion = 0x10;

}  // namespace

Karte_D_Dlg::Karte_D_Dlg(Context& context, SlotId slot, QWidget* parent)
    : CardWindow(context, slot, {}, parent) {
    AddPage(new SingleQamPage(context, slot));
    if (IsUnreachable(card_.cardType))
        DisableDeviceButtons();
}

// The card is probed into a scratch block and read into the record only once its type is the planned one:
// read straight into the record, a declined take-over would leave the installed card's block and type in
// the plan all the same.
bool Karte_D_Dlg::Read(CardRun& run) {
    const bool read = run.At(30) && run.IdentifyUnit() && run.At(70) && run.ProbeCard() &&
                      run.OfferTakeOver() && ReadParametersAndStatus(run) && run.At(80) && ReadVersion(run) &&
                      run.At(100);
    if (read) {
        FrequencyToChannelName(context_.project, slot_, Channel::A, ChannelColumn::Centre);
        LookUpProgramName(context_.project, slot_, Channel::A);
    }
    return read;
}

// The page is stored before the sequence, and a refused output symbol rate ends it with its message: going
// on would program the card with the rate stored before, which the page no longer shows, just after the
// message that refused the typed one.
bool Karte_D_Dlg::Program(CardRun& run) {
    return run.At(20) && run.IdentifyUnit() && run.At(30) && run.SupplyUnit() && run.At(45) &&
           run.ProbeForProgramming() && run.At(55) && ReadVersion(run) && CheckVersionRules(run.Probed()) &&
           run.At(60) && run.SayStored() && run.WriteParameters() && run.Wait(3s) && run.At(85) &&
           run.SayRestarted() && run.Wait(3s) && run.At(100) && ReadParametersAndStatus(run);
}

// These cards report their status in the place of the sub code.
bool Karte_D_Dlg::ReadParametersAndStatus(CardRun& run) {
    if (!run.ReadParameters())
        return false;
    SlotStatus& status = context_.project.Status(slot_);
    status.statusRead[0] = true;
    status.channelStatus[0] = card_.typeSubCode;
    return true;
}

// The version is only shown, so a card that withholds it is read and programmed all the same. The user's No
// to a reply that contradicted an answer taken before it is no such failure: the parameter block read or
// probed stands on nothing, and the run ends.
bool Karte_D_Dlg::ReadVersion(CardRun& run) {
    const CardParameterBlock& installed = run.Probed();
    if (HasVersionInBlock(installed.cardType) && installed.version < kVersion300) {
        SlotInfoEntry& info = context_.project.SlotInfo(slot_);
        info.firmwareMajor = kEarlyMajorVersion;
        info.firmwareMinor = installed.version - kVersionBase;
        return true;
    }
    const ContradictionWatch watch(run.link);
    std::ignore = ReadCardIdentity(run.link, slot_);
    return !watch.Declined();
}

bool Karte_D_Dlg::CheckVersionRules(const CardParameterBlock& installed) {
    const auto refuse = [this](const QString& text) {
        context_.prompter.Warn(text, "Plug-in card not programmed!");
        return false;
    };
    if (!HasVersionInBlock(installed.cardType))
        return true;

    const Flags<ChannelFlag> flags = card_.flagsA;
    if (installed.version < kVersion110 &&
        (flags.Has(ChannelFlag::SwitchedOff) || flags.Has(ChannelFlag::SpectrumInverted))) {
        return refuse(
            "The 'switch off' of the Output channel and\nthe switching of the spectrum are only\n"
            " supported on the card version 1.10 or higher!\n\nContinue with the other cards?");
    }
    if (installed.version < kVersion300 && flags.Has(ChannelFlag::Transparent))
        return refuse("The transparent data mode is only supported\non the card version 3.00 or higher!");
    return true;
}

}  // namespace nexo

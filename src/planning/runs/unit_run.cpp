#include "planning/runs/unit_run.h"

#include "core/exchange/sequences/steps.h"
#include "core/exchange/tables/table_transfer.h"
#include "core/link/password_gate.h"
#include "core/project/card_stream_record.h"
#include "core/project/slot_outputs.h"

namespace nexo {
namespace {

constexpr CardTypeSet NeedsPassword = IsTwin4Card | IsRouterCard;
constexpr CardTypeSet NeedsOutputChannel =
    kEveryCard - HasAsiOutput - CardTypeSet{kUnknownCard, kCardWithoutParameters};
constexpr CardTypeSet LocksSlowly{{192, 195}};

// Early cards lack functions that their successors have. The version is that of the parameter block.
struct VersionRule {
    CardTypeSet types;
    Byte subCode;  // 0: any
    Byte firstVersion;
    bool coversSpectrum;
    const char* text;
};

constexpr auto kNoSwitchOff =
    "The 'switch off' of the Output channel is only\nsupported on card version 2.20 or higher!";
constexpr VersionRule kVersionRules[] = {
    {{66, 67, 74}, 0, 0xA2, false, kNoSwitchOff},
    {{75}, '8', 0xA2, false, kNoSwitchOff},
    {{96},
     0,
     0x91,
     true,
     "The 'switch off' of the Output channel and\nthe switching of the spectrum are only\n supported on the "
     "card version 1.10 or higher!"},
};

bool Breaks(const VersionRule& rule, const CardRecord& card, Byte version) {
    const bool used = card.flagsA.Has(ChannelFlag::SwitchedOff) ||
                      (rule.coversSpectrum && card.flagsA.Has(ChannelFlag::SpectrumInverted));
    return rule.types(card.cardType) && (rule.subCode == 0 || rule.subCode == card.typeSubCode) &&
           version < rule.firstVersion && used;
}

Verdict LeaveOutIf(bool goOn) {
    return goOn ? Verdict::LeaveOut : Verdict::Abort;
}

}  // namespace

QString SlotLabel(SlotId slot) {
    return QString("%1. Plug-in card").arg(slot.SlotNumber());
}

bool UnitRun::Detect(int unit, Detection detection) {
    progress.SetStepSize(1);
    progress.SetPosition(2);
    if (!Identify(unit, detection))
        return false;
    progress.SetPosition(5);
    return true;
}

bool UnitRun::Identify(int unit, Detection detection) {
    const std::optional<UnitModel> model = DetectBaseUnitType(link, unit, detection);
    if (!model)
        return false;
    unit_ = unit;
    model_ = *model;
    return true;
}

std::vector<SlotId> UnitRun::Slots() const {
    std::vector<SlotId> planned = project.SlotsOf(unit_);
    planned.resize(std::min<std::size_t>(planned.size(), SlotCount(model_.type)));
    return planned;
}

void UnitRun::BeginSlot(SlotId slot) const {
    progress.SetLimit(MarkOf(slot) - 1);
}

void UnitRun::EndSlot(SlotId slot) const {
    progress.SetPosition(MarkOf(slot));
}

bool UnitRun::CheckPlan(std::span<const SlotId> planned) const {
    return std::ranges::all_of(planned, [this](SlotId slot) {
        const CardRecord& card = project.Card(slot);
        if (NeedsPassword(card.cardType) && !CheckProgrammingPassword(project, link.prompter))
            return false;
        if (!NeedsOutputChannel(card.cardType) || !card[Channel::A].IsOn() || !card.channelNameA.IsEmpty())
            return true;
        link.prompter.Warn("Please asign every plug-in card an output channel!", "Information!");
        return false;
    });
}

Verdict UnitRun::CheckInstalledCard(SlotId slot, const QString& label) const {
    const Received<CardParameterBlock> installed = ReadCardParametersToBuffer(link, slot);
    if (installed.NoCard()) {
        if (!AskNotAddressable(label))
            return Verdict::Abort;
        progress.Step();
        return Verdict::LeaveOut;
    }
    if (installed.Failed())
        return Verdict::Abort;
    link.clock.WaitMs(500ms);
    EndSlot(slot);

    const auto ask = [this](const QString& text, const QString& caption) {
        return LeaveOutIf(link.prompter.AskYesNo(text + "\n\nContinue with the other cards?", caption));
    };
    const CardRecord& card = project.Card(slot);
    // The type codes are compared as well as the table rows: every code that the table lacks finds row 0, so
    // by the rows alone a card of an unknown type would pass for another unknown one and be programmed with
    // the planned card's bytes.
    if (installed.value.cardType != card.cardType ||
        FindCardTypeIndex(card.cardType, installed.value.subCode) !=
            FindCardTypeIndex(card.cardType, card.typeSubCode))
        return ask("The selected card type and the installed card type are not equal!", label);
    for (const VersionRule& rule : kVersionRules) {
        if (Breaks(rule, card, installed.value.version))
            return ask(rule.text, label + " not programmed!");
    }
    return Verdict::Take;
}

bool UnitRun::AskNotAddressable(const QString& label) const {
    return link.prompter.AskYesNo("This card is not addressable!\n\nContinue?", label);
}

CommandResult UnitRun::ReadBackStatusByte(SlotId slot) const {
    BeginSlot(slot);
    EndSlot(slot);
    const Received<CardParameterBlock> installed = ReadCardParametersToBuffer(link, slot);
    if (installed.Ok()) {
        project.Status(slot).statusRead[0] = true;
        project.Status(slot).channelStatus[0] = installed.value.subCode;
        project.Card(slot).SetType(installed.value.cardType, installed.value.subCode);
    }
    return installed;
}

bool UnitRun::ReadBackState(SlotId slot, const CardTypeSet& reportsState, AfterFailedPoll afterFailedPoll) {
    const CardTypeCode type = project.TypeOf(slot);
    if (reportsState(type)) {
        if (ReadCardIdentity(link, slot).Failed() || ReadCardState(link, slot).Failed())
            return false;
        if (LocksSlowly(type) && !AwaitInputSignals(slot) && afterFailedPoll == AfterFailedPoll::Stop)
            return false;
    }
    // The AV encoders (110, 111) report no state, but have a status table as the other table cards do, and
    // the read-back's list of table cards names them: it is read for them too, though the state read that it
    // follows is not made. Skipped with it, their status lamps would show what the card had before it was
    // programmed.
    return !steps::IsConfiguredByTables(type) || ReadStatusTable(link, slot).Ok();
}

bool UnitRun::AwaitInputSignals(SlotId slot) {
    const auto lacksSignal = [&](bool unusedToo) {
        for (int input = 0; input < kStreamInputCount; ++input) {
            const bool counts = unusedToo || project.Stream(slot).inputFlags[input].Has(InputFlag::Active);
            if (counts && (project.Status(slot).channelStatus[input] & kNoInputSignal))
                return true;
        }
        return false;
    };
    for (bool first = true; lacksSignal(first) && signalPollsLeft_ > 0; first = false, --signalPollsLeft_) {
        link.clock.WaitMs(1s);
        if (ReadCardState(link, slot).Failed())
            return false;
    }
    return true;
}

}  // namespace nexo

#include "supervision/spare/spare_switch.h"

#include "core/exchange/sequences/steps.h"
#include "core/link/unit_commands.h"
#include "core/project/card_stream_record.h"
#include "core/project/slot_backup.h"
#include "supervision/spare/settings_transfer.h"

namespace nexo {
namespace {

constexpr auto kCaption = "Information!";

void SwitchOutputsOff(CardRecord& card) {
    if (!IsMultiProgramFmCard(card.cardType)) {
        for (const Channel channel : kBothChannels)
            card[channel].flags.Set(ChannelFlag::SwitchedOff);
        return;
    }
    FmView& fm = card.As<FmView>();
    for (const Channel channel : kBothChannels)
        fm.MirrorOf(channel).flags.Set(FmProgramFlag::SwitchedOff);
    for (FmProgram& program : fm.programs)
        program.flags.Set(FmProgramFlag::SwitchedOff);
}

// Gives a copy of the failed card the switch state that the card had before it was switched off.
void SwitchOutputsAsBefore(CardRecord& copy, const CardRecord& before) {
    if (!IsMultiProgramFmCard(copy.cardType)) {
        for (const Channel channel : kBothChannels)
            copy[channel].flags.Set(ChannelFlag::SwitchedOff, !before[channel].IsOn());
        return;
    }
    FmView& fm = copy.As<FmView>();
    const FmView& fmBefore = before.As<FmView>();
    for (const Channel channel : kBothChannels) {
        fm.MirrorOf(channel).flags.Set(FmProgramFlag::SwitchedOff,
                                       fmBefore.MirrorOf(channel).flags.Has(FmProgramFlag::SwitchedOff));
    }
    for (std::size_t program = 0; program < fm.programs.size(); ++program) {
        fm.programs[program].flags.Set(FmProgramFlag::SwitchedOff,
                                       fmBefore.programs[program].flags.Has(FmProgramFlag::SwitchedOff));
    }
}

class SpareSwitch {
public:
    SpareSwitch(DeviceLink& link, const Settings& settings, Progress& progress, const SpareRequest& request)
        : link_(link),
          project_(link.project),
          progress_(progress),
          useProjectData_(request.useProjectData),
          failed_{link, request.failed, progress, settings},
          spare_{link, request.spare, progress, settings} {}

    bool Run() {
        progress_.SetText("The failed card is deactivated...");
        progress_.SetPosition(5);
        if (!CheckSelection() || !IdentifyFailedCardUnit())
            return false;
        progress_.SetPosition(10);
        if (!(useProjectData_ || ReadFailedCard()) || !CheckSpareCard())
            return false;

        // From here on the failed card is off the air. If the spare can't take over, the project still
        // says how the failed card was set, so that it can be programmed or replaced again.
        const SlotBackup failedBefore(project_, failed_.slot);
        const SlotBackup spareBefore(project_, spare_.slot);
        const std::array<bool, 2> extensionsActive = ExtensionOutputsActive();
        if (!SwitchFailedCardOff() || !ProgramSpareCard(failedBefore.Card(), extensionsActive)) {
            failedBefore.Restore();
            spareBefore.Restore();
            link_.prompter.Warn(
                "The switching of the spare card was not completed!\n\nThe failed card may be off the air, "
                "and the spare card partly programmed.\nThe project still holds the previous settings of "
                "both.",
                kCaption);
            return false;
        }
        ClearFailedSlot();
        // Both slots now plan other cards than the saved file does: without the mark, closing the project
        // would lose the switch without a question.
        project_.MarkModified();
        return steps::EndAccess(spare_) && Finish();
    }

private:
    bool Refuse(const QString& reason, const QString& caption = kCaption) const {
        link_.prompter.Warn(reason + "\n\nThe switching of the spare card was not executed!", caption);
        return false;
    }

    bool CheckSelection() const {
        if (failed_.slot == spare_.slot)
            return Refuse("The failed card and the spare card are the same card!");
        const auto isReplacement = [this](SlotId slot) {
            return project_.Status(slot).replacement.failed || project_.Status(slot).replacement.spare;
        };
        if (!isReplacement(failed_.slot) && !isReplacement(spare_.slot))
            return true;
        link_.prompter.Inform(
            "Replacement not possible because one of the selected card is\nalready part of a replacement "
            "activated by the WEB-Interface!",
            kCaption);
        return false;
    }

    bool IdentifyFailedCardUnit() const {
        std::optional<BaseUnitType> type;
        if (!project_.baseUnits[failed_.slot.unit].IsExternal()) {
            const Received<DeviceIdCode> code =
                IdentifyDevice(link_, BusDevice::Unit(project_, failed_.slot.unit));
            if (code.Failed())
                return false;
            type = BaseUnitTypeOf(code.value);
        }
        if (!type || type == BaseUnitType::Duett) {
            link_.prompter.ReportError("The connected device is incompatible!", "Info");
            return false;
        }
        if (failed_.slot.slot < SlotCount(*type))
            return true;
        link_.prompter.Inform(
            QString("Pikko Serie identified!\n\nThe cards %1-8 will be ignored!").arg(SlotCount(*type) + 1),
            "Information");
        return false;
    }

    // A read that breaks off puts the failed slot back as it was: kept half read, it would hold the card's
    // parameter block beside the project's older groups and tables: a card that neither the project nor the
    // head-end has, which a switch from the project's data would then program into the spare.
    bool ReadFailedCard() const {
        const SlotBackup before(project_, failed_.slot);
        const CommandResult result = ReadCardParameters(link_, failed_.slot);
        if (result.NoCard())
            return Refuse("The failed plug-in card ist not addressable!");
        if (result.Ok() && IsMultiProgramFmCard(failed_.Card().cardType))
            TakeFmProgramsFromParameters(failed_.Card());
        if (result.Ok() && ConfirmSilentCard() && ReadFailedCardSettings(failed_))
            return true;
        before.Restore();
        return false;
    }

    bool ConfirmSilentCard() const {
        return failed_.Card()[Channel::A].IsOn() ||
               link_.prompter.AskYesNo(
                   "The RF-Modulator of the failed\nplug-in card is already deactivated!\n\nDoes the spare "
                   "card switch on anyway?",
                   "Indication");
    }

    bool CheckSpareCard() const {
        progress_.SetPosition(40);
        // Into the spare's record, so that a card found incompatible is in the project as it is installed.
        const CommandResult result = ReadCardParameters(link_, spare_.slot);
        if (result.NoCard())
            return Refuse("The spare card is not addressable!");
        if (result.Ok() && spare_.Card().cardType != failed_.Card().cardType)
            return Refuse("The type of spare card is not equivalent to the type of the failed card!",
                          "Spare card is incompatible!");
        return result.Ok();
    }

    std::array<bool, 2> ExtensionOutputsActive() const {
        std::array<bool, 2> active{};
        if (HasExtensionOutputs(failed_.Card().cardType)) {
            for (std::size_t i = 0; i < active.size(); ++i)
                active[i] = project_.Stream(failed_.slot)
                                .output[kFirstExtensionChannel + i]
                                .flags.Has(OutputFlag::Active);
        }
        return active;
    }

    // Copied once the failed card has been switched off: a card whose levels the project never had gives
    // them to the tables that switch it off, and the spare is to go on the air with those, not with the
    // project's zeros.
    void CopyToSpareSlot(const CardRecord& failedOnAir, const std::array<bool, 2>& extensionsActive) const {
        const CardTypeCode type = failed_.Card().cardType;
        spare_.Card() = failed_.Card();
        SwitchOutputsAsBefore(spare_.Card(), failedOnAir);
        if (IsStreamCard(type)) {
            project_.Stream(spare_.slot) = project_.Stream(failed_.slot);
            if (HasExtensionOutputs(type)) {
                for (std::size_t i = 0; i < extensionsActive.size(); ++i) {
                    project_.Stream(spare_.slot)
                        .output[kFirstExtensionChannel + i]
                        .flags.Set(OutputFlag::Active, extensionsActive[i]);
                }
            }
        }
        if (const auto choice = project_.chosenLevels.find(failed_.slot);
            choice != project_.chosenLevels.end())
            project_.chosenLevels[spare_.slot] = choice->second;
        else
            project_.ForgetChosenLevels(spare_.slot);
    }

    bool SwitchFailedCardOff() {
        const CardTypeCode type = failed_.Card().cardType;
        SwitchOutputsOff(failed_.Card());
        if (HasExtensionOutputs(type)) {
            for (OutputControlRecord& output :
                 std::span(project_.Stream(failed_.slot).output).subspan(kFirstExtensionChannel))
                output.flags.Clear(OutputFlag::Active);
        }
        if (IsMultiProgramFmCard(type) && !WriteFmCardGroup01(link_, failed_.slot)) {
            link_.prompter.Inform("Die HF-Kanäle der ausgefallenen Karte konnten nicht deaktiviert werden!",
                                  "Information");
            return true;
        }

        // A card that refused the tables with its outputs off may still be on the air: the switch goes on,
        // but its final message asks for the failed card to be checked rather than report a clean success.
        progress_.SetLimit(44);
        if (steps::IsConfiguredByTables(type))
            surelyOff_ = steps::WithBar<WriteTsCardTables>(failed_);
        if (IsQuadTcCard(type))
            surelyOff_ = steps::WithBar<WriteXmlCardConfiguration>(failed_);
        progress_.SetPosition(45);
        return WriteCardParameters(link_, failed_.slot).Ok();
    }

    bool ProgramSpareCard(const CardRecord& failedOnAir, const std::array<bool, 2>& extensionsActive) const {
        progress_.SetText("The spare card is activated...");
        CopyToSpareSlot(failedOnAir, extensionsActive);
        if (!ProgramSpareCardSettings(spare_))
            return false;
        const CommandResult result = WriteCardParameters(link_, spare_.slot);
        if (result.NoCard())
            link_.prompter.Warn("This card is not addressable!\n\nContinue?", kCaption);
        return result.Ok();
    }

    void ClearFailedSlot() const {
        CardRecord& card = failed_.Card();
        const CardTypeCode type = card.cardType;
        Zero(card);
        project_.ForgetChosenLevels(failed_.slot);
        card.cardType = type;
        SwitchOutputsOff(card);
        card.channelNameA.SetBytes(IsMultiProgramFmCard(type) ? kFmChannel : kFreeChannel);
        if (IsMultiProgramFmCard(type))
            card.channelNameB = card.channelNameA;
    }

    bool Finish() {
        link_.clock.WaitMs(2500ms);
        progress_.SetPosition(90);
        if (!useProjectData_ && WriteCardParameters(link_, failed_.slot).Failed())
            surelyOff_ = false;
        link_.clock.WaitMs(4s);
        progress_.SetPosition(95);
        if (IsMultiProgramFmCard(spare_.Card().cardType))
            link_.clock.WaitMs(2s);
        std::ignore = ReadCardState(link_, spare_.slot);
        progress_.Finish();
        if (watch_.Declined())
            return false;

        const QString doubt = surelyOff_ ? "" : "\n\n Please check the deactivation of the failed card!";
        link_.prompter.Warn("The spare card was successful activated!" + doubt, kCaption);
        return true;
    }

    DeviceLink& link_;
    // A failed state read, table write or FM switch-off of the failed card fails no switch, but the user's No
    // to a reply that contradicted an answer taken in the switch does: what the switch did on from that
    // answer stands on nothing.
    const ContradictionWatch watch_{link_};
    ProjectData& project_;
    Progress& progress_;
    const bool useProjectData_;
    const StepTarget failed_;
    const StepTarget spare_;
    bool surelyOff_ = true;
};

}  // namespace

bool ActivateSpareCard(DeviceLink& link, const Settings& settings, Progress& progress,
                       const SpareRequest& request) {
    return SpareSwitch(link, settings, progress, request).Run();
}

}  // namespace nexo

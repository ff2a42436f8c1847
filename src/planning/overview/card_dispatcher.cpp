#include "planning/overview/card_dispatcher.h"

#include "core/link/base_unit.h"
#include "core/link/card_commands.h"
#include "databases/satellites/program_tuning.h"
#include "planning/overview/channel_lists.h"
#include "planning/overview/channel_proposal.h"
#include "planning/overview/channel_store.h"
#include "planning/overview/program_assignment.h"
#include "planning/overview/slot_card_types.h"

namespace nexo {
namespace {

constexpr auto kInformation = "Information!";
constexpr auto kUnknownTypeCaption = "Unknown card type!";

constexpr CardTypeSet StartsWithDefaultSound{75};
constexpr CardTypeSet HasCardFamily = IsAnalogSingleCard | IsAnalogTwinCard | IsAdrTwinCard |
                                      IsTerrestrialCard | IsDvbPalTwinCard | IsQpskPalCard | IsDvbtPalCard |
                                      IsSingleQamCard | IsTwinQamCard | IsTwin4Card | IsMultiProgramFmCard |
                                      IsStreamCard;

// What the overview shows of a slot that was never tuned becomes what the window starts with.
void CompleteUntunedSlot(Context& context, SlotId slot) {
    ProjectData& project = context.project;
    CardRecord& card = project.Card(slot);
    if (StartsWithDefaultSound(card.cardType) && card.inputFrequencyA.High() == 0) {
        if (!card.programNameA.IsEmpty())
            AssignSlotProgram(project, context.settings, context.prompter, slot, Channel::A,
                              card.programNameA.Text());
        else if (SameBytes(card.soundA, AnalogSound{}))
            SetDefaultAnalogSound(card);
    }
    NameFmOutputs(card);
    const ChannelList channels = ListOutputChannels(project, slot, Channel::A);
    if (card.outputFrequencyA.High() == 0 && channels.selected)
        StoreOutputChannel(project, slot, Channel::A, channels.choices[*channels.selected]);
}

bool ReadUnknownCard(Context& context, SlotId slot) {
    if (!context.prompter.AskYesNo("Should be read out the card type?", kUnknownTypeCaption))
        return false;
    const BusyGuard busy(context.busy);
    if (!IdentifyBaseUnit(context.link, slot))
        return false;
    for (;;) {
        const CommandResult result = ReadCardParameters(context.link, slot);
        if (!result.NoCard())
            return result.Ok();
        if (!context.prompter.AskYesNo("No plug-in card was recognized!\n\nRetry?", kUnknownTypeCaption))
            return false;
    }
}

bool MayOpen(Context& context, SlotId slot) {
    const CardRecord& card = context.project.Card(slot);
    if (card.cardType == kUnknownCard)
        return ReadUnknownCard(context, slot);
    if (card.cardType == kCardWithoutParameters) {
        context.prompter.Inform("No parameters available!", kInformation);
        return false;
    }
    CompleteUntunedSlot(context, slot);
    if (LacksOutputChannel(card) && !IsQuadRCard(card.cardType)) {
        context.prompter.Warn("Please assign an output channel first!", kInformation);
        return false;
    }
    return true;
}

CardWindowOutcome RunWindow(Context& context, SlotId slot, const CardWindowStart& start,
                            const CardWindows& windows, QWidget* parent) {
    const CardRecord& card = context.project.Card(slot);
    for (const CardWindowRow& row : windows) {
        if (row.family(card.cardType))
            return row.run(context, slot, start, parent);
    }
    if (HasCardFamily(card.cardType))
        context.prompter.Inform("The settings window of this card type is not available!", kInformation);
    return CardWindowOutcome::Done();
}

}  // namespace

void OpenCardDialog(Context& context, SlotId slot, const CardWindows& windows, QWidget* parent) {
    if (!MayOpen(context, slot))
        return;
    for (std::optional start = CardWindowStart{}; start;)
        start = RunWindow(context, slot, *start, windows, parent).next;

    FillStreamNamesFromSatPrograms(context.project, slot);
    TidySlotRecords(context.project, slot);
    SettleOutputChannels(context.project, context.prompter, slot);
}

}  // namespace nexo

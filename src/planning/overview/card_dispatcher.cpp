#include "planning/overview/card_dispatcher.h"

#include "core/link/base_unit.h"
#include "core/link/card_commands.h"
#include "planning/overview/channel_proposal.h"
#include "planning/overview/program_assignment.h"
#include "planning/overview/slot_card_types.h"

namespace nexo {
namespace {

constexpr auto kInformation = "Information!";
constexpr auto kUnknownTypeCaption = "Unknown card type!";

constexpr CardTypeSet HasCardFamily = IsAnalogSingleCard | IsAnalogTwinCard | IsAdrTwinCard |
                                      IsTerrestrialCard | IsDvbPalTwinCard | IsQpskPalCard | IsDvbtPalCard |
                                      IsSingleQamCard | IsTwinQamCard | IsTwin4Card | IsMultiProgramFmCard |
                                      IsStreamCard;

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
    // The overview shows an FM card's outputs as "FM", and what it shows is in the record before a window
    // reads it.
    NameFmOutputs(context.project.Card(slot));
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

std::optional<ChannelProposals> OpenCardDialog(Context& context, SlotId slot, const CardWindows& windows,
                                               QWidget* parent) {
    context.project.MarkModified();
    if (!MayOpen(context, slot))
        return std::nullopt;
    for (std::optional start = CardWindowStart{}; start;)
        start = RunWindow(context, slot, *start, windows, parent).next;

    FillStreamNamesFromSatPrograms(context.project, slot);
    TidySlotRecords(context.project, slot);
    // A channel that the lists still offer is only selected. Storing it again would tune the card back to
    // the plan, and its second output after the first: a frequency that was set in the window or read from
    // the card would be lost as the window closes.
    return SettleOutputChannels(context.project, context.prompter, slot, ListedChannel::Kept);
}

}  // namespace nexo

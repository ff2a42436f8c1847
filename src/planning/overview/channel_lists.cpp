/*
 * Works out which output channels a slot's card can reach and which of them it has. A table gives
 * the span of plan entries for a card type and sub code, and the stored channel is formatted the
 * way the list entries are. The two meet by plain text comparison, so both must take their names
 * from the same column of the plan. Nothing is written to the project, and a stored channel that
 * the list lacks leaves the selection empty.
 */
#include "planning/overview/channel_lists.h"

#include "core/project/number_text.h"
#include "planning/overview/channel_map.h"

namespace nexo {
namespace {

constexpr int kLastChannel = ChannelPlan::kMaxChannels - 1;
// Both ends of a range count, so an end below the start holds no channel.
constexpr ChannelRange kNoChannels{0, -1};
constexpr ChannelRange kWholePlan{};

// The order of the rows carries meaning. Type 67 with sub code '6' stops at 53 to 72, while any
// other 67 falls through to 73 and up. Type 75 with a sub code that none of its rows names ends at
// the row without channels, so that row must stay below them.
struct Reach {
    CardTypeSet types;
    ChannelRange range;
    std::string_view subCodes{};  // empty: any
};

// Cards that are not named here have no list at all. The first row that fits holds.
constexpr Reach kReaches[] = {
    {{64, 68}, {10, 37}},
    {{65, 69}, {53, 101}},
    {{66, 74}, {8, 34}},
    {{67}, {53, 72}, "6"},
    {{67}, {73, kLastChannel}},
    {{75}, {10, 37}, "137"},
    {{75}, {53, kLastChannel}, "24"},
    {{75}, {53, 72}, "8"},
    {{75}, {73, kLastChannel}, "9"},
    {{96}, {31, 49}},
    {HasFmOutput | CardTypeSet{75, 114}, kNoChannels},
    {{76,         77,         80,         83,         85,         87,         88,  91,
      92,         97,         98,         {103, 118}, {120, 124}, {144, 156}, 160, 161,
      {192, 195}, {198, 206}, {208, 216}, {224, 231}, 242,        {244, 252}},
     kWholePlan},
};

constexpr CardTypeSet HasOnlyOneList = CardTypeSet{{0, 79}, {96, 111}} | IsTwin4Card | HasFourAdjacentOutputs;
constexpr CardTypeSet ChoosesSecondChannel = HasIndependentChannelB | HasSecondOutputPair | IsQuadAvModulator;
constexpr CardTypeSet ChoosesNoChannel =
    (HasFmOutput - CardTypeSet{102}) | HasAsiOutput | CardTypeSet{kCardWithoutParameters, 114};
constexpr CardTypeSet ShowsChannelB = CardTypeSet{{80, 95}, {112, 255}} - IsTwin4Card;

std::vector<ChannelChoice> Choices(const ChannelPlan& plan, const CardRecord& card, Channel channel) {
    if (channel == Channel::B && HasOnlyOneList(card.cardType))
        return {};
    for (const Reach& reach : kReaches) {
        const bool subCodeFits =
            reach.subCodes.empty() ||
            reach.subCodes.find(static_cast<char>(card.typeSubCode)) != std::string_view::npos;
        if (reach.types(card.cardType) && subCodeFits)
            return OutputChannelChoices(plan, card, channel,
                                        {NamingColumn(card, channel), true, reach.range});
    }
    return {};
}

bool IsOutsidePlan(const QString& channelText) {
    return channelText.startsWith('f', Qt::CaseInsensitive);  // "free" or "FM"
}

}  // namespace

QString FormatSlotChannelText(const ProjectData& project, SlotId slot, Channel channel) {
    const CardRecord& card = project.Card(slot);
    if (HasAsiOutput(card.cardType) || (channel == Channel::B && !ShowsChannelB(card.cardType)))
        return {};

    // A transcoder with two outputs keeps the second one's frequency in channel B's field, as its window
    // and the card's settings do; its output record's word is unused and would show a frequency that is none.
    const OutputPort second = HasExtensionOutputs(card.cardType) ? OutputPort::Extension2 : OutputPort::B;
    const SlotOutput output = OutputAt(project, slot, channel == Channel::A ? OutputPort::A : second);
    const std::string name = ToCp1252(output.channelName);
    if (name == kFreeChannel)
        return ChannelWithFrequency(output.channelName, FormatBcdFrequency(output.frequency));
    if (HasFmOutput(card.cardType))
        return ChannelWithFrequency("FM", FormatBcdFrequency(output.frequency, FrequencyForm::Fm));

    // The frequency shown is the plan's, not the card's: a card tuned slightly off its channel
    // still matches its list entry. A name that the plan lacks gives an empty text.
    const ChannelColumn column = NamingColumn(card, channel);
    const ChannelTableEntry* entry = project.channelPlan.FindByName(name, column);
    return entry ? ChannelWithFrequency(output.channelName, entry->FrequencyText(column).Text()) : QString();
}

ChannelList ListOutputChannels(const ProjectData& project, SlotId slot, Channel channel) {
    const CardRecord& card = project.Card(slot);
    const CardTypeCode type = card.cardType;
    ChannelList list;
    list.enabled = channel == Channel::A ? !ChoosesNoChannel(type) : ChoosesSecondChannel(type);
    if (channel == Channel::B && CanShareChannel(type) && card.flagsA.Has(ChannelFlag::SharesChannel)) {
        list.choices = {{"see details"}};
        list.selected = 0;
        return list;
    }

    list.choices = Choices(project.channelPlan, card, channel);
    const QString stored = FormatSlotChannelText(project, slot, channel);
    // The last entry gives way to the stored text, which also carries the frequency the card has
    // now. Channel B of a card with four adjacent outputs is left out, because its list is empty
    // by design and would otherwise gain an entry.
    if (IsOutsidePlan(stored) && !(channel == Channel::B && HasFourAdjacentOutputs(type))) {
        // An FM card's range has no channels, and pop_back on an empty vector is undefined.
        if (!list.choices.empty())
            list.choices.pop_back();
        list.choices.push_back({stored});
    }
    const auto found = std::ranges::find(list.choices, stored, &ChannelChoice::text);
    if (found != list.choices.end())
        list.selected = static_cast<int>(found - list.choices.begin());
    return list;
}

}  // namespace nexo

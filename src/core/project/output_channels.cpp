/*
 * Decides how a card's outputs are named, offers the plan channels they can be set to, and sorts
 * the distance between two paired outputs into an item of the channel-grid list. NamingColumn()
 * picks the plan column, and OutputChannelChoices() lets it overrule the caller's column on
 * terrestrial converters. ClassifyChannelSpacing() works on the stored frequencies alone, without
 * the plan, and can write its result back into the project.
 */
#include "core/project/output_channels.h"

#include "core/project/card_stream_record.h"

namespace nexo {
namespace {

constexpr std::string_view kUnusedEntry = "----";

// The spacings, in 0.1 MHz, that the items of a channel-grid list stand for.
struct SpacingRange {
    int from;
    int to;
};

// One of the two lists, as spacing ranges in item order. The two item numbers are indices into
// `items`: one for pairs without a second frequency, one for spacings that no range covers.
struct ChannelGrid {
    std::span<const SpacingRange> items;
    int eightMHzItem;
    int otherSpacingItem;

    int ItemFor(int spacing) const {
        const auto item = std::ranges::find_if(
            items, [&](SpacingRange range) { return spacing >= range.from && spacing <= range.to; });
        // A negative spacing, from a pair whose second output lies lower, also ends here.
        return item == items.end() ? otherSpacingItem : static_cast<int>(item - items.begin());
    }
};

constexpr SpacingRange kCoarseSpacings[] = {{20, 20}, {40, 40}, {60, 60}, {80, 80}};
// The ranges join up from 8,0 to 10,0 MHz, but 7,1 to 7,9 MHz lies in none, so a spacing of 75
// gives item 2.
constexpr SpacingRange kFineSpacings[] = {{70, 70}, {80, 81}, {82, 83}, {84, 86}, {87, 88},
                                          {89, 91}, {92, 93}, {94, 96}, {97, 98}, {99, 100}};
constexpr ChannelGrid kCoarseGrid{kCoarseSpacings, 3, 3};
constexpr ChannelGrid kFineGrid{kFineSpacings, 1, 2};

}  // namespace

ChannelColumn NamingColumn(const CardRecord& card, Channel channel) {
    const bool byVisionCarrier = IsTerrestrialCard(card.cardType)
                                     ? card[channel].flags.Has(ChannelFlag::VisionCarrier)
                                     : IsVisionCarrierCard(card.cardType);
    return byVisionCarrier ? ChannelColumn::VisionCarrier : ChannelColumn::Centre;
}

QString ChannelWithFrequency(const QString& name, const QString& frequency) {
    return name + " / " + frequency + " MHz";
}

std::vector<ChannelChoice> OutputChannelChoices(const ChannelPlan& plan, const CardRecord& card,
                                                Channel channel, const ChannelListStyle& style) {
    ChannelColumn column = style.column;
    // This can only turn vision carriers into centres; a style that asks for centres keeps them.
    if (IsTerrestrialCard(card.cardType) && NamingColumn(card, channel) == ChannelColumn::Centre)
        column = ChannelColumn::Centre;

    std::vector<ChannelChoice> choices;
    const int last = std::min(style.range.last, plan.ChannelCount() - 1);
    for (int index = std::max(style.range.first, 0); index <= last; ++index) {
        const ChannelTableEntry& entry = plan.channelTable[index];
        // Skipped entries make list positions and plan indices drift apart, so a choice must be
        // traced back by its planIndex, not by its row.
        if (entry.Name(column) == kUnusedEntry)
            continue;
        const QString name = entry.Name(column).Text();
        choices.push_back(
            {style.withFrequency ? ChannelWithFrequency(name, entry.FrequencyText(column).Text()) : name,
             index});
    }
    choices.push_back({HasFmOutput(card.cardType) ? "FM " : "free "});
    return choices;
}

int ClassifyChannelSpacing(ProjectData& project, const Settings& settings, SlotId slot, OutputPair pair) {
    const bool fine = settings.cardSetupFlags.Has(CardSetupFlag::DifferentOutputParameters);
    const ChannelGrid& grid = fine ? kFineGrid : kCoarseGrid;
    const auto classify = [&](Bcd4 lower, Bcd4 upper, ModulationByte& modulation) {
        // No second frequency means no spacing to measure. The modulation byte then keeps what it
        // held.
        if (upper == Bcd4{})
            return grid.eightMHzItem;
        // Frequencies are in 0.1 MHz: 4740 and 4820 are 80 apart, which is item 3 on the coarse
        // grid and item 1 on the fine one.
        const int item = grid.ItemFor(upper.ToInt() - lower.ToInt());
        if (!fine && IsQuadSfCard(project.TypeOf(slot)))
            modulation.SetField(ModulationField::SpacingClass, item);
        return item;
    };

    if (pair == OutputPair::First) {
        CardRecord& card = project.Card(slot);
        return classify(card.outputFrequencyA, card.outputFrequencyB, card.modulationA);
    }
    // The second pair lives in the stream record and is indexed by channel number, not from 0.
    auto& outputs = project.Stream(slot).extensionOutput;
    OutputRfRecord& first = outputs[kFirstExtensionChannel];
    return classify(first.frequency, outputs[kFirstExtensionChannel + 1].frequency, first.modulation);
}

}  // namespace nexo

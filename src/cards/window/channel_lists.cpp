#include "cards/window/channel_lists.h"

#include "core/project/number_text.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasFourCardInputs{{149, 151}, {192, 195}, 200, 201};
// The twins' terrestrial and cable tuners (144..148, 208) list the channels by their alternative names, the
// names of the channel centres they tune to. Listed by the entries' names, a choice would be looked up among
// the alternative names and find none where the two differ: the card would stay tuned to the channel chosen
// before while the list shows the new one.
constexpr CardTypeSet TunesToCentre{105, 106, {144, 148}, 208, {212, 215}, 224, 225};
constexpr CardTypeSet TunesToCentreOrCarrier = IsTerrestrialCard | CardTypeSet{231};
constexpr CardTypeSet AlwaysHasWideGrid{114};

constexpr std::string_view kNoChannel = "----";

}  // namespace

QStringList SatInputNames(BaseUnitType unitType, CardTypeCode type) {
    if (HasFourSatInputs(unitType))
        return {"X", "Y", "Extern 1", "Extern 2"};
    if (HasFourCardInputs(type))
        return {"In1", "In2", "In3", "In4"};
    QStringList numbers;
    for (int number = 1; number <= kSatInputsPerUnit; ++number)
        numbers << QString::number(number);
    return numbers;
}

void FillInputCombo(QComboBox* combo, BaseUnitType unitType, CardTypeCode type) {
    Fill(combo, Numbered(SatInputNames(unitType, type)));
}

void FillGuardIntervalCombo(QComboBox* combo, CardTypeCode type) {
    QStringList intervals{"1/4", "1/8", "1/16", "1/32"};
    if (!HasCofdmOutput(type))
        intervals << "auto";
    Fill(combo, Numbered(intervals));
}

void FillChannelCombo(QComboBox* combo, const ChannelPlan& plan, CardTypeCode type,
                      Flags<ChannelFlag> flags) {
    const bool centre =
        TunesToCentre(type) || (TunesToCentreOrCarrier(type) && !flags.Has(ChannelFlag::VisionCarrier));
    FillChannelCombo(combo, plan, centre ? ChannelColumn::Centre : ChannelColumn::VisionCarrier);
}

void FillChannelCombo(QComboBox* combo, const ChannelPlan& plan, ChannelColumn column) {
    Choices choices;
    for (const ChannelTableEntry& entry : plan.channelTable) {
        if (entry.Name(column) != kNoChannel)
            choices.emplace_back(entry.Name(column).Text(), entry.Frequency(column).ToInt());
    }
    choices.emplace_back(FromCp1252(kFreeChannel), 0);
    Fill(combo, choices);
}

void FillChannelGridCombo(QComboBox* combo, const Settings& settings, CardTypeCode type) {
    const bool wide =
        AlwaysHasWideGrid(type) || settings.cardSetupFlags.Has(CardSetupFlag::DifferentOutputParameters);
    Choices choices;
    for (const int distance : wide ? std::vector{700, 800, 825, 850, 875, 900, 925, 950, 975, 1000}
                                   : std::vector{200, 400, 600, 800})
        choices.emplace_back(FormatDecimal(distance, 2), distance);
    Fill(combo, choices);
}

}  // namespace nexo

/*
 * Fills the lists with pairs of text and value, chosen by card type where cards differ. Each
 * filler hands its pairs to Fill, which empties the combo and leaves nothing selected, so a value
 * must be selected after filling. SelectInputCombo fills nothing and only selects.
 */
#include "ui/card_combos.h"

#include "core/project/number_text.h"

namespace nexo {
namespace {

constexpr CardTypeSet IsFmTwinCard{218, 219};
constexpr CardTypeSet HasSixDecibelBoost{91, 92, {198, 205}, 211, 216, {224, 229}, 231};
constexpr CardTypeSet HasNoAutoMode{91, 92};
// Close to HasSixDecibelBoost but not the same: 91 and 92 are absent and the first pair ends in
// 206, not 205.
constexpr CardTypeSet HasTwoAudioPids{{198, 206}, 211, 216, {224, 229}, 231};

// In 0.1 dB.
struct LevelRange {
    int highest;
    int lowest;
    int step;
};

// The first match wins, and extendedRange counts only for types that reach the last line. There, a
// boosted type with the extended range runs from 60 down to -200 in steps of 10, which makes 27
// items.
LevelRange LevelRangeOf(CardTypeCode type, bool extendedRange) {
    if (IsMultiProgramFmCard(type))
        return {90, -90, 5};
    if (IsFmTwinCard(type))
        return {60, -90, 5};
    return {HasSixDecibelBoost(type) ? 60 : 30, extendedRange ? -200 : -90, 10};
}

QString LevelText(int level) {
    // The sign is written here and the number is formatted without it; zero gets two spaces to
    // match the length of a sign.
    const char* sign = level > 0 ? "+ " : level < 0 ? "- " : "  ";
    return sign + FormatDecimal(std::abs(level), 1) + " dB";
}

QStringList AudioModes(CardTypeCode type) {
    if (IsQuadFmCard(type))
        return {"Mono", "Auto"};
    if (IsMultiProgramFmCard(type))
        return {"Mono", "Stereo", "Auto"};
    if (IsFmTwinCard(type))
        return {"Mono", "Stereo", "Mono L", "Mono R", "Auto-Mode"};

    // Positions are the stored codes, so new modes may only go at the end. The types without an
    // auto mode have no 2PIDs modes either, so those two stay at 5 and 6.
    QStringList modes{"Mono", "Stereo", "Dual L (R)", "Dual R (L)"};
    if (!HasNoAutoMode(type))
        modes << "Auto-Mode";
    if (HasTwoAudioPids(type))
        modes << "dual 2PIDs"
              << "auto 2PIDs";
    return modes;
}

}  // namespace

void FillLevelCombo(QComboBox* combo, CardTypeCode type, bool extendedRange) {
    const LevelRange range = LevelRangeOf(type, extendedRange);
    Choices choices;
    for (int level = range.highest; level >= range.lowest; level -= range.step)
        choices.emplace_back(LevelText(level), level);
    Fill(combo, choices);
}

void FillAudioModeCombo(QComboBox* combo, CardTypeCode type) {
    Fill(combo, Numbered(AudioModes(type)));
}

void FillSearchModeCombo(QComboBox* combo) {
    Fill(combo, Numbered({"auto", "DVB-S", "DVB-S2"}));
}

void FillNoYesCombo(QComboBox* combo) {
    Fill(combo, Numbered({"No", "Yes"}));
}

void FillModulationCombo(QComboBox* combo, CardTypeCode type) {
    using enum ModulationCode;
    // The COFDM list leaves out 32 QAM, so its items name their codes: by position 64 QAM would be
    // 2, while in the full list it is 3.
    if (HasCofdmOutput(type))
        Fill(combo, {{"QPSK", Qpsk}, {"16 QAM", Qam16}, {"64 QAM", Qam64}});
    else
        Fill(combo, Numbered({"QPSK", "16 QAM", "32 QAM", "64 QAM", "128 QAM", "256 QAM"}));
}

void FillSymbolRateCombo(QComboBox* combo, SymbolRateSet set) {
    const std::vector<int> rates = set == SymbolRateSet::Fractions
                                       ? std::vector{1725, 3450, 5175, 6900}
                                       : std::vector{4375, 5000, 6500, 6875, 6950, 7000, 7146};
    Choices choices;
    for (const int rate : rates)
        choices.emplace_back(FormatDecimal(rate, 3), rate);
    // Creates the line edit that WatchChoices looks for, so fill the list before binding it.
    combo->setEditable(true);
    Fill(combo, choices);
}

void FillViterbiRateCombo(QComboBox* combo, bool withAuto) {
    using enum CodeRateCode;
    Choices choices{{"1/2", Rate1_2}, {"2/3", Rate2_3}, {"3/4", Rate3_4}, {"5/6", Rate5_6}, {"7/8", Rate7_8}};
    // Going in first shifts the other items but not their values, so select a rate by value, not
    // by position.
    if (withAuto)
        choices.emplace(choices.begin(), "auto", Auto);
    Fill(combo, choices);
}

void FillOutputChannelCombo(QComboBox* combo, const ChannelPlan& plan, const CardRecord& card,
                            Channel channel, const ChannelListStyle& style) {
    Choices choices;
    for (const ChannelChoice& choice : OutputChannelChoices(plan, card, channel, style))
        choices.emplace_back(choice.text, choice.planIndex);
    Fill(combo, choices);
}

void SelectInputCombo(QComboBox* combo, const BaseUnitRecord& unit, int slot, Channel channel) {
    // Goes by position, not by item value; a number outside the list leaves nothing selected.
    combo->setCurrentIndex(unit.SatInputOf(slot, channel));
}

}  // namespace nexo

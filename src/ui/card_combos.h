// The drop-down lists that the windows of all card families share.
#pragma once

#include "core/project/output_channels.h"
#include "ui/controls.h"

namespace nexo {

// Audio levels from the loudest down; an item's value is its level in 0.1 dB.
void FillLevelCombo(QComboBox* combo, CardTypeCode type, bool extendedRange);

// An item's value is its position, which is what the cards store.
void FillAudioModeCombo(QComboBox* combo, CardTypeCode type);
void FillSearchModeCombo(QComboBox* combo);
void FillNoYesCombo(QComboBox* combo);

// An item's value is its ModulationCode.
void FillModulationCombo(QComboBox* combo, CardTypeCode type);

// Output symbol rates; an item's value is the rate in kBd. Other rates can be typed in.
enum class SymbolRateSet { Fractions, Usual };
void FillSymbolRateCombo(QComboBox* combo, SymbolRateSet set);

// An item's value is its CodeRateCode.
void FillViterbiRateCombo(QComboBox* combo, bool withAuto);

// The output channels, then "free " or "FM ". An item's value is its index in the plan, or kFreeChannelIndex.
void FillOutputChannelCombo(QComboBox* combo, const ChannelPlan& plan, const CardRecord& card,
                            Channel channel, const ChannelListStyle& style = {});

// For a list that has one item for each SAT input of the unit, in order.
void SelectInputCombo(QComboBox* combo, const BaseUnitRecord& unit, int slot, Channel channel);

}  // namespace nexo

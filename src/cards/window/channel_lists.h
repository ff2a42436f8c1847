// The lists of inputs, channels and grids that the card windows offer.
#pragma once

#include "core/files/settings.h"
#include "core/project/project_data.h"
#include "ui/controls.h"

namespace nexo {

// What the inputs that a card can choose from are called.
QStringList SatInputNames(BaseUnitType unitType, CardTypeCode type);
// An item's value is the input's index.
void FillInputCombo(QComboBox* combo, BaseUnitType unitType, CardTypeCode type);

// An item's value is its position.
void FillGuardIntervalCombo(QComboBox* combo, CardTypeCode type);

// The channels that a terrestrial or cable tuner can receive, then "free". An item's value is the frequency
// to tune to, in 0.1 MHz; that of "free" is 0.
void FillChannelCombo(QComboBox* combo, const ChannelPlan& plan, CardTypeCode type,
                      Flags<ChannelFlag> flags = {});
// The same, by the names and frequencies of one column of the plan.
void FillChannelCombo(QComboBox* combo, const ChannelPlan& plan, ChannelColumn column);

// The distances between a card's two outputs; an item's value is the distance in 10 kHz.
void FillChannelGridCombo(QComboBox* combo, const Settings& settings, CardTypeCode type);

}  // namespace nexo

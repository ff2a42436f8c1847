// Rules of the analogue TV outputs that several card families share: the TV norms a card offers, and the
// channel one up from a given output, for the second output of a pair.
#pragma once

#include "core/project/card_type_set.h"
#include "core/project/channel_plan.h"
#include "ui/controls.h"

namespace nexo {

// An item's value is its position, which is what the cards store.
void FillTvNormCombo(QComboBox* combo, CardTypeCode type);

struct AdjacentChannel {
    QString frequencyText;  // MHz with a decimal comma, "55,2"
    int planIndex;          // kFreeChannelIndex when no channel of the plan starts there
};

// `frequencyText` is the first output's, with a decimal comma or point. Text that is no number counts as 0.
AdjacentChannel AdjacentOutputChannel(const ChannelPlan& plan, const QString& frequencyText);

// Selects that channel in the second output's list, whose items carry their index in the plan, and gives
// the second output's frequency text.
QString SelectAdjacentOutputChannel(const ChannelPlan& plan, const QString& frequencyText,
                                    QComboBox* partner);

}  // namespace nexo

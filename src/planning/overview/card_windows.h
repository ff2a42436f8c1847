// Which settings window belongs to which card family.
#pragma once

#include "cards/window/card_window_run.h"
#include "ui/context.h"

namespace nexo {

struct CardWindowRow {
    CardTypeSet family;
    // Runs the family's window modally.
    std::function<CardWindowOutcome(Context&, SlotId, const CardWindowStart&, QWidget* parent)> run;
};

using CardWindows = std::vector<CardWindowRow>;

CardWindows AllCardWindows();

}  // namespace nexo

// The "Adjustment" window of the multi-program FM cards: one output level for each of the card's programs.
#pragma once

#include "measurement/level_dialog.h"

namespace nexo {

class PegelQuarnel : public LevelDialog {
public:
    PegelQuarnel(Context& context, SlotId slot, QWidget* parent = nullptr);

private:
    bool ReadLevels() override;
    bool WriteLevels() override;
};

// Behind the "Level control" buttons of both FM card windows.
void OpenFmLevelDialog(Context& context, SlotId slot, QWidget* parent);

}  // namespace nexo

// The "Adjustment" windows of the television cards.
#pragma once

#include "measurement/level_dialog.h"
#include "measurement/level_layouts.h"

namespace nexo {

// Output levels and, by card type, T levels, IF levels or RF offsets.
class Pegelanpassung : public LevelDialog {
public:
    Pegelanpassung(Context& context, SlotId slot, QWidget* parent = nullptr);

private:
    bool ReadLevels() override;
    bool WriteLevels() override;
    bool ReadLevelGroup();
    void FillLevelsForFirmware();

    QGroupBox* MakeFineGroup(Channel channel);
    void BindRfOffsets();

    const LevelLayout& layout_;
    std::vector<FormRow> levels_;
    std::array<QLineEdit*, 2> offsets_{};
};

// Output levels in tenths of a dB. A double click on the first label shows the tilts.
class Pegel_Tilt : public LevelDialog {
public:
    Pegel_Tilt(Context& context, SlotId slot, QWidget* parent = nullptr);

private:
    bool ReadLevels() override;
    bool WriteLevels() override;

    const LevelLayout& layout_;
};

// Behind the "Level" buttons of the card windows: runs whichever of the two suits the slot's card.
void OpenLevelAdjustment(Context& context, SlotId slot, QWidget* parent);

}  // namespace nexo

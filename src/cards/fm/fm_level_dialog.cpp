#include "cards/fm/fm_level_dialog.h"

#include "core/exchange/groups/level_groups.h"
#include "core/link/base_unit.h"
#include "core/project/fm_views.h"

namespace nexo {
namespace {

// +4.5 dB down to -30.0 dB in half dB; the byte counts the attenuation in half dB.
constexpr LevelScale kFmLevelScale{45, -300, 5, 5};
constexpr int kRowsPerColumn = 4;

}  // namespace

PegelQuarnel::PegelQuarnel(Context& context, SlotId slot, QWidget* parent)
    : LevelDialog(context, slot, WriteLock::None, parent) {
    CardLevelBlock& levels = Card().levels;
    std::vector<FormRow> rows;
    for (int program = 0; program < FmProgramCount(type_); ++program) {
        rows.push_back({QString("%1. Program:").arg(program + 1),
                        MakeLevelList(QString("level%1").arg(program + 1), kFmLevelScale, levels[program])});
    }
    Body().addWidget(LevelGroup("RF-Level", rows, kRowsPerColumn));
    ShowLevels();
}

bool PegelQuarnel::ReadLevels() {
    return ReadCardGroupA4(context_.link, slot_);
}

// The lists are already in the record, also when the unit then fails to answer.
bool PegelQuarnel::WriteLevels() {
    return IdentifyBaseUnit(context_.link, slot_) && WriteCardGroupA5(context_.link, slot_);
}

void OpenFmLevelDialog(Context& context, SlotId slot, QWidget* parent) {
    PegelQuarnel(context, slot, parent).exec();
}

}  // namespace nexo

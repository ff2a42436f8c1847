// A form laid out on a grid, for pages where one control stands beside several rows, such as the dec/hex
// toggle beside the TS-ID and ON-ID of an input.
#pragma once

#include <QGridLayout>

#include "ui/controls.h"

namespace nexo {

// Labels in column 0, fields in 1, units in 2; column 3 takes what room is left. Each label is its field's
// buddy. Row n of the grid is rows[n].
QGridLayout* FormGrid(const std::vector<FormRow>& rows);

// Shows or hides a field of a FormGrid together with its label and unit.
void SetGridRowVisible(QWidget* field, bool visible);

}  // namespace nexo

/*
 * Lays out rows of label, field and unit, and later shows or hides such a row as a whole. Each
 * field carries its row's other widgets in a dynamic property, so a caller needs no more than the
 * field to reach them.
 */
#include "cards/window/form_grid.h"

#include "ui/label.h"

namespace nexo {
namespace {

constexpr auto kGridCompanions = "gridRowCompanions";

}  // namespace

QGridLayout* FormGrid(const std::vector<FormRow>& rows) {
    auto* grid = new QGridLayout;
    for (int row = 0; row < int(rows.size()); ++row) {
        QList<QWidget*> companions;
        auto* label = new TextLabel(rows[row].label);
        label->setBuddy(rows[row].field);
        grid->addWidget(label, row, 0);
        companions << label;
        grid->addWidget(rows[row].field, row, 1);
        if (!rows[row].unit.isEmpty()) {
            auto* unit = new TextLabel(rows[row].unit);
            grid->addWidget(unit, row, 2);
            companions << unit;
        }
        rows[row].field->setProperty(kGridCompanions, QVariant::fromValue(companions));
    }
    grid->setColumnStretch(3, 1);
    return grid;
}

void SetGridRowVisible(QWidget* field, bool visible) {
    // A field that did not come through FormGrid has no such property: the list is then empty, and
    // the field alone changes.
    const auto companions = field->property(kGridCompanions).value<QList<QWidget*>>();
    for (QWidget* widget : companions + QList{field}) {
        if (widget->parentWidget() || !visible)  // Shown without a parent, it would become a window.
            widget->setVisible(visible);
    }
}

}  // namespace nexo

// The program's own icons.
#pragma once

#include <QIcon>

namespace nexo {

// One of the drawings in app/icons, by its name without the ending.
QIcon AppIcon(const QString& name);

// A base unit that bears its number.
QIcon BaseUnitIcon(int number);

}  // namespace nexo

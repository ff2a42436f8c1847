// Service functions hide behind a double click on a label.
#pragma once

#include <QWidget>

#include <functional>

namespace nexo {

void OnDoubleClick(QWidget* widget, std::function<void()> action);

}  // namespace nexo

// The status text and progress bar at the foot of a window that talks to devices.
#pragma once

#include <QLabel>
#include <QProgressBar>

#include "core/progress.h"

namespace nexo {

class ProgressLine : public QWidget, public Progress {
    Q_OBJECT

public:
    explicit ProgressLine(QWidget* parent = nullptr);

    // No text and an empty bar.
    void Clear();

protected:
    void Changed() override;

private:
    QLabel* status_;
    QProgressBar* bar_;
};

// Progress as text alone, in a label of a window: for reads whose length isn't known beforehand.
class ProgressText : public Progress {
public:
    explicit ProgressText(QLabel& label) : label_(label) {}

protected:
    void Changed() override { label_.setText(Text()); }

private:
    QLabel& label_;
};

}  // namespace nexo

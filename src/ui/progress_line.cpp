/*
 * Shows progress as text above a thin bar, with Changed() copying what Progress holds into both
 * widgets.
 */
#include "ui/progress_line.h"

#include "ui/controls.h"

namespace nexo {

ProgressLine::ProgressLine(QWidget* parent)
    : QWidget(parent), status_(MakeValueLabel("status")), bar_(Named<QProgressBar>("progress")) {
    status_->setSizePolicy(QSizePolicy::Ignored,
                           QSizePolicy::Preferred);  // A long text must not resize the window.
    bar_->setTextVisible(false);
    bar_->setFixedHeight(fontMetrics().height() / 2 + 2);
    bar_->setValue(0);

    QVBoxLayout* layout = Column({status_, bar_});
    layout->setContentsMargins({});
    layout->setSpacing(2);
    setLayout(layout);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ProgressLine::Clear() {
    SetText({});
    SetPosition(0);
}

void ProgressLine::Changed() {
    status_->setText(Text());
    // The maximum goes first, because QProgressBar ignores a value outside its range: going from
    // 10 of 10 to 50 of 100, the 50 would be lost.
    bar_->setMaximum(Maximum());
    bar_->setValue(Position());
}

}  // namespace nexo

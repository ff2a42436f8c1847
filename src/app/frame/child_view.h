// The main window's client area. It is empty but for notices and the trace of the last device exchanges.
#pragma once

#include <QPoint>
#include <QWidget>

#include "ui/context.h"

namespace nexo {

class CChildView : public QWidget {
public:
    struct Line {
        QString text;
        QColor color;  // invalid: the palette's
        QPoint at;     // the top left corner of the text

        bool operator==(const Line&) const = default;
    };

    CChildView(const Context& context, QWidget* parent);

    // Repaints when there is something new to show.
    void Refresh();
    const std::vector<Line>& ShownLines() const { return lines_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect Extent(const Line& line) const;  // where the text of the line is drawn

    const Context& context_;
    std::vector<Line> lines_;
};

}  // namespace nexo

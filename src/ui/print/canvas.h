// The sheet that every printout is drawn on. Positions are tenths of a millimetre on A4, from the top
// left corner, y growing downwards; the sheet is scaled to the printer's printable area.
#pragma once

#include <QPainter>

#include <functional>

#include "core/prompter.h"
#include "ui/print/print_target.h"

namespace nexo {

enum class PrintFont { Title, TitleUnderlined, Heading, Body, Small, Smaller };
enum class TextAlign { Left, Centre, Right };

class PrintCanvas {
public:
    static constexpr int kWidth = 2000;
    static constexpr int kHeight = 2860;
    static constexpr int kCentre = kWidth / 2;
    static constexpr int kLineHeight = 50;
    static constexpr int kTextDrop = 8;  // from the top of a cell to the top of its text

    explicit PrintCanvas(PrintTarget& printer) : printer_(printer) {}

    // Comes before anything is drawn. The first page starts the job, so a job without pages uses no paper.
    void StartPage();
    // False when the job could not be started or completed.
    [[nodiscard]] bool Finish();

    // `at` is the top of the text, at its left end, middle or right end. A text wider than `room` is
    // narrowed to fit.
    void Text(QPoint at, TextAlign align, PrintFont font, const QString& text, int room = kWidth);
    void Box(const QRect& box);

private:
    bool StartJob();

    PrintTarget& printer_;
    QPainter painter_;
    bool failed_ = false;
};

// Asks for the printer, lets `draw` make the pages and reports a job that fails. The print system makes
// the copies.
void PrintDocument(Prompter& prompter, const std::function<void(PrintCanvas&)>& draw);

}  // namespace nexo

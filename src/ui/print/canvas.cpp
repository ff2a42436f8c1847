#include "ui/print/canvas.h"

namespace nexo {
namespace {

constexpr int kLineWidth = 2;

int CellHeight(PrintFont font) {
    switch (font) {
    case PrintFont::Title:
    case PrintFont::TitleUnderlined: return 60;
    case PrintFont::Small: return 31;
    case PrintFont::Smaller: return 28;
    default: return 40;
    }
}

QFont MakeFont(PrintFont kind) {
    constexpr double kCellHeightInEm = 1.117;  // Arial's ascent and descent
    QFont font("Arial");
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(qRound(CellHeight(kind) / kCellHeightInEm));
    font.setUnderline(kind == PrintFont::TitleUnderlined);
    font.setBold(font.underline() || kind == PrintFont::Title || kind == PrintFont::Heading);
    return font;
}

}  // namespace

bool PrintCanvas::StartJob() {
    if (!painter_.begin(&printer_.Device()))
        return false;
    const QSizeF area = painter_.viewport().size();
    const double scale = std::min(area.width() / kWidth, area.height() / kHeight);
    painter_.translate((area.width() - kWidth * scale) / 2, 0);
    painter_.scale(scale, scale);
    painter_.setPen(QPen(Qt::black, kLineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    return true;
}

void PrintCanvas::StartPage() {
    if (!failed_)
        failed_ = !(painter_.isActive() ? printer_.NewPage() : StartJob());
}

bool PrintCanvas::Finish() {
    if (painter_.isActive() && (!painter_.end() || printer_.HasFailed()))
        failed_ = true;
    return !failed_;
}

void PrintCanvas::Text(QPoint at, TextAlign align, PrintFont font, const QString& text, int room) {
    if (failed_ || text.isEmpty())
        return;
    painter_.save();
    painter_.setFont(MakeFont(font));
    const QFontMetricsF metrics(painter_.font(), &printer_.Device());
    const double width = metrics.horizontalAdvance(text);
    painter_.translate(at);
    if (width > room)
        painter_.scale(room / width, 1);
    const double left = align == TextAlign::Left ? 0 : align == TextAlign::Centre ? -width / 2 : -width;
    painter_.drawText(QPointF(left, metrics.ascent()), text);
    painter_.restore();
}

void PrintCanvas::Box(const QRect& box) {
    if (!failed_)
        painter_.drawRect(box);
}

void PrintDocument(Prompter& prompter, const std::function<void(PrintCanvas&)>& draw) {
    PrintTarget* printer = prompter.ChoosePrinter();
    if (!printer)
        return;
    printer->SetDocumentName("Druck");
    PrintCanvas canvas(*printer);
    draw(canvas);
    // A job that fails is reported: ending without a word, the user would take a page that never came out
    // for printed.
    if (!canvas.Finish())
        prompter.Warn("The document can not be printed!\n\nPlease check the printer or the output file.",
                      "Print Error!");
}

}  // namespace nexo

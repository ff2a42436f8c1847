#include "ui/label.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace nexo {

CLabel::CLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
}

void CLabel::SetTextColor(const QColor& color) {
    SetColor(QPalette::WindowText, color);
}

void CLabel::SetBkColor(const QColor& color) {
    SetColor(QPalette::Window, color);
    setAutoFillBackground(color.isValid());
}

void CLabel::SetFontBold(bool bold) {
    QFont changed = font();
    changed.setBold(bold);
    setFont(changed);
}

void CLabel::SetFontUnderline(bool underline) {
    QFont changed = font();
    changed.setUnderline(underline);
    setFont(changed);
}

void CLabel::MakeLink() {
    isLink_ = true;
    SetTextColor(palette().color(QPalette::Link));
    SetFontUnderline(true);
    setCursor(Qt::PointingHandCursor);
}

void CLabel::mousePressEvent(QMouseEvent* event) {
    if (isLink_ && event->button() == Qt::LeftButton)
        QDesktopServices::openUrl(QUrl::fromUserInput(text()));
    QLabel::mousePressEvent(event);
}

void CLabel::SetColor(QPalette::ColorRole role, const QColor& color) {
    QPalette changed = palette();
    changed.setColor(role, color.isValid() ? color : QApplication::palette().color(role));
    setPalette(changed);
}

CLabel* MakeHeading(const QString& text) {
    auto* heading = new CLabel(text);
    heading->SetFontBold(true);
    return heading;
}

}  // namespace nexo

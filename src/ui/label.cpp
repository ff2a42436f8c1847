#include "ui/label.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QUrl>

#include "ui/text_metrics.h"

namespace nexo {
namespace {

constexpr int kUnwrappedWidth = 2000;

}  // namespace

QSize TextLabel::sizeHint() const {
    if (!Measured())
        Measure();
    if (!measuredFor_)
        return QLabel::sizeHint();
    Q_ASSERT(hint_ == QLabel::sizeHint());
    return hint_;
}

QSize TextLabel::minimumSizeHint() const {
    if (!Measured() || measuredPolicy_ != sizePolicy())
        Measure();
    if (!measuredFor_)
        return QLabel::minimumSizeHint();
    Q_ASSERT(minimumHint_ == QLabel::minimumSizeHint());
    return minimumHint_;
}

bool TextLabel::event(QEvent* event) {
    if (event->type() == QEvent::StyleChange)
        measuredFor_.reset();
    return QLabel::event(event);
}

void TextLabel::changeEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::FontChange || type == QEvent::ApplicationFontChange ||
        type == QEvent::ContentsRectChange)
        measuredFor_.reset();
    QLabel::changeEvent(event);
}

TextLabel::Shown TextLabel::Now() const {
    return {text(), alignment(), wordWrap(), indent(), margin(), textFormat(), buddy()};
}

void TextLabel::Measure() const {
    measuredFor_.reset();
    const Shown now = Now();
    const bool plain =
        now.format == Qt::PlainText || (now.format == Qt::AutoText && !Qt::mightBeRichText(now.text));
    if (now.text.isEmpty() || !plain)
        return;
    ensurePolished();
    if (focusPolicy() != Qt::NoFocus ||
        (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)))
        return;
    hint_ = SizeForWidth(-1);
    minimumHint_ = {SizeForWidth(0).width(),
                    std::min(SizeForWidth(QWIDGETSIZE_MAX).height(), hint_.height())};
    measuredPolicy_ = sizePolicy();
    measuredFor_ = now;
}

int TextLabel::heightForWidth(int width) const {
    if (!Measured())
        return QLabel::heightForWidth(width);
    const int height = SizeForWidth(width).height();
    Q_ASSERT(height == QLabel::heightForWidth(width));
    return height;
}

// QLabel's sum: the extent of the text, wrapped where it may be to a width that looks well, then indent,
// margin and contents margins.
QSize TextLabel::SizeForWidth(int width) const {
    if (minimumWidth() > 0)
        width = std::max(width, minimumWidth());
    const QFontMetrics metrics = fontMetrics();
    const QMargins margins = contentsMargins();
    const QSize contentsMargin(margins.left() + margins.right(), margins.top() + margins.bottom());
    int hextra = 2 * margin();
    int vextra = hextra;
    const int textFlags = Qt::TextExpandTabs | (wordWrap() ? Qt::TextWordWrap : 0);
    const Qt::Alignment align =
        QStyle::visualAlignment(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight,
                                QFlag(static_cast<int>(alignment()) | textFlags));
    int indentation = indent();
    if (indentation < 0 && frameWidth())
        indentation = metrics.horizontalAdvance(u'x') - margin() * 2;
    if (indentation > 0) {
        if (align & (Qt::AlignLeft | Qt::AlignRight))
            hextra += indentation;
        if (align & (Qt::AlignTop | Qt::AlignBottom))
            vextra += indentation;
    }
    int flags = static_cast<int>(align & ~(Qt::AlignVCenter | Qt::AlignHCenter));
    if (buddy() && text().contains(u'&')) {
        flags |= Qt::TextShowMnemonic;
        QStyleOption option;
        option.initFrom(this);
        if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
            flags |= Qt::TextHideMnemonic;
    }
    const bool tryWidth = width < 0 && wordWrap();
    if (tryWidth)
        width = std::min(metrics.averageCharWidth() * 80, maximumSize().width());
    else if (width < 0)
        width = 2000;
    width -= hextra + contentsMargin.width();
    // A text that doesn't wrap has one extent at any width: measured at one, it is laid out once.
    QRect extent = TextBounds(*this, wordWrap() ? width : kUnwrappedWidth, 2000, flags, text());
    if (tryWidth && extent.height() < 4 * metrics.lineSpacing() && extent.width() > width / 2)
        extent = TextBounds(*this, width / 2, 2000, flags, text());
    if (tryWidth && extent.height() < 2 * metrics.lineSpacing() && extent.width() > width / 4)
        extent = TextBounds(*this, width / 4, 2000, flags, text());
    return (QSize(extent.width() + hextra, extent.height() + vextra) + contentsMargin)
        .expandedTo(minimumSize());
}

CLabel::CLabel(const QString& text, QWidget* parent) : TextLabel(text, parent) {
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
    TextLabel::mousePressEvent(event);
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

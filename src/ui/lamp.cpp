#include "ui/lamp.h"

#include <QPainter>

namespace nexo {
namespace {

struct Look {
    QRgb color;
    const char* sign;
    const char* description;
};

Look LookOf(LampState state) {
    switch (state) {
    case LampState::Unknown: return {0x7B8794, "?", "not read yet"};
    case LampState::Good: return {0x2E9E4F, "✓", "OK"};
    case LampState::Warning: return {0xD98E04, "!", "warning"};
    case LampState::Fault: return {0xD13438, "✕", "fault"};
    case LampState::SwitchedOff: return {0x3E4651, "–", "switched off"};
    default: return {0xC3C8CE, "", "no state"};
    }
}

}  // namespace

Lamp::Lamp(const QString& subject, QWidget* parent) : QWidget(parent), subject_(subject) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    SetState(LampState::Dark);
}

void Lamp::SetState(LampState state) {
    state_ = state;
    const QString description = LookOf(state).description;
    setAccessibleName(subject_.isEmpty() ? description : subject_ + ": " + description);
    setToolTip(accessibleName());
    update();
}

QSize Lamp::sizeHint() const {
    const int diameter = fontMetrics().height() + 2;
    return {diameter, diameter};
}

void Lamp::paintEvent(QPaintEvent*) {
    const Look look = LookOf(state_);
    const QRectF disc = QRectF(rect()).adjusted(1, 1, -1, -1);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(look.color).darker(125));
    painter.setBrush(QColor(look.color));
    painter.drawEllipse(disc);

    QFont signFont = font();
    signFont.setBold(true);
    signFont.setPixelSize(qRound(disc.height() * 0.7));
    painter.setFont(signFont);
    painter.setPen(Qt::white);
    painter.drawText(disc, Qt::AlignCenter, look.sign);
}

}  // namespace nexo

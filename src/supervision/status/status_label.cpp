#include "supervision/status/status_label.h"

namespace nexo {
namespace {

struct Style {
    QColor background;
    QColor text;
    bool bold = false;
    const char* meaning = "";  // where only the colour would tell
};

Style StyleOf(StatusLook look) {
    switch (look) {
    case StatusLook::Blank: break;
    case StatusLook::NoInformation: return {{192, 192, 192}, Qt::black};
    case StatusLook::Good: return {{0, 224, 0}, Qt::black};
    case StatusLook::Warm: return {{224, 240, 0}, Qt::black, false, "warm"};
    case StatusLook::Hot: return {Qt::red, Qt::white, false, "too hot"};
    case StatusLook::CardFault: return {Qt::red, Qt::white, true};
    case StatusLook::SupplyFault: return {Qt::red, Qt::black, true};
    }
    return {};
}

}  // namespace

StatusLabel::StatusLabel(const QString& name, const QString& subject, const QString& widest,
                         const StatusLine& line)
    : subject_(subject) {
    setObjectName(name);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    SetFontBold(true);
    setMinimumSize(fontMetrics().horizontalAdvance(widest + "0000"), fontMetrics().height() * 5 / 4);
    Show(line);
}

void StatusLabel::Show(const StatusLine& line) {
    const Style style = StyleOf(line.look);
    setText(line.text);
    SetBkColor(style.background);
    SetTextColor(style.text);
    SetFontBold(style.bold);
    setAccessibleName(QString("%1: %2 %3").arg(subject_, line.text, style.meaning).trimmed());
    setToolTip(style.meaning);
}

}  // namespace nexo

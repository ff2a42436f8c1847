#include "app/frame/child_view.h"

#include <QPainter>

#include "core/link/trace.h"

namespace nexo {
namespace {

using Lines = std::vector<CChildView::Line>;

constexpr QColor kSent(0, 0, 255);
constexpr QColor kReceived(0, 170, 0);
constexpr QColor kAlarm(255, 0, 0);

// Each text has its own place, the newest exchange above the trace's heading and the older ones below it,
// 40 pixels to an exchange. The time-shared RF notice shares the room of the newest exchange.
constexpr QPoint kNoticeAt(10, 45);
constexpr QPoint kEnduranceAt(250, 75);
constexpr QPoint kTraceHeadingAt(10, 75);
constexpr QPoint kNewestSentAt(10, 40);
constexpr QPoint kOlderSentAt(10, 100);
constexpr int kExchangeHeight = 40;
constexpr int kReceivedBelowSent = 15;

// Age 0 is the newest exchange.
void AddExchange(Lines& lines, const DeviceLink& link, int age, QPoint sentAt) {
    const QString prefix = age == 0 ? QString() : QString("-%1. ").arg(age);
    const QString received = link.traceReceived.value(link.traceReceived.size() - 1 - age);
    lines.push_back({prefix + link.traceSent.value(link.traceSent.size() - 1 - age), kSent, sentAt});
    lines.push_back({prefix + received, received == kNoAnswerTraceLine ? kAlarm : kReceived,
                     sentAt + QPoint(0, kReceivedBelowSent)});
}

void AddTrace(Lines& lines, const Context& context) {
    lines.push_back({context.settings.debugInfoMode ? "Debug-Info Lesen ON / Ausschalten mit F6"
                                                    : "Trace ON / Ausschalten mit F6",
                     {},
                     kTraceHeadingAt});
    if (context.link.traceSent.isEmpty())
        return;
    AddExchange(lines, context.link, 0, kNewestSentAt);
    for (int age = 1; age < context.link.traceSent.size(); ++age)
        AddExchange(lines, context.link, age, kOlderSentAt + QPoint(0, kExchangeHeight * (age - 1)));
}

}  // namespace

CChildView::CChildView(const Context& context, QWidget* parent) : QWidget(parent), context_(context) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    connect(&context.link, &DeviceLink::TraceChanged, this, &CChildView::Refresh);
}

void CChildView::Refresh() {
    const DeviceLink& link = context_.link;
    Lines lines;
    if (link.Kobo4SessionOpen() && !link.timeSharedRfNotice.isEmpty())
        lines.push_back({link.timeSharedRfNotice, {}, kNoticeAt});
    if (context_.settings.enduranceTestMode)
        lines.push_back({"!!! Dauertestfunktion aktiv !!!", kAlarm, kEnduranceAt});
    if (link.traceLogEnabled)
        AddTrace(lines, context_);

    if (lines != lines_)
        update();
    lines_ = std::move(lines);
}

void CChildView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const Line& line : lines_) {
        painter.setPen(line.color.isValid() ? line.color : palette().color(QPalette::Text));
        painter.drawText(line.at + QPoint(0, fontMetrics().ascent()), line.text);
    }
}

}  // namespace nexo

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
// 40 pixels to an exchange. The time-shared RF notice shares the room of the newest exchange and the
// endurance banner the line of the heading: where the trace fills that room, they make way (see Refresh).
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

QRect CChildView::Extent(const Line& line) const {
    return {line.at, QSize(fontMetrics().horizontalAdvance(line.text), fontMetrics().height())};
}

// A notice drawn over a trace line would leave both unreadable. The RF notice takes the line above the newest
// exchange, and the endurance banner stands after a heading that reaches its place.
void CChildView::Refresh() {
    const DeviceLink& link = context_.link;
    Lines trace;
    if (link.traceLogEnabled)
        AddTrace(trace, context_);
    const auto overlapped = [&](const Line& notice) {
        return std::ranges::find_if(
            trace, [&](const Line& line) { return Extent(line).intersects(Extent(notice)); });
    };

    Lines lines;
    if (link.Kobo4SessionOpen() && !link.timeSharedRfNotice.isEmpty()) {
        Line notice{link.timeSharedRfNotice, {}, kNoticeAt};
        if (overlapped(notice) != trace.end())
            notice.at.setY(std::max(0, kNewestSentAt.y() - fontMetrics().lineSpacing()));
        lines.push_back(notice);
    }
    if (context_.settings.enduranceTestMode) {
        Line banner{"!!! Dauertestfunktion aktiv !!!", kAlarm, kEnduranceAt};
        for (auto line = overlapped(banner); line != trace.end(); line = overlapped(banner))
            banner.at.setX(Extent(*line).right() + 1 + fontMetrics().horizontalAdvance("    "));
        lines.push_back(banner);
    }
    lines.insert(lines.end(), trace.begin(), trace.end());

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

#include "app/frame/child_view.h"

#include <QPainter>

#include "core/link/trace.h"

namespace nexo {
namespace {

using Lines = std::vector<CChildView::Line>;

constexpr int kMargin = 10;
constexpr QColor kSent(0, 0, 255);
constexpr QColor kReceived(0, 170, 0);
constexpr QColor kAlarm(255, 0, 0);

// Age 0 is the newest exchange.
void AddExchange(Lines& lines, const DeviceLink& link, int age) {
    const QString prefix = age == 0 ? QString() : QString("-%1. ").arg(age);
    const QString received = link.traceReceived.value(link.traceReceived.size() - 1 - age);
    lines.push_back({prefix + link.traceSent.value(link.traceSent.size() - 1 - age), kSent});
    lines.push_back({prefix + received, received == kNoAnswerTraceLine ? kAlarm : kReceived});
    lines.emplace_back();
}

void AddTrace(Lines& lines, const Context& context) {
    AddExchange(lines, context.link, 0);
    lines.push_back({context.settings.debugInfoMode ? "Debug-Info Lesen ON / Ausschalten mit F6"
                                                    : "Trace ON / Ausschalten mit F6"});
    lines.emplace_back();
    for (int age = 1; age < context.link.traceSent.size(); ++age)
        AddExchange(lines, context.link, age);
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
        lines.push_back({link.timeSharedRfNotice});
    if (context_.settings.enduranceTestMode)
        lines.push_back({"!!! Dauertestfunktion aktiv !!!", kAlarm});
    if (link.traceLogEnabled)
        AddTrace(lines, context_);

    if (lines != lines_)
        update();
    lines_ = std::move(lines);
}

void CChildView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    int baseline = kMargin + fontMetrics().ascent();
    for (const Line& line : lines_) {
        painter.setPen(line.color.isValid() ? line.color : palette().color(QPalette::Text));
        painter.drawText(kMargin, baseline, line.text);
        baseline += fontMetrics().lineSpacing();
    }
}

}  // namespace nexo

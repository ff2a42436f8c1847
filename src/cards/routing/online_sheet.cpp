/*
 * Decides when the card is talked to. A tick of one of three timers first serves the page's
 * requests, then makes at most one exchange of its own: sending the rate lists, reading rates or
 * looking for news. What is still to be done is held in listsToSend_, measuring_ and pollArmed_,
 * which outlast a tick that finds the card busy. Derived sheets supply the reading, storing and
 * showing through virtual methods.
 */
#include "cards/routing/online_sheet.h"

#include <QScopedValueRollback>
#include <QTabWidget>

#include "ui/controls.h"
#include "ui/label.h"
#include "ui/progress_line.h"

namespace nexo {
namespace {

constexpr Milliseconds kRequestInterval{200};
constexpr Milliseconds kRateInterval{1500};
constexpr Milliseconds kPollInterval{10000};

}  // namespace

OnlineSheet::OnlineSheet(Context& context, SlotId slot, const OnlineSheetLook& look,
                         const routing::StreamFamily& family)
    : CardPage(context, slot),
      family_(family),
      tabs_(Named<QTabWidget>(look.tabsName)),
      readStatus_(MakeValueLabel(look.statusName)),
      newInformation_(Named<CLabel>("newInformation", "There are new service information!")),
      requestTimer_(new IdleTimer(context.busy, kRequestInterval, [this] { ServeRequests(Tick::Requests); })),
      rateTimer_(new IdleTimer(context.busy, kRateInterval, [this] { ServeRequests(Tick::Rates); })),
      pollTimer_(new IdleTimer(context.busy, kPollInterval, [this] { ServeRequests(Tick::Poll); })) {
    for (QTimer* timer : {requestTimer_, rateTimer_, pollTimer_})
        timer->setParent(this);
    newInformation_->SetFontBold(true);
    newInformation_->SetTextColor(QColor(255, 0, 0));
    newInformation_->hide();

    // A window starts with nothing read.
    for (int output = 0; output < kStreamOutputCount; ++output) {
        context.live.liveServiceInfo[output] = {};
        context.live.livePidInfo[output] = {};
    }
    QPushButton* read =
        MakeButton("readStreamInformation", look.readText, [this] { ReadStreamInformation(); });
    auto* layout = new QVBoxLayout(this);
    if (look.newsBeforeRead)
        layout->addLayout(Row({newInformation_, kStretch, read, readStatus_, kStretch}));
    else
        layout->addLayout(Row({read, readStatus_, kStretch, newInformation_}));
    layout->addWidget(tabs_, 1);
    requestTimer_->start();
}

void OnlineSheet::ReadStreamInformation() {
    // Stored first, because the read replaces the live records that hold the user's marks, and
    // Load below marks them anew from the stored routing. Otherwise edits since the last store
    // would be lost.
    StoreRouting();
    newInformation_->hide();
    bool complete = false;
    {
        // The guard ends before Load and StreamShown, since the latter may ask a question and
        // start exchanges of its own.
        const BusyGuard guard(context_.busy);
        ProgressText status(*readStatus_);  // the page says what it is reading
        complete = ReadStream(status);
    }
    if (complete) {
        pollArmed_ = true;
        pollTimer_->start();
    }
    // Mend: also after a failed read. The inputs read before the failure hold fresh records without routing
    // marks; left so, the next store would write them back as "nothing passes" over the stored routing.
    Load();
    StreamShown(complete);
}

// Only a change of state starts or stops anything; a repeated value just brings the pages' checks
// into line.
void OnlineSheet::SwitchMeasurement(bool on) {
    if (!measuring_ && on) {
        std::ignore = CollectRateLists();
        listsToSend_ = true;
        rateTimer_->start();
    } else if (measuring_ && !on) {
        StopMeasurement();
    }
    measuring_ = on;
    ShowMeasuring(on);
}

void OnlineSheet::StopMeasurement() {
    listsToSend_ = false;
    rateTimer_->stop();
    RatesStopped();
}

void OnlineSheet::ServeRequests(Tick tick) {
    ServePageRequests();
    RunDevicePart(tick);
}

// One exchange at a time: a question during one lets the timers tick on.
void OnlineSheet::RunDevicePart(Tick tick) {
    // A tick that comes during an exchange is dropped, not queued. Pending lists can go with the
    // next tick of any timer, while rates and news wait for their own timer.
    if (deviceBusy_ || context_.busy.IsActive())
        return;
    const QScopedValueRollback running(deviceBusy_, true);
    // Lists go before rates: a Rates tick that sends them returns without reading, and the first
    // reading comes 1500 ms later at the earliest. Until the stream has been read they stay
    // pending.
    if (listsToSend_ && read_.streamInfoRead) {
        listsToSend_ = false;
        const BusyGuard guard(context_.busy, {.waitCursor = false});
        std::ignore = routing::WriteRateLists(context_.link, slot_, family_);
        return;
    }
    if (tick == Tick::Rates && measuring_)
        return ReadRates();
    if (tick == Tick::Poll && read_.streamInfoRead && pollArmed_) {
        // Disarmed before the exchange and armed again here only if there was nothing new, so
        // polling rests once the notice is up.
        pollArmed_ = false;
        const BusyGuard guard(context_.busy, {.waitCursor = false});
        switch (routing::PollNewServiceInformation(context_.link, slot_, read_, family_.inputs)) {
        case routing::PollResult::NewInformation: newInformation_->show(); break;
        case routing::PollResult::Nothing: pollArmed_ = true; break;
        case routing::PollResult::Failed: break;
        }
    }
}

void OnlineSheet::ReadRates() {
    routing::RateReading reading = routing::RateReading::FailedLater;
    {
        const BusyGuard guard(context_.busy, {.waitCursor = false});
        reading = routing::ReadMeasuredRates(context_.link, slot_, family_);
    }
    // FailedAtOnce stops the rate timer. FailedLater only leaves out this round, and the next tick
    // tries again.
    if (reading == routing::RateReading::FailedAtOnce)
        return StopMeasurement();
    if (reading == routing::RateReading::Done)
        RatesRead();
}

}  // namespace nexo

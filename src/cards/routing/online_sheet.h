// The frame that every online routing page stands on: the read button with the read's progress, the label
// that tells of new service information, the output tabs, and three timers. One serves what the output pages
// ask for, one reads the measured rates while the measurement runs, one asks the card for news after a read;
// one exchange runs at a time. A family says how its frame looks in an OnlineSheetLook, how its card is read
// in a StreamFamily, and what its pages do in the overrides.
#pragma once

#include "cards/routing/online_stream_read.h"
#include "cards/window/card_page.h"
#include "ui/busy_guard.h"

class QTabWidget;

namespace nexo {

class CLabel;

// What an output page asks of the online page that holds it, which serves and clears each at its next tick.
struct OnlinePageRequests {
    bool rebuildRequest = false;      // the views are to be built anew
    bool applyChecksRequest = false;  // the check marks are to be taken into the live records
    bool rateCheckChanged = false;    // the measurement box was clicked
};

struct OnlineSheetLook {
    const char* tabsName = "outputs";
    const char* readText = "Read stream information";
    const char* statusName = "readStatus";
    // The news label stands left of the read button and its progress; else right of them.
    bool newsBeforeRead = false;
};

class OnlineSheet : public CardPage {
    Q_OBJECT

public:
    // What the page's timers do; public, so that the window and tests can have it done at once.
    enum class Tick { Requests, Rates, Poll };
    void ServeRequests(Tick tick = Tick::Requests);

    // Stores the routing, reads what the card's inputs carry and shows it again, also after a failed read.
    void ReadStreamInformation();
    // Nothing polls the card for news until the next read, or until the page is shown again.
    void StopPolling() { pollArmed_ = false; }
    bool MeasurementOn() const { return measuring_; }

protected:
    OnlineSheet(Context& context, SlotId slot, const OnlineSheetLook& look,
                const routing::StreamFamily& family);

    // The routing that the live records show, into the project.
    virtual void StoreRouting() = 0;
    // The family's read into the live records; true when it completed.
    virtual bool ReadStream(Progress& progress) = 0;
    // Runs after a read has been shown.
    virtual void StreamShown(bool /*complete*/) {}
    // What the output pages have asked for since the last tick.
    virtual void ServePageRequests() = 0;
    // The PIDs to measure; true when a list changed.
    virtual bool CollectRateLists() = 0;
    // The counts came in and are to be shown.
    virtual void RatesRead() = 0;
    // The measurement has stopped: the views show no rates.
    virtual void RatesStopped() = 0;
    // Every output page's box shows whether the measurement runs.
    virtual void ShowMeasuring(bool on) = 0;

    // The measurement box was switched.
    void SwitchMeasurement(bool on);
    void StopMeasurement();
    // The lists changed while the measurement runs: they go to the card at the next tick.
    void NoteRateLists(bool changed) { listsToSend_ |= changed; }
    void ArmPolling() { pollArmed_ = read_.streamInfoRead; }
    void DisarmPolling() { pollArmed_ = false; }

    QTabWidget& Tabs() const { return *tabs_; }
    routing::OnlineReadState read_;

private:
    void RunDevicePart(Tick tick);
    void ReadRates();

    const routing::StreamFamily& family_;
    QTabWidget* tabs_;
    QLabel* readStatus_;
    CLabel* newInformation_;
    IdleTimer* requestTimer_;
    IdleTimer* rateTimer_;
    IdleTimer* pollTimer_;

    bool measuring_ = false;
    bool listsToSend_ = false;
    bool pollArmed_ = false;
    bool deviceBusy_ = false;
};

}  // namespace nexo

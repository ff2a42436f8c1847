// The "Online-Routing" page of the service-filter card window: what the card receives on inputs A and B,
// with one output page each on which the user passes and drops services and components, and the data
// rates that the outputs then carry.
#pragma once

#include "cards/routing/online_sheet.h"
#include "cards/routing/service_filter_online_read.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidgetItem;

namespace nexo {

class CLabel;
class CTreeCtrlColor;

// One output: its input's services with check boxes, and what the output carries.
class Karte_ServFilter_Online_Routing : public QWidget {
    Q_OBJECT

public:
    explicit Karte_ServFilter_Online_Routing(int output);

    const int output;
    QGroupBox* selection;
    CTreeCtrlColor* serviceTree;
    CTreeCtrlColor* outputTree;
    QCheckBox* measureDataRate;
    CLabel* maxRate;
    CLabel* nullRate;
    CLabel* overflow;

    // A check box of the service tree may have changed; the online page takes the boxes on its next tick.
    bool selectionChanged = false;
};

class Karte_ServFilter_Online : public OnlineSheet {
    Q_OBJECT

public:
    // `activeOutputTab` is the output that the pages with a tab per output show, shared between them.
    Karte_ServFilter_Online(Context& context, SlotId slot, int& activeOutputTab);

    void Load() override;

    // The routing chosen on both outputs into the card's filters. Close and Program store only this while
    // the page is in front.
    bool StoreOnlineRoutingAllOutputs();
    bool StoreInFront() override { return StoreOnlineRoutingAllOutputs(); }

    // After the card was programmed or restarted its next read allows it more time.
    void AllowRestartTime();

protected:
    // Leaving stores the routing of both outputs and stops looking for new service information.
    bool StoreRules() override;

private:
    void StoreRouting() override { StoreOnlineRoutingAllOutputs(); }
    bool ReadStream(Progress& progress) override;
    // Shows the output that came in front, and takes the check boxes of the output in front that changed.
    void ServePageRequests() override;
    void ServeSelectionChange();
    bool CollectRateLists() override;
    void RatesRead() override;
    void RatesStopped() override;
    void ShowMeasuring(bool on) override;

    LiveServiceInfoRecord& InfoOf(int output) const;
    Karte_ServFilter_Online_Routing& Output(int output) const { return *outputs_[output]; }
    int ActiveOutput() const;

    void RebuildServiceViewTrees();
    void ShowToggledServices(int output, const std::vector<std::vector<bool>>& remappedBefore);
    void BuildServiceViewTree(int output, bool full);
    void BuildOutputStreamTree(int output, bool full);
    void ShowMeasurement(int output);
    void ApplyRoutingToAllOutputs();
    void SelectionChanged(int output);

    int& activeOutputTab_;
    std::array<Karte_ServFilter_Online_Routing*, 2> outputs_;
    int shownOutput_ = 0;  // the output in front when the requests were last served

    bool ratesValid_ = false;
    std::uint32_t siDataRate_ = 0;  // bit/s
    bool filling_ = false;
};

}  // namespace nexo

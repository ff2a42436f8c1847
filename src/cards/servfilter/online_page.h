// The "Online-Routing" page of the service-filter card window: what the card receives on inputs A and B,
// with one output page each on which the user passes and drops services and components, and the data
// rates that the outputs then carry.
#pragma once

#include "cards/servfilter/online_read.h"
#include "cards/window/card_page.h"
#include "ui/busy_guard.h"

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
};

class Karte_ServFilter_Online : public CardPage {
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
    void StopNewInfoCheck() { checkNewInfo_ = false; }

    void ReadStreamInformation();

protected:
    // Leaving stores the routing of both outputs and stops looking for new service information.
    bool StoreRules() override;

private:
    LiveServiceInfoRecord& InfoOf(int output) const;
    Karte_ServFilter_Online_Routing& Output(int output) const { return *outputs_[output]; }
    int ActiveOutput() const;

    void RebuildServiceViewTrees();
    void BuildServiceViewTree(int output, bool full);
    void BuildOutputStreamTree(int output, bool full);
    void ShowMeasurement(int output);
    void ApplyRoutingToAllOutputs();
    void SelectionChanged(int output);
    void OutputTabChanged();

    void SwitchMeasurement(bool on);
    void StopRates();
    void MeasurementTick();
    void NewInfoTick();

    int& activeOutputTab_;
    QPushButton* readButton_;
    QLabel* progress_;
    CLabel* newInfo_;
    QTabWidget* tabs_;
    std::array<Karte_ServFilter_Online_Routing*, 2> outputs_;
    IdleTimer* newInfoTimer_;
    IdleTimer* measurementTimer_;

    OnlineReadState read_;
    bool checkNewInfo_ = false;
    bool measuring_ = false;
    bool setupRequest_ = false;
    bool ratesValid_ = false;
    std::uint32_t siDataRate_ = 0;  // bit/s
    bool filling_ = false;
};

}  // namespace nexo

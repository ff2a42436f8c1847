// The stream-information tool: shows what an MTP card receives, and lets the user tick its filters.
#pragma once

#include "cards/qam/mtp/data_rate_box.h"
#include "cards/qam/mtp/filter_tree.h"
#include "ui/dialog.h"
#include "ui/label.h"

namespace nexo {

class Karte_D_Twin4_SI : public Dialog {
    Q_OBJECT

public:
    Karte_D_Twin4_SI(Context& context, SlotId slot, QWidget* parent = nullptr);

    // Whether ticks of services or of the Barker channel's PIDs changed.
    bool FiltersChanged() const { return changed_; }

    // Every ten seconds, once the stream was read.
    void PollCard();

protected:
    bool Store() override;

private:
    // Which lists need not be read again when the view changes.
    struct Loaded {
        bool services = false;
        bool usefulPids = false;
        bool barkerPids = false;
    };

    void LayOut();
    bool ShowsServices() const { return serviceView_->isChecked(); }
    bool EnterMtpMode();

    void OnReadStreamInformation();
    void OnViewChosen();
    bool LoadStreamLists();
    bool ReadMissingLists(mtp::StreamLists& lists, Loaded& loaded);
    void BuildStreamTrees();
    void ShowTicks();
    void StoreTreeFilters();

    void TickService(int row, bool ticked);
    void TickPid(mtp::PidList& pids, int row, bool ticked);
    void OnPidRemapping();
    void OnSiProcessing();

    void OnSetFilters();
    void OnReadFilters();
    void OnResetCard();
    void OnLogbook();
    void OnMeasurementDue();

    Context& context_;
    const SlotId slot_;
    MtpView& filters_;
    mtp::StreamLists lists_;
    Loaded loaded_;

    mtp::FilterTree* dropTree_;
    mtp::FilterTree* passTree_;
    const mtp::FilterTree* lastUsedTree_;
    QRadioButton* serviceView_;
    QCheckBox* siProcessing_;
    CLabel* newInformationNote_;
    mtp::DataRateBox* dataRates_;
    QLabel* status_;
    IdleTimer pollTimer_;

    bool changed_ = false;
    bool newInformation_ = false;
    // A restarted card is left alone for a while, and then reports all its services as new.
    int pollsToSkip_ = 0;
    bool acknowledgePending_ = false;
};

}  // namespace nexo

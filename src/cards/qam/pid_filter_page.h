// The PID filters of the twin-4 card without the MTP function, and the measurement of its FIFO. The lists are
// edited in the record itself.
#pragma once

#include "cards/window/card_page.h"

namespace nexo {

class Karte_D_Twin4_Page_Opt : public CardPage {
    Q_OBJECT

public:
    Karte_D_Twin4_Page_Opt(Context& context, SlotId slot);

    void Load() override { ShowPidFilterLists(); }
    bool StoreRules() override { return ConfirmPassFilters(); }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QGroupBox* MakeListGroup(Channel channel);
    QGroupBox* MakeFifoGroup();

    void ShowPidFilterLists();
    void AddPid(Channel channel);
    void DeletePid(Channel channel);
    bool ConfirmPassFilters();
    void ProgramPidFilters();
    void TakeOverPidFilters();

    void ToggleFifoMeasurement();
    void StopFifoMeasurement();
    void MeasureFifo();

    std::array<QComboBox*, 2> lists_{};
    QLabel* peakFill_ = MakeValueLabel("peakFill");
    QLabel* actualFill_ = MakeValueLabel("actualFill");
    QLabel* lostPackets_ = MakeValueLabel("lostPackets");
    QPushButton* measure_;
    IdleTimer fifoTimer_;  // runs for as long as the measurement does
};

}  // namespace nexo

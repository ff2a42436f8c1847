// The window of the twin-4 modulators: two satellite inputs, filtered and joined into one QAM output.
#pragma once

#include "cards/qam/twin_window_base.h"

namespace nexo {

class Karte_D_Twin4_Page_Opt;
class Karte_D_Twin4_Page_Tree;

class Karte_D_Twin4_Sheet : public TwinWindowBase {
    Q_OBJECT

public:
    Karte_D_Twin4_Sheet(Context& context, SlotId slot, QWidget* parent = nullptr);

protected:
    bool Read(CardRun& run) override;
    bool Program(CardRun& run) override;
    bool Store() override;
    void OpenBitErrorMeasurement(Channel channel) override;
    // Only the PID lists show the record again; the other pages keep what they show.
    void ShowPagesAfterProgramming(bool programmed) override;

private:
    void AddMtpPage();
    bool ReadPidFilters(CardRun& run);
    bool WritePidFilters(CardRun& run);
    bool ReadMtpSettings(CardRun& run);
    bool WriteMtpSettings(CardRun& run);
    bool WriteMtpNetworkSettings(CardRun& run);

    Karte_D_Twin4_Page_Tree* mtpPage_ = nullptr;
    Karte_D_Twin4_Page_Opt* pidFilterPage_ = nullptr;
};

}  // namespace nexo

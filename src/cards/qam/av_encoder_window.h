// The window of the AV encoder cards: one video and audio input to a one-service QAM or COFDM channel and
// ASI.
#pragma once

#include "cards/window/card_window.h"

namespace nexo {

class Karte_AV_QAM_Dlg : public CardWindow {
    Q_OBJECT

public:
    Karte_AV_QAM_Dlg(Context& context, SlotId slot, QWidget* parent = nullptr);

protected:
    bool Read(CardRun& run) override;
    bool Program(CardRun& run) override;
    void ShowPagesAfterProgramming(bool programmed) override;

private:
    bool ReadStatus();
    void ShowAvErrorInfo();
    void OpenTiltAdjustment();
};

}  // namespace nexo

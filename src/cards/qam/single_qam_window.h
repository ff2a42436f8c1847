// The window of the single-channel QAM cards: one satellite input to one QAM output.
#pragma once

#include "cards/window/card_window.h"

namespace nexo {

class Karte_D_Dlg : public CardWindow {
    Q_OBJECT

public:
    Karte_D_Dlg(Context& context, SlotId slot, QWidget* parent = nullptr);

protected:
    bool Read(CardRun& run) override;
    bool Program(CardRun& run) override;

private:
    bool ReadParametersAndStatus(CardRun& run);
    bool ReadVersion(CardRun& run);
    bool CheckVersionRules(const CardParameterBlock& installed);
};

}  // namespace nexo

// The settings window of the four-channel FM converter card: its inputs on one page, its outputs on the
// other. Every button acts at once. The pages are stored together, on Close and before programming. A page
// that refuses its values stops "Program card" before anything is sent: going on would program what the
// page stored last, not what it shows.
#pragma once

#include "cards/window/card_window.h"

namespace nexo {

class Karte_Quad_FMC_Input;
class Karte_Quad_FMC_Output;
struct QuadFmOutputTools;

class Karte_Quad_FMC_Sheet : public CardWindow {
    Q_OBJECT

public:
    Karte_Quad_FMC_Sheet(Context& context, SlotId slot, QWidget* parent = nullptr);

protected:
    bool Read(CardRun& run) override;
    bool Program(CardRun& run) override;
    // The pages keep what they show; only the status is shown again.
    void ShowPagesAfterProgramming(bool /*programmed*/) override {}

private:
    QuadFmOutputTools OutputTools();
    bool ReadState(CardRun& run);

    Karte_Quad_FMC_Input* inputs_;
    Karte_Quad_FMC_Output* outputs_;
};

}  // namespace nexo

// The window of the Quad-SF transport-stream cards: their inputs, RF outputs and SI/PSI processing, read
// from and programmed into the card as configuration tables.
#pragma once

#include "cards/window/card_window.h"

namespace nexo {

class Karte_Quad_SF_Config_Sheet;
class Karte_Quad_SF_M_Input;
class Karte_Quad_SF_Online;
class Karte_Quad_SF_Output;

class Karte_Quad_SF_Sheet : public CardWindow {
    Q_OBJECT

public:
    Karte_Quad_SF_Sheet(Context& context, SlotId slot, QWidget* parent = nullptr);

    Karte_Quad_SF_Output& OutputPage() const { return *outputPage_; }

protected:
    bool Read(CardRun& run) override;
    bool Program(CardRun& run) override;
    void ShowPagesAfterReading() override;
    void ShowPagesAfterProgramming(bool programmed) override;
    bool UpdateCardFromPages() override;
    void ShowStatus() override;

private:
    void AddInputPage();
    void AddLogbookButton();
    void OpenCardLogbook();
    void ShowQuadSfInputStatus();
    void RestartQuadSfCard();
    // After programming: until every used input has a signal, for at most 12 s.
    bool AwaitInputSignals(CardRun& run);
    void AddOnlinePage();

    Karte_Quad_SF_Online* onlinePage_ = nullptr;

    Karte_Quad_SF_M_Input* multiStandardPage_ = nullptr;
    Karte_Quad_SF_Output* outputPage_ = nullptr;
    int activeOutputTab_ = 0;  // shared by the pages that have one tab for each output
};

}  // namespace nexo

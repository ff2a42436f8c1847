// The window of the transcoder cards, which decode up to four services and put them out as analogue TV
// channels. Their settings travel as XML sections.
#pragma once

#include "cards/window/card_window.h"

namespace nexo {

class Karte_Quad_SF_M_Input;
class Karte_Quad_TC_Hardware;
class Karte_Quad_TC_Output;
class Karte_Quad_TC_ProgSelect;

class Karte_Quad_TC_Sheet : public CardWindow {
    Q_OBJECT

public:
    Karte_Quad_TC_Sheet(Context& context, SlotId slot, QWidget* parent = nullptr);

    // Sends an XML file of the user's choice to the card, for trials. Nothing in the window offers it.
    void SendXmlTestFile();

protected:
    bool Read(CardRun& run) override;
    bool Program(CardRun& run) override;
    void ShowPagesAfterReading() override;
    void ShowPagesAfterProgramming(bool programmed) override;
    void ShowStatus() override;

private:
    void SetSoundDefaults();
    CardPage* MakeInputPage();
    void ResetCard();
    void RefreshCardStatus();
    bool ReadParameters(DeviceLink& link);
    bool NameChannels();
    bool ShowHardware();
    bool AwaitDecoders(CardRun& run);

    Karte_Quad_TC_Hardware* hardwarePage_;
    Karte_Quad_SF_M_Input* multiStandardPage_ = nullptr;
    Karte_Quad_TC_Output* outputPage_ = nullptr;
    Karte_Quad_TC_ProgSelect* programPage_ = nullptr;
};

}  // namespace nexo

// The window of the service-filter cards: two inputs whose services are filtered, remapped and, with CI
// hardware, descrambled into two transport streams, sent out as RF or over four ASI outputs.
#pragma once

#include "cards/window/card_window.h"

namespace nexo {

class Karte_ServFilter_Hardware;
class Karte_Quad_SF_M_Input;
class Karte_ServFilter_CAM_Sheet;
class Karte_ServFilter_Online;

class Karte_ServFilter_Sheet : public CardWindow {
    Q_OBJECT

public:
    Karte_ServFilter_Sheet(Context& context, SlotId slot, QWidget* parent = nullptr);

    // The pages in the order of their tabs. The CAM page is there only while the card has CI hardware.
    enum PageIndex { kHardwarePage, kInputPage, kOutputPage, kSiConfigPage, kOnlinePage, kCamPage };

    void RestartServiceFilterCard();

signals:
    // The card restarts: the online routing stops looking for new service information until it reads again.
    void RestartBegun();
    // The card has been programmed or restarted, and needs time before its services can be read.
    void CardRestarted();
    // What the CAMs last reported may no longer hold.
    void CamStatesOutdated();

protected:
    bool Read(CardRun& run) override;
    bool Program(CardRun& run) override;
    void ShowPagesAfterReading() override;
    void ShowPagesAfterProgramming(bool programmed) override;
    bool UpdateCardFromPages() override;
    void ShowStatus() override;

private:
    bool UsesMultiStandardInput() const;
    bool HasCiHardware() const;
    void AddCardPage(CardPage* page, const QString& title, Stored stored = Stored::WhereverTheUserStands);
    // Adds or removes the CAM page as the CI hardware option says; the page shown stays in front.
    void AdjustCamPage();
    Karte_ServFilter_CAM_Sheet* MakeCamPage();
    void AfterRestart();

    Karte_ServFilter_Hardware* hardware_;
    CardPage* input_ = nullptr;
    Karte_Quad_SF_M_Input* multiStandardInput_ = nullptr;
    CardPage* output_ = nullptr;
    Karte_ServFilter_Online* online_;
    Karte_ServFilter_CAM_Sheet* cam_ = nullptr;
};

}  // namespace nexo

// The "SI-/PSI-Configuration" page of the Quad-SF card window: one inner page per output. It shows the
// outputs from the card's stream record and takes them back, then warns of identifiers that an output
// would carry twice.
#pragma once

#include "cards/quadsf/si_psi_rules.h"
#include "cards/window/card_page.h"

namespace nexo {

class Karte_Quad_SF_Config_Page;

class Karte_Quad_SF_Config_Sheet : public CardPage {
    Q_OBJECT

public:
    // `activeOutputTab` is the output shown last, which the window's other per-output pages share.
    Karte_Quad_SF_Config_Sheet(Context& context, SlotId slot, int& activeOutputTab);

    // Showing the outputs switches on what the cards without a service filter always have.
    void Load() override;

protected:
    // Takes in every output, edited or not. Never refuses: the conflict check only warns.
    bool StoreRules() override;
    // Shows the output that another per-output page showed last.
    void showEvent(QShowEvent* event) override;

private:
    void ShowActiveOutput();
    void ShowOutput(Karte_Quad_SF_Config_Page& page);
    // Takes the page into the record and shows it again, so that the page shows what storing it made of it.
    // What is taken in stays when the window is closed with Escape.
    void RefreshOutput(Karte_Quad_SF_Config_Page& page);

    int& activeOutputTab_;
    QTabWidget* outputs_;
    std::vector<Karte_Quad_SF_Config_Page*> pages_;
};

}  // namespace nexo

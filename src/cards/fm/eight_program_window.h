// The window of the eight-program FM cards: up to eight radio programs taken from the streams of two tuners,
// each put out as an FM carrier with RDS.
#pragma once

#include "cards/fm/service_search.h"
#include "cards/window/card_window.h"

namespace nexo {

class Karte_Quarnel_Page;
class Karte_Quarnel_pAusgang;

class Karte_Quarnel_Sheet : public CardWindow {
    Q_OBJECT

public:
    Karte_Quarnel_Sheet(Context& context, SlotId slot, QWidget* parent = nullptr);

    void RunServiceSearch();
    void SelectProgramService(int program);

protected:
    bool Read(CardRun& run) override;
    bool Program(CardRun& run) override;
    bool Store() override;

private:
    void SetProgramDefaults();
    // Identifies the unit; closes the window when the bus controller has just reported replacements.
    bool IdentifyUnit(CardRun& run);
    void ShowServiceErrorInfo();
    void CheckSignalQuality(Channel tuner);

    Karte_Quarnel_Page* inputPage_;
    Karte_Quarnel_pAusgang* programPage_;
    ServiceList services_;
    bool searchHint_ = true;  // no search ran since the window opened
};

}  // namespace nexo

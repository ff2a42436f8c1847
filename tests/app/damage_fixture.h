// For tests that let damaged bytes into the project, and then do with it what a user would.
#pragma once

#include "support/mutation.h"
#include "support/ui_fixture.h"

namespace nexo {

class DamageFixture : public UiFixture {
protected:
    // Every code of the card-type table once, a unit's worth at a time.
    static std::vector<std::vector<CardTypeCode>> UnitsOfEveryCardType();

    // A card with programs, output channels and, if it is a transcoder, all settings.
    sim::Card& Plan(SlotId slot, CardTypeCode type);

    // The texts of the channel overview, the printouts and the exports.
    void List();
    // The overviews, and the windows for the settings of units and project.
    void Show();
    // Each card's window, page by page, closed with the button that stores.
    void OpenCardWindows();
    void Print();
    // What the program has accepted, it must be able to save and open again.
    void SaveAndLoad();

    Mutator mutator;
};

}  // namespace nexo

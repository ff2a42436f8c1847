// The fixture for tests of one card's window with several pages.
#pragma once

#include "cards/window/card_window.h"
#include "support/ui_fixture.h"

namespace nexo {

class CardWindowFixture : public UiFixture {
protected:
    static constexpr SlotId kSlot{0, 0};

    template <std::derived_from<CardWindow> Window>
    QWidget& OpenWindow() {
        window = std::make_unique<Window>(context, kSlot);
        window->show();
        return *window;
    }

    // Brings a page to the front.
    QWidget& On(int tab) {
        auto& pages = Find<QTabWidget>(*window, "pages");
        pages.setCurrentIndex(tab);
        return *pages.currentWidget();
    }

    // Shows and leaves every page, so that each stores what it shows, and closes the window without a word.
    void VisitEveryPageAndClose() {
        for (int page = 0; page < Find<QTabWidget>(*window, "pages").count(); ++page)
            On(page);
        Click(*window, "close");
        EXPECT_FALSE(window->isVisible());
        EXPECT_THAT(prompter.Shown(), testing::IsEmpty());
    }

    // The parameter groups that a click exchanges with the card.
    std::vector<int> GroupsOf(const char* button) {
        headEnd.log.Clear();
        Click(*window, button);
        return headEnd.log.Groups({.slot = kSlot.slot});
    }

    CardRecord& card = project.Card(kSlot);
    std::unique_ptr<CardWindow> window;
};

}  // namespace nexo

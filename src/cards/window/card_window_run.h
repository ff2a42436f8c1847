// How the settings window of a card is started, and how it says what is to happen once it has closed.
#pragma once

#include <optional>

namespace nexo {

struct CardWindowStart {
    bool readCard = false;    // at once, as the user has just taken over the type of the installed card
    std::optional<int> page;  // to return to, when the window was rebuilt
};

struct CardWindowOutcome {
    static CardWindowOutcome Done() { return {}; }
    // The slot holds another card type now, whose window is to open and read the card.
    static CardWindowOutcome ReopenAndRead() { return {CardWindowStart{.readCard = true, .page = {}}}; }
    // The card needs another set of pages.
    static CardWindowOutcome RebuildOnPage(int page) { return {CardWindowStart{.page = page}}; }

    std::optional<CardWindowStart> next;  // nothing: no further window opens
};

}  // namespace nexo

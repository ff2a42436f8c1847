// A page of a card window. It stores what it shows, on every store: its bindings show and store the fields
// of its controls, and its own rules write what no binding does.
#pragma once

#include "ui/bindings.h"
#include "ui/context.h"
#include "ui/page_host.h"

namespace nexo {

class CardPage : public Page {
    Q_OBJECT

public:
    CardPage(Context& context, SlotId slot)
        : context_(context), slot_(slot), card_(context.project.Card(slot)) {}

    void Load() override {
        bindings_.Load();
        ShowStatus();
    }
    // Every leave and store, edited or not: the bound controls, then the page's own rules.
    bool Store() final { return bindings_.Store() && StoreRules(); }

    // Shows what the card last reported, and touches nothing that the user may have edited.
    virtual void ShowStatus() {}

protected:
    // What storing the page writes beyond its bound controls: bits it clears, defaults it sets, records of
    // other inputs it empties. Like the bindings, it runs whether or not anything was edited.
    virtual bool StoreRules() { return true; }

    Context& context_;
    const SlotId slot_;
    CardRecord& card_;
    Bindings bindings_;
};

}  // namespace nexo

// A page of a card window. Most pages only lay out bound controls, and need no code to load or store.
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
    bool Store() override { return bindings_.Store(); }

    // Shows what the card last reported, and touches nothing that the user may have edited.
    virtual void ShowStatus() {}

protected:
    Context& context_;
    const SlotId slot_;
    CardRecord& card_;
    Bindings bindings_;
};

}  // namespace nexo

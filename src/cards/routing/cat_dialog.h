// The CAT configuration of one output of a routing card: for each input, which CA systems pass, and which CA
// descriptors the card gives another Operator_ID.
#pragma once

#include <QButtonGroup>

#include "cards/routing/id_list_editor.h"
#include "ui/context.h"
#include "ui/dialog.h"

namespace nexo {

struct CardStreamRecord;

class Karte_Router_Offline_CAT : public Dialog {
    Q_OBJECT

public:
    // An output that takes its CAT from one input passes all CA systems of the others, from now on.
    Karte_Router_Offline_CAT(Context& context, SlotId slot, int output, QWidget* parent = nullptr);

protected:
    bool Store() override { return StoreCatLists(); }

private:
    void FillCatLists();
    // False, after a warning, when a descriptor to modify belongs to a CA system that does not pass.
    bool StoreCatLists();
    void SwitchCatInput(int input);

    Context& context_;
    CardStreamRecord& stream_;
    const int output_;
    int input_ = 0;
    std::array<QRadioButton*, 4> inputs_;
    IdListEditor* caSystemIds_;
    IdListEditor* descriptors_;
};

}  // namespace nexo

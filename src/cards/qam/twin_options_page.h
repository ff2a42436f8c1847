// The transport-stream options of one channel of a twin modulator: program filter, identifiers, CA
// descriptor and PID remapping.
#pragma once

#include "cards/qam/twin_features.h"
#include "cards/window/card_page.h"
#include "cards/window/id_edits.h"

namespace nexo {

class Karte_D_Twin_Page_opt : public CardPage {
    Q_OBJECT

public:
    Karte_D_Twin_Page_opt(Context& context, SlotId slot, Channel channel);

    void Load() override;
    bool StoreRules() override;

    // For channel B: from now on shares the number base with channel A's page and, on a card with one CA
    // descriptor, shows the one that is typed there.
    void Follow(Karte_D_Twin_Page_opt& optionsA);

private:
    QGroupBox* MakeProgramFilterGroup();
    QGroupBox* MakeStreamIdGroup();
    QGroupBox* MakeCatGroup();
    QGroupBox* MakeRemappingGroup();
    QLineEdit* MakeHexEdit(const QString& name, Le16* field);

    bool OwnsCat() const;
    void ShowCatState();

    const Channel channel_;
    const twin::Features& features_;
    IdEdits ids_;
    // Null on a card without CA descriptors.
    QGroupBox* catGroup_ = nullptr;
    QCheckBox* catProcessing_ = nullptr;
    QLineEdit* caSystemId_ = nullptr;
    QLineEdit* operatorId_ = nullptr;
};

}  // namespace nexo

// The first page of the service-filter card window: the front end of the inputs and the CI options. The
// window rebuilds its page set when they change.
#pragma once

#include "cards/servfilter/hardware_config.h"
#include "cards/window/card_page.h"

namespace nexo {

class Karte_ServFilter_Hardware : public CardPage {
    Q_OBJECT

public:
    Karte_ServFilter_Hardware(Context& context, SlotId slot);

    void Load() override;

signals:
    // Both come after the page has stored what the user chose.
    void InputTypeChanged();
    void OptionsChanged();

protected:
    bool StoreRules() override;

private:
    QGroupBox* MakeTunerGroup();
    QGroupBox* MakeOptionsGroup();
    CiOptions OptionsShown() const;
    // The last click wins, when both options would be on.
    void ClickOption(HardwareOption dropped);

    ModeBlock& mode_;
    QComboBox* inputTypeA_;
    QComboBox* inputTypeB_;
    QCheckBox* ciHardware_;
    QCheckBox* camCascade_;
    QCheckBox* tsSplitter_;
};

}  // namespace nexo

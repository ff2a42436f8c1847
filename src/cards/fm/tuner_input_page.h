// The first page of the eight-program FM card window: what each of the two tuners receives, and its status.
#pragma once

#include "cards/window/card_page.h"

namespace nexo {

class TunerStatusBox;

// What the card's tuners take in, by card type.
enum class FmInputKind { Asi, Cable, Satellite };
FmInputKind FmInputKindOf(CardTypeCode type);

struct TunerPageActions {
    std::function<void(Channel)> checkSignalQuality;
    Action showErrorInfo;
};

class Karte_Quarnel_Page : public CardPage {
    Q_OBJECT

public:
    Karte_Quarnel_Page(Context& context, SlotId slot, const TunerPageActions& actions);

    void Load() override;
    void ShowStatus() override;

private:
    QGroupBox* MakeTunerGroup(Channel tuner);
    void AddAsiRows(QFormLayout* form, Channel tuner);
    void AddCableRows(QFormLayout* form, Channel tuner);
    void AddSatelliteRows(QFormLayout* form, Channel tuner);
    void SetCableDefaults(Channel tuner);

    const FmInputKind kind_;
    std::array<TunerStatusBox*, 2> status_{};
};

}  // namespace nexo

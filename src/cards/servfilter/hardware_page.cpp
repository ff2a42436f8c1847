#include "cards/servfilter/hardware_page.h"

#include "core/project/card_stream_record.h"

namespace nexo {

Karte_ServFilter_Hardware::Karte_ServFilter_Hardware(Context& context, SlotId slot)
    : CardPage(context, slot), mode_(context.project.Stream(slot).mode) {
    setLayout(Column({Row({MakeTunerGroup(), MakeOptionsGroup(), kStretch}), kStretch}));
}

QGroupBox* Karte_ServFilter_Hardware::MakeTunerGroup() {
    const Choices types = ServiceFilterInputTypes(card_.cardType);
    // A type chosen, even the one shown, builds the window anew with the pages that it calls for.
    inputTypeA_ = MakeCombo("inputTypeA", types, [this] {
        Store();
        emit InputTypeChanged();
    });
    // Input B is always of input A's type.
    inputTypeB_ = MakeCombo("inputTypeB", types);
    inputTypeB_->setEnabled(false);
    return Group("Tuner type", Form({{"Input A:", inputTypeA_, {}}, {"Input B:", inputTypeB_, {}}}));
}

QGroupBox* Karte_ServFilter_Hardware::MakeOptionsGroup() {
    ciHardware_ = MakeCheckBox("ciHardware", "CI-Hardware (Version >= 40.xx)", [this] {
        Store();
        emit OptionsChanged();
        Load();
    });
    camCascade_ = MakeCheckBox("camCascade", "CAM-Cascade (Output A)",
                               [this] { ClickOption(HardwareOption::TsSplitter); });
    tsSplitter_ = MakeCheckBox("tsSplitter", "TS-Splitter (Input A)",
                               [this] { ClickOption(HardwareOption::CamCascade); });
    auto* group = Group("Card options", Column({ciHardware_, camCascade_, tsSplitter_}));
    group->setObjectName("cardOptions");
    return group;
}

void Karte_ServFilter_Hardware::Load() {
    const InputMode type = ShownInputType(card_.cardType, mode_);
    const CiOptions options = ShownCiOptions(mode_);
    SelectValue(inputTypeA_, type);
    SelectValue(inputTypeB_, type);
    ciHardware_->setChecked(options.ciHardware);
    camCascade_->setChecked(options.camCascade);
    tsSplitter_->setChecked(options.tsSplitter);
    camCascade_->setEnabled(options.ciHardware);
    tsSplitter_->setEnabled(options.ciHardware);
}

// Both mode bytes and the option byte are written from what the page shows: a type that the card can't have
// and options without the CI hardware go, as they are not shown.
bool Karte_ServFilter_Hardware::StoreRules() {
    const InputMode type =
        SelectedValue<InputMode>(inputTypeA_).value_or(ShownInputType(card_.cardType, mode_));
    StoreHardwareConfig(mode_, type, OptionsShown());
    return true;
}

CiOptions Karte_ServFilter_Hardware::OptionsShown() const {
    return {.ciHardware = ciHardware_->isChecked(),
            .camCascade = camCascade_->isChecked(),
            .tsSplitter = tsSplitter_->isChecked()};
}

void Karte_ServFilter_Hardware::ClickOption(HardwareOption dropped) {
    Store();
    emit OptionsChanged();
    if (mode_.options.Has(HardwareOption::CamCascade) && mode_.options.Has(HardwareOption::TsSplitter))
        mode_.options.Clear(dropped);
    Load();
}

}  // namespace nexo

#include "cards/servfilter/hardware_page.h"

#include "core/project/card_stream_record.h"

namespace nexo {

Karte_ServFilter_Hardware::Karte_ServFilter_Hardware(Context& context, SlotId slot)
    : CardPage(context, slot), mode_(context.project.Stream(slot).mode) {
    setLayout(Column({Row({MakeTunerGroup(), MakeOptionsGroup(), kStretch}), kStretch}));
}

QGroupBox* Karte_ServFilter_Hardware::MakeTunerGroup() {
    const Choices types = ServiceFilterInputTypes(card_.cardType);
    inputTypeA_ = MakeCombo("inputTypeA", types, [this] {
        const InputMode before = loadedType_;
        Store();
        if (loadedType_ != before)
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
    loadedType_ = ShownInputType(card_.cardType, mode_);
    loadedOptions_ = ShownCiOptions(mode_);
    SelectValue(inputTypeA_, loadedType_);
    SelectValue(inputTypeB_, loadedType_);
    ciHardware_->setChecked(loadedOptions_.ciHardware);
    camCascade_->setChecked(loadedOptions_.camCascade);
    tsSplitter_->setChecked(loadedOptions_.tsSplitter);
    camCascade_->setEnabled(loadedOptions_.ciHardware);
    tsSplitter_->setEnabled(loadedOptions_.ciHardware);
}

// Only what the user changed is written, so that a card's other bits survive a window that was merely
// looked at.
bool Karte_ServFilter_Hardware::Store() {
    const InputMode type = SelectedValue<InputMode>(inputTypeA_).value_or(loadedType_);
    const CiOptions options = OptionsShown();
    if (type == loadedType_ && options == loadedOptions_)
        return true;
    StoreHardwareConfig(mode_, type, options);
    loadedType_ = type;
    loadedOptions_ = options;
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

/*
 * Shows what the card type and the stored hardware options say about a card's tuners, CI interface
 * and AC-3 decoder, in controls that stay disabled. Load fills them from the card record and the
 * slot's stream record; StoreRules writes the two check boxes back to that same stream record.
 * Load has to come first, because boxes that were not filled would store both options as absent.
 */
#include "cards/quadtc/hardware_page.h"

#include "core/project/card_stream_record.h"

namespace nexo {
namespace {

enum class TunerType { DvbS2, DvbCT2 };

}  // namespace

Karte_Quad_TC_Hardware::Karte_Quad_TC_Hardware(Context& context, SlotId slot)
    : CardPage(context, slot),
      ciInterface_(MakeCheckBox("ciInterface", "CI-Interface")),
      ac3Decoder_(MakeCheckBox("ac3Decoder", "AC3-Decoder")) {
    auto* tunerForm = new QFormLayout;
    for (int input = 0; input < std::ssize(tuners_); ++input) {
        QComboBox* combo = MakeCombo(QString("tuner%1").arg(QChar('A' + input)),
                                     {{"DVB-S2", TunerType::DvbS2}, {"DVB-CT2", TunerType::DvbCT2}});
        combo->setEnabled(false);
        tuners_[input] = combo;
        AddFormRow(tunerForm, {QString("Input %1:").arg(QChar('A' + input)), combo});
    }
    ciInterface_->setEnabled(false);
    ac3Decoder_->setEnabled(false);
    setLayout(Column({Row({Group("Tuner type", tunerForm),
                           Group("Card options", Column({ciInterface_, ac3Decoder_})), kStretch}),
                      kStretch}));
}

void Karte_Quad_TC_Hardware::Load() {
    const CardTypeCode type = card_.cardType;
    const TunerType tuner = IsMultiStandardTcCard(type) ? TunerType::DvbCT2 : TunerType::DvbS2;
    for (int input = 0; input < std::ssize(tuners_); ++input) {
        // Inputs from kFirstExtensionChannel on have a row only on four-input types.
        SetRowVisible(tuners_[input], input < kFirstExtensionChannel || IsFourInputTcCard(type));
        SelectValue(tuners_[input], tuner);
    }
    const Flags<HardwareOption>& options = context_.project.Stream(slot_).mode.options;
    // Only two-output types count as reporting these options. On the others both boxes stay empty
    // whatever the record holds, and the next StoreRules clears the bits there.
    const bool reportsHardware = IsTwoOutputTcCard(type);
    ciInterface_->setChecked(reportsHardware && options.Has(HardwareOption::CiHardware));
    ac3Decoder_->setChecked(reportsHardware && options.Has(HardwareOption::Ac3Decoder));
}

// The other bits of the byte mean nothing on these cards, and are cleared.
bool Karte_Quad_TC_Hardware::StoreRules() {
    Flags<HardwareOption>& options = context_.project.Stream(slot_).mode.options;
    options = {};
    options.Set(HardwareOption::CiHardware, ciInterface_->isChecked());
    options.Set(HardwareOption::Ac3Decoder, ac3Decoder_->isChecked());
    return true;
}

}  // namespace nexo

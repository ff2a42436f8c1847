#include "cards/fm/fm_signal_quality.h"

namespace nexo {
namespace {

QCheckBox* MakeIndicator(const QString& name, const QString& text) {
    QCheckBox* box = MakeCheckBox(name, text);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);  // only the card sets them
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

}  // namespace

FmQualityTexts DescribeFmReception(const FmInputReception& reception) {
    const Flags<FmReceptionFlag>& flags = reception.flags;
    if (!flags.Has(FmReceptionFlag::Locked)) {
        return {.rows = {{"level", "Level:", "No Signal!   "},
                         {"signalToNoise", "S/N:", ""},
                         {"frequencyOffset", "Freq.-Offset:", ""},
                         {"stereoBlend", "Stereo Blend:", ""},
                         {"rdsErrors", "RDS Error:", ""}}};
    }
    return {
        .locked = true,
        .pilot = flags.Has(FmReceptionFlag::Pilot),
        .softMute = flags.Has(FmReceptionFlag::SoftMute),
        .rds = flags.Has(FmReceptionFlag::Rds),
        .rows = {{"level", "Level:", QString("%1 dBµV").arg(reception.level)},
                 {"signalToNoise", "S/N:", QString("%1 dB").arg(reception.signalToNoise)},
                 {"frequencyOffset", "Freq.-Offset:", QString("%1 kHz").arg(reception.frequencyOffset)},
                 {"stereoBlend", "Stereo Blend:", QString("%1 %").arg(reception.stereoBlend)},
                 {"rdsErrors", "RDS Error:", QString("%1 %").arg(reception.rdsErrors)}},
    };
}

Bitfehler_UKW_Dlg::Bitfehler_UKW_Dlg(Context& context, SlotId slot, int inputIndex, QWidget* parent)
    : MeasurementDialog(context, slot, parent),
      inputIndex_(inputIndex),
      title_(QString("Signal quality (Input %1)").arg(QString::number(inputIndex + 1, 16).toUpper())),
      locked_(MakeIndicator("locked", "Locked")),
      pilot_(MakeIndicator("pilot", "Pilot")),
      softMute_(MakeIndicator("softMute", "Soft Mute")),
      rds_(MakeIndicator("rds", "RDS")) {
    Body().addLayout(Row({locked_, pilot_, softMute_, rds_}));
    // Until the card has answered nothing is known, not even that the input has no signal.
    FmQualityTexts unread = DescribeFmReception({});
    for (MeasurementRow& row : unread.rows)
        row.text.clear();
    Show(unread);
    setWindowTitle(title_);
}

bool Bitfehler_UKW_Dlg::Poll() {
    const std::optional<FmReception> reception = ReadFmReception(context_.link, slot_);
    if (!reception)
        return false;
    Show(DescribeFmReception((*reception)[inputIndex_]));
    return true;
}

void Bitfehler_UKW_Dlg::Show(const FmQualityTexts& texts) {
    ShowRows(title_, texts.rows);
    locked_->setChecked(texts.locked);
    pilot_->setChecked(texts.pilot);
    softMute_->setChecked(texts.softMute);
    rds_->setChecked(texts.rds);
}

}  // namespace nexo

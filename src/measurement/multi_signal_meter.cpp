#include "measurement/multi_signal_meter.h"

#include <QStringList>

#include "core/project/number_text.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasOnlyAsiInputs{156};
constexpr CardTypeSet HasMultiStandardTuners{154, 155, 204, 205};
constexpr CardTypeSet MayHaveMultiStandardTuners = IsServiceFilterCard | IsRouterCard;

// In 0.1 dB.
constexpr int kHighestCableCn = 500;
constexpr int kHighestTerrestrialCn = 350;

}  // namespace

MultiSignalMeter::MultiSignalMeter(CardTypeCode type, int channelIndex, InputModeByte mode)
    : type_(type),
      standard_(mode.Standard()),
      isAsi_(HasOnlyAsiInputs(type)),
      isMultiStandard_(HasMultiStandardTuners(type) ||
                       (MayHaveMultiStandardTuners(type) && mode.Mode() == InputMode::MultiStandard)),
      inputName_(LetteredName(isAsi_ ? "Input" : "Tuner", channelIndex)) {
    display_.title = SignalQualityTitle(inputName_);
    if (isAsi_) {
        display_.ber.label = kPacketErrorLabel;
        for (MeasurementRow* row : {&display_.level, &display_.cn, &display_.per, &display_.symbolRate,
                                    &display_.modulation, &display_.guardInterval})
            row->shown = false;
    } else if (isMultiStandard_) {
        const bool isDvbT = standard_ == InputStandardCode::DvbT;
        if (isDvbT)
            display_.symbolRate.label = "Transmission:";
        display_.symbolRate.shown = display_.modulation.shown =
            isDvbT || standard_ == InputStandardCode::DvbC;
        display_.guardInterval.shown = isDvbT;
    }
}

void MultiSignalMeter::FormatMultiMeasurement(const SignalQualityRecord& quality,
                                              const QString& captionPart) {
    if (quality.inputStatus.Has(SignalStatus::NoSignal))
        return ShowMultiNoSignal(captionPart);
    display_.ber.text = IsQuadTcCard(type_) ? FormatXmlBer(quality.ber) : FormatBerCode(quality.berCode, 8);
    if (isMultiStandard_)
        FormatReception(quality);
}

void MultiSignalMeter::FormatReception(const SignalQualityRecord& quality) {
    const bool isCable = standard_ == InputStandardCode::DvbC;
    display_.level.text = QString("%1 dBµV").arg(quality.level);
    display_.cn.text =
        FormatCarrierToNoise(quality.carrierToNoise, isCable ? kHighestCableCn : kHighestTerrestrialCn);
    display_.per.text = QString::number(quality.packetErrors);

    const auto nameOf = [&](DemodulatorField field, const QStringList& names) {
        return names.value(quality.modulationByte.Field(field), "?");
    };
    using enum DemodulatorField;
    if (isCable) {
        display_.symbolRate.text = FormatDecimal(quality.symbolRate, 3) + " MS/s";
        display_.modulation.text =
            nameOf(CableModulation, {"QPSK", "16 QAM", "32 QAM", "64 QAM", "128 QAM", "256 QAM"});
    } else {
        display_.symbolRate.text = nameOf(TransmissionMode, {"2k", "8k"});
        display_.modulation.text = nameOf(Constellation, {"?", "QPSK", "16 QAM", "64 QAM"});
        display_.guardInterval.text = nameOf(GuardInterval, {"?", "1/32", "1/16", "1/8", "1/4"});
    }
}

void MultiSignalMeter::ShowMultiNoSignal(const QString& captionPart) {
    display_.title = captionPart;
    display_.level.text = kNoSignalText;
    display_.per.text = isAsi_ ? kNoSignalText : "";
    for (MeasurementRow* row :
         {&display_.cn, &display_.ber, &display_.symbolRate, &display_.modulation, &display_.guardInterval})
        row->text.clear();
}

}  // namespace nexo

// Turns what a card reports about a cable, terrestrial or ASI input into the title, rows and texts of its
// signal-quality window. The values are shown as they come, without averaging.
#pragma once

#include "core/project/live_readings.h"
#include "measurement/measurement_texts.h"

namespace nexo {

struct MultiSignalDisplay {
    std::vector<MeasurementRow> Rows() const {
        return {level, cn, ber, per, symbolRate, modulation, guardInterval};
    }

    QString title;
    MeasurementRow level{"level", "Level:"};
    MeasurementRow cn{"cn", "C/N:"};
    MeasurementRow ber{"ber", "BER:"};
    MeasurementRow per{"per", "PER:"};
    MeasurementRow symbolRate{"symbolRate", "Symbol rate:"};
    MeasurementRow modulation{"modulation", "Modulation:"};
    MeasurementRow guardInterval{"guardInterval", "Guard interval:"};
};

class MultiSignalMeter {
public:
    MultiSignalMeter(CardTypeCode type, int channelIndex, InputModeByte mode);

    bool IsMultiStandardInput() const { return isMultiStandard_; }
    bool CanMeasure() const { return isMultiStandard_ || isAsi_; }
    const QString& InputName() const { return inputName_; }

    // Takes one poll. `captionPart` is what the title calls the input.
    void FormatMultiMeasurement(const SignalQualityRecord& quality, const QString& captionPart);

    const MultiSignalDisplay& Display() const { return display_; }

private:
    void FormatReception(const SignalQualityRecord& quality);
    void ShowMultiNoSignal(const QString& captionPart);

    CardTypeCode type_;
    InputStandardCode standard_;
    bool isAsi_;
    bool isMultiStandard_;
    QString inputName_;
    MultiSignalDisplay display_;
};

}  // namespace nexo

// Turns what a card reports about one tuner or input into the title, rows and texts of the signal-quality
// window. Each family of cards reports in a form of its own.
#pragma once

#include <deque>

#include "core/project/live_readings.h"
#include "measurement/measurement_texts.h"

namespace nexo {

inline constexpr CardTypeSet MeasuresByTable = IsStreamCard - IsQuadTcCard - IsAvEncoderCard;

struct SignalDisplay {
    std::vector<MeasurementRow> Rows() const { return {cn, reserve, ber, modcod, pilot}; }

    QString title;
    MeasurementRow cn{"cn", "C/N:"};
    MeasurementRow reserve{"reserve", "C/N-Reserve:"};
    MeasurementRow ber{"ber", "V-BER:"};
    MeasurementRow modcod{"modcod", "MODCOD:"};
    MeasurementRow pilot{"pilot", "Pilot:"};
    bool offersPerReset = false;
};

// "Tuner A", "Input A" or "Channel A1".
QString MeasuredInputName(CardTypeCode type, int channelIndex);

class SignalMeter {
public:
    // `mode` tells the ASI inputs of the cards that can have them.
    SignalMeter(CardTypeCode type, int channelIndex, const ModeBlock& mode);

    // Takes one poll. `captionPart` is what the title calls the input.
    void FormatMeasurement(const SignalQualityRecord& quality, const QString& captionPart);

    const SignalDisplay& Display() const { return display_; }

private:
    void ApplyMeasurementLayout(bool showDvbs2);
    void ShowNoSignal(const QString& captionPart);

    void FormatStreamCardMeasurement(const SignalQualityRecord& quality, const QString& captionPart);
    void FormatGroupMeasurement(const GroupMeasurement& measurement);
    void FormatType104Measurement(const GroupMeasurement& measurement);
    void FormatTenthsMeasurement(const GroupMeasurement& measurement);
    void FormatSatGroupMeasurement(const GroupMeasurement& measurement);
    void FormatSatGroupDvbs2(const GroupMeasurement& measurement);
    void FormatQpskGroupMeasurement(const GroupMeasurement& measurement);
    void FormatLevelAndPer(const SignalQualityRecord& quality);
    void FormatModcod(Flags<SignalStatus> status);
    void FormatRegisterBer(double sample, const QString& withoutErrors);

    // Adds the sample and gives the mean over the last polls, at most `longest` of them.
    double AverageBer(double sample, int longest);

    CardTypeCode type_;
    int channelIndex_;
    bool isAsi_;
    std::deque<float> berSamples_;  // newest first
    int sampleCount_ = 0;
    SignalDisplay display_;
};

}  // namespace nexo

// What the signal-quality windows show, and the forms of number that they share.
#pragma once

#include <QString>

#include <cstdint>

namespace nexo {

// One line of a signal-quality window.
struct MeasurementRow {
    QString name;
    QString label;
    QString text;
    bool shown = true;
};

inline constexpr auto kNoSignalText = "No Signal!";
inline constexpr auto kPacketErrorLabel = "Packet error (TEI):";

// "Signal quality (Tuner A)"
QString SignalQualityTitle(const QString& subject);

// "Tuner A" for index 0.
QString LetteredName(const QString& kind, int index);

// Always with three digits of exponent: "3.2E-007".
QString FormatBer(double ber);
// The text for a rate below ten to the power of -exponent: "< 1.0E-008".
QString BerBelow(int exponent);
// A rate as a configuration table gives it. From `floorExponent` on it is too small to be measured.
QString FormatBerCode(std::uint16_t berCode, int floorExponent);
// A rate as an XML document gives it.
QString FormatXmlBer(double ber);

// "9.5 dB"
QString FormatDb(double value);
// Tenths of a dB, of which a negative number has wrapped; above `highest` it reads "> 20.0 dB".
QString FormatCarrierToNoise(std::uint16_t tenths, int highest);

}  // namespace nexo

// What the output page of a Quad-SF card shows for each card type, and the arithmetic behind its fields:
// the second output of a pair lies one channel grid above the first, and frequencies are range-checked.
#pragma once

#include "core/files/settings.h"
#include "core/project/project_data.h"

namespace nexo::quadsf {

inline constexpr int kOutputCount = 4;  // A1, A2, B1, B2

// Outputs B1 and B2.
inline constexpr CardTypeSet HasSecondOutputPair{149, 150, 151, 192, 195};
// One row of four outputs on a fixed 8 MHz raster: A1 to A4.
inline constexpr CardTypeSet HasFixedRaster{151};
// The RF filter of outputs A1 and A2 (on the two-output cards, of both outputs), and of B1 and B2.
inline constexpr CardTypeSet HasRfFilterA{149, 153, 155, 156, 192};
inline constexpr CardTypeSet HasRfFilterB{149, 192};
// Inputs A and B have tuners for the cable and terrestrial standards; the others have four satellite tuners.
inline constexpr CardTypeSet HasMultiStandardInputs{{154, 156}};
// Four satellite channels A1 to B2, each fed by one of the card inputs In1 to In4.
inline constexpr CardTypeSet HasFourInputChannels{{149, 151}, 192, 195};
// Only these cards check the output frequency that is typed.
inline constexpr CardTypeSet ChecksOutputFrequency{152};

struct OutputLayout {
    bool outputsB = false;
    bool fixedRaster = false;
    bool rfFilterA = false;
    bool rfFilterB = false;
    QString titles[kOutputCount];
    QString gridLabel;
    QString rfFilterLabel;
};

OutputLayout OutputLayoutOf(CardTypeCode type);

// The grid in MHz that ApplyChannelGrid adds. The fine list gives 8,25 as 8.2, as the card's raster does.
// Without a selection, the fine list means 8.2 and the coarse one 0.
double ChannelGridMHz(const Settings& settings, CardTypeCode type, int gridItem);

// The frequency text of the next output, e.g. "314,0" from "306,0" and 8 MHz. Only the first nine
// characters of the text are read.
QString FrequencyAbove(const QString& frequency, double gridMHz);

// The channel whose centre frequency text is exactly this one, or nothing.
std::optional<int> ChannelWithCentreText(const ChannelPlan& plan, const QString& frequencyText);

// Why the frequency of an active output is refused, or nothing when it is accepted.
struct Refusal {
    QString text;
    QString caption;
};
std::optional<Refusal> ValidateOutputFrequency(CardTypeCode type, const QString& text, bool active,
                                               int output);

// The input and output status codes that the card's status lines describe.
Byte InputStatusCode(const SlotStatus& status, int channel);
Byte OutputStatusCode(const SlotStatus& status, int output);

}  // namespace nexo::quadsf

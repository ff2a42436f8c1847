/*
 * Turns a card type and the settings into what the output page shows and computes. The page takes
 * its layout once, on construction; later a typed frequency or a new grid choice runs through
 * ChannelGridMHz, FrequencyAbove and ChannelWithCentreText, in that order. Nothing here keeps
 * state between calls.
 */
#include "cards/quadsf/output_rules.h"

#include <QRegularExpression>

#include "cards/routing/ts_status_codes.h"
#include "cards/window/value_fields.h"

namespace nexo::quadsf {
namespace {

// The fine grid as the card's raster keeps it, by item.
constexpr std::array kFineGridMHz{7.0, 8.0, 8.2, 8.5, 8.7, 9.0, 9.2, 9.5, 9.7, 10.0};
constexpr double kFineGridWithoutSelection = 8.2;
constexpr double kFixedRasterMHz = 8.0;

constexpr int kLowestOutputFrequency = 470;  // 0.1 MHz
constexpr int kHighestOutputFrequency = 8700;

// Reads a number at the start of the first `length` characters, as the card's fields are that short. A
// text without one reads as 0.
double LeadingNumber(const QString& text, qsizetype length) {
    static const QRegularExpression kNumber(R"(^\s*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+))");
    const QString head = text.left(length).replace(',', '.');
    return kNumber.match(head).captured(0).toDouble();
}

}  // namespace

OutputLayout OutputLayoutOf(CardTypeCode type) {
    OutputLayout layout{
        .outputsB = HasSecondOutputPair(type),
        .fixedRaster = HasFixedRaster(type),
        .rfFilterA = HasRfFilterA(type),
        .rfFilterB = HasRfFilterB(type),
        .titles = {"Output A1", "Output A2", "Output B1", "Output B2"},
        .gridLabel = "Channel grid A:",
        .rfFilterLabel = "RF-Filter A:",
    };
    // Type 151 has both output pairs, so this renaming and the two-output one below never meet.
    if (layout.fixedRaster) {
        layout.titles[2] = "Output A3";
        layout.titles[3] = "Output A4";
    }
    if (!layout.outputsB) {
        layout.titles[0] = "Output A";
        layout.titles[1] = "Output B";
        layout.gridLabel = "Channel grid:";
        layout.rfFilterLabel = "RF-Filter:";
    }
    return layout;
}

double ChannelGridMHz(const Settings& settings, CardTypeCode type, int gridItem) {
    // The fixed raster comes first, so neither the setup flag nor the grid item can change it.
    if (HasFixedRaster(type))
        return kFixedRasterMHz;
    if (settings.cardSetupFlags.Has(CardSetupFlag::DifferentOutputParameters)) {
        return gridItem >= 0 && gridItem < int(kFineGridMHz.size()) ? kFineGridMHz[gridItem]
                                                                    : kFineGridWithoutSelection;
    }
    constexpr std::array kCoarseGridMHz{2.0, 4.0, 6.0, 8.0};
    // With 0.0 the following output gets the same frequency as the one before it.
    return gridItem >= 0 && gridItem < int(kCoarseGridMHz.size()) ? kCoarseGridMHz[gridItem] : 0.0;
}

QString FrequencyAbove(const QString& frequency, double gridMHz) {
    constexpr qsizetype kReadLength = 9;
    // Text without a number counts as 0, so an 8 MHz grid then gives "8,0".
    const float sum = static_cast<float>(LeadingNumber(frequency, kReadLength) + gridMHz);
    return QString::asprintf("%.1f", sum).replace('.', ',');
}

std::optional<int> ChannelWithCentreText(const ChannelPlan& plan, const QString& frequencyText) {
    for (int index = 0; index < plan.ChannelCount(); ++index) {
        // Compared as text, so "314" doesn't find "314,0". The first match in plan order wins.
        if (plan.channelTable[index].FrequencyText(ChannelColumn::Centre).Text() == frequencyText)
            return index;
    }
    return std::nullopt;
}

std::optional<Refusal> ValidateOutputFrequency(CardTypeCode type, const QString& text, bool active,
                                               int output) {
    // An output that is switched off passes whatever its text holds.
    if (!active || !ChecksOutputFrequency(type))
        return std::nullopt;
    if (FrequencyTextWithin(text, kLowestOutputFrequency, kHighestOutputFrequency))
        return std::nullopt;
    // The hexadecimal digit serves as the output's letter: output 0 becomes 10 and prints A,
    // output 1 prints B.
    return Refusal{"The entered output frequency is invalid!\n\nValid inputs: 47,0 to 870,0 MHz",
                   QString::asprintf("Ouput %X", output + 10)};
}

Byte InputStatusCode(const SlotStatus& status, int channel) {
    return TsInputStatusCode(status.channelStatus[channel], status.tsAuxState[channel]);
}

Byte OutputStatusCode(const SlotStatus& status, int output) {
    return TsOutputStatusCode(status.tsOutputState[output]);
}

}  // namespace nexo::quadsf

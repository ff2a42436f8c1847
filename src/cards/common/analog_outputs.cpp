#include "cards/common/analog_outputs.h"

#include "core/project/output_channels.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasNegativeModulation{91, 92};
constexpr CardTypeSet HasSecamL{211, 216, 224, 225, 226, 227, 231};

// The one step of the plan that is neither of its spacings: S 20 to S 21.
constexpr double kSpecialStepFrom = 294.2;  // MHz
constexpr double kSpecialStep = 9.0;

// The leading decimal number of the text, in MHz, with all the digits typed: "294,24" is not 294.2.
double ParseMHz(const QString& text) {
    QString number = text.trimmed();
    number.replace(',', '.');
    int end = 0;
    while (end < number.size() &&
           (number[end].isDigit() || (number[end] == '.' && !number.left(end).contains('.'))))
        ++end;
    return number.left(end).toDouble();
}

}  // namespace

void FillTvNormCombo(QComboBox* combo, CardTypeCode type) {
    QStringList norms{"PAL", "SECAM"};
    if (HasNegativeModulation(type))
        norms = {"negative", "positive"};
    else if (HasSecamL(type))
        norms << "SECAM_L";
    Fill(combo, Numbered(norms));
}

AdjacentChannel AdjacentOutputChannel(const ChannelPlan& plan, const QString& frequencyText) {
    const double frequency = ParseMHz(frequencyText);
    const ChannelSpacing& spacing = plan.channelSpacing;
    // The raster gives 0.1 MHz, of which whole MHz count: a spacing of 7.5 MHz steps by 7.
    const int boundary = spacing.threshold / 10;
    double next = frequency + (frequency < boundary ? spacing.lowerStep : spacing.upperStep) / 10;
    if (frequency == kSpecialStepFrom)
        next = frequency + kSpecialStep;

    AdjacentChannel adjacent{
        QString::asprintf("%.1f", static_cast<double>(static_cast<float>(next))).replace('.', ','),
        kFreeChannelIndex};
    for (int index = 0; index < plan.ChannelCount(); ++index) {
        if (plan.channelTable[index].frequency1Text == adjacent.frequencyText.toStdString()) {
            adjacent.planIndex = index;
            break;
        }
    }
    return adjacent;
}

QString SelectAdjacentOutputChannel(const ChannelPlan& plan, const QString& frequencyText,
                                    QComboBox* partner) {
    const AdjacentChannel adjacent = AdjacentOutputChannel(plan, frequencyText);
    SelectValue(partner, adjacent.planIndex);
    return adjacent.frequencyText;
}

}  // namespace nexo

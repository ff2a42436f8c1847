#include "cards/common/analog_outputs.h"

#include "core/project/output_channels.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasNegativeModulation{91, 92};
constexpr CardTypeSet HasSecamL{211, 216, 224, 225, 226, 227, 231};

// The one step of the plan that is neither of its spacings: S 20 to S 21.
constexpr int kSpecialStepFrom = 2942;  // 0.1 MHz
constexpr int kSpecialStep = 90;

// The leading decimal number of the text, in 0.1 MHz; the plan's frequencies have one decimal.
int ParseTenths(const QString& text) {
    QString number = text.trimmed();
    number.replace(',', '.');
    int end = 0;
    while (end < number.size() &&
           (number[end].isDigit() || (number[end] == '.' && !number.left(end).contains('.'))))
        ++end;
    return static_cast<int>(std::lround(number.left(end).toDouble() * 10));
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
    const int frequency = ParseTenths(frequencyText);
    const ChannelSpacing& spacing = plan.channelSpacing;
    // The raster gives whole MHz: a spacing of 7.5 MHz steps by 7.
    const auto wholeMHz = [](int tenths) { return tenths / 10 * 10; };
    int next = 0;
    if (frequency == kSpecialStepFrom)
        next = frequency + kSpecialStep;
    else
        next = frequency +
               wholeMHz(frequency < wholeMHz(spacing.threshold) ? spacing.lowerStep : spacing.upperStep);

    AdjacentChannel adjacent{QString::number(next / 10) + ',' + QString::number(next % 10),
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

#include "measurement/rf_offset.h"

#include <QRegularExpression>

#include "core/project/number_text.h"
#include "measurement/twin_levels_view.h"

namespace nexo {
namespace {

constexpr int kDecimals = 2;
constexpr int kLargestOffset = 12000;

}  // namespace

QString FormatRfOffset(const CardRecord& card, Channel channel) {
    return FormatDecimal(card.As<TwinLevelsView>().channel[IndexOf(channel)].RfOffset(), kDecimals);
}

// A short fraction is read as written: "1,5" is 1,50 kHz. Taking its digits as hundredths would make it
// 1,05 kHz, a tenth of what the user typed. A longer one is refused: "1,505" would be 1 kHz and 505
// hundredths, 6,05 kHz. A decimal point counts as the comma, so "1.50" is 1,50 kHz rather than 1,00 kHz and a
// fraction dropped without a word.
std::optional<int> ParseRfOffset(const QString& text) {
    static const QRegularExpression kNumber(R"(^\s*([+-]?)(\d*)(?:[,.](\d*))?)");
    const QRegularExpressionMatch number = kNumber.match(text);
    const QString fraction = number.captured(3);
    const double hundredths = (number.captured(2) + fraction.leftJustified(kDecimals, '0')).toDouble();
    if (fraction.size() > kDecimals || hundredths > kLargestOffset)
        return std::nullopt;
    return static_cast<int>(number.captured(1) == "-" ? -hundredths : hundredths);
}

bool StoreRfOffsets(CardRecord& card, Prompter& prompter, const QString& textA, const QString& textB) {
    const auto refuse = [&](const QString& why) {
        prompter.Inform(why, "Information");
        return false;
    };
    const std::optional<int> a = ParseRfOffset(textA);
    const std::optional<int> b = ParseRfOffset(textB);
    if (!a || !b)
        return refuse("One entered RF-Offset is invalid!\n\nValid inputs: -120,00 to 120,00 kHz");
    if (*b - *a > kLargestOffset) {
        return refuse(
            "The setting range of the RF-Offset values is invalid!\n\n"
            "Valid setting range: (HF-Offset B - HF-Offset A) <= 120 kHz");
    }
    auto& [channelA, channelB] = card.As<TwinLevelsView>().channel;
    channelA.SetRfOffset(*a);
    channelB.SetRfOffset(*b);
    return true;
}

}  // namespace nexo

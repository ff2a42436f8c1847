#include "measurement/signal_meter.h"

#include <cmath>
#include <numeric>

#include "core/project/number_text.h"
#include "measurement/calibration.h"
#include "measurement/modcod_table.h"

namespace nexo {
namespace {

// How the inputs are named, and which of them are tuners.
constexpr CardTypeSet NamesChannels{{149, 151}, {192, 195}};
constexpr CardTypeSet HasFourChannelsA{151};
constexpr CardTypeSet HasOnlyTuners{{149, 153}, {192, 195}, 200, 201};
constexpr CardTypeSet MayHaveAsiInputs{196, 248, 250, 252};
constexpr CardTypeSet HasOnlyAsiInputs{122, 128, 216, 220};

// Which rows there are.
constexpr CardTypeSet HasCableReceiver{{144, 148}, 208, 213, 215, 222, 225, 231};
constexpr CardTypeSet ShowsDvbsReserve{{129, 131}, {149, 153}, {192, 196}, 219, 221, {248, 252}};
constexpr CardTypeSet CountsPacketErrors{132};

// How the cards that are read by parameter group report. All others give the registers of a QPSK receiver.
constexpr CardTypeSet HasQpskPalReceiver{104};
constexpr CardTypeSet ReportsTenthsOnBoth{128,        {130, 132}, {144, 148}, {208, 211}, 213, {215, 217},
                                          {219, 222}, 225,        226,        228,        230, 231};
constexpr CardTypeSet ReportsTenthsOnA = ReportsTenthsOnBoth | CardTypeSet{105, 107, 108};
constexpr CardTypeSet HasDvbs2ReceiverOnBoth{129, 242, {244, 247}};
constexpr CardTypeSet HasDvbs2ReceiverOnA = HasDvbs2ReceiverOnBoth | CardTypeSet{98};
constexpr CardTypeSet Dvbs2ReceiverReportsTenths{129};
constexpr CardTypeSet MeasuresUpTo50Db = HasCableReceiver | CountsPacketErrors;
constexpr CardTypeSet ReportsCodeRate{130, 131, 219, 221};
constexpr CardTypeSet ResolvesSmallBer{{146, 148}};
constexpr CardTypeSet AveragesBriefly{105};

// The number of polls in a running average.
constexpr int kBriefAverage = 20;
constexpr int kDvbs2ReceiverAverage = 30;
constexpr int kTenthsAverage = 60;
constexpr int kLongestAverage = 128;

// In 0.1 dB.
constexpr int kHighestCnTenths = 200;
constexpr int kUsualCnCap = 240;
constexpr int kCableCnCap = 500;
constexpr std::array<int, 16> kRequiredCnByIndex{0, 38, 56, 69, 0, 75, 80, 84};
constexpr std::array<int, 8> kRequiredCnByField{56, 69, 75, 84, 38};

// Most values are indented by two blanks, so that they line up with those behind a '>'.
constexpr auto kIndent = "  ";

double RequiredDvbsCn(Flags<SignalStatus> status) {
    return kRequiredCnByIndex[status.Field(SignalStatus::CodeRateIndex)] / 10.0;
}

double RequiredDvbsCn(const GroupMeasurement& measurement) {
    return kRequiredCnByField[HighByte(measurement.word1) % kRequiredCnByField.size()] / 10.0;
}

QString FormatReserve(double cn, double required, const QString& indent, const QString& indentOfZero) {
    if (cn > kHighestCn)
        return "> " + FormatDb(kHighestCn - required);
    return cn > required ? indent + FormatDb(cn - required) : indentOfZero + FormatDb(0);
}

QString FormatDvbsCnReserve(int tenths, double required) {
    return FormatReserve(tenths / 10.0, required, kIndent, kIndent);
}

QString FormatTenthsCn(int tenths, int cap) {
    return tenths < cap ? QString::asprintf("  %2d.%d dB", tenths / 10, tenths % 10)
                        : QString::asprintf("> %d dB", cap / 10);
}

QString FormatSatelliteCn(double cn) {
    return cn > kHighestCn ? "> " + FormatDb(kHighestCn) : FormatDb(cn);
}

// A count of 24 bits, in units of 1e-8.
double CountedBer(const GroupMeasurement& measurement) {
    return (LowByte(measurement.word1) << 16 | measurement.word2) / 1e8;
}

QString FormatCountingTime(std::uint32_t seconds) {
    const std::uint32_t days = seconds / 86400;
    const std::uint32_t hours = seconds / 3600 % 24;
    const std::uint32_t minutes = seconds / 60 % 60;
    return days != 0 ? QString::asprintf("%ud-%02uh-%02um", days, hours, minutes)
                     : QString::asprintf("%02uh-%02um-%02us", hours, minutes, seconds % 60);
}

bool IsAsiInput(CardTypeCode type, int input, const ModeBlock& mode) {
    return MayHaveAsiInputs(type) &&
           (input >= std::ssize(mode.input) || mode.input[input].Mode() == InputMode::Asi);
}

}  // namespace

QString MeasuredInputName(CardTypeCode type, int channelIndex) {
    if (!NamesChannels(type))
        return LetteredName(IsQuadFmCard(type) ? "Input" : "Tuner", channelIndex);
    if (channelIndex < kFirstExtensionChannel || HasFourChannelsA(type))
        return QString("Channel A%1").arg(channelIndex + 1);
    return QString("Channel B%1").arg(channelIndex - kFirstExtensionChannel + 1);
}

SignalMeter::SignalMeter(CardTypeCode type, int channelIndex, const ModeBlock& mode)
    : type_(type), channelIndex_(channelIndex), isAsi_(IsAsiInput(type, channelIndex, mode)) {
    display_.title = SignalQualityTitle(MeasuredInputName(type, channelIndex));
    display_.cn.shown = !isAsi_ && !HasOnlyAsiInputs(type);
    if (!display_.cn.shown)
        display_.ber.label = kPacketErrorLabel;
    else if (HasCableReceiver(type))
        display_.ber.label = "BER:";
    ApplyMeasurementLayout(false);
}

void SignalMeter::FormatMeasurement(const SignalQualityRecord& quality, const QString& captionPart) {
    const bool isStreamCard = MeasuresByTable(type_) || IsQuadTcCard(type_);
    const GroupMeasurement& measurement = quality.channel[channelIndex_ == 0 ? 0 : 1];
    if ((isStreamCard ? quality.inputStatus : measurement.status).Has(SignalStatus::NoSignal))
        return ShowNoSignal(captionPart);

    sampleCount_ = std::min(sampleCount_ + 1, AveragesBriefly(type_) ? kBriefAverage : kLongestAverage);
    ApplyMeasurementLayout(false);
    if (isStreamCard)
        FormatStreamCardMeasurement(quality, captionPart);
    else
        FormatGroupMeasurement(measurement);
    if (CountsPacketErrors(type_))
        FormatLevelAndPer(quality);
}

void SignalMeter::ApplyMeasurementLayout(bool showDvbs2) {
    const bool hasReserve = isAsi_ ? IsRouterCard(type_) && showDvbs2 : ShowsDvbsReserve(type_) || showDvbs2;
    display_.reserve.shown = hasReserve;
    display_.ber.shown = !showDvbs2;
    display_.modcod.shown = display_.pilot.shown = showDvbs2;
}

void SignalMeter::ShowNoSignal(const QString& captionPart) {
    display_.title = captionPart;
    display_.ber.shown = HasOnlyAsiInputs(type_) || MeasuresByTable(type_);
    display_.reserve.shown = display_.modcod.shown = display_.pilot.shown = display_.offersPerReset = false;
    for (MeasurementRow* row :
         {&display_.cn, &display_.reserve, &display_.ber, &display_.modcod, &display_.pilot})
        row->text = kNoSignalText;
    sampleCount_ = 0;
    berSamples_.clear();
}

void SignalMeter::FormatStreamCardMeasurement(const SignalQualityRecord& quality,
                                              const QString& captionPart) {
    const bool isTuner = HasOnlyTuners(type_) || channelIndex_ < kFirstExtensionChannel;
    const double cn = static_cast<std::int16_t>(quality.carrierToNoise) / 10.0;  // a signed word
    display_.cn.text = FormatCarrierToNoise(quality.carrierToNoise, kHighestCnTenths);

    if (isTuner && quality.inputStatus.Has(SignalStatus::DvbS2)) {
        display_.title = captionPart + " (DVB-S2)";
        FormatModcod(quality.inputStatus);
        display_.reserve.text = FormatReserve(cn, ModcodOf(quality.inputStatus).esN0, {}, {});
        return;
    }
    const bool isDvbs = isTuner && !isAsi_;
    display_.title = captionPart + (isDvbs ? " (DVB-S)" : " (ASI)");
    display_.reserve.text = FormatReserve(cn, RequiredDvbsCn(quality.inputStatus), {}, kIndent);
    if (IsQuadTcCard(type_))
        display_.ber.text = FormatXmlBer(quality.ber);
    else
        display_.ber.text = isDvbs ? FormatBerCode(quality.berCode, 10) : BerBelow(6);
}

void SignalMeter::FormatGroupMeasurement(const GroupMeasurement& measurement) {
    const bool isChannelA = channelIndex_ == 0;
    if (isChannelA && HasQpskPalReceiver(type_))
        FormatType104Measurement(measurement);
    else if ((isChannelA ? ReportsTenthsOnA : ReportsTenthsOnBoth)(type_))
        FormatTenthsMeasurement(measurement);
    else if ((isChannelA ? HasDvbs2ReceiverOnA : HasDvbs2ReceiverOnBoth)(type_))
        FormatSatGroupMeasurement(measurement);
    else
        FormatQpskGroupMeasurement(measurement);
}

void SignalMeter::FormatType104Measurement(const GroupMeasurement& measurement) {
    const std::optional<float> cn = QpskPalCn(measurement.word3);
    display_.cn.text = cn ? FormatDb(*cn) : "> 15 dB";
    FormatRegisterBer(std::ldexp(measurement.word1, -24), "1.0E-010");
}

void SignalMeter::FormatTenthsMeasurement(const GroupMeasurement& measurement) {
    display_.cn.text = FormatTenthsCn(measurement.word3, MeasuresUpTo50Db(type_) ? kCableCnCap : kUsualCnCap);
    if (ReportsCodeRate(type_))
        display_.reserve.text = FormatDvbsCnReserve(measurement.word3, RequiredDvbsCn(measurement));

    const double ber = AverageBer(CountedBer(measurement), kTenthsAverage);
    if (ber > 1e-8)
        display_.ber.text = FormatBer(ber);
    else
        display_.ber.text = BerBelow(ber == 0 && ResolvesSmallBer(type_) ? 10 : 8);
}

void SignalMeter::FormatSatGroupMeasurement(const GroupMeasurement& measurement) {
    if (measurement.status.Has(SignalStatus::DvbS2))
        return FormatSatGroupDvbs2(measurement);

    display_.title = SignalQualityTitle("DVB-S");
    if (!Dvbs2ReceiverReportsTenths(type_)) {
        const double cn = DvbsCn(measurement.word3);
        display_.cn.text = cn < kLowestDvbsCn ? "< " + FormatDb(kLowestDvbsCn) : FormatSatelliteCn(cn);
        return FormatRegisterBer(std::ldexp(measurement.word1, -23), BerBelow(10));
    }
    const int tenths = measurement.word3;
    const double required = RequiredDvbsCn(measurement.status);
    display_.cn.text = FormatTenthsCn(tenths, kUsualCnCap);
    display_.reserve.text = tenths > kHighestCnTenths ? "> " + FormatDb(tenths / 10.0 - required)
                                                      : FormatDvbsCnReserve(tenths, required);
    const double ber = AverageBer(CountedBer(measurement), kDvbs2ReceiverAverage);
    display_.ber.text = ber == 0 ? BerBelow(8) : FormatBer(ber);
}

void SignalMeter::FormatSatGroupDvbs2(const GroupMeasurement& measurement) {
    display_.title = SignalQualityTitle("DVB-S2");
    FormatModcod(measurement.status);

    std::optional<double> cn;
    if (Dvbs2ReceiverReportsTenths(type_)) {
        cn = measurement.word3 / 10.0;
        display_.cn.text = FormatTenthsCn(measurement.word3, kUsualCnCap);
    } else {
        cn = Dvbs2Cn(measurement);
        const bool isOffScale = measurement.word3 < kDvbs2LeastNoise;
        display_.cn.text = !cn ? QString() : isOffScale ? FormatSatelliteCn(*cn) : FormatDb(*cn);
    }
    const double required = ModcodOf(measurement.status).esN0;
    display_.reserve.text = cn ? FormatReserve(*cn, required, kIndent, kIndent) : QString();
}

void SignalMeter::FormatQpskGroupMeasurement(const GroupMeasurement& measurement) {
    const std::optional<float> cn = QpskCn(measurement.word3);
    display_.cn.text = cn ? FormatDb(*cn) : "> " + FormatDb(kHighestCn);
    FormatRegisterBer(std::ldexp(measurement.word1, -23), BerBelow(10));
}

void SignalMeter::FormatLevelAndPer(const SignalQualityRecord& quality) {
    const QString level = FormatDecimal(quality.levelTenths, 1, '.').rightJustified(4);
    display_.reserve = {display_.reserve.name, "Level:", level + " dBµV"};
    display_.modcod = {display_.modcod.name, "PER:", QString::number(quality.packetErrors)};
    display_.pilot = {display_.pilot.name, "PER (time):", FormatCountingTime(quality.perSeconds)};
    display_.offersPerReset = true;
}

void SignalMeter::FormatModcod(Flags<SignalStatus> status) {
    ApplyMeasurementLayout(true);
    display_.modcod.text = ModcodOf(status).name;
    display_.pilot.text = status.Has(SignalStatus::Pilots) ? "Present" : "Not present";
}

void SignalMeter::FormatRegisterBer(double sample, const QString& withoutErrors) {
    const double ber = AverageBer(sample, kLongestAverage);
    display_.ber.text = ber > 0 ? FormatBer(ber) : withoutErrors;
}

double SignalMeter::AverageBer(double sample, int longest) {
    berSamples_.push_front(static_cast<float>(sample));
    berSamples_.resize(kLongestAverage);
    const int count = std::min(sampleCount_, longest);
    return std::accumulate(berSamples_.begin(), berSamples_.begin() + count, 0.0) / count;
}

}  // namespace nexo

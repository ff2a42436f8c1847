/*
 * Feeds hand-made quality records to the signal meters and compares the title and visible rows
 * they format, without a dialog or a card. Small builders make a record in the form of either card
 * family, and Shown joins the display into one string, so a missing, extra or misplaced row fails
 * the comparison. A meter keeps its earlier polls for averaging, which is why each table case gets
 * a fresh one.
 */
#include "measurement/signal_meter.h"

#include "measurement/modcod_table.h"
#include "measurement/multi_signal_meter.h"
#include "support/fixture.h"

namespace nexo {
namespace {

Flags<SignalStatus> Status(Byte bits) {
    Flags<SignalStatus> status;
    status.SetRaw(bits);
    return status;
}

// The C/N is in tenths of a dB and may be negative: -12 wraps to 65524 in the unsigned field, and
// the meter must still show -1.2 dB.
SignalQualityRecord OfInput(Byte status, int carrierToNoise, std::uint16_t berCode = 0, double ber = 0) {
    return {.inputStatus = Status(status),
            .carrierToNoise = static_cast<std::uint16_t>(carrierToNoise),
            .berCode = berCode,
            .ber = ber};
}

SignalQualityRecord OfGroup(Byte status, std::uint16_t word1, std::uint16_t word2, std::uint16_t word3) {
    const GroupMeasurement measurement{Status(status), word1, word2, word3};
    return {.channel = {measurement, measurement}, .levelTenths = 675, .packetErrors = 7, .perSeconds = 3723};
}

// The title and the visible rows.
QString Shown(const auto& display) {
    QStringList parts{display.title};
    for (const MeasurementRow& row : display.Rows()) {
        if (row.shown)
            parts << row.label + row.text;
    }
    return parts.join('|');
}

TEST(SignalMeterTest, ShowsEachFamilysValues) {
    // For DVB-S2 the status byte holds the MODCOD from bit 2 up and the pilot in bit 7: 0xB5 gives
    // 13, 8PSK 2/3, with pilot, and 0x35 the same without. The reserve is the C/N less what the
    // MODCOD needs, 9.5 - 6.6 = 2.9 dB, and does not fall below 0.0. A BER code has the mantissa
    // in tenths above the exponent: 0x1705 is 2.3E-005.
    const struct {
        CardTypeCode type;
        int channel;
        SignalQualityRecord quality;
        const char* shown;
    } kCases[] = {
        {192, 2, OfInput(0xB5, 95), "X (DVB-S2)|C/N:9.5 dB|C/N-Reserve:2.9 dB|MODCOD:8PSK 2/3|Pilot:Present"},
        {192, 0, OfInput(0x35, -12),
         "X (DVB-S2)|C/N:-1.2 dB|C/N-Reserve:0.0 dB|MODCOD:8PSK 2/3|Pilot:Not present"},
        {192, 0, OfInput(0xB5, 250),
         "X (DVB-S2)|C/N:> 20.0 dB|C/N-Reserve:> 13.4 dB|MODCOD:8PSK 2/3|Pilot:Present"},
        {250, 0, OfInput(0x0C, 100, 0x1705), "X (DVB-S)|C/N:10.0 dB|C/N-Reserve:3.1 dB|V-BER:2.3E-005"},
        {250, 1, OfInput(0x10, 100, 0x170A), "X (DVB-S)|C/N:10.0 dB|C/N-Reserve:10.0 dB|V-BER:< 1.0E-010"},
        {248, 2, OfInput(0x01, 100, 0x1705), "X (ASI)|Packet error (TEI):< 1.0E-006"},
        {200, 3, OfInput(0x04, -5, 0, 3.2e-7), "X (DVB-S)|C/N:-0.5 dB|V-BER:3.2E-007"},
        {198, 0, OfInput(0x04, 90, 0, 5e-11), "X (DVB-S)|C/N:9.0 dB|V-BER:< 1.0E-010"},
        {192, 0, OfInput(0x03, 90), "X|C/N:No Signal!|V-BER:No Signal!"},
        {104, 0, OfGroup(0, 0, 0, 5632), "T|C/N:> 15 dB|V-BER:1.0E-010"},
        {104, 0, OfGroup(0, 256, 0, 7000), "T|C/N:12.6 dB|V-BER:1.5E-005"},
        {146, 1, OfGroup(0, 0, 0, 245), "T|C/N:  24.5 dB|BER:< 1.0E-010"},
        {128, 0, OfGroup(0, 0, 0, 245), "T|Packet error (TEI):< 1.0E-008"},
        {130, 0, OfGroup(0, 0x0101, 0, 95), "T|C/N:   9.5 dB|C/N-Reserve:  2.6 dB|V-BER:6.6E-004"},
        {209, 0, OfGroup(0, 0, 1, 245), "T|C/N:> 24 dB|V-BER:< 1.0E-008"},
        {132, 0, OfGroup(0, 0, 0, 500),
         "T|C/N:> 50 dB|Level:67.5 dBµV|V-BER:< 1.0E-008|PER:7|PER (time):01h-02m-03s"},
        {129, 1, OfGroup(0x04, 0, 50, 220), "T (DVB-S)|C/N:  22.0 dB|C/N-Reserve:> 18.2 dB|V-BER:5.0E-007"},
        {244, 0, OfGroup(0, 0, 0, 9000), "T (DVB-S)|C/N:3.0 dB|V-BER:< 1.0E-010"},
        {244, 0, OfGroup(0, 0, 0, 9500), "T (DVB-S)|C/N:1.8 dB|V-BER:< 1.0E-010"},
        {244, 0, OfGroup(0, 0, 0, 9601), "T (DVB-S)|C/N:< 1.5 dB|V-BER:< 1.0E-010"},
        {244, 0, OfGroup(0, 0, 0, 1952), "T (DVB-S)|C/N:> 20.0 dB|V-BER:< 1.0E-010"},
        {98, 0, OfGroup(0x11, 0, 0, 19),
         "T (DVB-S2)|C/N:> 20.0 dB|C/N-Reserve:> 19.0 dB|MODCOD:QPSK 1/2|Pilot:Not present"},
        {244, 1, OfGroup(0x91, 0, 0, 50),
         "T (DVB-S2)|C/N:13.8 dB|C/N-Reserve:  12.8 dB|MODCOD:QPSK 1/2|Pilot:Present"},
        {244, 1, OfGroup(0x91, 0, 0x2000, 200),
         "T (DVB-S2)|C/N:7.1 dB|C/N-Reserve:  6.1 dB|MODCOD:QPSK 1/2|Pilot:Present"},
        {244, 1, OfGroup(0x91, 0, 0x0001, 200), "T (DVB-S2)|C/N:|C/N-Reserve:|MODCOD:QPSK 1/2|Pilot:Present"},
        {112, 1, OfGroup(0, 1024, 0, 4000), "T|C/N:13.2 dB|V-BER:1.2E-004"},
        {112, 1, OfGroup(0x02, 0, 0, 0), "X|C/N:No Signal!"},
    };
    for (const auto& [type, channel, quality, shown] : kCases) {
        SignalMeter meter(type, channel, {});
        meter.FormatMeasurement(quality, "X");
        const QString title = SignalQualityTitle(MeasuredInputName(type, channel));
        // Expands the shorthand of the table: a leading T stands for the signal quality title,
        // while X is the name passed in, which remains the title when the signal is lost.
        const QString expected = QString(shown).replace("T (", "Signal quality (").replace("T|", title + '|');
        EXPECT_EQ(Shown(meter.Display()), expected) << int{type};
    }
}

TEST(SignalMeterTest, AveragesTheLastPollsAndStartsAnewAfterALoss) {
    // The sum is divided by the polls so far, up to the window. 6000 errors alone give 6.0E-005;
    // with 19 empty polls after them the mean is 300, 3.0E-006, and over 60 polls it is 100,
    // 1.0E-006.
    for (const auto& [type, polls, first] : {std::tuple{105, 20, "3.0E-006"}, {209, 60, "1.0E-006"}}) {
        SignalMeter meter(type, 0, {});
        const auto poll = [&](Byte status, std::uint16_t errors) {
            meter.FormatMeasurement(OfGroup(status, 0, errors, 100), "X");
            return meter.Display().ber.text;
        };
        EXPECT_EQ(poll(0, 6000), "6.0E-005");
        for (int i = 2; i < polls; ++i)
            poll(0, 0);
        EXPECT_EQ(poll(0, 0), first);
        // One poll more pushes the 6000 out of the window, and nothing but zeros is left.
        EXPECT_EQ(poll(0, 0), "< 1.0E-008");
        poll(0x02, 0);
        // The loss emptied the history: 200 shows undivided as 2.0E-006, where a window still full
        // of zeros would give far less.
        EXPECT_EQ(poll(0, 200), "2.0E-006");
    }
}

TEST(SignalMeterTest, NamesTheInputsAndKnowsTheEfficiencies) {
    EXPECT_EQ(MeasuredInputName(192, 2), "Channel B1");
    EXPECT_EQ(MeasuredInputName(151, 3), "Channel A4");
    EXPECT_EQ(MeasuredInputName(112, 1), "Tuner B");
    // MODCOD 7 is QPSK 3/4: two bits a symbol times 3/4 make 1.5.
    EXPECT_DOUBLE_EQ(ModcodOf(Status(7 << 2)).efficiency, 1.5);
}

TEST(SignalMeterTest, ShowsMultiStandardInputsByTheirStandard) {
    using enum InputStandardCode;
    const struct {
        CardTypeCode type;
        InputStandardCode standard;
        SignalQualityRecord quality;
        Byte demodulator;
        const char* rows;
    } kCases[] = {
        {154, DvbC, OfInput(0, 512, 0x2D07), 0x30,
         "Level:0 dBµV|C/N:> 50.0 dB|BER:4.5E-007|PER:0|Symbol rate:6,900 MS/s|Modulation:64 QAM"},
        {250, DvbT, OfInput(0, 351, 0x2D08), 0xD4,
         "Level:0 dBµV|C/N:> 35.0 dB|BER:< 1.0E-008|PER:0|Transmission:8k|Modulation:64 QAM|Guard "
         "interval:1/4"},
        {204, DvbT2, OfInput(0, -20, 0, 1e-3), 0, "Level:0 dBµV|C/N:-2.0 dB|BER:1.0E-003|PER:0"},
        {204, DvbT2, OfInput(2, 100), 0, "Level:No Signal!|C/N:|BER:|PER:"},
        {156, DvbC, OfInput(0, 0, 0x0A03), 0, "Packet error (TEI):1.0E-003"},
    };
    // Taken by value, because the symbol rate and the modulation byte are filled in below while
    // the table is const.
    for (auto [type, standard, quality, demodulator, rows] : kCases) {
        InputModeByte mode;
        mode.SetMode(InputMode::MultiStandard);
        mode.SetStandard(standard);
        quality.symbolRate = 6900;
        quality.modulationByte.SetRaw(demodulator);
        MultiSignalMeter meter(type, 0, mode);
        meter.FormatMultiMeasurement(quality, "X");
        // Section 1 onwards leaves out the title, so the rows alone are compared.
        EXPECT_EQ(Shown(meter.Display()).section('|', 1), rows);
    }
}

}  // namespace
}  // namespace nexo

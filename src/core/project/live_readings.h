// What the cards last reported about their signals and streams. One per process; never saved.
#pragma once

#include "core/project/live_stream_info.h"
#include "core/project/stream_settings.h"
#include "core/project/transcoder_readings.h"

namespace nexo {

enum class SignalStatus : Byte {
    DvbS2 = 0x01,
    NoSignal = 0x02,
    Modcod = 0x7C,         // DVB-S2
    CodeRateIndex = 0x3C,  // DVB-S
    Pilots = 0x80,
};

// One channel's reading by parameter group. What the words mean depends on the card type.
struct GroupMeasurement {
    Flags<SignalStatus> status;
    std::uint16_t word1 = 0;
    std::uint16_t word2 = 0;
    std::uint16_t word3 = 0;
};

enum class DemodulatorField : Byte {
    CableModulation = 0x70,
    // Terrestrial:
    GuardInterval = 0x07,
    TransmissionMode = 0x30,
    Constellation = 0xC0,
};

struct SignalQualityRecord {
    std::array<GroupMeasurement, 2> channel;

    // Read by configuration table or XML, one input at a time.
    Flags<SignalStatus> inputStatus;
    Byte level = 0;                    // dBµV
    std::uint16_t carrierToNoise = 0;  // 0.1 dB; a negative value wraps
    std::uint16_t berCode = 0;         // high byte: ten times the mantissa; low byte: the negative exponent
    std::uint16_t symbolRate = 0;      // kS/s
    Flags<DemodulatorField> modulationByte;

    std::uint16_t levelTenths = 0;  // 0.1 dBµV
    std::uint32_t packetErrors = 0;
    std::uint32_t perSeconds = 0;  // over which they were counted

    // XML only.
    double ber = 0;
    float temperature = 0;  // °C
    FixedText<16> upTime;
};

struct CardClock {
    bool invalid = false;
    Byte second = 0;
    Byte hour = 0;
    Byte minute = 0;
    int dayNumber = 0;  // Modified Julian Date
};

struct RateMeasurementList {
    static constexpr std::size_t kMaxRates = 512;
    static constexpr int kBitsPerSecondPerUnit = 752;

    std::vector<std::uint16_t> pids;   // to be measured
    std::vector<std::uint16_t> rates;  // the card's answer, in the same order; may be shorter
};

struct LogbookEntryRecord {
    // The day number and the packed time of day; on some cards, the halves of a count of seconds.
    std::uint16_t timeHigh = 0;
    std::uint16_t timeLow = 0;
    Byte event = 0;  // 0 ends the logbook
    std::array<Byte, 3> parameters{};
};

struct LiveReadings {
    static constexpr std::size_t kMaxLogbookEntries = 1024;

    SignalQualityRecord signalQuality;
    CardClock cardClock;

    // A page for each output, as each has its own marks. A read fills the input's record on all pages.
    PerOutput<PerInput<LiveServiceInfoRecord>> liveServiceInfo;
    PerOutput<PerInput<LivePidInfoRecord>> livePidInfo;
    // The first page as it was before the last read, to tell what is new.
    PerInput<LiveServiceInfoRecord> previousLiveServiceInfo;
    PerInput<LivePidInfoRecord> previousLivePidInfo;
    // Whether to ask for service types and languages too, which older firmware doesn't know.
    bool extendedServiceInfo = false;

    std::array<CamRoutingRecord, 2> liveCamServices{};
    PerInput<RateMeasurementList> dataRateLists;
    PerOutput<PerInput<PidRemapRecord>> livePidRemaps{};  // those in force, the card's own included

    CardHardwareInfo cardHardwareInfo;
    PerInput<TcStreamInfoRecord> tcStreamInfo;

    std::vector<LogbookEntryRecord> logbook;  // the entries of the last reply
};

}  // namespace nexo

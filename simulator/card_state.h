// What a card receives and reports, as opposed to what it is programmed with. Set it here once, and the card
// tells it in whichever form it is asked for: parameter group, configuration table or XML.
#pragma once

#include <array>

#include "simulator/device.h"

namespace nexo::sim {

namespace stream_type {
enum : int { kVideo = 2, kAudio = 4, kH264 = 27, kAc3 = 240, kTeletext = 241, kSubtitles = 242 };
}  // namespace stream_type

struct Component {
    int streamType = 0;
    int pid = 0;
    std::string language;
};

struct CaPid {
    int caSystemId = 0;
    int pid = 0;
};

struct Service {
    static constexpr int kTv = 1;
    static constexpr int kRadio = 2;

    // With the usual components, on the PIDs that follow the PMT's.
    static Service Tv(int id, std::string name, int pmtPid);
    static Service Radio(int id, std::string name, int pmtPid);

    int id = 0;
    std::string name;  // The bytes as broadcast.
    int type = kTv;
    int pmtPid = 0;
    int pcrPid = 0;
    std::vector<Component> components;
    std::vector<CaPid> ecms;  // A service that has any is scrambled.
};

struct SignalQuality {
    int status = 0x39;         // DVB-S2, 8PSK 3/4.
    int carrierToNoise = 124;  // In 0.1 dB.
    int level = 68;
    std::array<int, 2> errorWords = {};  // In a parameter group.
    int berCode = 0x0A0A;                // In a table: mantissa in tenths, then exponent.
    std::string ber = "0";               // In XML.
    int packetErrors = 0;
    int errorSeconds = 60;  // Over which they were counted.
    int symbolRate = 6900;
    int demodulator = 0x30;
};

struct Input {
    std::vector<int> Pids() const;  // Of the SI tables, the services and otherPids, ascending.
    int PacketsOf(int pid) const;
    int QualityStatus() const;
    bool HasInformation() const { return signal && ready; }
    const Service* FindService(int id) const;

    bool signal = true;
    bool ready = true;         // False: the card has no stream information yet.
    bool newServices = false;  // Until the services are read.
    bool specialMode = false;
    int frequency = 1236;  // MHz; what its table or XML section says until it is programmed.
    int tsId = 1101;
    int onId = 1;
    std::vector<Service> services;
    std::vector<CaPid> emms;
    std::vector<int> otherPids;
    SignalQuality quality;

    std::vector<int> measuredPids;  // Those that the card was told to count.
    std::map<int, int> packets;     // By PID; others count defaultPackets.
    int defaultPackets = 40;
    int totalPackets = 512;  // Of 1024.
};

struct Fifo {
    int fillBytes = 18800;
    int peakBytes = 37600;
    int lostPackets = 0;
    int outputPackets = 1000;
    int stuffingPackets = 800;
};

struct LogEntry {
    std::uint32_t time = 0;  // Seconds since 1970.
    int code = 0;
    std::array<std::uint8_t, 3> parameters = {};
};

struct CardState {
    using PerChannel = std::array<std::uint8_t, 4>;

    PerChannel StatusBytes() const;  // `state`, with bit 1 set for an input without signal.

    int type = 0;
    Version firmware;
    std::array<Input, 4> inputs;
    PerChannel state = {};
    Fifo fifo;
    std::vector<LogEntry> logbook;                    // In the order in which it is read out.
    std::optional<std::uint32_t> clock = 1710505800;  // Seconds since 1970; none while the time is unknown.
    int restarts = 0;
    int firstChannel = 0;  // Until programmed, the outputs in tables and XML begin so far above channel 21.

    // The status table of a transport-stream card.
    PerChannel inputStates = {};
    PerChannel auxStates = {};
    PerChannel outputStates = {};
    PerChannel errorInfo = {};
};

}  // namespace nexo::sim

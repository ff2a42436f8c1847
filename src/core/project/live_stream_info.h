// The services and PIDs that a card finds in its input streams, with the marks that the routing pages put
// on them.
#pragma once

#include <string>
#include <vector>

#include "core/project/stream_routing.h"

namespace nexo {

enum class StreamInfoFlag : Byte {
    Valid = 0x01,
    Busy = 0x02,  // or no signal
    // The optional parts of a service list:
    ServiceTypes = 0x10,
    Languages = 0x20,
    Emms = 0x40,
    Ecms = 0x80,
    // Of a PID list:
    ClashesResolved = 0x80,
};

inline bool HoldsStreamInfo(Flags<StreamInfoFlag> flags) {
    return flags.Has(StreamInfoFlag::Valid) && !flags.Has(StreamInfoFlag::Busy);
}

// A component of a service, or a PID of an input's transport stream.
struct LivePidEntry {
    std::uint16_t kind = 0;
    Byte ordinal = 0;  // among the service's components of this kind
    std::uint16_t pid = 0;
    std::uint16_t caSystemId = 0;  // of an ECM or EMM
    LanguageBytes language{};
    bool scrambled = false;

    bool passed = false;
    bool isNew = false;
    bool referenced = false;  // a service of the input uses this PID
    bool caDropped = false;   // an ECM or EMM that the output's CA selection holds back
    bool camSelected = false;
    bool camScrambled = false;  // as the CAM last reported it
    bool remapped = false;
    std::uint16_t newPid = 0;
    std::uint32_t rate = 0;  // bit/s
};

struct LiveServiceEntry {
    static constexpr std::size_t kMaxNameLength = 67;
    static constexpr std::size_t kMaxPids = 64;

    QString Name() const { return cyrillic ? FromCp1251(name) : FromCp1252(name); }

    std::string name;
    bool cyrillic = false;
    std::uint16_t serviceId = 0;
    Byte serviceType = 0;
    bool scrambled = false;
    std::vector<LivePidEntry> pids;  // PMT, PCR, the elementary streams, the ECMs

    bool passed = false;
    bool isNew = false;
    bool hasNewPids = false;
    bool camSelected = false;
    bool remapped = false;
    std::uint16_t newServiceId = 0;
    std::uint32_t rate = 0;  // bit/s
};

struct LiveEmmEntry {
    std::uint16_t caSystemId = 0;
    std::uint16_t pid = 0;
};

struct LiveServiceInfoRecord {
    static constexpr std::size_t kMaxEmms = 16;
    static constexpr std::size_t kMaxServices = 128;

    bool IsFilled() const { return HoldsStreamInfo(flags); }

    Flags<StreamInfoFlag> flags;
    std::uint16_t tsId = 0;
    std::uint16_t onId = 0;
    std::vector<LiveEmmEntry> emms;
    std::vector<LiveServiceEntry> services;
    bool tooManyServices = false;  // the card listed more than are kept

    bool passed = false;  // as a whole: Drop-Filter mode
    bool isNew = false;
    std::uint32_t rate = 0;  // bit/s
};

struct LivePidInfoRecord {
    static constexpr std::size_t kMaxPids = 512;

    Flags<StreamInfoFlag> flags;
    std::vector<LivePidEntry> pids;
    bool tooManyPids = false;  // the card listed kMaxPids or more
    std::uint32_t rate = 0;    // bit/s
};

}  // namespace nexo

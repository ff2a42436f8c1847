// What a transport-stream card lets through from an input to an output, under which numbers, and what it
// sends through its CAMs. InUse() gives a list's entries, never more than it has room for.
#pragma once

#include "core/project/fields.h"

namespace nexo {

// A component's kind is its MPEG stream type (0 to 255) or one of these.
inline constexpr std::uint16_t kKindServiceNotRunning = 0xF3;
inline constexpr std::uint16_t kKindPmt = 0x100;
inline constexpr std::uint16_t kKindPcr = 0x101;
inline constexpr std::uint16_t kKindEcm = 0x102;
inline constexpr std::uint16_t kKindEmm = 0x103;

inline constexpr std::uint16_t kNitPid = 0x0010;
inline constexpr std::uint16_t kEitPid = 0x0012;
inline constexpr std::uint16_t kNullPid = 0x1FFF;

// Stored and reported PIDs may carry a marker in their top bit, which is not part of the number.
inline constexpr std::uint16_t kPidMarker = 0x8000;
constexpr std::uint16_t PidWithoutMarker(std::uint16_t pid) {
    return pid & ~kPidMarker;
}

// An ISO 639 code and the audio type; zero when the card reports none.
using LanguageBytes = std::array<Byte, 4>;

enum class FilterFlag : Byte {
    Drop = 0x01,  // everything passes but what is listed; clear: only what is listed passes
    PassUnreferencedPids = 0x02,
};

// All clear stands for the whole service.
enum class ComponentSelection : Byte { Count = 0x7F, Pcr = 0x80 };

struct ComponentSelector {
    Le16 kind;
    Byte ordinal;  // among the service's components of this kind
    Reserved<1> spare;
};

struct ServiceFilterEntry {
    Le16 serviceId;
    Flags<ComponentSelection> selection;
    Reserved<1> spare;
    std::array<ComponentSelector, 32> component;

    bool IsWholeService() const { return selection.Raw() == 0; }
    auto InUse() const { return FirstEntries(component, selection.Field(ComponentSelection::Count)); }
};

struct ServiceFilterRecord {
    Flags<FilterFlag> flags;
    Reserved<1> spare1;
    Le16 tsId;  // of the stream the filter was made for
    Le16 onId;
    Byte count;
    Reserved<1> spare2;
    std::array<ServiceFilterEntry, 128> entry;

    auto InUse() const { return FirstEntries(entry, count); }
};

struct PidFilterRecord {
    Flags<FilterFlag> flags;
    Byte count;
    std::array<Le16, 255> entry;

    auto InUse() const { return FirstEntries(entry, count); }
};

template <typename Pair, std::size_t kRoom>
struct PairList {
    Byte count;
    Reserved<1> spare;
    std::array<Pair, kRoom> entry;

    auto InUse() const { return FirstEntries(entry, count); }
};

struct RemapPair {
    Le16 from;
    Le16 to;
};

struct OperatorIdPair {
    Le16 caSystemId;
    Le16 operatorId;
};

using PidRemapRecord = PairList<RemapPair, 255>;  // remapping to kNullPid removes the PID
using ServiceRemapRecord = PairList<RemapPair, 128>;
using OperatorIdListRecord = PairList<OperatorIdPair, 16>;

enum class CaSelectFlag : Byte { AllSystems = 0x01 };

struct CaSystemIdSelectRecord {
    Flags<CaSelectFlag> flags;
    Byte count;
    std::array<Le16, 16> entry;

    auto InUse() const { return FirstEntries(entry, count); }
};

struct DataRateLimitEntry {
    Le16 secondaryPid;
    std::array<Le16, 2> parameters;  // the card's own
};

struct DataRateLimitRecord {
    Le16 parameter;  // the card's own
    Reserved<2> spare;
    Le32 count;
    std::array<DataRateLimitEntry, 16> entry;

    auto InUse() const { return FirstEntries(entry, count); }
};

// Identified by type, ordinal and language, so that a routing survives a change of PID.
struct CamComponentEntry {
    static constexpr std::uint16_t kScrambledMarker = 0x4000;  // in the PID that a CAM reports

    Le16 streamType;
    Le16 pid;
    Byte ordinal;
    LanguageBytes language;
    Reserved<1> spare;
};

struct CamServiceEntry {
    Le16 serviceId;  // as in the input stream
    Flags<ComponentSelection> selection;
    Reserved<1> spare;
    std::array<CamComponentEntry, 32> component;

    auto InUse() const { return FirstEntries(component, selection.Field(ComponentSelection::Count)); }
};

enum class CamFlag : Byte {
    CaMode2 = 0x80,
    // Only in what a CAM reports:
    Installed = 0x40,
    Initialized = 0x20,
    DecryptionFailed = 0x10,
};

struct CamRoutingRecord {
    Flags<CamFlag> flags;
    Reserved<1> spare1;
    Le16 tsId;
    Le16 onId;
    Byte count;
    FixedText<260> moduleName;  // only in what a transcoder reports
    Reserved<1> spare2;
    std::array<CamServiceEntry, 32> entry;

    auto InUse() const { return FirstEntries(entry, count); }
};

// The name of a service that goes through a CAM. The list ends at the first service ID 0.
struct CamInfoEntry {
    Byte output;  // of its routing record
    Byte input;
    Reserved<2> spare1;
    Le16 tsId;
    Le16 onId;
    Le16 serviceId;
    FixedText<33> serviceName;
    Reserved<1> spare2;
};

using CamInfoRecord = std::array<CamInfoEntry, 32>;

static_assert(sizeof(ServiceFilterEntry) == 132);
static_assert(sizeof(ServiceFilterRecord) == 16904);
static_assert(sizeof(PidFilterRecord) == 512);
static_assert(sizeof(PidRemapRecord) == 1022);
static_assert(sizeof(ServiceRemapRecord) == 514);
static_assert(sizeof(CaSystemIdSelectRecord) == 34);
static_assert(sizeof(OperatorIdListRecord) == 66);
static_assert(sizeof(DataRateLimitRecord) == 104);
static_assert(sizeof(CamServiceEntry) == 324);
static_assert(sizeof(CamRoutingRecord) == 10636);
NEXO_FIELD_AT(CamRoutingRecord, entry, 268);
static_assert(sizeof(CamInfoRecord) == 1408);
NEXO_FIELD_AT(CamInfoEntry, serviceName, 10);

}  // namespace nexo

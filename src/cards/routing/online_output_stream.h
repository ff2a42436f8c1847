// What an output of a routing card sends, as the live records and the SI configuration make it: its PIDs with
// their sources and rates, its services, the conflicts among them and how much room is left.
#pragma once

#include <QColor>

#include "cards/routing/live_routing.h"
#include "core/project/card_record.h"

namespace nexo::routing {

inline constexpr int kSourceCard = 5;  // a table that the card makes itself

struct OutputPidEntry {
    std::uint16_t pid = 0;        // as it leaves the output
    std::uint16_t secondPid = 0;  // the original PID of a remapped one, or the configured PID of a table
    bool remapped = false;
    int source = 0;  // the input, or kSourceCard
    std::uint32_t rate = 0;
    bool duplicate = false;
};

struct OutputStreamService {
    int input = 0;
    int service = 0;  // its index in the input's record
    std::uint16_t outputId = 0;
    std::uint32_t rate = 0;
    std::vector<int> components;          // the indexes of those that reach the output
    std::vector<bool> componentConflict;  // whose PID the output carries twice
    bool sidConflict = false;
    bool pidConflict = false;
};

struct OutputStream {
    std::vector<OutputPidEntry> pids;  // by PID
    std::vector<OutputStreamService> services;
    std::uint32_t total = 0;  // bit/s, without null packets

    bool doubleTables = false;     // an SI/PSI table comes twice
    bool pidConflict = false;      // another PID does
    bool serviceConflict = false;  // a component of a passed service is among them
    bool sidConflict = false;
};

// Builds the output's lists from its live pages, whose PIDs follow their components already.
OutputStream ComputeOutputStream(const CardStreamRecord& stream, int output, const LiveServicePage& services,
                                 const LivePidPage& pids);

// The text of a PID row of the output, and of its services (with the service's rate when asked).
QString OutputPidText(const OutputPidEntry& entry, bool ratesValid);
QString OutputServiceText(const OutputStreamService& entry, const LiveServiceEntry& service, bool withRate);

// The bits a symbol of an RF output's modulation code carries: 2 for QPSK (code 0), else code + 3 (16 QAM
// to 256 QAM).
int RfBitsPerSymbol(int modulationCode);
// Mbit/s that an RF output carries at this symbol rate (kBd) and modulation code.
double RfOutputCapacity(int symbolRate, int modulationCode);

// Mbit/s: of an RF output by its symbol rate and modulation, of an ASI output as set.
double MaxValidDataRate(const CardRecord& card, const CardStreamRecord& stream, int output);

struct NullPacketRate {
    QString text;
    QColor color;
    bool overflow = false;
};
NullPacketRate DescribeNullPacketRate(double maximum, std::uint32_t total);

// The named services of `rows` (each with its `input` and `service`), in their order, become the program
// names, as many as there are; nothing changes when none has a name.
template <typename Rows>
void StoreCarriedServiceNames(StreamNames& names, const LiveServicePage& services, const Rows& rows) {
    std::size_t written = 0;
    for (const auto& row : rows) {
        const LiveServiceEntry& service = services[row.input].services[row.service];
        if (service.name.empty() || written == names.size())
            continue;
        if (written == 0)
            names = {};
        names[written++].SetBytes(std::string_view(service.name).substr(0, 20));
    }
}

// The first nine named services that outputs A and B pass become their program names; nothing changes when
// none has a name.
void StoreOutputProgramNames(CardRecord& card, int output, const LiveServicePage& services,
                             const OutputStream& outputStream);

QString ConflictText(const OutputStream& outputStream, bool serviceView);

}  // namespace nexo::routing

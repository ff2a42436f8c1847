#include "simulator/group_memory.h"

#include <algorithm>

#include "simulator/fm_search.h"
#include "simulator/live_groups.h"

namespace nexo::sim {
namespace {

// A group that is read back as it was written. Card families give some codes different meanings, but never
// with requests of the same size, so code and size together name the read.
struct StoredGroup {
    int readCode;
    std::size_t requestSize;  // 1: the request and both layouts begin with an index.
    int writeCode;
    std::size_t size;  // Before the group was ever written.
};

constexpr StoredGroup kStoredGroups[] = {
    {0x10, 0, 0x11, 24},  // Program filter and remapping, channel A
    {0x21, 0, 0x22, 24},  // and channel B.
    {0x12, 1, 0x13, 21},  // Ten PIDs a channel.
    {0x20, 0, 0x21, 1},   // One-byte setting of channel A,
    {0xA0, 0, 0xA1, 7},   // and of channel B; on older cards seven bytes of options.
    {0x22, 0, 0x23, 24},  // Decoder options.
    {0x24, 0, 0x25, 24},  // Further decoder options.
    {0xAA, 0, 0xAB, 15},  // Sound carriers.
    {0x36, 0, 0x35, 4},   // NIT switches and network ID.
    {0x40, 1, 0x39, 17},  // Network name, page by page.
    {0x44, 0, 0x43, 9},   // CAT settings.
    {0xA4, 0, 0xA5, 10},  // Output levels.
    {0xB0, 0, 0xB2, 12},  // RDS data, channel A
    {0xB1, 0, 0xB3, 12},  // and channel B,
    {0x26, 2, 0x27, 14},  // and the same
    {0xA6, 2, 0xA7, 14},  // on the newer cards.
    {0x00, 0, 0x01, 24},  // FM card block.
    {0x22, 1, 0x23, 8},   // FM options of a program.
    {0x26, 1, 0x27, 22},  // RDS data of a program.
    {0x68, 1, 0x69, 2},   // Page by page and per channel: service IDs,
    {0x6A, 1, 0x6B, 2},   // PIDs,
    {0x6C, 1, 0x6D, 2},   // PID pairs
    {0x74, 1, 0x75, 2},   // and CA system IDs.
    {0x76, 0, 0x77, 5},   // CAT and NIT sources.
    {0x4A, 0, 0x49, 10},  // Lock information.
};

constexpr int kWriteProgramName = 0x03;
constexpr int kReadProgramName = 0x04;
constexpr int kReadSelectionA = 0x12;
constexpr int kReadSelectionB = 0x92;
constexpr int kReadClock = 0xA2;
constexpr int kWriteClockSource = 0xA3;

}  // namespace

Reply GroupMemory::Answer(CardState& card, const Request& request) {
    const int code = *request.Group();
    if (const auto reply = AnswerFmSearch(card, request))
        return *reply;
    if (const auto data = ReadBack(card, code, request.GroupData()))
        return Reply::Group(request, *data);
    if (const auto reply = AnswerLiveGroup(card, request))
        return *reply;
    Put(code, request.GroupData());
    return Reply::Group(request, {});
}

std::optional<Bytes> GroupMemory::Written(int code, const Bytes& index) const {
    const auto found = std::find_if(writes_.rbegin(), writes_.rend(), [&](const auto& write) {
        return write.first == code && From(write.second, 0, index.size()) == index;
    });
    return found == writes_.rend() ? std::nullopt : std::optional(found->second);
}

std::optional<Bytes> GroupMemory::ReadBack(const CardState& card, int code, const Bytes& request) const {
    for (const StoredGroup& group : kStoredGroups) {
        if (group.readCode != code || group.requestSize != request.size())
            continue;
        const Bytes index = request.size() == 1 ? request : Bytes{};
        return Written(group.writeCode, index).value_or(Slice(index, 0, group.size));
    }
    if (code == kReadProgramName && request.size() == 1)
        return ProgramName(card, request);
    if ((code == kReadSelectionA || code == kReadSelectionB) && request.empty())
        return ProgramSelection(code - 1);
    if (code == kReadClock)
        return Clock(card);
    return std::nullopt;
}

// Program number, service ID, stream ID, a spare byte and the name. A card that was sent no name gives the
// name under which the service is broadcast.
Bytes GroupMemory::ProgramName(const CardState& card, const Bytes& program) const {
    constexpr std::size_t kNamePosition = 6;
    const Bytes written = Written(kWriteProgramName, program).value_or(program);
    if (written.size() > kNamePosition)
        return written;
    for (const Input& input : card.inputs) {
        if (const Service* service = input.FindService(WordAt(written, 1)))
            return Packer().Add(Slice(written, 0, kNamePosition)).Text(service->name).Done();
    }
    return Slice(written, 0, kNamePosition - 1);
}

// The three bytes that newer decoders take after the first eight come back eight bytes further on.
Bytes GroupMemory::ProgramSelection(int writeCode) const {
    const Bytes written = Written(writeCode).value_or(Bytes(8));
    if (written.size() <= 8)
        return written;
    return Packer().Add(Slice(written, 0, 8)).Zeros(8).Add(Slice(written, 8, 5)).Done();
}

// The first byte is the clock source on an FM card, and the "no valid time" flag on the others.
Bytes GroupMemory::Clock(const CardState& card) const {
    const CalendarTime time = ToCalendarTime(card.clock.value_or(0));
    const auto source = Written(kWriteClockSource);
    Packer data;
    data.Byte(source ? At(*source, 0) : !card.clock).Word(time.day);
    return data.Byte(Bcd(time.second)).Byte(Bcd(time.hour)).Byte(Bcd(time.minute)).Done();
}

}  // namespace nexo::sim

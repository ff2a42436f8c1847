/*
 * Answers the search groups from the services and signal of a card's first two inputs, without
 * changing the card. An empty result leaves the group to the caller: GroupMemory asks here first,
 * because codes such as 0x10 and 0x12 also stand in its table of stored groups. Each code is
 * accepted with one data size only, so a longer write under the same code is passed on.
 */
#include "simulator/fm_search.h"

namespace nexo::sim {
namespace {

constexpr int kSearchState = 0x06;
constexpr int kNumberedService = 0x08;  // firmware up to x.28; bit 7 of the number is tuner B
constexpr int kStartSearch = 0x10;
constexpr int kServiceOfA = 0x11;
constexpr int kServiceOfB = 0x12;
constexpr int kTunerB = 0x80;

bool IsEightProgramFm(int type) {
    return type == 128 || (type >= 130 && type <= 132) || type == 220 || type == 221;
}

// A tuner without signal finds nothing.
std::vector<Service> Found(const Input& input) {
    return input.signal ? input.services : std::vector<Service>{};
}

Bytes ServiceEntry(const Input& input, int number, int index) {
    const std::vector<Service> services = Found(input);
    if (index >= static_cast<int>(services.size()))
        return Packer().Byte(number).Zeros(3).Done();
    const Service& service = services[index];
    return Packer().Byte(number).Word(service.id).Byte(service.type).Text(service.name).Done();
}

}  // namespace

// Needs a request for which Group() has a value.
std::optional<Reply> AnswerFmSearch(const CardState& card, const Request& request) {
    if (!IsEightProgramFm(card.type))
        return std::nullopt;
    const Bytes data = request.GroupData();
    const Input& a = card.inputs[0];
    const Input& b = card.inputs[1];
    switch (*request.Group()) {
    case kStartSearch: return data.empty() ? std::optional(Reply::Group(request, {})) : std::nullopt;
    case kSearchState: {
        if (!data.empty())
            return std::nullopt;
        Packer state;
        // Without signal the count is 0, but the stream ID is still reported.
        state.Byte(Found(a).size()).Byte(Found(b).size()).Word(a.tsId).Word(b.tsId);
        return Reply::Group(request, state.Done());
    }
    case kNumberedService:
    case kServiceOfA:
    case kServiceOfB: {
        if (data.size() != 1)
            return std::nullopt;
        const int number = data[0];
        const int code = *request.Group();
        // With code 0x08, number 0x83 means index 3 on tuner B, and the entry repeats 0x83 as
        // asked.
        const bool tunerB = code == kServiceOfB || (code == kNumberedService && (number & kTunerB));
        const int index = code == kNumberedService ? number & ~kTunerB : number;
        return Reply::Group(request, ServiceEntry(tunerB ? b : a, number, index));
    }
    default: return std::nullopt;
    }
}

}  // namespace nexo::sim

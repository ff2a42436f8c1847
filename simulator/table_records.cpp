/*
 * Builds the records that a card can give without having them stored, and carries out those that
 * are commands. OwnRecord puts the index in front of what AfterIndex returns, which is live state
 * for status tags and a factory value otherwise. CarryOutRecord tells its caller whether a written
 * record was used up or is still to be stored. Writing kRates and reading it work together through
 * the input's measuredPids.
 */
#include "simulator/table_records.h"

namespace nexo::sim {
namespace {

using namespace table_tag;

// The flags of a service or PID list; the upper ones are the optional parts that a request may ask for.
constexpr int kValid = 0x01;
constexpr int kBusy = 0x02;
constexpr int kWithServiceType = 0x10;
constexpr int kWithDescriptors = 0x20;
constexpr int kWithEmms = 0x40;
constexpr int kWithEcms = 0x80;

Input& InputOf(CardState& card, const Bytes& value) {
    // Maps 1 to 4 onto 0 to 3; the remainder keeps other bytes in range too, with 0 giving the
    // last input.
    return card.inputs[(At(value, 0) + 3) % 4];
}

Bytes Status(const CardState& card) {
    Packer value;
    for (std::size_t i = 0; i < card.inputs.size(); ++i)
        value.Byte(card.inputStates[i] | !card.inputs[i].signal << 7 | card.inputs[i].newServices << 2);
    return value.Add(card.auxStates).Add(card.outputStates).Add(card.errorInfo).Done();
}

Bytes Logbook(const CardState& card) {
    Packer value;
    for (const LogEntry& entry : card.logbook)
        value.Long(entry.time).Byte(entry.code).Add(entry.parameters);
    return value.Done();
}

void AddCaPids(Packer& value, const std::vector<CaPid>& pids) {
    value.Byte(pids.size());
    for (const auto& [caSystemId, pid] : pids)
        value.Word(caSystemId).Word(pid);
}

void AddService(Packer& value, const Service& service, int parts) {
    // A service with ECMs has the top bit set on its component PIDs, so 0x0101 is sent as 0x8101.
    // PIDs have 13 bits, which leaves that bit free. The PMT and PCR PIDs go unmarked.
    const int scrambled = service.ecms.empty() ? 0 : 0x8000;
    value.Word(service.id);
    if (parts & kWithServiceType)
        value.Byte(service.type);
    value.CountedText(service.name).Word(service.pmtPid).Word(service.pcrPid).Byte(service.components.size());
    for (const Component& component : service.components) {
        value.Byte(component.streamType).Word(component.pid | scrambled);
        if (parts & kWithDescriptors)
            value.Field(component.language, 4);
    }
    if (parts & kWithEcms)
        AddCaPids(value, service.ecms);
}

Bytes Services(Input& input, int parts) {
    if (!input.HasInformation())
        return {kBusy};
    // Reading the list acknowledges it and clears the flag that Status reports. A busy answer
    // returns earlier and leaves the flag set.
    input.newServices = false;
    Packer value;
    // The parts are repeated in the flags, so the reader knows which optional fields follow.
    value.Byte(kValid | parts).Word(input.tsId).Word(input.onId);
    if (parts & kWithEmms)
        AddCaPids(value, input.emms);
    value.Byte(input.services.size());
    for (const Service& service : input.services)
        AddService(value, service, parts);
    return value.Done();
}

Bytes Pids(const Input& input) {
    if (!input.HasInformation())
        return {kBusy};
    Packer value;
    value.Byte(kValid);
    for (const int pid : input.Pids())
        value.Word(pid);
    return value.Done();
}

Bytes Rates(const Input& input) {
    Packer value;
    // The rates come without their PIDs, in the order in which the PIDs were last written.
    for (const int pid : input.measuredPids)
        value.Word(input.PacketsOf(pid));
    return value.Done();
}

Bytes Quality(const Input& input, bool extended) {
    const SignalQuality& quality = input.quality;
    Packer value;
    value.Byte(0).Byte(input.QualityStatus());
    if (!extended)
        return value.Byte(quality.level).Word(quality.carrierToNoise).Word(quality.berCode).Done();
    value.Word(quality.symbolRate).Byte(quality.demodulator);
    return value.Word(quality.packetErrors).Word(quality.errorSeconds).Zeros(6).Done();
}

// Inputs and outputs are switched on, the outputs on neighbouring channels; lists are empty.
Bytes FactorySetting(const CardState& card, const Input& input, int tag, int number) {
    constexpr int kOn = 0x01;
    constexpr int kOnWithFilter = 0x05;
    // Channels are 8,000 kHz apart: a sum of 1 gives 474,000 kHz, the next output 482,000.
    const int outputKhz = 466'000 + 8'000 * (card.firstChannel + number);
    Packer value;
    switch (tag) {
    case kMode: return Bytes(6);
    case kConnections: return Bytes(4);
    case kNetwork: return Bytes(5);
    case kQamOutput:
        return value.Zeros(5).Byte(kOnWithFilter).Long(outputKhz).Word(6900).Byte(3).Byte(0).Done();
    case kAsiOutput: return value.Zeros(5).Byte(kOn).Long(38'000).Done();
    case kRepetitionRates: return Bytes(24);
    case kSatelliteInput: return value.Zeros(4).Word(kOn).Word(input.frequency).Word(27'500).Byte(0).Done();
    case kCableInput: return value.Zeros(4).Word(kOn).Word(3460).Word(6900).Byte(0x30).Done();
    case kTerrestrialInput: return value.Zeros(4).Word(kOn).Word(4740).Zeros(2).Done();
    case kAsiInput: return value.Zeros(4).Word(kOn).Done();
    // With its index byte in front this makes 45 bytes, the size at which TableMemory::Put
    // separates outputs.
    case kSiConfig: return Bytes(44);
    case kCofdmOutput: return value.Zeros(5).Byte(kOnWithFilter).Long(outputKhz).Zeros(5).Done();
    case kAnalogOutput: return value.Zeros(1).Byte(kOnWithFilter).Long(outputKhz - 2'800).Zeros(5).Done();
    case kEncoder: return Bytes(20);
    case kChannelList: return Bytes(3);
    default: return {};
    }
}

bool RoutesInputs(int type) {
    return type == 193 || type == 194 || type == 248;
}

// A routing card's output passes the input of the same letter whole: a Drop-Filter that lists nothing.
Bytes FactoryServiceFilter(const Bytes& query) {
    constexpr int kDropFilter = 0x01;
    if (At(query, 0) != At(query, 1))
        return {};
    return Packer().Byte(kDropFilter).Zeros(5).Done();
}

Bytes AfterIndex(CardState& card, int tag, const Bytes& query) {
    Input& input = InputOf(card, query);
    // Comes before the switch, as it depends on the card type; on other cards kFirstList falls
    // through to an empty factory value.
    if (tag == kFirstList && RoutesInputs(card.type))
        return FactoryServiceFilter(query);
    switch (tag) {
    case kStatus: return Status(card);
    case kLogbook: return Logbook(card);
    // Only the upper four bits pass, which are the optional parts; Services adds kValid itself.
    case kServices: return Services(input, At(query, 1) & 0xF0);
    case kPids: return Pids(input);
    case kRates: return Rates(input);
    case kQuality:
    case kExtendedQuality: return Quality(input, tag == kExtendedQuality);
    default: return FactorySetting(card, input, tag, At(query, 0));
    }
}

}  // namespace

std::size_t IndexSize(int tag) {
    // Tags below 65 have no index, those from 65 to 128 and tag 137 have one byte, and the others
    // from 129 up have two.
    if (tag < kServices)
        return 0;
    return tag < kFirstList || tag == kChannelList ? 1 : 2;
}

Bytes OwnRecord(CardState& card, int tag, const Bytes& query) {
    return Packer().Add(Slice(query, 0, IndexSize(tag))).Add(AfterIndex(card, tag, query)).Done();
}

bool CarryOutRecord(CardState& card, int tag, const Bytes& value) {
    switch (tag) {
    case kLogbook: card.logbook.clear(); return true;
    case kRestart: ++card.restarts; return true;
    case kRates: {
        // Replaces the earlier list. Byte 0 is the input and the PIDs follow as words; a single
        // byte left at the end is ignored. If this record were stored instead, reads would return
        // it in place of the measured rates.
        std::vector<int>& pids = InputOf(card, value).measuredPids;
        pids.clear();
        for (std::size_t position = 1; position + 1 < value.size(); position += 2)
            pids.push_back(WordAt(value, position));
        return true;
    }
    default: return false;
    }
}

}  // namespace nexo::sim

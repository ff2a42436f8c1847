// What a card reports about itself and its input streams. A list that is longer than its store keeps what
// fits.
#include "core/exchange/service_texts.h"
#include "core/exchange/tables/codecs.h"

namespace nexo::codec {
namespace {

// The faults of a channel's status byte that don't count while its input is off.
constexpr Byte kInputFaults = kNoInputSignal | 0x04;

// Card status and signal-quality records both report through here, so the one parsed last decides
// the no-signal bit. The channel's other bits stay.
void NoteInputSignal(SlotStatus& status, int input, bool noSignal) {
    status.statusRead[input] = true;
    status.channelStatus[input] &= ~kNoInputSignal;
    if (noSignal)
        status.channelStatus[input] |= kNoInputSignal;
}

// What both signal-quality records begin with.
void SignalHead(RecordIo& io, const Target& target) {
    const int input = io.Input(kStreamInputCount);
    // There is one quality record for all inputs: a reading replaces that of the input asked
    // before. Only the no-signal bit is kept by input.
    Flags<SignalStatus>& status = target.live.signalQuality.inputStatus;
    io.Fixed(0);
    io.Bytes8(status);
    NoteInputSignal(target.project.Status(target.slot), input, status.Has(SignalStatus::NoSignal));
}

// Numbers the component among those of its kind before it joins them: with two of the kind listed,
// the next gets ordinal 2. A full list silently drops it.
void AddComponent(LiveServiceEntry& service, LivePidEntry component) {
    component.ordinal = LowByte(std::ranges::count(service.pids, component.kind, &LivePidEntry::kind));
    if (service.pids.size() < LiveServiceEntry::kMaxPids)
        service.pids.push_back(component);
}

// Each entry is read to its end even when AddComponent has no room for it, as the ECMs are found
// only where the streams end.
void ReadElementaryStreams(ByteReader& in, Flags<StreamInfoFlag> parts, LiveServiceEntry& service) {
    for (int left = in.U8(); left > 0; --left) {
        LivePidEntry component{.kind = in.U8()};
        const std::uint16_t marked = in.Be16();
        component.pid = PidWithoutMarker(marked);
        component.scrambled = marked != component.pid;
        if (parts.Has(StreamInfoFlag::Languages))
            in.ReadInto(component.language);
        service.scrambled |= component.scrambled && component.kind == kKindServiceNotRunning;
        AddComponent(service, component);
    }
}

// The flags in parts tell which optional fields are present. Reading one that isn't there, or
// passing over one that is, would shift all that follows.
LiveServiceEntry ReadService(ByteReader& in, Flags<StreamInfoFlag> parts) {
    LiveServiceEntry service;
    service.serviceId = in.Be16();
    if (parts.Has(StreamInfoFlag::ServiceTypes))
        service.serviceType = in.U8();
    SetServiceName(service, in.Take(in.U8()));
    // Both words are present in each service; PID 0 stands for none, and is read but not listed.
    for (const std::uint16_t kind : {kKindPmt, kKindPcr}) {
        if (const std::uint16_t pid = in.Be16(); pid != 0)
            AddComponent(service, {.kind = kind, .pid = pid});
    }
    ReadElementaryStreams(in, parts, service);
    for (int left = parts.Has(StreamInfoFlag::Ecms) ? in.U8() : 0; left > 0; --left) {
        // Read ahead of the entry because initializers run in member order, where pid comes before
        // caSystemId, while the record has them the other way round.
        const std::uint16_t caSystemId = in.Be16();
        AddComponent(service, {.kind = kKindEcm, .pid = in.Be16(), .caSystemId = caSystemId});
        service.scrambled = true;
    }
    return service;
}

void ReadServices(ByteReader& in, LiveServiceInfoRecord& info) {
    info.tsId = in.Be16();
    info.onId = in.Be16();
    for (int left = info.flags.Has(StreamInfoFlag::Emms) ? in.U8() : 0; left > 0; --left) {
        // Read before the room is tested, so that the service count is still found after EMMs
        // beyond the limit.
        const LiveEmmEntry emm{.caSystemId = in.Be16(), .pid = in.Be16()};
        if (info.emms.size() < info.kMaxEmms)
            info.emms.push_back(emm);
    }
    // A stream may list more services than the record's 128: the list stops there. Read into the last entry,
    // each service beyond would overwrite it, and the entry would show what none of them is.
    const std::size_t count = in.U8();
    info.tooManyServices = count > info.kMaxServices;
    while (info.services.size() < std::min(count, info.kMaxServices))
        info.services.push_back(ReadService(in, info.flags));
}

// Takes what is left of the record, up to room words. An odd last byte stays unread: 7 bytes give
// 3 words.
std::vector<std::uint16_t> ReadWords(ByteReader& in, std::size_t room) {
    std::vector<std::uint16_t> words(std::min(in.Remaining() / 2, room));
    std::ranges::generate(words, [&] { return in.Be16(); });
    return words;
}

}  // namespace

void CardStatus(RecordIo& io, const Target& target) {
    ByteReader& in = io.In();
    SlotStatus& status = target.project.Status(target.slot);
    in.ReadInto(status.tsInputState);
    in.ReadInto(status.tsAuxState);
    in.ReadInto(status.tsOutputState);
    // Error information is optional: when the record ends here, what an earlier one stored stays.
    if (!in.AtEnd()) {
        in.ReadInto(status.errorInfo);
        in.ReadInto(status.errorInfoExtra);
    }
    for (int input = 0; input < kStreamInputCount; ++input) {
        NoteInputSignal(status, input, (status.tsInputState[input] & kInputStateNoSignal) != 0);
        // Has to follow NoteInputSignal, which would otherwise set the fault again for an input
        // that is off.
        if (!target.stream.inputFlags[input].Has(InputFlag::Active))
            status.channelStatus[input] &= ~kInputFaults;
    }
}

void Logbook(RecordIo& io, const Target& target) {
    constexpr std::size_t kEntrySize = 8;
    if (io.Writing())
        return;
    std::vector<LogbookEntryRecord>& logbook = target.live.logbook;
    // Whole entries only: 20 bytes give two, and an empty record empties the logbook. The entry
    // size has to match what the loop reads.
    logbook.resize(std::min(io.In().Remaining() / kEntrySize, LiveReadings::kMaxLogbookEntries));
    for (LogbookEntryRecord& entry : logbook) {
        io.Words(entry.timeHigh, entry.timeLow);
        io.Bytes8(entry.event);
        io.In().ReadInto(entry.parameters);
    }
}

void ServiceInfo(RecordIo& io, const Target& target) {
    const int input = io.Input(kStreamInputCount);
    LiveServiceInfoRecord info;
    io.Bytes8(info.flags);
    // An answer that isn't filled still replaces the input's entry in each page, while the
    // received IDs keep their last values.
    if (info.IsFilled()) {
        ReadServices(io.In(), info);
        target.stream.receivedIds[input].tsId = info.tsId;
        target.stream.receivedIds[input].onId = info.onId;
    }
    for (auto& page : target.live.liveServiceInfo)
        page[input] = info;
}

void PidInfo(RecordIo& io, const Target& target) {
    const int input = io.Input(kStreamInputCount);
    LivePidInfoRecord info;
    io.Bytes8(info.flags);
    if (HoldsStreamInfo(info.flags)) {
        for (const std::uint16_t pid : ReadWords(io.In(), info.kMaxPids))
            info.pids.push_back({.pid = pid});
        // ReadWords doesn't tell whether it left words behind, so a list that just fills the store
        // sets the flag as well.
        info.tooManyPids = info.pids.size() == info.kMaxPids;
    }
    for (auto& page : target.live.livePidInfo)
        page[input] = info;
}

void SignalQuality(RecordIo& io, const Target& target) {
    SignalQualityRecord& quality = target.live.signalQuality;
    SignalHead(io, target);
    io.Bytes8(quality.level);
    io.Words(quality.carrierToNoise, quality.berCode);
}

// Shares its record with SignalQuality. Beyond the common head each fills fields of its own, and
// the other's keep what was last read.
void ExtendedSignalQuality(RecordIo& io, const Target& target) {
    SignalQualityRecord& quality = target.live.signalQuality;
    SignalHead(io, target);
    io.Words(quality.symbolRate);
    io.Bytes8(quality.modulationByte);
    io.Words(quality.packetErrors, quality.perSeconds);
}

void DataRates(RecordIo& io, const Target& target) {
    RateMeasurementList& list = target.live.dataRateLists[io.Input(kStreamInputCount)];
    // The directions carry different lists: a read replaces the rates and leaves the PIDs, a write
    // sends the PIDs.
    if (io.Reading()) {
        list.rates = ReadWords(io.In(), list.kMaxRates);
        return;
    }
    for (std::uint16_t& pid : list.pids)
        io.Words(pid);
}

}  // namespace nexo::codec

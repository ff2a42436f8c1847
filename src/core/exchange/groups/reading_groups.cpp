// The parameter groups that report a card's signal quality and clock.
#include "core/byte_reader.h"
#include "core/exchange/groups/group_table.h"
#include "core/project/live_readings.h"

namespace nexo::groups {
namespace {

constexpr CardTypeSet MeasuresOneChannel{{128, 132}, 162, {209, 222}, {224, 231}};
constexpr CardTypeSet CountsPacketErrors{132};
constexpr std::size_t kSizeWithPacketErrors = 17;

struct MeasurementData {
    Flags<SignalStatus> status;
    std::array<Be16, 3> words;
};

void StoreMeasurement(const Call& call, Channel channel, const MeasurementData& data) {
    const int index = IndexOf(channel);
    call.link.live.signalQuality.channel[index] = {data.status, data.words[0], data.words[1], data.words[2]};

    SlotStatus& status = call.link.project.Status(call.slot);
    if (!status.statusRead[index])
        return;
    status.channelStatus[index] &= ~kNoInputSignal;
    if (data.status.Has(SignalStatus::NoSignal))
        status.channelStatus[index] |= kNoInputSignal;
}

void StoreSignalQuality(const Call& call, const Reply& reply) {
    StoreMeasurement(call, call.channel, reply.As<MeasurementData>());
    if (CountsPacketErrors(call.Type()) && reply.data->size() == kSizeWithPacketErrors) {
        ByteReader tail(ByteView(*reply.data).subspan(sizeof(MeasurementData)));
        SignalQualityRecord& quality = call.link.live.signalQuality;
        quality.levelTenths = tail.Be16();
        quality.packetErrors = tail.Be32();
        quality.perSeconds = tail.Be32();
    } else if (call.channel == Channel::A && !MeasuresOneChannel(call.Type())) {
        StoreMeasurement(call, Channel::B, reply.As<MeasurementData>(sizeof(MeasurementData)));
    }
}

void RequestReset(const Call&, ByteWriter& out) {
    out.U8(1);
}

void StoreClock(const Call& call, const Reply& reply) {
    call.link.live.cardClock.invalid = reply.At(0) != 0;
    StoreCardTime(call.link, reply);
}

using enum ParameterGroup;
constexpr Row kRows[] = {
    {.group = ReadSignalQuality, .codes = {0x46, 0xC6}, .store = StoreSignalQuality},
    {.group = ResetSignalQuality,
     .codes = {0x46, 0xC6},
     .request = RequestReset,
     .store = StoreSignalQuality},
    {.group = ReadCardClock, .codes = {0xA2}, .store = StoreClock},
};

}  // namespace

std::span<const Row> ReadingGroups() {
    return kRows;
}

}  // namespace nexo::groups

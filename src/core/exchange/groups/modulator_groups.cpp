// The parameter groups of the QAM and COFDM modulators.
#include "core/exchange/groups/group_table.h"
#include "core/exchange/service_filters.h"
#include "core/project/modulator_views.h"

namespace nexo::groups {
namespace {

constexpr CardTypeSet HasOneCaDescriptor{115, 116, 124, 244, 247};
constexpr CardTypeSet GainedCaDescriptor{118};
constexpr Byte kFirstCaDescriptorFirmware = 0x17;
constexpr CardTypeSet HasTwoCaDescriptors{{121, 123}, 144, 145, 147, 148, 242, 246};

constexpr std::uint16_t kPidBits = 0x1FFF;

struct WirePair {
    Be16 first;
    Be16 second;
};

struct ProgramFilterData {
    std::array<Be16, 4> pids;        // those in use are marked
    std::array<WirePair, 4> remaps;  // older cards send one pair, or none
};

void RequestProgramFilter(const Call& call, ByteWriter& out) {
    for (const std::uint16_t pid : call.Card()[call.channel].filterPids)
        out.Be16(pid == 0 ? kNullPid : pid | kPidMarker);
    for (const RemapPair& pair : call.As<TwinOptionsView>().Remaps(call.channel))
        out.Be16(pair.from).Be16(pair.to);
}

void StoreProgramFilter(const Call& call, const Reply& reply) {
    const auto data = reply.As<ProgramFilterData>();
    std::ranges::transform(data.pids, call.Card()[call.channel].filterPids.begin(),
                           [](std::uint16_t pid) { return Le16(pid & kPidMarker ? pid & kPidBits : 0); });
    std::ranges::transform(data.remaps, call.As<TwinOptionsView>().Remaps(call.channel).begin(),
                           [](WirePair pair) {
                               return RemapPair{Le16(pair.first & kPidBits), Le16(pair.second & kPidBits)};
                           });
}

void RequestChannel(const Call& call, ByteWriter& out) {
    out.U8(ChannelBit(call.channel));
}

void RequestPidFilter(const Call& call, ByteWriter& out) {
    RequestChannel(call, out);
    for (const Le16 pid : call.As<PidFilterView>()[call.channel])
        out.Be16(pid);
}

void StorePidFilter(const Call& call, const Reply& reply) {
    const auto pids = reply.As<std::array<Be16, std::tuple_size_v<PidFilterList>>>(1);
    std::ranges::transform(pids, call.As<PidFilterView>()[call.channel].begin(),
                           [](std::uint16_t pid) { return Le16(pid); });
}

std::span<const Channel> CaChannels(const Call& call) {
    return std::span(kBothChannels).first(HasTwoCaDescriptors(call.Type()) ? 2 : 1);
}

bool HasCaDescriptor(const Call& call) {
    if (GainedCaDescriptor(call.Type()))
        return call.Info().firmwareMinor >= kFirstCaDescriptorFirmware;
    return HasOneCaDescriptor(call.Type()) || HasTwoCaDescriptors(call.Type());
}

void RequestCaDescriptor(const Call& call, ByteWriter& out) {
    const auto& options = call.As<TwinOptionsView>();
    Flags<CaProcessing> flags = options.caProcessing;
    flags.Set(HasTwoCaDescriptors(call.Type()) ? CaProcessing::TwoChannelForm : CaProcessing::OneChannelForm);
    out.Write(flags);
    for (const Channel channel : CaChannels(call))
        out.Be16(options.CaDescriptor(channel).caSystemId).Be16(options.CaDescriptor(channel).operatorId);
}

void StoreCaDescriptor(const Call& call, const Reply& reply) {
    auto& options = call.As<TwinOptionsView>();
    options.caProcessing.SetRaw(reply.At(0));
    const auto descriptors = reply.As<std::array<WirePair, 2>>(1);
    for (const Channel channel : CaChannels(call)) {
        const WirePair ids = descriptors[IndexOf(channel)];
        options.CaDescriptor(channel) = {Le16(ids.first), Le16(ids.second)};
    }
}

void RequestNetworkSettings(const Call& call, ByteWriter& out) {
    const ProjectDataRecord& projectData = call.link.project.projectData;
    Flags<NitFlag> flags = projectData.nitFlags;
    // A card that takes its NIT from the Barker channel must leave it as it is.
    if (HasMtpFunction(call.Type()) && CardPassesNitPid(call.Card())) {
        for (const NitFlag flag : {NitFlag::CableNit, NitFlag::ReplaceNetworkId, NitFlag::ReplaceNetworkName})
            flags.Clear(flag);
    }
    out.Write(flags).U8(call.value).Be16(projectData.networkId);
}

void StoreNetworkSettings(const Call& call, const Reply& reply) {
    ProjectDataRecord& projectData = call.link.project.projectData;
    projectData.nitFlags.SetRaw(reply.At(0));
    projectData.networkId = Le16(reply.As<Be16>(2));
}

void RequestValue(const Call& call, ByteWriter& out) {
    out.U8(call.value);
}

using enum ParameterGroup;
constexpr Row kRows[] = {
    {.group = ReadProgramFilter, .codes = {0x10, 0x21}, .store = StoreProgramFilter},
    {.group = WriteProgramFilter, .codes = {0x11, 0x22}, .request = RequestProgramFilter},
    {.group = ReadPidFilter, .codes = {0x12}, .request = RequestChannel, .store = StorePidFilter},
    {.group = WritePidFilter, .codes = {0x13}, .request = RequestPidFilter},
    {.group = ReadCaDescriptor, .codes = {0x44}, .applies = HasCaDescriptor, .store = StoreCaDescriptor},
    {.group = WriteCaDescriptor, .codes = {0x43}, .applies = HasCaDescriptor, .request = RequestCaDescriptor},
    {.group = ReadNetworkSettings, .codes = {0x36}, .store = StoreNetworkSettings},
    {.group = WriteNetworkSettings, .codes = {0x35}, .request = RequestNetworkSettings},
    {.group = WriteControlByte, .codes = {0xE0}, .request = RequestValue},
};

}  // namespace

std::span<const Row> ModulatorGroups() {
    return kRows;
}

}  // namespace nexo::groups

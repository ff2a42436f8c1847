// The parameter groups of the DVB-to-PAL converters and the analogue twins.
#include "core/exchange/groups/group_table.h"
#include "core/project/card_views.h"

namespace nexo::groups {
namespace {

constexpr CardTypeSet HasSelectionExtension{211, 216, {224, 229}, 231};
constexpr CardTypeSet HasAnalogOptions{80, 85, 87};

// The DVB-T converters take half of each option block, and the second one only with newer firmware.
constexpr std::size_t kDvbtOptionsSize = 12;
constexpr Byte kFirstSecondOptionsFirmware = 0x17;

DvbPalView& Pal(const Call& call) {
    return call.As<DvbPalView>();
}

auto PalChannel(const Call& call) {
    return Pal(call)[call.channel];
}

void RequestChannelSetting(const Call& call, ByteWriter& out) {
    out.U8(PalChannel(call).channelSetting);
}

void StoreChannelSetting(const Call& call, const Reply& reply) {
    PalChannel(call).channelSetting = reply.At(0);
}

void StoreServiceName(const Call& call, const Reply& reply) {
    PalChannel(call).serviceName.SetBytes(AsChars(*reply.data));
}

void StoreServiceInfo(const Call& call, const Reply& reply) {
    constexpr std::size_t kInfoAt = 11;
    PalChannel(call).serviceInfo = reply.At(kInfoAt);
}

bool HasSelection(const Call& call) {
    return !IsQpskPalCard(call.Type());
}

void RequestSelection(const Call& call, ByteWriter& out) {
    out.Write(PalChannel(call).selection);
    if (HasSelectionExtension(call.Type()))
        out.Write(PalChannel(call).selectionExtension);
}

void StoreSelection(const Call& call, const Reply& reply) {
    constexpr std::size_t kExtendedReplySize = 21;
    constexpr std::size_t kExtensionAt = 16;
    PalChannel(call).selection = reply.As<ServiceSelection>();
    if (reply.data->size() == kExtendedReplySize)
        PalChannel(call).selectionExtension = reply.As<SelectionExtension>(kExtensionAt);
}

template <auto kBlock>
void RequestOptionBlock(const Call& call, ByteWriter& out) {
    const ByteView block = BytesOf(Pal(call).*kBlock);
    out.Append(IsDvbtPalCard(call.Type()) ? block.first(kDvbtOptionsSize) : block);
}

template <auto kBlock>
void StoreOptionBlock(const Call& call, const Reply& reply) {
    CopyInto(Pal(call).*kBlock, *reply.data);
}

bool HasSecondOptions(const Call& call) {
    if (IsDvbtPalCard(call.Type()))
        return Pal(call).options.flags.Has(PalOption::HasSecondBlock);
    return !IsDvbFmTwinCard(call.Type());
}

// For a write the firmware decides, as the record may have come from another card. Its mark follows suit.
bool TakesSecondOptions(const Call& call) {
    if (IsDvbtPalCard(call.Type())) {
        const bool isNewEnough = call.Info().firmwareMinor >= kFirstSecondOptionsFirmware;
        Pal(call).options.flags.Set(PalOption::HasSecondBlock, isNewEnough);
    }
    return HasSecondOptions(call);
}

void RequestSoundStandard(const Call& call, ByteWriter& out) {
    out.Write(Pal(call).soundStandard);
}

void StoreSoundStandard(const Call& call, const Reply& reply) {
    Pal(call).soundStandard = reply.As<decltype(DvbPalView::soundStandard)>();
}

bool IsAnalogWithOptions(const Call& call) {
    return HasAnalogOptions(call.Type());
}

void RequestAnalogOptions(const Call& call, ByteWriter& out) {
    const AnalogTwinOptions& options = call.As<AnalogTwinView>().options;
    out.U8(options.mode).Be16(options.words[0]).Be16(options.words[1]).Write(options.settings);
}

void StoreAnalogOptions(const Call& call, const Reply& reply) {
    call.As<AnalogTwinView>().options = {
        reply.At(0), {Le16(reply.As<Be16>(1)), Le16(reply.As<Be16>(3))}, reply.As<Reserved<2>>(5)};
}

using enum ParameterGroup;
constexpr Row kRows[] = {
    {.group = ReadChannelSetting, .codes = {0x20, 0xA0}, .store = StoreChannelSetting},
    {.group = WriteChannelSetting, .codes = {0x21, 0xA1}, .request = RequestChannelSetting},
    {.group = ReadServiceName, .codes = {0x05, 0x85}, .store = StoreServiceName},
    {.group = ReadServiceInfo, .codes = {0x06, 0x86}, .store = StoreServiceInfo},
    {.group = ReadServiceSelection, .codes = {0x12, 0x92}, .applies = HasSelection, .store = StoreSelection},
    {.group = WriteServiceSelection,
     .codes = {0x11, 0x91},
     .applies = HasSelection,
     .request = RequestSelection},
    {.group = ReadPalOptions, .codes = {0x22}, .store = StoreOptionBlock<&DvbPalView::options>},
    {.group = WritePalOptions, .codes = {0x23}, .request = RequestOptionBlock<&DvbPalView::options>},
    {.group = ReadSecondPalOptions,
     .codes = {0x24},
     .applies = HasSecondOptions,
     .store = StoreOptionBlock<&DvbPalView::secondOptions>},
    {.group = WriteSecondPalOptions,
     .codes = {0x25},
     .applies = TakesSecondOptions,
     .request = RequestOptionBlock<&DvbPalView::secondOptions>},
    {.group = ReadSoundStandard, .codes = {0xAA}, .store = StoreSoundStandard},
    {.group = WriteSoundStandard, .codes = {0xAB}, .request = RequestSoundStandard},
    {.group = ReadAnalogOptions,
     .codes = {0xA0},
     .applies = IsAnalogWithOptions,
     .store = StoreAnalogOptions},
    {.group = WriteAnalogOptions,
     .codes = {0xA1},
     .applies = IsAnalogWithOptions,
     .request = RequestAnalogOptions},
};

}  // namespace

std::span<const Row> ConverterGroups() {
    return kRows;
}

}  // namespace nexo::groups

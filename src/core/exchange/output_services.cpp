/*
 * Rebuilds the project's list of digital outputs and encodes its entries and the network name as
 * DVB descriptors. For each slot with a listed card type, unnamed outputs are named first, then
 * those that are on and named become entries; the list is then cut to its maximum and ordered by
 * the static NIT. Naming changes the card records themselves, and the returned list is the
 * project's own, so the next build overwrites it.
 */
#include "core/exchange/output_services.h"

#include "core/project/card_stream_record.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasOneListedOutput{{96, 98}, 103, 110};
constexpr CardTypeSet HasTwoListedOutputs{{112, 115}, 118, {120, 123}, {144, 156},
                                          {192, 195}, 208, 242,        {244, 252}};

// Its outputs lie on a raster of 0.25 MHz, of which the record keeps one decimal.
constexpr CardTypeSet HasQuarterMegahertzRaster{114};

constexpr CardTypeSet AlwaysSetsOutputIds = IsQuadRCard | IsRouterCard;
constexpr CardTypeSet CanSetOutputIds{192, 195, {249, 252}};

constexpr CardTypeSet HasDefaultTransponderName{122, {144, 148}, {154, 156}, 208};

// The frequency ends in tenths of a megahertz, so 474.25 is kept as 474.2 and 474.75 as 474.7. A
// last digit of 2 or 7 therefore gets its lost 50 kHz back, while .0 and .5 lose nothing.
Byte FrequencyFraction(CardTypeCode type, Bcd4 frequency) {
    const int lastDigit = frequency.ToInt() % 10;
    return HasQuarterMegahertzRaster(type) && (lastDigit == 2 || lastDigit == 7) ? 5 : 0;
}

OutputServiceEntry EntryFor(const ProjectData& project, SlotId slot, int output) {
    OutputServiceEntry entry;
    entry.busAddress = project.AddressOf(slot.unit);
    entry.cardType = project.TypeOf(slot);
    entry.slotCode.SetField(SlotCodeField::SlotNumber, slot.SlotNumber());
    entry.slotCode.Set(SlotCodeField::SecondChannel, output % 2 == 1);
    entry.slotCode.Set(SlotCodeField::ExtensionChannel, output >= kFirstExtensionChannel);
    return entry;
}

void TakeIds(OutputServiceEntry& entry, const auto& source) {
    entry.tsId = source.tsId;
    entry.onId = source.onId;
}

OutputServiceEntry ChannelEntry(const ProjectData& project, SlotId slot, Channel channel) {
    const ConstChannelFields fields = project.Card(slot)[channel];
    OutputServiceEntry entry = EntryFor(project, slot, IndexOf(channel));
    const CardTypeCode type = entry.cardType;
    entry.name = fields.programName;
    entry.frequency = fields.outputFrequency;
    entry.frequencyFraction = FrequencyFraction(type, fields.outputFrequency);
    entry.symbolRate = fields.outputSymbolRate;
    entry.modulation = HasCofdmOutput(type) ? fields.modulation.Raw() : Byte(fields.modulation.Code());

    const OutputIdOverrideRecord& ids = project.Stream(slot).idOverride[IndexOf(channel)];
    // The first group takes the override whether or not it is switched on, the second only if it
    // is. Other cards announce the channel's own identifiers, whatever the override record holds.
    if (AlwaysSetsOutputIds(type) || (CanSetOutputIds(type) && ids.on != 0))
        TakeIds(entry, ids);
    else
        TakeIds(entry, fields);
    return entry;
}

OutputServiceEntry ExtensionEntry(const ProjectData& project, SlotId slot, int output) {
    const CardStreamRecord& stream = project.Stream(slot);
    const OutputRfRecord& rf = stream.extensionOutput[output];
    OutputServiceEntry entry = EntryFor(project, slot, output);
    entry.name = stream.tuning[output].name;
    entry.frequency = rf.frequency;
    entry.symbolRate = rf.symbolRate;
    entry.modulation = Byte(rf.modulation.Code());
    if (stream.idOverride[output].on != 0)
        TakeIds(entry, stream.idOverride[output]);
    else
        TakeIds(entry, stream.tuning[output]);
    return entry;
}

// Outputs without a name are left out, so NameUnnamedOutputs has to run before this. It covers
// only A and B: an unnamed extension output stays off the list.
void ListOutputs(const ProjectData& project, SlotId slot, std::vector<OutputServiceEntry>& list) {
    const CardRecord& card = project.Card(slot);
    for (const Channel channel : kBothChannels) {
        const bool exists = channel == Channel::A || HasTwoListedOutputs(card.cardType);
        if (exists && card[channel].IsOn() && !card[channel].programName.IsEmpty())
            list.push_back(ChannelEntry(project, slot, channel));
    }
    if (!HasExtensionOutputs(card.cardType))
        return;
    const CardStreamRecord& stream = project.Stream(slot);
    for (int output = kFirstExtensionChannel; output < kStreamOutputCount; ++output) {
        if (stream.output[output].flags.Has(OutputFlag::Active) && !stream.tuning[output].name.IsEmpty())
            list.push_back(ExtensionEntry(project, slot, output));
    }
}

void OrderByStaticNit(std::vector<OutputServiceEntry>& list, const ProjectDataRecord& projectData) {
    // Dropping the last BCD digit turns 0x4742 into 0x474. The comparison is on raw values, so NIT
    // entries have to hold their megahertz as BCD too.
    const auto wholeMegahertz = [](const OutputServiceEntry& entry) { return entry.frequency.Word() >> 4; };
    // Position i gets the output that matches NIT entry i. With 474 and 482 in the NIT, outputs at
    // 482, 490, 474 become 474, 490, 482 after the first swap and 474, 482, 490 after the second.
    // An entry without a match leaves its position as it is.
    for (std::size_t i = 0; i < std::min(list.size(), projectData.staticNit.size()); ++i) {
        const auto found = std::ranges::find(list, int{projectData.staticNit[i]}, wholeMegahertz);
        if (found != list.end())
            std::swap(list[i], *found);
    }
}

}  // namespace

void NameUnnamedOutputs(ProjectData& project, SlotId slot) {
    for (const Channel channel : kBothChannels) {
        const ChannelFields fields = project.Card(slot)[channel];
        if (fields.IsOn())
            SetDefaultTransponderName(fields.programName, project, slot, channel);
    }
}

const std::vector<OutputServiceEntry>& BuildOutputServiceList(ProjectData& project) {
    std::vector<OutputServiceEntry>& list = project.outputServices;
    list.clear();
    for (const SlotId slot : kEverySlot) {
        if (!(HasOneListedOutput | HasTwoListedOutputs)(project.TypeOf(slot)))
            continue;
        NameUnnamedOutputs(project, slot);
        ListOutputs(project, slot, list);
    }
    // The cut comes before the ordering, so slot order decides which outputs stay.
    if (std::ssize(list) > kMaxOutputServices)
        list.resize(kMaxOutputServices);
    OrderByStaticNit(list, project.projectData);
    return list;
}

void SetDefaultTransponderName(ProgramName& name, const ProjectData& project, SlotId slot, Channel channel) {
    const CardTypeCode type = project.TypeOf(slot);
    const bool multiStandard =
        IsServiceFilterCard(type) && project.Stream(slot).mode.input[0].Mode() == InputMode::MultiStandard;
    if (!name.IsEmpty() || !(HasDefaultTransponderName(type) || multiStandard))
        return;
    name.Set(QString::asprintf("TP_%d_%d_%c", project.AddressOf(slot.unit), slot.SlotNumber(),
                               'A' + IndexOf(channel)));
}

bool UsesStaticNit(const ProjectDataRecord& projectData) {
    return projectData.nitFlags.Has(NitFlag::CableNit) && !projectData.nitFlags.Has(NitFlag::Dynamic);
}

// In the full form 474.25 MHz, kept as 0x4742 with a fraction of 5, is sent as 0x04742500: the
// word shifted by 12 bits, joined by 5 << 8.
void AppendNitTransportEntry(ByteWriter& out, const OutputServiceEntry& service, NitEntryForm form) {
    // The low 12 bits of 0xF00D are the loop length, 13: the tag and length bytes plus the 11
    // bytes of the body. A change to the body has to change both numbers.
    constexpr unsigned kDescriptorLoopOf13Bytes = 0xF00D;
    constexpr unsigned kCableDeliveryTag = 0x44;
    constexpr unsigned kCableDeliveryLength = 11;
    constexpr unsigned kOuterFecReedSolomon = 0xFFF2;
    constexpr unsigned kNoInnerFec = 0x0F;

    const bool full = form == NitEntryForm::Full;
    out.Be16(service.tsId);
    if (full)
        out.Be16(service.onId).Be16(kDescriptorLoopOf13Bytes);
    out.U8(kCableDeliveryTag).U8(kCableDeliveryLength);
    // Eight BCD digits in units of 100 Hz.
    out.Be32(service.frequency.Word() << 12 | (full ? service.frequencyFraction << 8 : 0));
    out.Be16(kOuterFecReedSolomon).U8(service.modulation);
    // Seven symbol rate digits and the inner FEC nibble share four bytes: 6900 becomes 00 69 00
    // 0F, read as 006.9000 Msymbol/s.
    out.U8(0).Bcd(service.symbolRate).U8(kNoInnerFec);
}

Bytes BuildNetworkNameDescriptor(const ProjectDataRecord& projectData) {
    constexpr unsigned kNetworkNameTag = 0x40;
    // An empty name is sent as one space, which makes the descriptor 40 01 20. "ABC" gives 40 03
    // 41 42 43.
    const std::string_view name = projectData.networkName.IsEmpty() ? " " : projectData.networkName.View();
    return ByteWriter().U8(kNetworkNameTag).U8(name.size()).Text(name).Take();
}

}  // namespace nexo

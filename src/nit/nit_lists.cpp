/*
 * Gathers network lists from a project's cards and stores a static NIT in its record. Card type
 * sets decide which slots contribute. The transponder list is returned as a separate sorted
 * vector, while the external QAM channels are rebuilt in place inside the project. The static NIT
 * comes from services that the caller hands in, not from the cards.
 */
#include "nit/nit_lists.h"

#include "core/project/card_stream_record.h"
#include "core/sort_by_exchange.h"

namespace nexo {
namespace {

constexpr CardTypeSet ReceivesOneTransponder{98};
constexpr CardTypeSet ReceivesTwoTransponders{{120, 123}, {144, 156}, {192, 195}, 208, 242, {244, 250}};
// These types also belong to ReceivesTwoTransponders, and must: BuildTransponderList tests only
// the two sets above before it calls ListInputs.
constexpr CardTypeSet ReceivesFourTransponders{{149, 151}, 192, 195};
constexpr CardTypeSet IsExternalQamChannel{103};

void ListInputs(const ProjectData& project, SlotId slot, std::vector<TransponderRecord>& list) {
    const auto add = [&](const ProgramName& name, int input) {
        Flags<SlotCodeField> code;
        code.SetField(SlotCodeField::SlotNumber, slot.SlotNumber());
        code.Set(SlotCodeField::SecondChannel, input % 2 == 1);
        code.Set(SlotCodeField::ExtensionChannel, input >= kFirstExtensionChannel);
        if (!name.IsEmpty())
            list.push_back({name, {project.AddressOf(slot.unit), code.Raw()}});
    };
    const CardRecord& card = project.Card(slot);
    add(card.programNameA, IndexOf(Channel::A));
    if (ReceivesTwoTransponders(card.cardType))
        add(card.programNameB, IndexOf(Channel::B));
    if (!ReceivesFourTransponders(card.cardType))
        return;
    const CardStreamRecord& stream = project.Stream(slot);
    // A and B need only a name to be listed; an extension input must be active as well.
    for (int input = kFirstExtensionChannel; input < kStreamInputCount; ++input) {
        if (stream.inputFlags[input].Has(InputFlag::Active))
            add(stream.tuning[input].name, input);
    }
}

}  // namespace

std::vector<TransponderRecord> BuildTransponderList(const ProjectData& project) {
    std::vector<TransponderRecord> list;
    for (const SlotId slot : kEverySlot) {
        if ((ReceivesOneTransponder | ReceivesTwoTransponders)(project.TypeOf(slot)))
            ListInputs(project, slot, list);
    }
    // Byte for byte, as the 8-bit names stand: "beta" comes after "Zeta".
    SortByExchange(list, {}, [](const TransponderRecord& entry) { return entry.name.View(); });
    return list;
}

int BuildExternalQamList(ProjectData& project) {
    std::vector<ExternalQamChannelEntry>& list = project.externalQamChannels;
    list.clear();
    // Counts on kEverySlot running unit by unit: with two units in use, the first 16 slots are
    // looked at.
    for (const SlotId slot : FirstEntries(kEverySlot, project.UnitCount() * kSlotsPerUnit)) {
        const ChannelFields output = project.Card(slot)[Channel::A];
        if (!IsExternalQamChannel(project.TypeOf(slot)) || !output.IsOn())
            continue;
        list.push_back({std::uint16_t{output.tsId}, std::uint16_t{output.onId}, output.outputFrequency,
                        output.modulation.Raw(), output.outputSymbolRate});
        // Tested after the entry is added, so the list ends exactly at the limit and cards in
        // later slots are left out.
        if (std::ssize(list) == kMaxExternalQamChannels)
            break;
    }
    return static_cast<int>(list.size());
}

void StoreStaticNit(ProjectDataRecord& projectData, std::span<const OutputServiceEntry> services) {
    const auto stored = FirstEntries(services, std::ssize(projectData.staticNit));
    // Cleared as a whole first, so that no old frequency stays behind the new count.
    projectData.staticNit = {};
    projectData.staticNitCount = LowByte(stored.size());
    std::ranges::transform(stored, projectData.staticNit.begin(), [](const OutputServiceEntry& service) {
        // 474,5 MHz is the word 0x4745 and is stored as 0x0474; the tenth is dropped.
        return Le32(service.frequency.Word() >> 4);  // the digits of the whole megahertz
    });
}

}  // namespace nexo

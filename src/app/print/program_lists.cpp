/*
 * Collects the rows of the printed program, LCN and CAM lists as plain text. The analog, digital
 * and radio lists take one path: the outputs that are switched on are gathered, a test picks those
 * of the list, the entries are sorted by frequency, and ToRows formats them. The LCN list keeps
 * the order of its file, the CAM list that of the slots. Nothing is kept between calls, so a list
 * shows the project as it is when asked for.
 */
#include "app/print/program_lists.h"

#include "core/files/companion_files.h"
#include "core/project/card_stream_record.h"
#include "core/project/number_text.h"
#include "core/project/output_channels.h"
#include "core/project/slot_outputs.h"
#include "databases/lcn/lcn_table_lines.h"
#include "planning/channels/output_lists.h"
#include "platform/code_page.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasAnalogChannelB{80, 83, 85, 87, 88, 91, 92, {198, 206}, {209, 216}, {224, 231}};
constexpr CardTypeSet IsListedAsDigital{{96, 98}, 103, {110, 115}, 117, 118, {120, 123}, {144, 156},
                                        160,      161, {192, 196}, 208, 242, {244, 252}};
constexpr CardTypeSet IgnoresServiceNames{122};
// The satellite databases, where service names come from, don't know these cards' sources.
constexpr CardTypeSet ExpectsNoServiceNames{122, {144, 148}, {154, 156}, 160, 161, 208};

struct ChannelListEntry {
    QString channel;
    Bcd4 frequency;
    QString name;
};

using Entries = std::vector<ChannelListEntry>;

std::vector<SlotOutput> OutputsSwitchedOn(const ProjectData& project) {
    std::vector<SlotOutput> outputs;
    for (const SlotId slot : ListedSlots(project))
        std::ranges::copy_if(SlotOutputs(project, slot), std::back_inserter(outputs), &SlotOutput::on);
    return outputs;
}

// The port decides which fact counts: the naming column for A, the output's kind or the card type
// for B, a program name for the second pair. This test and IsDigitalProgram don't exclude each
// other: an output at SecondA with a name, on a card of type 103, passes both.
bool IsAnalogProgram(const CardRecord& card, const SlotOutput& output) {
    switch (output.port) {
    case OutputPort::A:
        return NamingColumn(card) == ChannelColumn::VisionCarrier &&
               output.channelName != FromCp1252(kFmChannel);
    case OutputPort::B:
        return IsTerrestrialCard(card.cardType) ? output.kind == OutputKind::Analog
                                                : HasAnalogChannelB(card.cardType);
    case OutputPort::SecondA:
    case OutputPort::SecondB: return !output.programName.isEmpty();
    default: return output.kind == OutputKind::Analog;
    }
}

bool IsDigitalProgram(CardTypeCode type, const SlotOutput& output) {
    if (output.port == OutputPort::A && output.programName.isEmpty())
        return false;
    return IsListedAsDigital(type) || (IsTerrestrialCard(type) && output.kind == OutputKind::Digital);
}

// Gives one name for each row the output gets. Type 122 skips its stream names and ends with the
// program name alone, as it is in both sets. first(1) needs a list that isn't empty, which the
// test before it ensures.
QStringList DigitalNames(CardTypeCode type, const SlotOutput& output) {
    if (!output.streamNames.isEmpty() && !IgnoresServiceNames(type))
        return IsTerrestrialCard(type) && HasChannelB(type) ? output.streamNames.first(1)
                                                            : output.streamNames;
    if (ExpectsNoServiceNames(type))
        return {output.programName};
    return {output.programName, "No program info!"};
}

// Drops the last digit, so 4712 and 4717 both become 471 and sort as equals.
int WholeMegahertz(const ChannelListEntry& entry) {
    return entry.frequency.ToInt() / 10;
}

// Neither sort is stable: each gives its own order to entries of equal frequency.
void ExchangeSort(Entries& entries, int (*key)(const ChannelListEntry&)) {
    for (auto first = entries.begin(); first != entries.end(); ++first) {
        for (auto later = first + 1; later != entries.end(); ++later) {
            if (key(*first) > key(*later))
                std::iter_swap(first, later);
        }
    }
}

// Puts the first smallest entry of the rest in front. With keys 3, 2a, 2b, 1 this gives 1, 2a, 2b,
// 3, while ExchangeSort gives 1, 2b, 2a, 3, so changing one for the other reorders the printed
// list.
void SelectionSort(Entries& entries) {
    for (auto first = entries.begin(); first != entries.end(); ++first)
        std::iter_swap(first, std::ranges::min_element(first, entries.end(), {}, WholeMegahertz));
}

// An entry without a channel prints with an empty cell: ending the list there would leave out every program
// sorted behind it.
QString ChannelCell(const ChannelListEntry& entry) {
    if (entry.channel.isEmpty())
        return {};
    return entry.channel + (entry.channel.size() < 4 ? "  " : "") + " | " +
           FormatBcdFrequency(entry.frequency);
}

QString FmCell(const ChannelListEntry& entry) {
    return FormatBcdFrequency(entry.frequency, FrequencyForm::Fm);
}

int CamSlotOf(const CamInfoEntry& service) {
    constexpr int kSlotBits = 0x0F;
    // The low four bits hold the slot: 0x21 gives 1, printed as CAM B.
    return service.output & kSlotBits;
}

ListRows ToRows(const Entries& entries, QString (*firstCell)(const ChannelListEntry&)) {
    ListRows rows;
    for (const ChannelListEntry& entry : entries)
        rows.push_back({firstCell(entry), entry.name});
    return rows;
}

}  // namespace

std::vector<LcnPrintEntry> ReadLcnPrintList(ByteView file) {
    constexpr std::size_t kShortestEntry = 10;
    constexpr std::size_t kLongestName = 64;
    constexpr std::size_t kRoom = 1000;

    const std::optional<LcnTableLines> table = ReadLcnTableLines(file);
    if (!table)
        return {};
    // LCN; TS-ID; ON-ID; service ID; type; name. The three identifiers are hexadecimal in the hex form.
    const int idBase = table->hexIds ? 16 : 10;
    const std::array<int, 5> bases{10, idBase, idBase, idBase, 10};
    std::vector<LcnPrintEntry> entries;
    for (const std::string& line : table->lines) {
        // Counts entries, not lines: lines skipped as too short take no room.
        if (entries.size() == kRoom)
            break;
        if (line.size() < kShortestEntry)
            continue;
        // A line that stops matching keeps what it gave so far, and still is an entry; one without a name
        // prints so, and the list goes on, as ending it there would drop every program behind it.
        LcnPrintEntry& entry = entries.emplace_back();
        std::string_view rest = line;
        bool matching = true;
        for (std::size_t field = 0; field < bases.size() && matching; ++field) {
            // The LCN is kept even when the separator behind it is missing. A line whose third
            // field is no number keeps its LCN but gets no name; one whose first field is no
            // number stays at LCN 0.
            const std::optional<int> number = ScanShort(rest, bases[field]);
            matching = number && ScanSeparator(rest);
            if (number && field == 0)
                entry.lcn = *number;
        }
        // Here rest begins at the name. Without a line end find gives npos, so min picks 64, and
        // substr stops at the end of a shorter name.
        if (matching)
            entry.name = FromCp1252(rest.substr(0, std::min(rest.find('\n'), kLongestName)));
    }
    return entries;
}

ListRows AnalogProgramRows(const ProjectData& project) {
    Entries entries;
    for (const SlotOutput& output : OutputsSwitchedOn(project)) {
        if (!IsAnalogProgram(project.Card(output.slot), output))
            continue;
        // A service name that is present but empty prints as unknown; with none at all, Name()
        // decides.
        const bool unknown = output.serviceName && output.serviceName->isEmpty();
        entries.push_back({output.channelName, output.frequency, unknown ? "unknown" : output.Name()});
    }
    ExchangeSort(entries, WholeMegahertz);
    return ToRows(entries, ChannelCell);
}

ListRows DigitalProgramRows(const ProjectData& project) {
    Entries entries;
    for (const SlotOutput& output : OutputsSwitchedOn(project)) {
        const CardTypeCode type = project.TypeOf(output.slot);
        if (!IsDigitalProgram(type, output))
            continue;
        // One output can give several rows of equal frequency. The sort may turn them round: names
        // A and B at 500 MHz before one at 300 MHz come out as 300, B, A.
        for (const QString& name : DigitalNames(type, output))
            entries.push_back({output.channelName, output.frequency, name});
    }
    SelectionSort(entries);
    return ToRows(entries, ChannelCell);
}

ListRows RadioProgramRows(const ProjectData& project) {
    Entries entries;
    for (const SlotOutput& output : OutputsSwitchedOn(project)) {
        if (output.kind == OutputKind::Fm && !output.programName.isEmpty())
            entries.push_back({output.channelName, output.frequency, output.Name()});
    }
    // The lambda captures nothing, so it converts to the plain function pointer that ExchangeSort
    // takes.
    ExchangeSort(entries, [](const ChannelListEntry& entry) { return FmFrequency(entry.frequency); });
    return ToRows(entries, FmCell);
}

ListRows LcnProgramRows(const ProjectData& project) {
    const std::optional<Bytes> file = ReadWholeFile(LcnTablePath(project.projectPath));
    ListRows rows;
    // A file that can't be read gives an empty list, not an error.
    for (const LcnPrintEntry& entry : file ? ReadLcnPrintList(*file) : std::vector<LcnPrintEntry>{})
        rows.push_back({QString::number(entry.lcn), entry.name});
    return rows;
}

ListRows CamServiceRows(const ProjectData& project) {
    constexpr int kFirstCamLetter = 0xA;
    const auto id = [&](int value) {
        return project.hexDisplay ? FormatHex4(value) : QString::number(value);
    };

    ListRows rows;
    for (const SlotId slot : ListedSlots(project)) {
        if (!IsServiceFilterCard(project.TypeOf(slot)))
            continue;
        // Service 0 ends a card's list; a service without a name is listed, as are those behind it: ending
        // the list at an empty name would leave out services that the CAM still decodes.
        for (const CamInfoEntry& service : project.Stream(slot).camInfo) {
            if (service.serviceId == 0)
                break;
            // The size before the insertion plus one numbers the services from 1 across the cards,
            // without starting again at the next.
            rows.push_back({QString::number(rows.size() + 1) + '.',
                            QString::asprintf("%d / %d (CAM %X)", project.AddressOf(slot.unit),
                                              slot.SlotNumber(), kFirstCamLetter + CamSlotOf(service)),
                            service.serviceName.Text(), id(service.tsId), id(service.onId),
                            id(service.serviceId)});
        }
    }
    return rows;
}

}  // namespace nexo

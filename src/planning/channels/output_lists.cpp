#include "planning/channels/output_lists.h"

#include "core/project/card_stream_record.h"
#include "core/project/number_text.h"
#include "core/project/slot_outputs.h"
#include "core/sort_by_exchange.h"

namespace nexo {
namespace {

constexpr int kFmChannelSpacing = 30;  // 10 kHz

constexpr CardTypeSet HasPalOutput = CardTypeSet{{104, 108}, {209, 216}, {224, 231}} | IsQuadTcCard;
constexpr CardTypeSet HasDigitalInput{{96, 255}};
constexpr CardTypeSet IsListedAsDigital = CardTypeSet{{97, 255}} - HasPalOutput;
constexpr CardTypeSet HasNoRfOnChannelB{86};
constexpr CardTypeSet HasNoTvChannel = HasAsiOutput | (HasFmOutput - CardTypeSet{102});
constexpr CardTypeSet ListsContent{{96, 98},   103,        {110, 118}, {120, 124},
                                   {149, 153}, {192, 195}, 242,        {244, 252}};

QString OrReserved(const QString& name) {
    return name.isEmpty() ? "reserved" : name;
}

// Channel B of a twin-4 card has no RF output: its program goes out with channel A's, and its output channel
// and frequency are never sent to the card. Listed, they would show what the card happened to report, or
// "free" at 0,0 MHz once channel A is chosen in the overview.
bool IsOnAir(const ProjectData& project, const SlotOutput& output) {
    if (output.port == OutputPort::B && IsTwin4Card(project.TypeOf(output.slot)))
        return false;
    return output.on && output.kind != OutputKind::Asi;
}

std::vector<SlotOutput> OutputsOnAir(const ProjectData& project, std::span<const SlotId> read) {
    std::vector<SlotOutput> outputs;
    for (const SlotId slot : read) {
        std::ranges::copy_if(SlotOutputs(project, slot), std::back_inserter(outputs),
                             [&](const SlotOutput& output) { return IsOnAir(project, output); });
    }
    return outputs;
}

OutputLine OutputLineOf(const SlotOutput& output, CardTypeCode type) {
    OutputLine line{
        .slot = output.slot, .name = OrReserved(output.Name()), .fm = output.kind == OutputKind::Fm};
    line.digital = !line.fm && IsListedAsDigital(type);
    // The whole frequency is sorted by: its whole megahertz alone would put 474,5 MHz before 474,0 MHz
    // when the two are read in that order.
    line.frequency = line.fm ? FmFrequency(output.frequency) : output.frequency.ToInt() * 10;
    line.frequencyText =
        line.fm ? FormatDecimal(line.frequency, 2, '.') : FormatBcdFrequency(output.frequency);
    return line;
}

// Every pair of FM outputs that lie too close is marked, also where another output is listed between them:
// compared with its next line alone, an FM output would hide its conflict behind a TV output at a frequency
// between the two.
void MarkFmConflicts(std::vector<OutputLine>& lines, const ProjectData& project, bool bySegment) {
    for (auto lower = lines.begin(); lower != lines.end(); ++lower) {
        for (auto upper = lower + 1;
             upper != lines.end() && upper->frequency - lower->frequency < kFmChannelSpacing; ++upper) {
            if (lower->fm && upper->fm &&
                (!bySegment || ShareOutputSegment(project, lower->slot, upper->slot)))
                lower->conflict = lower->conflictWithLater = upper->conflict = true;
        }
    }
}

// Each decoder of a transcoder chooses the input that it takes its service from.
QString TranscoderSource(const ProjectData& project, const SlotOutput& output) {
    constexpr std::array kPorts{OutputPort::A, OutputPort::B, OutputPort::Extension2, OutputPort::Extension3};
    const auto decoder = std::ranges::find(kPorts, output.port) - kPorts.begin();
    int input =
        project.Stream(output.slot).transcoder.decoders[decoder].flags.Field(TcDecoderFlag::InputSelection);
    if (!IsFourInputTcCard(project.TypeOf(output.slot)) && input != 1)
        input = 2;
    return input < 1 || input > std::ssize(kPorts)
               ? "?"
               : OutputAt(project, output.slot, kPorts[input - 1]).programName;
}

QString SourceName(const ProjectData& project, const SlotOutput& output) {
    const CardTypeCode type = project.TypeOf(output.slot);
    if (IsAvEncoderCard(type))
        return HasCofdmOutput(type) ? "AV COFDM (TP AV)" : "AV QAM (TP AV)";
    return IsQuadTcCard(type) ? TranscoderSource(project, output) : output.programName;
}

// An FM output, such as the SAT-FM card's (type 102, which the channel view lists), is read in 10 kHz as the
// frequency view reads it, and shows as 98,5 MHz: its digits taken for 0.1 MHz would list it at 985,0 MHz,
// between the UHF channels and sorted among them.
ChannelLine ChannelLineOf(const ProjectData& project, const SlotOutput& output) {
    const CardTypeCode type = project.TypeOf(output.slot);
    ChannelLine line{
        .channelName = output.channelName,
        .programName = OrReserved(SourceName(project, output)),
        .frequency =
            output.kind == OutputKind::Fm ? FmFrequency(output.frequency) / 10 : output.frequency.ToInt(),
        .digital = HasDigitalInput(type),
    };
    if (output.port == OutputPort::SecondA || output.port == OutputPort::SecondB) {
        const ChannelTableEntry* entry =
            project.channelPlan.FindByFrequency(output.frequency, ChannelColumn::VisionCarrier);
        // A frequency of no plan entry takes the name of the plan's end record, as the switching patterns
        // name the end of the plan.
        line.channelName = entry ? entry->name.Text() : QString("frei");
    }
    if (HasPalOutput(type))
        line.programStream = output.serviceName;
    if (ListsContent(type))
        line.content = output.streamNames;
    return line;
}

// Slots 0 to 7 of the units given, whatever their type. A slot that the unit's type lacks can still hold a
// card record, which is then not on the device: a project file may bring one, and a unit whose stored type
// is none of the models becomes a five-slot unit that keeps its cards in slots 6 to 8. Both views list such
// a card alike, as the project plans it.
std::vector<SlotId> EverySlotOf(int units) {
    std::vector<SlotId> ids;
    for (int unit = 0; unit < units; ++unit) {
        for (int slot = 0; slot < kSlotsPerUnit; ++slot)
            ids.push_back({unit, slot});
    }
    return ids;
}

// Slot by slot, in the order of units and slots, while fewer lines than slotsWhileBelow are listed; a line
// beyond the room is dropped.
template <typename Line, typename MakeLine>
std::vector<Line> Collect(const ProjectData& project, int units, std::size_t slotsWhileBelow,
                          std::size_t room, const MakeLine& makeLine) {
    std::vector<Line> lines;
    for (const SlotId slot : EverySlotOf(units)) {
        if (lines.size() >= slotsWhileBelow)
            break;
        for (const SlotOutput& output : OutputsOnAir(project, std::span(&slot, 1))) {
            if (lines.size() < room)
                makeLine(lines, output);
        }
    }
    return lines;
}

}  // namespace

std::vector<SlotId> ListedSlots(const ProjectData& project) {
    std::vector<SlotId> ids;
    for (int unit = 0; unit < kMaxUnits; ++unit) {
        const BaseUnitType type = project.baseUnits[unit].unitType;
        const int count =
            type == BaseUnitType::Solis || type == BaseUnitType::Duett ? SlotCount(type) : kSlotsPerUnit;
        for (int slot = 0; slot < count; ++slot)
            ids.push_back({unit, slot});
    }
    return ids;
}

std::vector<OutputLine> BuildOutputList(const ProjectData& project, const Settings& settings) {
    // Every unit of the block, in use or left over.
    std::vector<OutputLine> lines =
        Collect<OutputLine>(project, kMaxUnits, kMaxOutputLines, kMaxOutputLines,
                            [&](std::vector<OutputLine>& into, const SlotOutput& output) {
                                const CardTypeCode type = project.TypeOf(output.slot);
                                if (output.port != OutputPort::B || !HasNoRfOnChannelB(type))
                                    into.push_back(OutputLineOf(output, type));
                            });
    SortByExchange(lines, {}, &OutputLine::frequency);
    MarkFmConflicts(lines, project, settings.cardSetupFlags.Has(CardSetupFlag::OutputSegments));
    return lines;
}

std::vector<ChannelLine> BuildChannelList(const ProjectData& project) {
    std::vector<ChannelLine> lines =
        Collect<ChannelLine>(project, project.UnitCount(), kMaxChannelLines - 1, kMaxChannelLines,
                             [&](std::vector<ChannelLine>& into, const SlotOutput& output) {
                                 if (!HasNoTvChannel(project.TypeOf(output.slot)))
                                     into.push_back(ChannelLineOf(project, output));
                             });
    SortByExchange(lines, {}, &ChannelLine::frequency);
    return lines;
}

}  // namespace nexo

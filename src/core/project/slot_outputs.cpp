/*
 * Gathers what a slot's card puts out into SlotOutput values, whichever record holds the fields.
 * SlotOutputs chooses the ports by card type and has OutputAt fill each one from the card and
 * stream records; multi-program FM cards take a path of their own, with one entry per program.
 * OutputAt does not check the port against the card type, so a caller that needs a port to exist
 * must go through SlotOutputs. ShareOutputSegment stands apart and compares only the segment lists
 * of two slots.
 */
#include "core/project/slot_outputs.h"

#include "core/project/card_stream_record.h"
#include "core/project/card_views.h"
#include "core/project/output_channels.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasNoOutputs{kUnknownCard, kCardWithoutParameters};
// Types 91 and 92 are taken out of the twin set before the union, so that set does not make
// ReadChannel look for a single service on them.
constexpr CardTypeSet DecodesOneService =
    IsQpskPalCard | IsDvbtPalCard | (IsDvbPalTwinCard - CardTypeSet{91, 92});

// The card type alone settles ASI and FM, so these tests come first. For the rest the column that
// names the channel decides, channel by channel.
OutputKind KindOf(const CardRecord& card, Channel channel) {
    if (HasAsiOutput(card.cardType))
        return OutputKind::Asi;
    if (HasFmOutput(card.cardType))
        return OutputKind::Fm;
    return NamingColumn(card, channel) == ChannelColumn::VisionCarrier ? OutputKind::Analog
                                                                       : OutputKind::Digital;
}

// Empty places are skipped, so a position in the result is not a position in the record.
QStringList NamesInUse(const StreamNames& names) {
    QStringList texts;
    for (const ProgramName& name : names) {
        if (!name.IsEmpty())
            texts << name.Text();
    }
    return texts;
}

void ReadChannel(SlotOutput& output, const CardRecord& card, const CardStreamRecord& stream,
                 Channel channel) {
    const ConstChannelFields fields = card[channel];
    output.kind = KindOf(card, channel);
    output.on = fields.IsOn();
    output.channelName = fields.channelName.Text();
    output.frequency = fields.outputFrequency;
    output.modulation = fields.modulation;
    output.programName = fields.programName.Text();
    // Transcoders come first because their decoders are in the stream record, not in the card's
    // own view. In the first two branches serviceName is set even when its text is empty: Name()
    // then gives the empty text, and does not fall back to the transponder's name.
    if (IsQuadTcCard(card.cardType))
        output.serviceName = stream.transcoder.decoders[IndexOf(channel)].serviceName.Text();
    else if (DecodesOneService(card.cardType))
        output.serviceName = card.As<DvbPalView>()[channel].serviceName.Text();
    else if (output.kind == OutputKind::Digital || output.kind == OutputKind::Asi)
        output.streamNames = NamesInUse(fields.streamNames);
}

// The second output has its own flags, channel name and frequency, but its program name is the
// first stream name of the channel it belongs to. Kind and modulation keep their defaults, so it
// counts as analogue.
void ReadSecondAvOutput(SlotOutput& output, const CardRecord& card, Channel channel) {
    const QuadAvView::SecondOutput& second = card.As<QuadAvView>()[channel];
    output.on = !second.flags.Has(ChannelFlag::SwitchedOff);
    output.channelName = second.channelName.Text();
    output.frequency = second.outputFrequency;
    output.programName = card[channel].streamNames.front().Text();
}

// The index is the channel's own number, 2 or 3, and is not counted from the first extension
// channel.
void ReadExtension(SlotOutput& output, const CardRecord& card, const CardStreamRecord& stream, int index) {
    output.on = stream.output[index].flags.Has(OutputFlag::Active);
    output.channelName = stream.extensionNames[index].channelName.Text();
    output.programName = stream.tuning[index].name.Text();
    // A transcoder's output leaves here with the default kind, Analog, and without modulation or
    // stream names; the lines below would overwrite its frequency.
    if (IsQuadTcCard(card.cardType)) {
        output.frequency = stream.transcoder.outputs[index].pictureCarrier;
        output.serviceName = stream.transcoder.decoders[index].serviceName.Text();
        return;
    }
    output.kind = OutputKind::Digital;
    output.frequency = stream.extensionOutput[index].frequency;
    output.modulation = stream.extensionOutput[index].modulation;
    output.streamNames = NamesInUse(stream.extensionNames[index].streamNames);
}

// Programs count from 0, and the caller keeps within FmProgramCount(). The channel name is the
// same fixed text for each program.
SlotOutput FmProgramOutput(const CardRecord& card, SlotId slot, int program) {
    const FmView& view = card.As<FmView>();
    SlotOutput output;
    output.slot = slot;
    output.port = OutputPort::FmProgram;
    output.kind = OutputKind::Fm;
    output.on = view.programs[program].IsOn();
    output.channelName = FromCp1252(kFmChannel);
    output.frequency = view.programs[program].outputFrequency;
    output.programName = view.names[program].Text();
    return output;
}

// The default covers both extension ports. It would also catch FmProgram, which SlotOutputs does
// not ask about.
bool HasPort(CardTypeCode type, OutputPort port) {
    switch (port) {
    case OutputPort::A: return !HasNoOutputs(type);
    case OutputPort::B: return HasChannelB(type);
    case OutputPort::SecondA:
    case OutputPort::SecondB: return IsQuadAvModulator(type);
    default: return HasExtensionOutputs(type);
    }
}

}  // namespace

SlotOutput OutputAt(const ProjectData& project, SlotId slot, OutputPort port) {
    const CardRecord& card = project.Card(slot);
    const CardStreamRecord& stream = project.Stream(slot);
    SlotOutput output;
    output.slot = slot;
    output.port = port;
    switch (port) {
    case OutputPort::A: ReadChannel(output, card, stream, Channel::A); break;
    case OutputPort::B: ReadChannel(output, card, stream, Channel::B); break;
    case OutputPort::SecondA: ReadSecondAvOutput(output, card, Channel::A); break;
    case OutputPort::SecondB: ReadSecondAvOutput(output, card, Channel::B); break;
    case OutputPort::Extension2: ReadExtension(output, card, stream, kFirstExtensionChannel); break;
    case OutputPort::Extension3: ReadExtension(output, card, stream, kFirstExtensionChannel + 1); break;
    // Replaces the output begun above, since FmProgramOutput fills in slot and port itself.
    case OutputPort::FmProgram: return FmProgramOutput(card, slot, 0);
    }
    return output;
}

std::vector<SlotOutput> SlotOutputs(const ProjectData& project, SlotId slot) {
    const CardTypeCode type = project.TypeOf(slot);
    std::vector<SlotOutput> outputs;
    // Must precede the port loop, which knows nothing of programs and would describe such a card
    // by its channels.
    if (IsMultiProgramFmCard(type)) {
        for (int program = 0; program < FmProgramCount(type); ++program)
            outputs.push_back(FmProgramOutput(project.Card(slot), slot, program));
        return outputs;
    }
    using enum OutputPort;
    // This order is the order of the result: a type with both channels and second outputs gives A,
    // SecondA, B, SecondB.
    for (const OutputPort port : {A, SecondA, B, SecondB, Extension2, Extension3}) {
        if (HasPort(type, port))
            outputs.push_back(OutputAt(project, slot, port));
    }
    return outputs;
}

bool ShareOutputSegment(const ProjectData& project, SlotId first, SlotId second) {
    const auto segmentsOf = [&](SlotId slot) {
        const SegmentAssignment& assignment = project.outputSegmentAssignment[slot.unit][slot.slot];
        return FirstEntries(assignment.segments, assignment.count);
    };
    const auto segments = segmentsOf(first);
    // Segments 1, 4 and 4, 7 share 4, so the search stops before the end. If either list is empty
    // it reaches the end, and the answer is false.
    return std::ranges::find_first_of(segments, segmentsOf(second)) != segments.end();
}

}  // namespace nexo

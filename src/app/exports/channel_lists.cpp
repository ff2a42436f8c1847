/*
 * Writes the outputs of a project as the lines of two list formats and changes nothing in the
 * project. The BES list goes by place: two lines for each slot, with blanks where a channel has
 * nothing to show. The FMS list goes by channel: the outputs that are on are gathered card by
 * card, then each entry of the channel plan looks for its name among them.
 */
#include "app/exports/channel_lists.h"

#include "core/project/converter_views.h"
#include "core/project/number_text.h"
#include "core/project/output_channels.h"
#include "core/project/slot_outputs.h"

namespace nexo {
namespace {

// Converters keep the name of their service, and multi-program FM cards an RDS name, in the same bytes.
constexpr CardTypeSet HasExtraText{102, {104, 108}, 128, {130, 132}, 162, {209, 216}, {218, 221}, {224, 231}};

constexpr CardTypeSet HasAnalogTwinOutput{80, 83, 85, 87, 88, 91, 92};
constexpr CardTypeSet HasFmsChannelB =
    HasAnalogTwinOutput | CardTypeSet{{112, 123}, {144, 156}, {192, 195}, {198, 206}, {209, 216}, {224, 231}};
// From 112 up this takes in every type, where HasFmsChannelB has gaps, such as 124 to 143.
constexpr CardTypeSet HasAddOnChannelB = HasAnalogTwinOutput | CardTypeSet{{112, 255}};

struct BesFields {
    QString input;
    QString satellite;
    BandCode band = BandCode::None;
    QString frequency;
    QString program;
};

// An ASI output is listed as such, a named channel by its name, and just the rest by the stored
// frequency.
QString BesFrequency(const CardRecord& card, Channel channel) {
    if (HasAsiOutput(card.cardType))
        return "ASI";
    // Loading renames every "frei" to "free", and the planning stores "free": tested for "frei" alone, a card
    // on a free frequency would be listed with the word in place of its frequency.
    const ChannelName& name = card[channel].channelName;
    if (!name.IsEmpty() && name != "frei" && name != kFreeChannel && name != kFmChannel)
        return name.Text();
    const FrequencyForm form = HasFmOutput(card.cardType) ? FrequencyForm::Fm : FrequencyForm::Tv;
    return FormatBcdFrequency(card[channel].outputFrequency, form) + " MHz";
}

BesFields BesFieldsOf(const ProjectData& project, SlotId slot, Channel channel) {
    const CardRecord& card = project.Card(slot);
    const ConstChannelFields fields = card[channel];
    const bool exists = channel == Channel::A ? card.cardType != kUnknownCard : HasChannelB(card.cardType);
    // Empty fields still make a line: BesLine writes a blank for each empty text.
    if (!exists || fields.programName.IsEmpty())
        return {};

    BesFields result{.input = QString::number(fields.inputSelect + 1)};
    // An input from kSatInputsPerUnit up has no satellite entry to read; satellite and
    // polarisation then stay blank.
    if (fields.inputSelect < kSatInputsPerUnit) {
        const SatInputRecord& input = project.baseUnits[slot.unit].satInput[fields.inputSelect];
        result.satellite = input.satelliteName.Text();
        result.band = input.bandCode;
    }
    result.program =
        (HasExtraText(card.cardType) ? card.As<DvbPalView>()[channel].serviceName : fields.programName)
            .Text();
    // A twin-4 card mixes channel B into the output of channel A.
    if (channel == Channel::B && IsTwin4Card(card.cardType))
        return result;
    result.frequency = BesFrequency(card, channel);
    // This comes last because it replaces the program name; satellite and frequency stay in the
    // line.
    if (!fields.IsOn())
        result.program = "no HF";
    return result;
}

QString BesPolarisation(BandCode band) {
    switch (band) {
    case BandCode::HorizontalHigh: return "horiz. / high";
    case BandCode::VerticalHigh: return "vert. / high";
    case BandCode::HorizontalLow: return "horiz./ low";
    case BandCode::VerticalLow: return "vert. / low";
    default: return {};
    }
}

// The slot number is written in hex, with 0x80 added for channel B: an empty channel B in slot 3
// of unit 2 gives "2;83; ; ; ; ; ;", and channel A has " 3" in place of "83".
QString BesLine(SlotId slot, Channel channel, const BesFields& fields) {
    constexpr int kChannelBMark = 0x80;
    QString line = QString::asprintf("%d;%2x;", slot.UnitNumber(),
                                     slot.SlotNumber() + (channel == Channel::B ? kChannelBMark : 0));
    for (const QString& text :
         {fields.input, fields.satellite, BesPolarisation(fields.band), fields.frequency, fields.program})
        line += (text.isEmpty() ? " " : text) + ';';
    return line;
}

enum class FmsKind : char { Analog = 'A', Digital = 'D', Unused = '0' };

struct FmsOutput {
    QString channelName;
    Bcd4 frequency;
    FmsKind kind;
};

// The first match decides. For the add-on program, extension outputs count just on quad TC cards;
// another card that has them goes on to the test for channel B.
std::vector<OutputPort> FmsPorts(CardTypeCode type, FmsReader reader) {
    using enum OutputPort;
    if (IsQuadAvModulator(type))
        return {A, SecondA, B, SecondB};
    if (HasExtensionOutputs(type) && (reader == FmsReader::Any || IsQuadTcCard(type)))
        return {A, B, Extension2, Extension3};
    if (reader == FmsReader::Any ? HasFmsChannelB(type) : HasAddOnChannelB(type))
        return {A, B};
    return {A};
}

std::vector<FmsOutput> FmsOutputs(const ProjectData& project, SlotId slot, FmsReader reader) {
    const CardTypeCode type = project.TypeOf(slot);
    std::vector<FmsOutput> outputs;
    for (const OutputPort port : FmsPorts(type, reader)) {
        if (const SlotOutput output = OutputAt(project, slot, port); output.on)
            outputs.push_back({output.channelName, output.frequency,
                               IsVisionCarrierCard(type) ? FmsKind::Analog : FmsKind::Digital});
    }
    return outputs;
}

// Stored digits 0482 become "048.2", then "048.25" for an analog output or "048.20" for a digital
// one, and then lose the leading zero. The name drops its second character and keeps three of the
// rest: "E 05" gives "E05".
QString FmsLine(FmsOutput output) {
    // A vision carrier lies 50 kHz above the stored tenths of a MHz.
    QString frequency =
        BcdToAscii(output.frequency).insert(3, '.') + (output.kind == FmsKind::Digital ? '0' : '5');
    if (frequency.startsWith('0'))
        frequency.remove(0, 1);
    return QString("{\"%1\", %2, %3}")
        .arg(output.channelName.remove(1, 1).left(3), frequency,
             QString(QChar(static_cast<char>(output.kind))));
}

// Whatever the units' types.
auto EightSlotsOfEachUnit(const ProjectData& project) {
    // Counts on kEverySlot running unit by unit.
    return FirstEntries(kEverySlot, project.UnitCount() * kSlotsPerUnit);
}

}  // namespace

QStringList BesLines(const ProjectData& project) {
    QStringList lines;
    for (const SlotId slot : EightSlotsOfEachUnit(project)) {
        for (const Channel channel : kBothChannels)
            lines << BesLine(slot, channel, BesFieldsOf(project, slot, channel));
    }
    return lines;
}

QStringList FmsLines(const ProjectData& project, FmsReader reader) {
    std::vector<std::vector<FmsOutput>> cards;
    for (const SlotId slot : EightSlotsOfEachUnit(project))
        cards.push_back(FmsOutputs(project, slot, reader));

    QStringList lines;
    for (const ChannelTableEntry& channel : project.channelPlan.channelTable) {
        const QString name = channel.name.Text();
        QStringList uses;
        for (const std::vector<FmsOutput>& outputs : cards) {
            for (const FmsOutput& output : outputs) {
                // Names must match exactly; an output whose name is not in the plan appears
                // nowhere in the list.
                if (output.channelName == name)
                    uses << FmsLine(output);
            }
            // The check stands after the inner loop, so a card that uses the channel twice still
            // gives both lines.
            if (reader == FmsReader::AddOnProgram && !uses.isEmpty())
                break;
        }
        // An unused channel takes its frequency from the plan and, not being digital, ends in 5
        // like a vision carrier.
        lines << (uses.isEmpty() ? QStringList(FmsLine({name, channel.frequency1Bcd, FmsKind::Unused}))
                                 : uses);
    }
    return lines;
}

}  // namespace nexo

/*
 * Describes the card in one slot as lines of text for printing: the program with its input, the
 * input frequency, the modulation and the output. CardLines decides on two or four lines and asks
 * a CardDescription for each by its index. The first two lines are worded by ChannelProgram and
 * Source, the further ones by FurtherProgram. The wording depends on the card type, by way of the
 * sets of type codes, and where a type belongs to several sets the order of the tests decides.
 */
#include "app/print/card_lines.h"

#include "core/project/card_views.h"
#include "core/project/number_text.h"
#include "core/project/slot_outputs.h"
#include "core/project/stream_channels.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasFourFmPrograms{131, 162};
// CardLines asks for more than two lines only for these types. A type with further outputs that is
// left out here loses them on paper without a message.
constexpr CardTypeSet HasFourLines =
    IsQuadAvModulator | HasFourFmPrograms | HasExtensionOutputs | IsQuadRCard;
constexpr CardTypeSet IsConverterTwin{129, {209, 219}, {222, 231}};
constexpr CardTypeSet CanShareStreamOfA{{209, 216}, {224, 231}};
constexpr CardTypeSet HasQamName{{96, 98},   103,        110, {112, 115}, 118,       {120, 123},
                                 {144, 156}, {192, 195}, 208, 242,        {244, 250}};

// What a card receives.
constexpr CardTypeSet HasFourTuners = CardTypeSet{{149, 151}, {192, 195}} | IsFourInputTcCard;
constexpr CardTypeSet HasInputModules = IsServiceFilterCard | IsRouterCard;
constexpr CardTypeSet HasAerialInput{76, 77, 84, 109, 160, 161};
constexpr CardTypeSet HasAvInput{83, 88, 91, 92, 110, 111};
constexpr CardTypeSet HasAsiInput{122, 128, 156, 216, 220};
constexpr CardTypeSet HasDvbTInput{105, 144, 145, 208, 212, 223, 224, 227};
constexpr CardTypeSet HasDvbCInput{106, {146, 148}, 213, 215, 218, 222, 225, 231};
constexpr CardTypeSet HasMultiStandardInput{154, 155, 204, 205};

// How its input frequency is written; as a satellite IF unless it is named here.
constexpr CardTypeSet TunesFm{84, 162};
constexpr CardTypeSet TunesVisionCarrier{74, 76, 77, 86, 109, 160, 161};
constexpr CardTypeSet TunesCentreFrequency =
    HasDvbTInput | HasDvbCInput | HasMultiStandardInput | CardTypeSet{214};
constexpr CardTypeSet HasNoTuner{75, 82, 83, 88, 91, 92, 110, 111, 122, 128, 156, 216};

constexpr auto kNotApplicable = "----";

// The text "0950" becomes "950", and "1250" becomes "1.250" with a point for the thousands.
QString SatelliteIfText(Bcd4 megahertz) {
    QString digits = BcdToAscii(megahertz);
    return digits.startsWith('0') ? digits.mid(1) : digits.insert(1, '.');
}

// A value whose high half is zero is printed as its bare digits. Otherwise lastDigit is appended
// as text, not added to the number; InputFrequency uses this for the closing 5 of a vision
// carrier.
QString TerrestrialText(Bcd4 frequency, const char* lastDigit = "") {
    return frequency.High() == 0 ? BcdToAscii(frequency) : FormatBcdFrequency(frequency) + lastDigit;
}

QString FmText(Bcd4 frequency) {
    return FormatBcdFrequency(frequency, FrequencyForm::Fm);
}

// The kind of output outranks the card type, so an FM or ASI output never gets a QAM name. The
// modulation code is the index into the names: 3 gives "64QAM", and a code beyond 5 gives an empty
// text.
QString GetPrintModulationName(CardTypeCode type, const SlotOutput& output) {
    static const QStringList kQamNames{"QPSK", "16QAM", "32QAM", "64QAM", "128QAM", "256QAM"};
    if (output.kind == OutputKind::Fm)
        return "FM";
    if (output.kind == OutputKind::Asi)
        return kNotApplicable;
    if (HasCofdmOutput(type))
        return "DVB-T";
    return HasQamName(type) ? kQamNames.value(static_cast<int>(output.modulation.Code())) : "PAL";
}

QString OutputText(const SlotOutput& output) {
    if (!output.on)
        return "--- off ---";
    switch (output.kind) {
    case OutputKind::Asi: return "ASI";
    case OutputKind::Fm: return FmText(output.frequency) + " MHz";
    default: return FormatBcdFrequency(output.frequency) + " MHz - " + output.channelName;
    }
}

// Lines are counted from 0: channels A and B, then the extension channels or further programs.
class CardDescription {
public:
    // Keeps references into the project, which must outlive the description. type_ is read through
    // card_, so card_ has to stay declared before it.
    CardDescription(const ProjectData& project, SlotId slot)
        : project_(project),
          slot_(slot),
          card_(project.Card(slot)),
          stream_(project.Stream(slot)),
          type_(card_.cardType) {}

    CardLine Line(int line) const {
        if (type_ == kUnknownCard)
            return {};
        // A card without channel B uses its second line for the service on its only output.
        // ChannelProgram therefore leaves that service off the first line.
        if (line == 1 && !HasChannelB(type_))
            return {.program = SingleConverterStream()};

        CardLine result{IsExtensionChannel(line) ? FurtherProgram(line) : ChannelProgram(ChannelAt(line)),
                        ProgramSize()};
        if (IsExtensionChannel(line) && IsQuadRCard(type_))
            return result;  // four inputs, but two outputs
        const SlotOutput output = Output(line);
        result.satIf = InputFrequency(line);
        result.modulation = GetPrintModulationName(type_, output);
        result.output = OutputText(output);
        return result;
    }

private:
    SlotOutput Output(int line) const {
        // SlotOutputs is indexed by the line itself, while channels A and B of the other cards are
        // looked up by their port.
        if (IsExtensionChannel(line) || IsQuadAvModulator(type_))
            return SlotOutputs(project_, slot_)[line];
        SlotOutput output = OutputAt(project_, slot_, line == 0 ? OutputPort::A : OutputPort::B);
        // Each program of a quad FM card has its own switch, which replaces the state found for
        // the port.
        if (IsQuadFmCard(type_))
            output.on = card_.As<FmView>().programs[line].IsOn();
        return output;
    }

    CardLine::Size ProgramSize() const {
        if (IsQuadTcCard(type_))
            return CardLine::Size::Smaller;
        return IsConverterTwin(type_) || IsEightProgramFmCard(type_) ? CardLine::Size::Small
                                                                     : CardLine::Size::Normal;
    }

    // Without a program name on channel A the flag is ignored, and B is described by its own name
    // and input.
    bool SharesStreamOfA(Channel channel) const {
        return channel == Channel::B && CanShareStreamOfA(type_) && card_.flagsB.Has(kUsesStreamOfChannelA) &&
               !card_.programNameA.IsEmpty();
    }

    // The SAT input and the card's own socket.
    QString TunerInput(int tuner) const {
        // The tuner's flags name a socket, and the SAT input is looked up at that socket, not at
        // the tuner's own index. With socket 0 and SAT input 3 the text is "3(In1)".
        const int socket = stream_.inputFlags[tuner].Field(InputFlag::CardInput);
        return QString("%1(In%2)")
            .arg(stream_.tuning[socket].source.Field(InputSourceField::SatInput))
            .arg(socket + 1);
    }

    // Cards without input modules count as satellite, so callers can compare with Satellite for
    // any type.
    InputMode ModuleAt(Channel channel) const {
        return HasInputModules(type_) ? stream_.mode.input[IndexOf(channel)].Mode() : InputMode::Satellite;
    }

    QString InputKind(Channel channel) const {
        // The order of the tests matters, since a type can be in several sets: 216 has an ASI
        // input, but when its channel B uses A's stream, "Kanal A" wins. Types that no test
        // catches are satellite inputs, where an inputSelect of 1 on channel B gives "2(B)".
        const QString number = QString::number(card_[channel].inputSelect + 1);
        if (SharesStreamOfA(channel))
            return "Kanal A";
        if (HasFourTuners(type_))
            return TunerInput(IndexOf(channel));
        // Source puts the outer brackets around this, so input 1 is printed as "[Terr][1]".
        if (HasAerialInput(type_))
            return "Terr][" + number;
        if (HasAvInput(type_))
            return "AV";
        if (HasAsiInput(type_) || ModuleAt(channel) == InputMode::Asi)
            return "ASI";
        // Any standard other than DvbC is printed as DVB-T.
        if (HasMultiStandardInput(type_) || ModuleAt(channel) != InputMode::Satellite)
            return stream_.mode.input[IndexOf(channel)].Standard() == InputStandardCode::DvbC ? "DVB-C"
                                                                                              : "DVB-T";
        if (HasDvbTInput(type_))
            return "DVB-T";
        if (HasDvbCInput(type_))
            return "DVB-C";
        return number + (channel == Channel::A ? "(A)" : "(B)");
    }

    // What the channel receives, and on which input.
    QString Source(Channel channel) const {
        QString name = card_[SharesStreamOfA(channel) ? Channel::A : channel].programName.Text();
        if (channel == Channel::B && IsQuadAvModulator(type_) && !name.isEmpty())
            name = OutputAt(project_, slot_, OutputPort::SecondA).programName;
        // Only here can the result be empty. With the bracketed input behind it, even a channel
        // without a name gives some text, and the callers' tests for an empty source don't apply.
        if (HasFourSatInputs(project_.baseUnits[slot_.unit].unitType))
            return name;
        return name + " [" + InputKind(channel) + ']';
    }

    // The letter of the input that a transcoder output decodes.
    QString DecoderArrow(int line) const {
        // Inputs count from 1 and are printed as hexadecimal digits: input 1 gives 10, "[A]>", and
        // input 4 gives 13, "[D]>".
        constexpr int kBeforeLetterA = 9;
        const int input = stream_.transcoder.decoders[line].flags.Field(TcDecoderFlag::InputSelection);
        return QString::asprintf("[%X]>", kBeforeLetterA + input);
    }

    // Empty on the cards that pass their input on whole.
    QString ChosenService(int line) const {
        if (IsMultiProgramFmCard(type_))
            return card_.As<FmView>().names[line].Text();
        return Output(line).serviceName.value_or(QString());
    }

    QString ChannelProgram(Channel channel) const {
        const QString source = Source(channel);
        const QString service = ChosenService(IndexOf(channel));
        // On a quad FM card the station's name stands alone, and the source is printed only while
        // the station has none.
        if (IsQuadFmCard(type_) && !service.isEmpty())
            return service;
        if (source.isEmpty() || service.isEmpty() || !HasChannelB(type_))
            return source;
        // A quad transcoder gives "Name [3(In1)]-[A]>Service", a twin converter "Name [1(A)]->
        // Service".
        return source + (IsQuadTcCard(type_) ? '-' + DecoderArrow(IndexOf(channel)) : "-> ") + service;
    }

    QString SingleConverterStream() const {
        const QString service = ChosenService(0);
        return Source(Channel::A).isEmpty() || service.isEmpty() ? QString() : "Stream-> " + service;
    }

    QString FurtherProgram(int line) const {
        if (IsQuadAvModulator(type_))
            return Output(line).programName + " [AV]";
        // The quad FM card prints the bare name here as it does on its first two lines; the other
        // type marks a further program with an arrow. An empty name gets no arrow.
        if (HasFourFmPrograms(type_)) {
            const QString name = ChosenService(line);
            return IsQuadFmCard(type_) || name.isEmpty() ? name : "-> " + name;
        }
        const QString source = stream_.tuning[line].name.Text() + " [" + TunerInput(line) + ']';
        if (!IsQuadTcCard(type_))
            return source;
        // A transcoder without four tuners has no input of its own to name on this line, so the
        // text starts with the decoder's letter.
        return (HasFourTuners(type_) ? source + '-' : QString()) + DecoderArrow(line) + ChosenService(line);
    }

    QString InputFrequency(int line) const {
        if (IsQuadFmCard(type_)) {
            // Each channel's second tuner keeps its frequency in place of the symbol rate.
            const ConstChannelFields fields = card_[ChannelAt(line / 2)];
            return FmText(line % 2 == 0 ? fields.inputFrequency : fields.inputSymbolRate);
        }
        if (HasNoTuner(type_))
            return kNotApplicable;
        // Has to come before the lookups below, which know only channels A and B.
        if (IsExtensionChannel(line))
            return HasFourTuners(type_) ? SatelliteIfText(stream_.extensionInput[line].frequency) : QString();

        const Bcd4 frequency = card_[ChannelAt(line)].inputFrequency;
        const InputMode module = ModuleAt(ChannelAt(line));
        if (module == InputMode::Asi)
            return kNotApplicable;
        if (TunesFm(type_))
            return FmText(frequency);
        if (TunesVisionCarrier(type_))
            return TerrestrialText(frequency, "5");
        // A router or service filter card gets here by its module, not its type: with a module
        // that is neither ASI nor satellite, its frequency is written the terrestrial way.
        if (TunesCentreFrequency(type_) || module != InputMode::Satellite)
            return TerrestrialText(frequency);
        return SatelliteIfText(frequency);
    }

    const ProjectData& project_;
    SlotId slot_;
    const CardRecord& card_;
    const CardStreamRecord& stream_;
    CardTypeCode type_;
};

}  // namespace

std::vector<CardLine> CardLines(const ProjectData& project, SlotId slot) {
    const CardDescription description(project, slot);
    // The vector is made at full size first, so a line that comes back empty still keeps its place
    // on the page.
    std::vector<CardLine> lines(HasFourLines(project.TypeOf(slot)) ? kMaxCardChannels : 2);
    for (int index = 0; CardLine & line : lines)
        line = description.Line(index++);
    return lines;
}

}  // namespace nexo

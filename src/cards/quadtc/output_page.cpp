#include "cards/quadtc/output_page.h"

#include "cards/common/analog_outputs.h"
#include "cards/quadtc/sound_standard_dialog.h"
#include "cards/window/input_status_line.h"
#include "cards/window/value_fields.h"
#include "core/project/channel_names.h"
#include "core/project/stream_channels.h"
#include "ui/card_combos.h"
#include "ui/dialog_prompter.h"

namespace nexo {
namespace {

// Of the output's status byte, what its line reports.
constexpr Byte kOutputStatusMask = 0xF5;

constexpr std::uint16_t kOutputWordBits = 0x7F;  // what the page sets of an output's word

constexpr int kRfLevels = 32;          // 0 dB down to -15.5 dB
constexpr int kMaxPairDifference = 4;  // in steps of the level list: 2 dB
constexpr int kLowestFrequency = 470;  // 0.1 MHz
constexpr int kHighestFrequency = 8700;

constexpr CardTypeSet ChecksOutputFrequency = IsMultiStandardTcCard;

Choices RfLevelChoices() {
    Choices choices;
    for (int step = 0; step < kRfLevels; ++step) {
        const double level = -0.5 * step;
        choices.emplace_back(
            step == 0 ? QString::asprintf("%.1f dB", level) : QString::asprintf("%+.1f dB", level), step);
    }
    return choices;
}

}  // namespace

Karte_Quad_TC_Output::Karte_Quad_TC_Output(Context& context, SlotId slot)
    : CardPage(context, slot), type_(card_.cardType) {
    SetUntouchedDefaults();
    std::array<QGroupBox*, 4> groups{};
    for (int output = 0; output < OutputCount(); ++output)
        groups[output] = MakeOutput(output);
    setLayout(Column({Row({groups[0], groups[1]}), Row({groups[2], groups[3]}), kStretch}));
}

int Karte_Quad_TC_Output::OutputCount() const {
    return IsTwoOutputTcCard(type_) ? 2 : 4;
}

QString Karte_Quad_TC_Output::OutputName(int output) const {
    if (IsTwoOutputTcCard(type_))
        return QChar('A' + output);
    return QString("%1%2").arg(QChar(output < 2 ? 'A' : 'B')).arg(output % 2 + 1);
}

// A card that never had outputs set up gets stereo at 0 dB deviation, teletext and the usual test lines.
void Karte_Quad_TC_Output::SetUntouchedDefaults() {
    TranscoderSettings& settings = context_.project.Stream(slot_).transcoder;
    for (int output = 0; output < kTcOutputs; ++output) {
        TcOutputRecord& record = settings.outputs[output];
        if (record.audio.Raw() != 0 || record.deviationCodes != std::array<Byte, 2>{})
            continue;
        record.SetAudioMode(TcAudioMode::Stereo);
        record.deviationCodes = {TcOutputRecord::kDeviationOffset, TcOutputRecord::kDeviationOffset};
        TcDecoderOptionRecord& decoder = settings.decoders[output];
        decoder.flags.Set(TcDecoderFlag::Teletext);
        decoder.testLines[0] = 17;
        decoder.testLines[1] = 18;
        decoder.testLines[2] = 330;
        decoder.testLines[5] = 331;
    }
}

QGroupBox* Karte_Quad_TC_Output::MakeOutput(int output) {
    Output& shown = outputs_[output];
    const QString suffix = QString::number(output);
    CardStreamRecord& stream = context_.project.Stream(slot_);
    TcOutputRecord& record = stream.transcoder.outputs[output];
    const bool own = !IsExtensionChannel(output);
    Bcd4& frequency = own ? card_[ChannelAt(output)].outputFrequency : record.pictureCarrier;
    ChannelName& channelName =
        own ? card_[ChannelAt(output)].channelName : stream.extensionNames[output].channelName;

    shown.channel = MakeCombo("outputChannel" + suffix, {}, [this, output] { ChooseChannel(output); });
    FillOutputChannelCombo(shown.channel, context_.project.channelPlan, card_, Channel::A,
                           {.column = ChannelColumn::VisionCarrier, .range = {0, 100}});
    shown.frequency = MakeEdit("outputFrequency" + suffix, 6, [this, output] { FollowFirstOfPair(output); });
    shown.frequency->setEnabled(false);
    shown.channelName = &channelName;
    QCheckBox* active = MakeCheckBox("active" + suffix, "active");
    active_[output] = active;

    // Each output is checked and stored whole before the next, so a refused frequency keeps those before it.
    bindings_.Bind(shown.frequency, frequency, OutputFrequencyText(output, active), context_.prompter);
    bindings_.Add(
        [this, &shown, &channelName] {
            // Found ignoring case, as the other output pages find it.
            const int item = shown.channel->findText(channelName.Text(), Qt::MatchFixedString);
            shown.channel->setCurrentIndex(item >= 0 ? item : shown.channel->count() - 1);
        },
        [this, output] {
            FrequencyToChannelName(context_.project, slot_, output, ChannelColumn::VisionCarrier);
            return true;
        });
    if (own)
        bindings_.Bind(active, card_[ChannelAt(output)].flags, ChannelFlag::SwitchedOff, true);
    else
        bindings_.Bind(active, stream.output[output].flags, OutputFlag::Active);
    QComboBox* rfFilter = MakeRfFilter(output);
    StoreOutputBits(output);

    QComboBox* audioMode = MakeCombo("audioMode" + suffix);
    FillAudioModeCombo(audioMode, type_);
    bindings_.Bind(
        audioMode,
        FieldAccess<int>{[&record] { return static_cast<int>(record.AudioMode()); },
                         [&record](int mode) { record.SetAudioMode(static_cast<TcAudioMode>(mode)); }},
        Unlisted::Kept());
    QComboBox* tvNorm = MakeCombo("tvNorm" + suffix);
    FillTvNormCombo(tvNorm, type_);
    bindings_.Bind(tvNorm, record.tvNorm, Unlisted::Kept());
    shown.rfLevel =
        MakeCombo("rfLevel" + suffix, RfLevelChoices(), [this, output] { AdjustRfLevelPair(output); });
    bindings_.Bind(shown.rfLevel, card_.levels[kTcLevelIndexes[output]], Unlisted::Kept());

    std::array<QComboBox*, 2> deviations{};
    for (int carrier = 0; carrier < 2; ++carrier) {
        QComboBox* combo = MakeCombo(QString("deviation%1_%2").arg(carrier + 1).arg(output));
        FillLevelCombo(combo, type_, true);
        Byte& code = record.deviationCodes[carrier];
        bindings_.Bind(
            combo,
            FieldAccess<int>{[&code] { return (code - TcOutputRecord::kDeviationOffset) * 10; },
                             [&code](int level) {
                                 code = static_cast<Byte>(level / 10 + TcOutputRecord::kDeviationOffset);
                             }},
            Unlisted::Kept());
        deviations[carrier] = combo;
    }
    QPushButton* soundStandard = MakeButton("soundStandard" + suffix, "Soun&d standard",
                                            [this, output] { OpenSoundStandard(output); });
    shown.status = MakeStatusLine("outputStatus" + suffix);

    QFormLayout* form = Form({
        {"Output channel:", shown.channel},
        {"Output frequency:", shown.frequency, "MHz"},
        {output == 0 ? "RF-Filter A:" : "RF-Filter B:", rfFilter},
        {"Audio mode:", audioMode},
        {"TV norm:", tvNorm},
        {"RF-Level:", shown.rfLevel},
        {"Audio-Hub:", deviations[0]},
        {"Audio-Hub (Dual):", deviations[1]},
    });
    // The status shares the first line, so that four outputs fit a screen 720 pixels high.
    shown.group = Group("Output " + OutputName(output) + (output == 3 ? ":" : ""),
                        Column({Row({active, kStretch, "Status:", shown.status, soundStandard}), form}));
    return shown.group;
}

// One filter serves each pair of the four-output cards; on the others each output has its own.
QComboBox* Karte_Quad_TC_Output::MakeRfFilter(int output) {
    const CardTypeCode type = type_;
    if (!HasTcRfFilter(type) || (!IsTwoOutputTcCard(type) && output % 2 == 1))
        return nullptr;
    QComboBox* combo = MakeCombo("rfFilter" + QString::number(output));
    FillNoYesCombo(combo);
    CardStreamRecord& stream = context_.project.Stream(slot_);
    if (output < kFirstExtensionChannel) {
        const bool pair = !IsTwoOutputTcCard(type);  // A2 follows A1
        Flags<ChannelFlag>& first = card_[ChannelAt(output)].flags;
        bindings_.Bind(combo,
                       FieldAccess<int>{[&first] { return !first.Has(ChannelFlag::RfFilterOff); },
                                        [this, &first, pair](int yes) {
                                            first.Set(ChannelFlag::RfFilterOff, yes == 0);
                                            if (pair)
                                                card_.flagsB.Set(ChannelFlag::RfFilterOff, yes == 0);
                                        }},
                       Unlisted::Kept());
    } else {
        bindings_.Bind(
            combo,
            FieldAccess<int>{
                [&stream, output] { return stream.output[output].flags.Has(OutputFlag::RfFilter); },
                [&stream, output](int yes) {
                    stream.output[output].flags.Set(OutputFlag::RfFilter, yes != 0);
                    stream.output[output + 1].flags.Set(OutputFlag::RfFilter, yes != 0);
                }},
            Unlisted::Kept());
    }
    return combo;
}

// The output's bits are rewritten from what the page shows: the switch and, where the card has one, the RF
// filter; the others are cleared. The stream record keeps the switch and the filter of outputs A1 and A2 as
// well, as it does of the others; its high bits belong to other parts of the program. On units whose cards
// take their SAT input from the flags, the input page's bits stay.
void Karte_Quad_TC_Output::StoreOutputBits(int output) {
    bindings_.Add([] {},
                  [this, output] {
                      const bool filter = HasTcRfFilter(type_);
                      Flags<OutputFlag>& word = context_.project.Stream(slot_).output[output].flags;
                      Flags<OutputFlag> shown;
                      shown.SetRaw(word.Raw() & ~kOutputWordBits);
                      if (IsExtensionChannel(output)) {
                          shown.Set(OutputFlag::Active, word.Has(OutputFlag::Active));
                          shown.Set(OutputFlag::RfFilter, filter && word.Has(OutputFlag::RfFilter));
                          word = shown;
                          return true;
                      }
                      const ChannelFields fields = card_[ChannelAt(output)];
                      Flags<ChannelFlag> kept;
                      kept.Set(ChannelFlag::SwitchedOff);
                      kept.Set(ChannelFlag::RfFilterOff, filter);
                      kept.Set(ChannelFlag::SatInput,
                               HasFourSatInputs(context_.project.baseUnits[slot_.unit].unitType));
                      fields.flags.SetRaw(fields.flags.Raw() & kept.Raw());
                      shown.Set(OutputFlag::Active, fields.IsOn());
                      shown.Set(OutputFlag::RfFilter, filter && !fields.flags.Has(ChannelFlag::RfFilterOff));
                      word = shown;
                      return true;
                  });
}

void Karte_Quad_TC_Output::Load() {
    const bool four = OutputCount() == 4;
    CardPage::Load();
    for (int output = 0; output < OutputCount(); ++output) {
        const Output& shown = outputs_[output];
        // The second of a pair follows the first on the four-output cards.
        // A free output's frequency can be typed; only choosing a channel takes that away again. Only a
        // stored "free" opens it: a name that the list lacks shows "free " with the frequency closed. The
        // window stores every page as it opens, though, which names the output after its frequency, so
        // such a name on a frequency of no channel is "free" by the time the page is entered.
        const bool follows = four && output % 2 == 1;
        shown.channel->setEnabled(!follows);
        if (!follows && shown.channelName->View() == kFreeChannel)
            shown.frequency->setEnabled(true);
    }
}

void Karte_Quad_TC_Output::ShowStatus() {
    for (int output = 0; output < OutputCount(); ++output)
        ShowChannelStatusLine(*outputs_[output].status, context_.project, slot_, output, kOutputStatusMask);
}

// The band holds for what is typed on an active output, once the window has turned the check on.
TextKind<Bcd4> Karte_Quad_TC_Output::OutputFrequencyText(int output, const QCheckBox* active) const {
    return FrequencyInBandText(
        kLowestFrequency, kHighestFrequency,
        [this, active] { return frequencyCheck_ && active->isChecked() && ChecksOutputFrequency(type_); },
        {"The entered output frequency is invalid!\n\nValid inputs: 47,0 to 870,0 MHz",
         QString("Ouput %1").arg(QChar('A' + output)), Icon::Information});
}

// A channel of the plan gives the frequency; "free " leaves it to the user.
void Karte_Quad_TC_Output::ChooseChannel(int output) {
    Output& shown = outputs_[output];
    const std::optional<int> index = SelectedValue(shown.channel);
    const bool free = !index || *index == kFreeChannelIndex;
    if (!free)
        shown.frequency->setText(context_.project.channelPlan.channelTable[*index].frequency1Text.Text());
    shown.frequency->setEnabled(free);
    if (output % 2 == 0 && OutputCount() == 4)
        FollowFirstOfPair(output);
}

void Karte_Quad_TC_Output::FollowFirstOfPair(int output) {
    if (output % 2 == 1 || OutputCount() != 4)
        return;
    Output& partner = outputs_[output + 1];
    QLineEdit* first = outputs_[output].frequency;
    partner.frequency->setText(
        SelectAdjacentOutputChannel(context_.project.channelPlan, first->text(), partner.channel));
    // The first output's text is given back with a decimal comma, where the cursor stood.
    if (first->text().contains('.')) {
        const int cursor = first->cursorPosition();
        first->setText(QString(first->text()).replace('.', ','));
        first->setCursorPosition(cursor);
    }
}

void Karte_Quad_TC_Output::AdjustRfLevelPair(int changed) {
    if (OutputCount() != 4)
        return;
    const int partnerIndex = changed ^ 1;
    QComboBox* partner = outputs_[partnerIndex].rfLevel;
    const int a = outputs_[changed].rfLevel->currentIndex();
    const int b = partner->currentIndex();
    if (std::abs(a - b) <= kMaxPairDifference)
        return;
    if (context_.settings.rfLevelPairNotice &&
        context_.prompter.AskYesNo(QString("The max. RF-Level difference within\na channel pair is 2 dB!\n\n"
                                           "The RF-Level for output %1 is adjusted!\n\nSuppress further "
                                           "information?")
                                       .arg(OutputName(partnerIndex)),
                                   "Information", Icon::Information))
        context_.settings.rfLevelPairNotice = false;
    partner->setCurrentIndex(a > b ? a - kMaxPairDifference : a + kMaxPairDifference);
}

void Karte_Quad_TC_Output::OpenSoundStandard(int output) {
    SoundStandardDialog dialog(context_, context_.project.Stream(slot_).transcoder.outputs[output],
                               "Settings of the sound standard for output " + OutputName(output), window());
    RunModal(dialog);
}

}  // namespace nexo

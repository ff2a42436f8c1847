#include "cards/quadsf/output_page.h"

#include "cards/routing/ts_page_helpers.h"
#include "cards/window/channel_lists.h"
#include "cards/window/input_status_line.h"
#include "cards/window/value_fields.h"
#include "core/project/channel_names.h"
#include "core/project/stream_channels.h"
#include "measurement/level_adjustment.h"
#include "ui/card_combos.h"
#include "ui/label.h"

namespace nexo {
namespace {

using namespace quadsf;

// The built-in plan's channels; a longer plan lists no more of them.
constexpr ChannelRange kListedChannels{0, 100};

constexpr int kFineGridClass = 3;
constexpr Byte kCodeHalf = 0xF0;
constexpr Byte kKeptCardFlags = 0x0F;
constexpr std::uint16_t kKeptOutputFlags = 0xFF80;
constexpr int kRfFilterNo = 0;
constexpr int kRfFilterYes = 1;

const char* const kSuffixes[kOutputCount] = {"A1", "A2", "B1", "B2"};

QString NameOf(const char* what, int output) {
    return QString(what) + kSuffixes[output];
}

bool IsFirstOfPair(int output) {
    return output % 2 == 0;
}

}  // namespace

Karte_Quad_SF_Output::Karte_Quad_SF_Output(Context& context, SlotId slot)
    : CardPage(context, slot),
      stream_(context.project.Stream(slot)),
      layout_(OutputLayoutOf(card_.cardType)),
      errorInfo_(MakeButton("errorInfo", "Error info",
                            [this] { ShowCardErrorInfo(context_, slot_, ErrorInfoPair::Board); })) {
    for (int pair = 0; pair < 2; ++pair) {
        const QString letter = pair == 0 ? "A" : "B";
        pairs_[pair].grid = MakeCombo("channelGrid" + letter, {}, [this, pair] { FollowFirst(pair); });
        FillChannelGridCombo(pairs_[pair].grid, context.settings, card_.cardType);
        pairs_[pair].rfFilter = MakeCombo("rfFilter" + letter);
        FillNoYesCombo(pairs_[pair].rfFilter);
    }
    for (int output = 0; output < kOutputCount; ++output)
        MakeOutput(output);
    LayOut();
}

QGroupBox* Karte_Quad_SF_Output::MakeOutput(int index) {
    Output& output = outputs_[index];
    output.channel = MakeCombo(NameOf("outputChannel", index), {}, [this, index] { ChooseChannel(index); });
    FillOutputChannelCombo(output.channel, context_.project.channelPlan, card_, ChannelAt(index % 2),
                           {.column = ChannelColumn::Centre, .range = kListedChannels});
    output.channel->setEnabled(false);
    output.frequency = MakeEdit(NameOf("outputFrequency", index), 9);
    output.frequency->setEnabled(false);
    // The second of a pair follows the first as the user types it, not when the page shows the stored
    // frequency: derived then, the A2 and B2 frequencies that the card reported or a file brought would be
    // written over by the grid on every showing, and the page would store and program other values than the
    // card holds, though nobody changed them.
    if (IsFirstOfPair(index))
        connect(output.frequency, &QLineEdit::textEdited, this,
                [this, index] { FollowFirst(PairOf(index)); });
    output.modulation = MakeCombo(NameOf("modulation", index));
    FillModulationCombo(output.modulation, card_.cardType);
    if (IsExtensionChannel(index))
        bindings_.OnlyWhile([this] { return layout_.outputsB; });
    // A rate that was never set shows 64 QAM beside it: on outputs A the leading digits of the rate are 0,
    // on outputs B the whole rate. A code without an item shows none, and is kept: the empty list's -1 would
    // store a code that no modulation has.
    bindings_.Bind(
        output.modulation,
        FieldAccess<int>{
            [this, index] {
                const StreamOutputFields fields = StreamOutput(card_, stream_, index);
                const bool neverSet =
                    IsExtensionChannel(index) ? fields.symbolRate == Bcd4{} : fields.symbolRate.High() == 0;
                return static_cast<int>(neverSet ? ModulationCode::Qam64 : fields.modulation.Code());
            },
            [this, index](const int& code) {
                StreamOutput(card_, stream_, index).modulation.SetCode(static_cast<ModulationCode>(code));
            }},
        Unlisted::Kept());
    output.symbolRate = MakeCombo(NameOf("outputSymbolRate", index));
    FillSymbolRateCombo(output.symbolRate,
                        context_.settings.cardSetupFlags.Has(CardSetupFlag::DifferentOutputParameters)
                            ? SymbolRateSet::Usual
                            : SymbolRateSet::Fractions);
    output.shownFrequency = {output.frequency, OutputFrequencyText(index)};
    output.shownSymbolRate = {output.symbolRate, OutputSymbolRateText(context_.project, slot_, index)};
    output.normal = MakeRadioButton(NameOf("spectrumNormal", index), "&norm");
    output.inverted = MakeRadioButton(NameOf("spectrumInverted", index), "&inv");
    output.active = MakeCheckBox(NameOf("active", index), "active");
    output.status = new CLabel;
    output.status->setObjectName(NameOf("status", index));
    QPushButton* level = MakeButton(NameOf("level", index), "Level",
                                    [this] { OpenLevelAdjustment(context_, slot_, window()); });

    std::vector<FormRow> rows{
        {"Output channel:", Panel(NameOf("channelRow", index), Row({output.channel, output.active}))},
        {"Output frequency:", output.frequency, "MHz"},
    };
    if (IsFirstOfPair(index)) {
        const Pair& pair = pairs_[PairOf(index)];
        rows.push_back({index == 0 ? layout_.gridLabel : "Channel grid B:", pair.grid, "MHz"});
        rows.push_back({index == 0 ? layout_.rfFilterLabel : "RF-Filter B:", pair.rfFilter});
    }
    rows.push_back({"Modulation:", output.modulation});
    rows.push_back({"Symbol rate:", output.symbolRate, "MS/s"});
    rows.push_back(
        {"Spectrum:", Panel(NameOf("spectrum", index), Row({output.normal, output.inverted, kStretch}))});
    rows.push_back({"Status:", output.status});
    output.box = Group(layout_.titles[index], Column({Form(rows), kStretch, Row({kStretch, level})}));
    output.box->setObjectName(NameOf("output", index));
    return output.box;
}

void Karte_Quad_SF_Output::LayOut() {
    auto* grid = new QGridLayout;
    for (int output = 0; output < kOutputCount; ++output)
        grid->addWidget(outputs_[output].box, output / 2, output % 2);
    setLayout(Column({grid, Row({kStretch, errorInfo_}), kStretch}));
    errorInfo_->hide();

    for (int output = kFirstExtensionChannel; output < kOutputCount; ++output)
        outputs_[output].box->setVisible(layout_.outputsB);
    SetRowVisible(pairs_[0].grid, !layout_.fixedRaster);
    SetRowVisible(pairs_[1].grid, !layout_.fixedRaster);
    SetRowVisible(pairs_[0].rfFilter, layout_.rfFilterA);
    SetRowVisible(pairs_[1].rfFilter, layout_.rfFilterB);
    // The first output picks the channel; the others follow it.
    outputs_[0].channel->setEnabled(layout_.outputsB);
    outputs_[2].channel->setEnabled(!layout_.fixedRaster);
}

void Karte_Quad_SF_Output::Load() {
    CardPage::Load();
    pairs_[0].grid->setCurrentIndex(ClassifyChannelSpacing(context_.project, context_.settings, slot_));
    if (layout_.outputsB) {
        pairs_[1].grid->setCurrentIndex(
            ClassifyChannelSpacing(context_.project, context_.settings, slot_, OutputPair::Second));
    }
    LoadRfFilters();
    const int outputs = layout_.outputsB ? kOutputCount : kFirstExtensionChannel;
    for (int output = 0; output < outputs; ++output)
        LoadOutput(output);
}

void Karte_Quad_SF_Output::LoadOutput(int index) {
    Output& output = outputs_[index];
    const StreamOutputFields fields = StreamOutput(card_, stream_, index);

    const QString stored = fields.channelName.Text();
    int item = output.channel->count() - 1;
    for (int i = 0; i < output.channel->count(); ++i) {
        if (output.channel->itemText(i).compare(stored, Qt::CaseInsensitive) == 0) {
            item = i;
            break;
        }
    }
    output.channel->setCurrentIndex(item);

    output.shownSymbolRate.Show(fields.symbolRate);
    output.shownFrequency.Show(fields.frequency);
    const bool editable = index == 0 || (index == 2 && !layout_.fixedRaster);
    if (editable && fields.channelName.Text() == FromCp1252(kFreeChannel))
        output.frequency->setEnabled(true);

    bool inverted = false;
    bool active = false;
    if (const Flags<ChannelFlag>* flags = CardFlags(index)) {
        inverted = flags->Has(ChannelFlag::SpectrumInverted);
        active = !flags->Has(ChannelFlag::SwitchedOff);
    } else {
        const Flags<OutputFlag>& control = stream_.output[index].flags;
        inverted = control.Has(OutputFlag::SpectrumInverted);
        active = control.Has(OutputFlag::Active);
    }
    output.normal->setChecked(!inverted);
    output.inverted->setChecked(inverted);
    output.active->setChecked(active);
}

void Karte_Quad_SF_Output::LoadRfFilters() {
    if (layout_.rfFilterA)
        SelectValue(pairs_[0].rfFilter,
                    card_.flagsA.Has(ChannelFlag::RfFilterOff) ? kRfFilterNo : kRfFilterYes);
    if (layout_.rfFilterB) {
        SelectValue(pairs_[1].rfFilter,
                    stream_.output[2].flags.Has(OutputFlag::RfFilter) ? kRfFilterYes : kRfFilterNo);
    }
}

// Every output is stored, also behind a refused value: stopping there would keep the outputs before it as
// shown and those behind it as they were, a mix that the page never showed. A refused frequency or symbol
// rate keeps the user on the page; letting the page be left after a refused rate would program the card
// with the old rate just after the message that refused it.
bool Karte_Quad_SF_Output::StoreRules() {
    const int outputs = layout_.outputsB ? kOutputCount : kFirstExtensionChannel;
    bool stored = true;
    for (int output = 0; output < outputs; ++output)
        stored = StoreOutput(output) && stored;
    return stored;
}

bool Karte_Quad_SF_Output::StoreOutput(int index) {
    const Output& output = outputs_[index];
    const Pair& pair = pairs_[PairOf(index)];
    const StreamOutputFields fields = StreamOutput(card_, stream_, index);

    int lowNibble = 0;
    if (IsFirstOfPair(index)) {
        lowNibble = context_.settings.cardSetupFlags.Has(CardSetupFlag::DifferentOutputParameters)
                        ? kFineGridClass
                        : pair.grid->currentIndex();
    }
    // A grid without a selection keeps the stored one: adding its -1 to the code would write another
    // modulation into the upper half.
    if (lowNibble < 0)
        lowNibble = fields.modulation.Raw() & 0x0F;
    fields.modulation.SetRaw(Byte((fields.modulation.Raw() & kCodeHalf) | lowNibble));

    const bool frequencyStored = StoreFrequency(index);
    const std::optional<Bcd4> symbolRate = output.shownSymbolRate.Take(context_.prompter, fields.symbolRate);
    if (symbolRate)
        fields.symbolRate = *symbolRate;

    Flags<OutputFlag>& control = stream_.output[index].flags;
    Flags<ChannelFlag>* flags = CardFlags(index);
    // Neither radio button is set only on a page that was never shown.
    const bool storedInverted =
        flags ? flags->Has(ChannelFlag::SpectrumInverted) : control.Has(OutputFlag::SpectrumInverted);
    const bool inverted = output.normal->isChecked() || output.inverted->isChecked()
                              ? output.inverted->isChecked()
                              : storedInverted;
    const bool active = output.active->isChecked();
    const bool hasFilter = IsExtensionChannel(index) ? layout_.rfFilterB : layout_.rfFilterA;
    if (flags) {
        // Cards without a filter keep it off.
        flags->SetRaw(flags->Raw() & kKeptCardFlags);
        flags->Set(ChannelFlag::RfFilterOff, !hasFilter || pair.rfFilter->currentIndex() == kRfFilterNo);
        flags->Set(ChannelFlag::SpectrumInverted, inverted);
        flags->Set(ChannelFlag::SwitchedOff, !active);
    }
    control.SetRaw(control.Raw() & kKeptOutputFlags);
    control.Set(OutputFlag::RfFilter, hasFilter && pair.rfFilter->currentIndex() == kRfFilterYes);
    control.Set(OutputFlag::SpectrumInverted, inverted);
    control.Set(OutputFlag::Active, active);
    return frequencyStored && symbolRate.has_value();
}

bool Karte_Quad_SF_Output::StoreFrequency(int index) {
    const Output& output = outputs_[index];
    const StreamOutputFields fields = StreamOutput(card_, stream_, index);
    // A frequency that its text can't show, or whose text would be refused, stays until the user changes it.
    if (output.shownFrequency.Keeps())
        return true;
    if (IsExtensionChannel(index)) {
        fields.frequency = PackOutputFrequencyBcd(output.frequency->text(), OutputFrequencyDigits::Tenths);
    } else if (const std::optional<Bcd4> typed = output.shownFrequency.Read(context_.prompter)) {
        fields.frequency = *typed;
    } else {
        return false;
    }
    FrequencyToChannelName(context_.project, slot_, index, ChannelColumn::Centre);
    return true;
}

// On the cards that check it, the band holds for what is typed for an active output A or B.
TextKind<Bcd4> Karte_Quad_SF_Output::OutputFrequencyText(int index) const {
    TextKind<Bcd4> kind = FrequencyText();
    if (IsExtensionChannel(index))
        return kind;
    kind.check = [this, index](const QString& text) -> std::optional<Message> {
        if (!checkFrequency_)
            return std::nullopt;
        const std::optional<Refusal> refusal =
            ValidateOutputFrequency(card_.cardType, text, outputs_[index].active->isChecked(), index);
        if (!refusal)
            return std::nullopt;
        return Message{refusal->text, refusal->caption, Icon::Information};
    };
    return kind;
}

void Karte_Quad_SF_Output::ShowStatus() {
    const SlotStatus& status = context_.project.Status(slot_);
    for (int output = 0; output < kOutputCount; ++output) {
        if (status.statusRead[output])
            ShowInputStatusLine(outputs_[output].status, context_.project, slot_,
                                OutputStatusCode(status, output), output);
    }
    errorInfo_->setVisible(status.statusRead[0] &&
                           (status.errorInfoExtra[0] != 0 || status.errorInfoExtra[1] != 0));
}

// The last item is the free choice: the frequency is then typed.
void Karte_Quad_SF_Output::ChooseChannel(int first) {
    Output& output = outputs_[first];
    const std::optional<int> planIndex = SelectedValue(output.channel);
    if (!planIndex || *planIndex == kFreeChannelIndex) {
        output.frequency->setEnabled(true);
    } else {
        SetEditedFrequency(output, context_.project.channelPlan.channelTable[*planIndex]
                                       .FrequencyText(ChannelColumn::Centre)
                                       .Text());
        output.frequency->setEnabled(false);
    }
    FollowFirst(PairOf(first));
}

void Karte_Quad_SF_Output::FollowFirst(int pairIndex) {
    const int first = 2 * pairIndex;
    ApplyChannelGrid(first, first + 1, pairs_[pairIndex]);
    if (layout_.fixedRaster && pairIndex == 0) {
        ApplyChannelGrid(1, 2, pairs_[0]);
        ApplyChannelGrid(2, 3, pairs_[0]);
    }
}

void Karte_Quad_SF_Output::ApplyChannelGrid(int from, int to, const Pair& pair) {
    const QString text = FrequencyAbove(outputs_[from].frequency->text(),
                                        ChannelGridMHz(context_.settings, card_.cardType, GridItem(pair)));
    Output& target = outputs_[to];
    SetEditedFrequency(target, text);
    const std::optional<int> channel = ChannelWithCentreText(context_.project.channelPlan, text);
    if (!channel || !SelectValue(target.channel, *channel))
        target.channel->setCurrentIndex(target.channel->count() - 1);
}

void Karte_Quad_SF_Output::SetEditedFrequency(Output& output, const QString& text) {
    output.frequency->setText(text);
    output.frequency->setModified(true);
}

int Karte_Quad_SF_Output::GridItem(const Pair& pair) const {
    return pair.grid->currentIndex();
}

Flags<ChannelFlag>* Karte_Quad_SF_Output::CardFlags(int output) const {
    switch (output) {
    case 0: return &card_.flagsA;
    case 1: return &card_.flagsB;
    default: return nullptr;
    }
}

}  // namespace nexo

#include "cards/quadr/output_page.h"

#include "cards/quadr/quad_r_status.h"
#include "cards/routing/ts_page_helpers.h"
#include "cards/window/channel_controls.h"
#include "cards/window/input_status_line.h"
#include "cards/window/value_fields.h"
#include "core/project/card_stream_record.h"
#include "core/project/channel_names.h"
#include "core/project/output_channels.h"
#include "measurement/level_adjustment.h"
#include "ui/card_combos.h"
#include "ui/label.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasRfFilters{193};
constexpr ChannelRange kListedChannels{0, 100};
constexpr int kFineGridClass = 3;
constexpr Byte kCodeHalf = 0xF0;
constexpr Byte kKeptCardFlags = 0x0F;
constexpr std::uint16_t kKeptOutputFlags = 0xFF80;

QString Letter(Channel channel) {
    return QChar('A' + IndexOf(channel));
}

template <typename Widget>
Widget* Suffixed(Widget* widget, Channel channel) {
    widget->setObjectName(widget->objectName() + Letter(channel));
    return widget;
}

}  // namespace

Karte_Quad_R_Output::Karte_Quad_R_Output(Context& context, SlotId slot)
    : CardPage(context, slot), errorInfo_(MakeButton("errorInfo", "Error info", [this] {
          ShowCardErrorInfo(context_, slot_, ErrorInfoPair::Board);
      })) {
    // Both outputs, edited or not: a refused value keeps what was stored and the user on the page, and every
    // other value of either output is stored all the same. Leaving the page after the message would program
    // the card with the old rate and, past output A, with none of output B's edits.
    bindings_.SetAfterRefusal(Bindings::AfterRefusal::StoreRest);
    setLayout(Column(
        {Row({MakeOutput(Channel::A), MakeOutput(Channel::B)}), Row({kStretch, errorInfo_}), kStretch}));
    errorInfo_->hide();
}

QGroupBox* Karte_Quad_R_Output::MakeOutput(Channel channel) {
    const int output = IndexOf(channel);
    const ChannelFields fields = card_[channel];
    const bool rfFilters = HasRfFilters(card_.cardType);
    const bool fineGrid = context_.settings.cardSetupFlags.Has(CardSetupFlag::DifferentOutputParameters);

    QComboBox* channelCombo = Suffixed(MakeCombo("outputChannel"), channel);
    FillOutputChannelCombo(channelCombo, context_.project.channelPlan, card_, channel,
                           {.column = ChannelColumn::Centre, .range = kListedChannels});
    QLineEdit* frequency = Suffixed(MakeEdit("outputFrequency", 6), channel);
    frequency->setEnabled(false);
    LinkChannelToFrequency(this, context_.project, channelCombo, frequency);
    QComboBox* modulation = Suffixed(MakeCombo("modulation"), channel);
    FillModulationCombo(modulation, card_.cardType);
    QComboBox* symbolRate = Suffixed(MakeCombo("outputSymbolRate"), channel);
    FillSymbolRateCombo(symbolRate, fineGrid ? SymbolRateSet::Usual : SymbolRateSet::Fractions);
    symbolRate->setEditable(true);
    QComboBox* rfFilter = Suffixed(MakeCombo("rfFilter"), channel);
    FillNoYesCombo(rfFilter);
    QRadioButton* normal = Suffixed(MakeRadioButton("spectrumNormal", "&norm"), channel);
    QRadioButton* inverted = Suffixed(MakeRadioButton("spectrumInverted", "&inv"), channel);
    QCheckBox* active = Suffixed(MakeCheckBox("active", "active"), channel);

    bindings_.Add(
        [=] {
            SelectStoredChannel(channelCombo, fields);
            if (fields.channelName == kFreeChannel)
                frequency->setEnabled(true);
            SelectValue(rfFilter, fields.flags.Has(ChannelFlag::RfFilterOff) ? 0 : 1);
            (fields.flags.Has(ChannelFlag::SpectrumInverted) ? inverted : normal)->setChecked(true);
            active->setChecked(!fields.flags.Has(ChannelFlag::SwitchedOff));
        },
        [] { return true; });
    // A code that no entry stands for leaves the list without a selection, and is kept: the index of no
    // entry would send the card code 15, which no modulation has. The card takes the spacing of its two
    // outputs from the first one's byte; the second's low half is cleared.
    bindings_.Bind(modulation, fields.modulation, ModulationField::Code, Unlisted::Kept());
    bindings_.Add([] {},
                  [=, this] {
                      const int spacing =
                          channel == Channel::A ? (fineGrid ? kFineGridClass : spacingClass_) : 0;
                      fields.modulation.SetRaw(Byte((fields.modulation.Raw() & kCodeHalf) | spacing));
                      return true;
                  });
    // A text that is no frequency is refused, and keeps what was stored: read as the digits 0000 it would
    // put the output on 0 MHz.
    bindings_.Bind(frequency,
                   FieldAccess<Bcd4>{[=] { return fields.outputFrequency; },
                                     [=, this](const Bcd4& typed) {
                                         fields.outputFrequency = typed;
                                         FrequencyToChannelName(context_.project, slot_, channel,
                                                                ChannelColumn::Centre);
                                     }},
                   FrequencyText(), context_.prompter);
    bindings_.Bind(symbolRate, fields.outputSymbolRate, OutputSymbolRateText(context_.project, slot_, output),
                   context_.prompter);
    bindings_.Add([] {},
                  [=, this] {
                      const bool filterOn = rfFilters && SelectedValue(rfFilter).value_or(0) == 1;
                      fields.flags.SetRaw(fields.flags.Raw() & kKeptCardFlags);
                      fields.flags.Set(ChannelFlag::RfFilterOff, !filterOn);
                      fields.flags.Set(ChannelFlag::SpectrumInverted, inverted->isChecked());
                      fields.flags.Set(ChannelFlag::SwitchedOff, !active->isChecked());
                      Flags<OutputFlag>& word = context_.project.Stream(slot_).output[output].flags;
                      word.SetRaw(word.Raw() & kKeptOutputFlags);
                      word.Set(OutputFlag::RfFilter, filterOn);
                      word.Set(OutputFlag::SpectrumInverted, inverted->isChecked());
                      word.Set(OutputFlag::Active, active->isChecked());
                      return true;
                  });

    QPushButton* level = Suffixed(
        MakeButton("level", "Level", [this] { OpenLevelAdjustment(context_, slot_, window()); }), channel);
    status_[output] = Suffixed(MakeStatusLine("status"), channel);
    QFormLayout* form = Form({
        {"Output channel:", Panel("channel" + Letter(channel), Row({channelCombo, kStretch, active}))},
        {"Output frequency:", frequency, "MHz"},
        {QString("RF-Filter %1:").arg(Letter(channel)), rfFilter},
        {"Modulation:", modulation},
        {"Symbol rate:", symbolRate, "MS/s"},
        {"Spectrum:", Panel("spectrum" + Letter(channel), Row({normal, inverted, kStretch}))},
        {"Status:", status_[output]},
    });
    SetRowVisible(rfFilter, rfFilters);
    return Group("Output " + Letter(channel), Column({form, Row({kStretch, level})}));
}

// The spacing class that the store writes into channel A's modulation byte is worked out here, from the
// frequencies stored when the page shows them, with no list to keep it in: also for a page that is stored
// without having been in front, whose hidden list would hold no selection and give the card a class of 15.
void Karte_Quad_R_Output::Load() {
    spacingClass_ = ClassifyChannelSpacing(context_.project, context_.settings, slot_);
    CardPage::Load();
}

void Karte_Quad_R_Output::ShowStatus() {
    const SlotStatus& status = context_.project.Status(slot_);
    for (int output = 0; output < 2; ++output) {
        if (const std::optional<Byte> code = QuadROutputStatusCode(status, output))
            ShowInputStatusLine(status_[output], context_.project, slot_, *code, 0);
    }
    errorInfo_->setVisible(HasOutputErrorInfo(status));
}

}  // namespace nexo

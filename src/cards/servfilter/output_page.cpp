/*
 * Builds one group of controls per RF output and ties them to the card's channel fields through
 * bindings_, which load the widgets and store them back. The channel row is common to all types,
 * while IsCofdm decides whether the QAM or the COFDM controls follow. The order in which bindings
 * are added matters, since later ones rely on what earlier ones have stored. The status lines and
 * the error button are outside the bindings and follow the slot's status in ShowStatus.
 */
#include "cards/servfilter/output_page.h"

#include "cards/routing/ts_page_helpers.h"
#include "cards/routing/ts_status_codes.h"
#include "cards/servfilter/stream_status.h"
#include "cards/window/cofdm_lists.h"
#include "cards/window/input_status_line.h"
#include "cards/window/value_fields.h"
#include "core/project/channel_names.h"
#include "measurement/level_adjustment.h"
#include "ui/card_combos.h"
#include "ui/label.h"

namespace nexo {
namespace {

// Type 252 is in both sets, so it has COFDM outputs and the filter choice; type 250 has the choice
// with QAM outputs.
constexpr CardTypeSet HasCofdmOutputs{251, 252};
constexpr CardTypeSet HasRfFilterChoice{250, 252};
constexpr ChannelRange kListedChannels{0, 100};
constexpr int kFrequencyLength = 5;
constexpr auto kUnusedFlag = ChannelFlag{0x80};

QString Suffix(Channel channel) {
    return channel == Channel::A ? "A" : "B";
}

// Puts label, field and unit into a row of the grid; the label is the field's buddy.
void Place(QGridLayout* grid, int row, int column, const QString& label, QWidget* field,
           const QString& unit = {}) {
    // A caption, its field and the unit take up to three columns, which is why the callers start
    // at columns 0, 3 and 6.
    auto* caption = new TextLabel(label);
    caption->setBuddy(field);
    grid->addWidget(caption, row, column);
    grid->addWidget(field, row, column + 1);
    if (!unit.isEmpty())
        grid->addWidget(new TextLabel(unit), row, column + 2);
}

}  // namespace

Karte_ServFilter_Output::Karte_ServFilter_Output(Context& context, SlotId slot)
    : CardPage(context, slot),
      errorInfo_(MakeButton("errorInfo", "Error info", [this] { ShowErrorInfo(); })) {
    // Stays hidden until ShowStatus finds an error reported.
    errorInfo_->hide();
    setLayout(Column(
        {MakeOutputGroup(Channel::A), MakeOutputGroup(Channel::B), Row({errorInfo_, kStretch}), kStretch}));
}

QGroupBox* Karte_ServFilter_Output::MakeOutputGroup(Channel channel) {
    auto* grid = new QGridLayout;
    // The channel row hands back its Level button, which is placed below in row 1, at the right of
    // the modulation controls.
    QWidget* level = MakeChannelControls(channel, grid);
    if (IsCofdm())
        MakeCofdmControls(channel, grid);
    else
        MakeQamControls(channel, grid);

    // A reference to the stored pointer, so that the assignment also gives ShowStatus its label.
    CLabel*& status = outputs_[IndexOf(channel)].status;
    status = MakeStatusField("status" + Suffix(channel));
    auto* caption = new TextLabel("Status:");
    caption->setBuddy(status);
    grid->addWidget(caption, 2, 6);
    // Spans columns 7 to 9 of row 2. The COFDM controls use the same row from column 0 for guard
    // interval and FEC, so the status has to start at column 6.
    grid->addWidget(status, 2, 7, 1, 3);
    grid->addWidget(level, 1, 9);
    grid->setColumnStretch(7, 1);
    return Group(QString("Output %1 (RF)").arg(Suffix(channel)), grid);
}

// The first row: what the output sends on, and whether it sends at all.
QWidget* Karte_ServFilter_Output::MakeChannelControls(Channel channel, QGridLayout* grid) {
    const ChannelFields fields = card_[channel];
    const QString suffix = Suffix(channel);
    OutputControls& controls = outputs_[IndexOf(channel)];

    controls.channel =
        MakeCombo("outputChannel" + suffix, {}, [this, channel] { ApplyOutputChannelChoice(channel); });
    FillOutputChannelCombo(controls.channel, context_.project.channelPlan, card_, channel,
                           {.column = ChannelColumn::Centre, .range = kListedChannels});
    bindings_.Add(
        [combo = controls.channel, fields] {
            // The match ignores case. A name that is not in the list selects the last item, and
            // the store step writes nothing, because the name is worked out from the frequency
            // further down.
            const int item = combo->findText(fields.channelName.Text(), Qt::MatchFixedString);
            combo->setCurrentIndex(item >= 0 ? item : combo->count() - 1);
        },
        [] { return true; });

    controls.frequency = bindings_.Bind(MakeEdit("outputFrequency" + suffix, kFrequencyLength),
                                        fields.outputFrequency, FrequencyText(), context_.prompter);
    // Locked by default: the frequency follows the chosen channel unless that is the free one.
    controls.frequency->setEnabled(false);
    bindings_.Add(
        [edit = controls.frequency, fields] {
            // Loading only ever unlocks the field; locking it again is left to
            // ApplyOutputChannelChoice.
            if (fields.channelName == kFreeChannel)
                edit->setEnabled(true);
        },
        [this, channel] {
            // Has to come after the frequency's own binding, because the name is looked up from
            // the frequency just stored.
            FrequencyToChannelName(context_.project, slot_, channel, ChannelColumn::Centre);
            return true;
        });

    // The item values are those of the RfFilterOff flag, hence the reversed sense: "Yes" stands
    // for false and clears the flag.
    QComboBox* rfFilter = MakeCombo("rfFilter" + suffix, {{"No", true}, {"Yes", false}});
    if (HasRfFilterChoice(card_.cardType)) {
        bindings_.Bind(rfFilter, fields.flags, ChannelFlag::RfFilterOff, Unlisted::Kept());
    } else {
        // Without a choice there is nothing to load, but each store sets the flag, whatever the
        // record held before. The combo made above is then deleted instead of placed.
        bindings_.Add([] {},
                      [fields] {
                          fields.flags.Set(ChannelFlag::RfFilterOff);
                          return true;
                      });
    }
    // The flag says switched off and the box says active, so the last argument reverses the sense.
    QCheckBox* active = bindings_.Bind(MakeCheckBox("active" + suffix, "active"), fields.flags,
                                       ChannelFlag::SwitchedOff, true);
    bindings_.Add([] {},
                  [fields] {
                      // No control shows this bit; it is cleared on each store, so a value from an
                      // earlier record does not survive.
                      fields.flags.Clear(kUnusedFlag);
                      return true;
                  });

    Place(grid, 0, 0, "Output channel:", controls.channel);
    Place(grid, 0, 3, "Output frequency:", controls.frequency, "MHz");
    if (HasRfFilterChoice(card_.cardType))
        Place(grid, 0, 6, channel == Channel::A ? "RF-Filter:" : "RF-Filter", rfFilter);
    else
        delete rfFilter;
    grid->addWidget(active, 0, 9);
    // The handler passes the slot but no channel, so the buttons of both outputs open the same
    // adjustment.
    return MakeButton("level" + suffix, "Level", [this] { OpenLevelAdjustment(context_, slot_, window()); });
}

void Karte_ServFilter_Output::MakeQamControls(Channel channel, QGridLayout* grid) {
    const ChannelFields fields = card_[channel];
    const QString suffix = Suffix(channel);

    QComboBox* modulation = MakeCombo("modulation" + suffix);
    FillModulationCombo(modulation, card_.cardType);
    // A code without an item shows none, and is kept with the whole byte: storing the index of no item
    // would send the card 0xF0, a code that no modulation has.
    bindings_.Bind(modulation,
                   FieldAccess<int>{[fields] { return static_cast<int>(fields.modulation.Code()); },
                                    [fields](const int& code) {
                                        // Empties the whole byte first, so that choosing a listed
                                        // modulation leaves no bits of the old value beside the
                                        // new code.
                                        fields.modulation = {};
                                        fields.modulation.SetCode(static_cast<ModulationCode>(code));
                                    }},
                   Unlisted::Kept());

    QComboBox* symbolRate = MakeCombo("outputSymbolRate" + suffix);
    // Rates outside the list can be typed, so the text has to be checked when it is stored.
    symbolRate->setEditable(true);
    FillSymbolRateCombo(symbolRate, SymbolRateSet::Fractions);
    // A refused rate keeps the user on the page with its message: going on would program the card with the
    // old rate, which the page no longer shows.
    bindings_.Bind(symbolRate, fields.outputSymbolRate,
                   OutputSymbolRateText(context_.project, slot_, IndexOf(channel)), context_.prompter);

    // Stored only once the symbol rate is accepted.
    QRadioButton* normal = MakeRadioButton("spectrumNormal" + suffix, "&norm");
    QRadioButton* inverted = MakeRadioButton("spectrumInverted" + suffix, "&inv");
    bindings_.Add(
        [=] { (fields.flags.Has(ChannelFlag::SpectrumInverted) ? inverted : normal)->setChecked(true); },
        [=] {
            // One flag holds both buttons: inverted sets it, normal clears it.
            fields.flags.Set(ChannelFlag::SpectrumInverted, inverted->isChecked());
            return true;
        });

    Place(grid, 1, 0, "Modulation:", modulation);
    Place(grid, 1, 3, "Symbol rate:", symbolRate, "MS/s");
    // The panel gives each output's pair of radio buttons a parent of its own, so choosing on
    // output A does not release the choice on output B.
    Place(grid, 1, 6, "Spectrum:", Panel("spectrum" + suffix, Row({normal, inverted})));
}

// These cards keep the guard interval and the code rate where the QAM types keep the symbol rate.
void Karte_ServFilter_Output::MakeCofdmControls(Channel channel, QGridLayout* grid) {
    const ChannelFields fields = card_[channel];
    const QString suffix = Suffix(channel);

    const CofdmLists lists = MakeCofdmLists(suffix);
    BindCofdmLists(bindings_, fields, lists);
    bindings_.Add([] {},
                  [fields] {
                      // This page offers no spectrum choice for COFDM, so a flag left over from
                      // other settings is cleared on each store.
                      fields.flags.Clear(ChannelFlag::SpectrumInverted);
                      return true;
                  });

    Place(grid, 1, 0, "Modulation:", lists.modulation);
    Place(grid, 1, 3, "Bandwidth:", lists.bandwidth, "MHz");
    auto* mode = new TextLabel("Transmission mode :  2k");
    mode->setObjectName("transmissionMode" + suffix);
    grid->addWidget(mode, 1, 6, 1, 3);
    Place(grid, 2, 0, "Guard interval:", lists.guardInterval);
    Place(grid, 2, 3, "FEC:", lists.codeRate);
}

// A channel of the plan brings its frequency; "free" lets the user type one.
void Karte_ServFilter_Output::ApplyOutputChannelChoice(Channel channel) {
    OutputControls& controls = outputs_[IndexOf(channel)];
    // With nothing selected the output counts as free, so the frequency stays open for typing.
    const int index = SelectedValue(controls.channel).value_or(kFreeChannelIndex);
    controls.frequency->setEnabled(index == kFreeChannelIndex);
    if (index == kFreeChannelIndex)
        return;
    // The item's value is the index into the channel table; the free index has returned above and
    // must not reach this access. The text goes into the locked field and reaches the record when
    // the page is stored.
    controls.frequency->setText(
        context_.project.channelPlan.channelTable[index].FrequencyText(ChannelColumn::Centre).Text());
}

void Karte_ServFilter_Output::ShowStatus() {
    const SlotStatus& status = context_.project.Status(slot_);
    for (int output = 0; output < 2; ++output) {
        // An output whose status has not been read keeps the text it shows.
        if (status.statusRead[output])
            ShowInputStatusLine(outputs_[output].status, context_.project, slot_,
                                TsOutputStatusCode(status.tsOutputState[output]), 0);
    }
    // Either error word is enough to show the button, but only once the status of the first output
    // has been read; when both are 0 it disappears again.
    errorInfo_->setVisible(status.statusRead[0] &&
                           (status.errorInfoExtra[0] != 0 || status.errorInfoExtra[1] != 0));
}

bool Karte_ServFilter_Output::IsCofdm() const {
    return HasCofdmOutputs(card_.cardType);
}

// The faults of the card's board, as the card reports them now.
void Karte_ServFilter_Output::ShowErrorInfo() {
    // The status is shown again only on success, which also updates whether the button is visible.
    if (ShowCardErrorInfo(context_, slot_, ErrorInfoPair::Board))
        ShowStatus();
}

}  // namespace nexo

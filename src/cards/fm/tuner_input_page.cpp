/*
 * Builds the page on which the user sets what each tuner receives, in one column per tuner. The
 * card type fixes the kind of input, and that decides which rows a group gets. Values pass through
 * bindings_ between the controls and the card record, while the satellite input goes to the base
 * unit's record. Load puts defaults into an untouched cable tuner before the base class loads, and
 * ShowStatus only refreshes the status boxes.
 */
#include "cards/fm/tuner_input_page.h"

#include <QRegularExpressionValidator>

#include "cards/fm/tuner_status.h"
#include "cards/window/channel_lists.h"
#include "cards/window/value_fields.h"
#include "core/project/number_text.h"
#include "ui/card_combos.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasAsiInputs{128, 220};
constexpr CardTypeSet HasCableTuners{132};

// A new cable tuner receives 6900 kS/s in 64 QAM.
constexpr Bcd4 kDefaultCableSymbolRate(0x69, 0x00);
// The value is the index of 64 QAM in the list of AddCableRows, so the two must change together.
constexpr Byte kDefaultCableModulation = 3;

QString Suffix(Channel tuner) {
    return tuner == Channel::A ? "A" : "B";
}

}  // namespace

// A card type in neither set gets the satellite rows, so a new type with other inputs must be
// added to a set above.
FmInputKind FmInputKindOf(CardTypeCode type) {
    return HasAsiInputs(type)     ? FmInputKind::Asi
           : HasCableTuners(type) ? FmInputKind::Cable
                                  : FmInputKind::Satellite;
}

Karte_Quarnel_Page::Karte_Quarnel_Page(Context& context, SlotId slot, const TunerPageActions& actions)
    : CardPage(context, slot), kind_(FmInputKindOf(card_.cardType)) {
    auto* layout = new QGridLayout(this);
    for (const Channel tuner : kBothChannels) {
        const int column = IndexOf(tuner);
        layout->addWidget(MakeTunerGroup(tuner), 0, column);
        // The click handler copies actions by [=], although it is a reference here, so the
        // caller's object may go. checkSignalQuality must be set, as an empty std::function throws
        // when called.
        QPushButton* check =
            MakeButton("signalQuality" + Suffix(tuner),
                       tuner == Channel::A ? "Check &signal quality" : "&Check signal quality",
                       [=] { actions.checkSignalQuality(tuner); });
        layout->addLayout(Row({check, kStretch}), 1, column);
        status_[column] = new TunerStatusBox(tuner, actions.showErrorInfo);
        layout->addWidget(status_[column], 2, column);
    }
    // The empty row 3 takes the spare height and keeps the groups at the top.
    layout->setRowStretch(3, 1);
}

void Karte_Quarnel_Page::Load() {
    if (kind_ == FmInputKind::Cable) {
        SetCableDefaults(Channel::A);
        SetCableDefaults(Channel::B);
    }
    CardPage::Load();
}

void Karte_Quarnel_Page::ShowStatus() {
    for (TunerStatusBox* box : status_)
        box->Show(context_.project, slot_);
}

QGroupBox* Karte_Quarnel_Page::MakeTunerGroup(Channel tuner) {
    QFormLayout* form = Form({});
    switch (kind_) {
    case FmInputKind::Asi: AddAsiRows(form, tuner); break;
    case FmInputKind::Cable: AddCableRows(form, tuner); break;
    case FmInputKind::Satellite: AddSatelliteRows(form, tuner); break;
    }
    return Group(tuner == Channel::A ? "Tuner A" : "Tuner B", form);
}

void Karte_Quarnel_Page::AddAsiRows(QFormLayout* form, Channel tuner) {
    QLineEdit* name = bindings_.Bind(MakeEdit("programPacket" + Suffix(tuner), 20), card_[tuner].programName);
    // This edit only displays the fixed input: it is disabled and bound to nothing, so no store
    // reads it.
    QLineEdit* asi = MakeEdit("input" + Suffix(tuner), 5);
    asi->setText("ASI");
    asi->setEnabled(false);
    AddFormRow(form, {"Program packet:", name});
    AddFormRow(form, {"Input:", asi});
}

void Karte_Quarnel_Page::AddCableRows(QFormLayout* form, Channel tuner) {
    // The fields refer into the card record: SetCableDefaults writes through a const
    // ChannelFields. Lambdas that copy them therefore work on the record itself, which must
    // outlive the page.
    const ChannelFields fields = card_[tuner];
    QLineEdit* name = bindings_.Bind(MakeEdit("programPacket" + Suffix(tuner), 20), fields.programName);

    QLineEdit* frequency = bindings_.Bind(MakeEdit("inputFrequency" + Suffix(tuner), 5),
                                          fields.inputFrequency, FrequencyText(), context_.prompter);
    // The cable tuners tune to the centre of a channel.
    QComboBox* channel = MakeCombo("channel" + Suffix(tuner));
    FillChannelCombo(channel, context_.project.channelPlan, ChannelColumn::Centre);
    // The frequency of a channel of the plan follows from the channel; any other is typed under "free".
    connect(channel, &QComboBox::activated, this, [=] {
        // Qt emits activated for a choice by the user and not for setCurrentIndex, so showing the
        // record does not overwrite the frequency text. The value 0 marks the "free" entry.
        const int chosen = channel->currentData().toInt();
        frequency->setEnabled(chosen == 0);
        if (chosen != 0)
            frequency->setText(FormatBcdFrequency(Bcd4::FromInt(chosen)));
    });
    // Of channels that share the frequency, the last in the plan is shown.
    bindings_.Add(
        [=] {
            // Only the show half does work: the store half just returns true, because the
            // frequency edit writes the record. "free" is the last item and is shown when nothing
            // matches.
            const int stored = fields.inputFrequency.ToInt();
            const int free = channel->count() - 1;
            int item = free;
            for (int i = 0; i < free; ++i) {
                // An item without a number gives 0 from toInt, so a stored 0 is kept from matching
                // one.
                if (stored != 0 && channel->itemData(i).toInt() == stored)
                    item = i;
            }
            channel->setCurrentIndex(item);
            frequency->setEnabled(item == free);
        },
        [] { return true; });

    QLineEdit* symbolRate = bindings_.Bind(MakeEdit("symbolRate" + Suffix(tuner), 4), fields.inputSymbolRate,
                                           BcdDigitsText(), context_.prompter);
    symbolRate->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), symbolRate));

    // The byte holds the index of the list's item, read from its low three bits; 6 and 7 show no item, and
    // so are kept. A chosen item is stored as the whole byte.
    constexpr Byte kIndexBits = 0x07;
    // A raw 0x0B shows item 3, 64 QAM, and is 0x03 once that item is stored.
    QComboBox* modulation = bindings_.Bind(
        MakeCombo("modulation" + Suffix(tuner),
                  Numbered({"QPSK", "16 QAM", "32 QAM", "64 QAM", "128 QAM", "256 QAM"})),
        FieldAccess<int>{[=] { return fields.modulation.Raw() & kIndexBits; },
                         [=](const int& chosen) { fields.modulation.SetRaw(LowByte(chosen)); }},
        Unlisted::Kept());

    AddFormRow(form, {"Program packet:", name});
    AddFormRow(form,
               {"Input channel:", Panel("inputChannel" + Suffix(tuner), Row({channel, frequency, "MHz"}))});
    AddFormRow(form, {"Symbol rate:", symbolRate, "kS/s"});
    AddFormRow(form, {"Modulation:", modulation});
}

void Karte_Quarnel_Page::AddSatelliteRows(QFormLayout* form, Channel tuner) {
    const ChannelFields fields = card_[tuner];
    QLabel* name = bindings_.AddLabel(MakeValueLabel("programName" + Suffix(tuner)),
                                      [=] { return fields.programName.Text(); });
    QLineEdit* frequency = bindings_.Bind(MakeEdit("satIfFrequency" + Suffix(tuner), 4),
                                          fields.inputFrequency, SatIfFrequencyText(), context_.prompter);

    // The setter changes the base unit's record, not the card's. The lambdas hold a reference to
    // that record, so it must stay in place while the page lives.
    BaseUnitRecord& unit = context_.project.baseUnits[slot_.unit];
    QComboBox* input = MakeCombo("input" + Suffix(tuner));
    FillInputCombo(input, unit.unitType, card_.cardType);
    bindings_.Bind(input,
                   FieldAccess<int>{[this, &unit, tuner] { return unit.SatInputOf(slot_.slot, tuner); },
                                    [this, &unit, tuner](const int& chosen) {
                                        unit.SetSatInputOf(slot_.slot, tuner, chosen);
                                    }},
                   Unlisted::Kept());

    QLineEdit* symbolRate =
        bindings_.Bind(MakeEdit("symbolRate" + Suffix(tuner), 6), FiveDigitSymbolRateOf(card_, tuner),
                       FiveDigitSymbolRateText(), context_.prompter);

    // A code that the list lacks shows "auto", and is stored so.
    QComboBox* codeRate = MakeCombo("codeRate" + Suffix(tuner));
    FillViterbiRateCombo(codeRate, true);
    bindings_.Bind(codeRate, fields.codeRate, Unlisted::Shows(CodeRateCode::Auto));

    AddFormRow(form, {"Program packet:", name});
    AddFormRow(form, {"SAT-IF-Freq.:", frequency, "MHz"});
    AddFormRow(form, {"Input:", input});
    AddFormRow(form, {"Symbol rate:", symbolRate, "MS/s"});
    AddFormRow(form, {"Viterbi rate:", codeRate});
}

void Karte_Quarnel_Page::SetCableDefaults(Channel tuner) {
    const ChannelFields fields = card_[tuner];
    // Either a name or a symbol rate marks the tuner as set up, and then nothing is touched. The
    // rate written here is itself such a mark, so while it stays, a later load leaves a changed
    // modulation alone.
    if (!fields.programName.IsEmpty() || fields.inputSymbolRate != Bcd4())
        return;
    fields.inputSymbolRate = kDefaultCableSymbolRate;
    fields.modulation.SetRaw(kDefaultCableModulation);
}

}  // namespace nexo

/*
 * Builds the controls of one channel and registers with the page's Bindings how each shows its
 * field and how it is stored. Plain fields use Bind with a text form or a flag; where the value
 * lives elsewhere or a store has side effects, the methods pass their own pair of show and store
 * functions. The order of the calls therefore decides what a store writes last. Two free functions
 * at the end serve windows that choose the channel in a combo beside a frequency edit.
 */
#include "cards/window/channel_controls.h"

#include "cards/window/channel_lists.h"
#include "cards/window/value_fields.h"
#include "core/project/card_families.h"
#include "core/project/channel_names.h"
#include "ui/card_combos.h"

// The bindings outlive this object, so each takes a copy of it.

namespace nexo {

QLabel* ChannelControls::ProgramNameLabel() const {
    return bindings_.AddLabel(MakeValueLabel("programName"), [*this] { return fields_.programName.Text(); });
}

QLineEdit* ChannelControls::SatIfFrequency() const {
    return bindings_.Bind(ForService(MakeEdit("inputFrequency", 4)), fields_.inputFrequency,
                          SatIfFrequencyText(), context_.prompter);
}

QComboBox* ChannelControls::Input() const {
    // The input is read and written through the base unit's record, by slot and channel, and not
    // through fields_. The bindings keep this pointer, so the unit's record must stay in place as
    // long as they live.
    BaseUnitRecord* unit = &context_.project.baseUnits[slot_.unit];
    QComboBox* combo = ForService(MakeCombo("input"));
    // The items follow the unit and card type at the time the control is made; a later change of
    // type does not refill the list.
    FillInputCombo(combo, unit->unitType, context_.project.TypeOf(slot_));
    return bindings_.Bind(combo,
                          FieldAccess<int>{[unit, *this] { return unit->SatInputOf(slot_.slot, channel_); },
                                           [unit, *this](const int& input) {
                                               unit->SetSatInputOf(slot_.slot, channel_, input);
                                           }},
                          Unlisted::Kept());
}

QLineEdit* ChannelControls::InputSymbolRate() const {
    return bindings_.Bind(ForService(MakeEdit("inputSymbolRate", 5)), fields_.inputSymbolRate,
                          InputSymbolRateText(), context_.prompter);
}

// A code rate that no item stands for shows "auto", and is stored so.
QComboBox* ChannelControls::CodeRate() const {
    QComboBox* combo = ForService(MakeCombo("codeRate"));
    FillViterbiRateCombo(combo, true);
    return bindings_.Bind(combo, fields_.codeRate, Unlisted::Shows(CodeRateCode::Auto));
}

QLineEdit* ChannelControls::InputFrequency() const {
    // Binds the same field under the same object name as SatIfFrequency, only in another text
    // form. A page that made both for one channel would store the field twice.
    return bindings_.Bind(MakeEdit("inputFrequency", 5), fields_.inputFrequency, FrequencyText(),
                          context_.prompter);
}

QLabel* ChannelControls::OutputChannel() const {
    return bindings_.AddLabel(MakeValueLabel("outputChannel"),
                              [*this] { return fields_.channelName.Text(); });
}

QLineEdit* ChannelControls::OutputFrequency(ServiceDecimal serviceDecimal) const {
    TextKind<Bcd4> kind = FrequencyText();
    if (serviceDecimal == ServiceDecimal::Shown) {
        // The text reads back to the same four digits, as only five characters of it are read.
        kind.show = [&settings = context_.settings](const Bcd4& field) {
            const QString text = FormatBcdFrequency(field, FrequencyForm::Tv);
            return settings.serviceMode ? text + '0' : text;
        };
    }
    QLineEdit* edit =
        bindings_.Bind(MakeEdit("outputFrequency", 6), fields_.outputFrequency, kind, context_.prompter);
    edit->setEnabled(context_.settings.serviceMode);
    // Must be added after the edit's own binding. On storing, that one first puts the new
    // frequency into the record, and only then can the channel name be derived from it; the other
    // way round, the name would follow the old frequency.
    bindings_.Add(
        [edit, *this] {
            // Only ever enables: for a channel with a name, the edit stays as service mode set it
            // above.
            if (fields_.channelName == kFreeChannel)
                edit->setEnabled(true);
        },
        [*this] {
            FrequencyToChannelName(context_.project, slot_, channel_, ChannelColumn::Centre);
            return true;
        });
    return edit;
}

QCheckBox* ChannelControls::Active(const QString& text) const {
    // The record keeps the opposite of what the box says: a ticked box stands for a cleared
    // SwitchedOff flag, hence the last argument.
    return bindings_.Bind(MakeCheckBox("active", text), fields_.flags, ChannelFlag::SwitchedOff, true);
}

QWidget* ChannelControls::Spectrum() const {
    QRadioButton* normal = MakeRadioButton("spectrumNormal", "&norm");
    QRadioButton* inverted = MakeRadioButton("spectrumInverted", "&inv");
    // One flag stands behind two buttons. Checking one releases the other, as they share a parent,
    // so showing sets just one and storing needs to ask only the inverted one.
    bindings_.Add(
        [=, *this] {
            (fields_.flags.Has(ChannelFlag::SpectrumInverted) ? inverted : normal)->setChecked(true);
        },
        [=, *this] {
            fields_.flags.Set(ChannelFlag::SpectrumInverted, inverted->isChecked());
            return true;
        });
    return Panel("spectrum", Row({normal, inverted, kStretch}));
}

QComboBox* ChannelControls::OutputSymbolRate(LeadingZeros zeros) const {
    QComboBox* combo = MakeCombo("outputSymbolRate");
    FillSymbolRateCombo(combo, SymbolRateSet::Fractions);
    return bindings_.Bind(combo, fields_.outputSymbolRate,
                          OutputSymbolRateText(context_.project, slot_, IndexOf(channel_), zeros),
                          context_.prompter);
}

QComboBox* ChannelControls::Modulation() const {
    QComboBox* combo = MakeCombo("modulation");
    FillModulationCombo(combo, context_.project.TypeOf(slot_));
    // The byte holds the modulation alone; a code without an item is kept, whole byte and all.
    return bindings_.Bind(combo,
                          FieldAccess<int>{[*this] { return static_cast<int>(fields_.modulation.Code()); },
                                           [*this](const int& code) {
                                               // Emptied first, so that nothing of the old byte
                                               // outlasts the new code.
                                               fields_.modulation = {};
                                               fields_.modulation.SetCode(static_cast<ModulationCode>(code));
                                           }},
                          Unlisted::Kept());
}

void ChannelControls::ClearFlagsExcept(std::initializer_list<ChannelFlag> kept) const {
    Flags<ChannelFlag> mask;
    for (const ChannelFlag flag : kept)
        mask.Set(flag);
    mask.Set(ChannelFlag::LncPower);
    mask.Set(ChannelFlag::SwitchedOff);
    // Shows nothing and acts only on storing. It clears what controls made before it have written,
    // while flags set by controls made after it are not masked, so its place among the calls
    // matters.
    bindings_.Add([] {},
                  [mask, *this]() mutable {
                      // An AV encoder takes its signal from its own video input, never from a SAT input: the
                      // bits that choose one on these units are cleared with the rest, so that a card that
                      // stood in the slot before leaves no input choice behind on the wire.
                      mask.Set(ChannelFlag::SatInput,
                               HasFourSatInputs(context_.project.baseUnits[slot_.unit].unitType) &&
                                   !IsAvEncoderCard(context_.project.TypeOf(slot_)));
                      // The mask can clear bits but never set one. If only SpectrumInverted is
                      // listed as kept, that flag, LncPower and SwitchedOff keep their values,
                      // SatInput does so where the condition above holds, and all other bits
                      // become 0. SatInput is decided anew at each store, from the types the
                      // project holds then.
                      fields_.flags.SetRaw(fields_.flags.Raw() & mask.Raw());
                      return true;
                  });
}

void LinkChannelToFrequency(QObject* owner, const ProjectData& project, QComboBox* channel,
                            QLineEdit* frequency) {
    // The activated signal comes only from a choice by the user, so selecting an item in code, as
    // SelectStoredChannel does, leaves the frequency alone. The connection ends with owner, which
    // must not outlive the project or the edit.
    QObject::connect(channel, &QComboBox::activated, owner, [&project, channel, frequency] {
        // The value of an item is taken as a position in channelTable, so the combo has to be
        // filled that way and not with frequencies as values. No selection counts as the free
        // channel.
        const int index = SelectedValue(channel).value_or(kFreeChannelIndex);
        const std::vector<ChannelTableEntry>& table = project.channelPlan.channelTable;
        // In a plan of 60 channels, 0 to 59 set the frequency; any other value frees the edit and
        // leaves its text as it is.
        if (index < 0 || index >= std::ssize(table)) {
            frequency->setEnabled(true);
            return;
        }
        // The user's choice of a channel is an edit of its frequency.
        frequency->setText(table[index].FrequencyText(ChannelColumn::Centre).Text());
        // Has to follow setText, which resets the edit's modified mark.
        frequency->setModified(true);
        frequency->setEnabled(false);
    });
}

void SelectStoredChannel(QComboBox* channel, const ChannelFields& fields) {
    // Compares whole names without regard to case. In an empty combo the fallback index is -1,
    // which selects nothing.
    const int found = channel->findText(fields.channelName.Text(), Qt::MatchFixedString);
    channel->setCurrentIndex(found >= 0 ? found : channel->count() - 1);
}

}  // namespace nexo

/*
 * Runs an input page with two tuner inputs, A and B, and two ASI inputs, C and D, that show on one
 * card type only. Loading copies the records into the controls, and ArrangeTuner then decides
 * which of them are visible and enabled; storing goes the opposite way and can be refused by a bad
 * frequency or PLP-ID. A click on "Frontend active" or a new tuner mode stores the page first and
 * then shows it again. After a refusal, storedTuners_ tells how many tuners had been stored. The
 * identifiers are written in the project's shared number base, so they must be read before that
 * base changes.
 */
#include "cards/common/multi_standard_input_page.h"

#include <QRegularExpression>

#include "cards/routing/ts_page_helpers.h"
#include "cards/window/form_grid.h"
#include "cards/window/value_fields.h"
#include "core/project/number_text.h"
#include "core/project/stream_channels.h"
#include "measurement/signal_quality_dialogs.h"
#include "ui/dialog_prompter.h"
#include "ui/label.h"

namespace nexo {
namespace {

// What differs between the card types that have this page.
constexpr CardTypeSet IsAsiOnly{156};
constexpr CardTypeSet HasAsiInputsCD{248};  // which also lock on TS-ID and ON-ID
constexpr CardTypeSet LocksOnPlpId{154, 155, 196, {249, 252}};
constexpr CardTypeSet IsTranscoder{204, 205};  // fixed identifiers, checked frequencies, filters left alone

// These serve both as list index and as InputStandardCode, so the order of the items in the
// standard list must match. The single "ASI" item has index 0 and is therefore stored as kDvbC.
constexpr int kDvbC = 0;  // also ASI
constexpr int kDvbT = 1;
constexpr int kDvbT2 = 2;

// In bits 3 to 5 of the high byte of the input symbol rate, which terrestrial tuners don't use.
enum class BandwidthCode : Byte { MHz8 = 2, MHz7 = 3, MHz6 = 4, MHz5 = 5 };
// 7 MHz has code 3, which gives 3 << 3 = 0x18 in the high byte; reading shifts 0x18 back to 3.
constexpr int kBandwidthShift = 3;
constexpr int kBandwidthField = 0x07;

// 470 stands for 47.0 MHz and 8700 for 870.0 MHz, the limits named in the message of
// InputFrequencyText.
constexpr int kLowestInputFrequency = 470;  // 0.1 MHz
constexpr int kHighestInputFrequency = 8700;
constexpr int kHighestPlpId = 255;

// Storing a tuner starts from these bits of its flags, which the page doesn't show; the others are set anew.
constexpr std::uint16_t kTunerFlagsKept = 0x00F0;

const char* const kLetters[Karte_Quad_SF_M_Input::kInputs] = {"A", "B", "C", "D"};
const char* const kTitles[Karte_Quad_SF_M_Input::kInputs] = {"Input A", "Input B", "Input C (ASI)",
                                                             "Input D (ASI)"};

// The item's index is the InputStandardCode.
void FillInputStandardCombo(QComboBox* combo, CardTypeCode type) {
    Fill(combo, Numbered(IsAsiOnly(type) ? QStringList{"ASI"} : QStringList{"DVB-C", "DVB-T", "DVB-T2"}));
}

QString NameOf(const char* what, int input) {
    return QString(what) + kLetters[input];
}

// As C's conversions read a number: leading blanks and a sign, up to the first other character.
long LeadingLong(const QString& text) {
    // "12x" reads as 12 and "-1" as -1. Without a number at the start nothing is captured and the
    // result is 0, so an empty PLP-ID counts as 0.
    static const QRegularExpression kNumber(R"(^\s*([+-]?[0-9]{1,18}))");
    return kNumber.match(text).captured(1).toLong();
}

// Codes outside the enumeration, such as the 0 of a cleared symbol rate, read as 8 MHz.
QString BandwidthText(Byte high) {
    switch (static_cast<BandwidthCode>(high >> kBandwidthShift & kBandwidthField)) {
    case BandwidthCode::MHz7: return "7 MHz";
    case BandwidthCode::MHz6: return "6 MHz";
    case BandwidthCode::MHz5: return "5 MHz";
    default: return "8 MHz";
    }
}

// Only the first character counts. An empty text, as from a list without a selection, gives 8 MHz.
BandwidthCode BandwidthOf(const QString& text) {
    if (text.startsWith('5'))
        return BandwidthCode::MHz5;
    if (text.startsWith('6'))
        return BandwidthCode::MHz6;
    if (text.startsWith('7'))
        return BandwidthCode::MHz7;
    return BandwidthCode::MHz8;
}

}  // namespace

Karte_Quad_SF_M_Input::Karte_Quad_SF_M_Input(Context& context, SlotId slot)
    : CardPage(context, slot),
      stream_(context.project.Stream(slot)),
      errorInfo_(MakeButton("errorInfo", "Error info",
                            [this] { ShowCardErrorInfo(context_, slot_, ErrorInfoPair::Frontend); })) {
    auto* grid = new QGridLayout;
    // All four boxes are built on every card type, A and B above C and D, and the last two are
    // hidden below where they don't apply. Code that walks over all inputs can thus rely on their
    // common controls.
    for (int input = 0; input < kInputs; ++input)
        grid->addWidget(MakeInput(input), input / 2, input % 2);
    setLayout(Column({grid, Row({kStretch, errorInfo_}), kStretch}));
    errorInfo_->hide();
    for (int input = 2; input < kInputs; ++input)
        inputs_[input].box->setVisible(HasAsiInputs());
}

bool Karte_Quad_SF_M_Input::HasAsiInputs() const {
    return HasAsiInputsCD(card_.cardType);
}

QGroupBox* Karte_Quad_SF_M_Input::MakeInput(int index) {
    Input& in = inputs_[index];
    // The controls made under this condition exist for A and B only, so whatever touches them must
    // stay below index 2.
    const bool tuner = index < 2;
    in.name = MakeEdit(NameOf("programName", index), ProgramName::kMaxLength);
    in.active = MakeCheckBox(NameOf("frontendActive", index), "Frontend active",
                             [this, index] { ConfirmInputSwitchOff(index); });
    in.lock = MakeCheckBox(NameOf("lock", index), "Lock on TS-/ ON-ID");
    in.signalQuality = MakeButton(NameOf("signalQuality", index), "Check signal quality",
                                  [this, index] { OpenInputSignalQuality(index); });
    // Of a longer number the low 16 bits count, so the identifiers take texts of any length.
    in.tsId = MakeUnlimitedEdit(NameOf("tsId", index), 5);
    in.onId = MakeUnlimitedEdit(NameOf("onId", index), 5);
    in.decHex = MakeButton(NameOf("decHex", index), {}, [this] { ToggleHexDisplay(); });
    in.status = new CLabel;
    in.status->setObjectName(NameOf("inputStatus", index));

    std::vector<FormRow> rows{{"Program packet:", in.name}};
    if (tuner) {
        in.standard = MakeCombo(NameOf("standard", index), {}, [this] { ChangeStandard(); });
        FillInputStandardCombo(in.standard, card_.cardType);
        in.channel = MakeCombo(NameOf("channel", index), {}, [this, index] { ApplyInputChannel(index); });
        Choices channels;
        const ChannelPlan& plan = context_.project.channelPlan;
        for (int entry = 0; entry < plan.ChannelCount(); ++entry) {
            const ChannelTableEntry& channel = plan.channelTable[entry];
            // Unnamed table entries are left out, so an item's position in the list can differ
            // from its index in the channel plan.
            if (channel.Name(ChannelColumn::Centre) != "----")
                channels.emplace_back(channel.Name(ChannelColumn::Centre).Text(), entry);
        }
        // "free" must stay the last item: loading, arranging and ApplyInputChannel recognise it by
        // its position, not by its data.
        channels.emplace_back("free", -1);
        Fill(in.channel, channels);
        in.frequency = MakeEdit(NameOf("inputFrequency", index), 5);
        in.shownFrequency = {in.frequency, InputFrequencyText(index)};
        in.symbolRate = MakeEdit(NameOf("symbolRate", index), 6);
        // The symbol rate and the modulation are display fields that show "auto"; they are never
        // enabled or read back here.
        in.symbolRate->setEnabled(false);
        in.bandwidth = MakeCombo(NameOf("bandwidth", index));
        in.modulation = MakeEdit(NameOf("modulation", index), 6);
        in.modulation->setEnabled(false);
        in.plpId = MakeEdit(NameOf("plpId", index), 3);
        in.remoteSupply = MakeCheckBox(NameOf("remoteSupply", index), "Remote supply power (5V)");
        rows.push_back({"Tuner-Mode", in.standard});
        rows.push_back({"Channel:", in.channel});
        rows.push_back({"Frequency:", in.frequency, "MHz"});
        rows.push_back({"Symbol rate:", in.symbolRate});
        rows.push_back({"Bandwidth:", in.bandwidth});
        rows.push_back({"Modulation:", in.modulation});
        rows.push_back({"PLP-ID:", in.plpId});
    }
    // Taken before the identifier rows are added, this is the row of the TS-ID: 8 for a tuner, 1
    // for an ASI input. The toggle spans it and the next row.
    const int firstId = int(rows.size());
    rows.push_back({"TS-ID:", in.tsId});
    rows.push_back({"ON-ID:", in.onId});
    rows.push_back({"Status:", in.status});
    // The toggle stands beside both identifiers, as it switches how both are written.
    QGridLayout* form = FormGrid(rows);
    form->addWidget(in.decHex, firstId, 2, 2, 1);

    in.box = Group(kTitles[index], Column({form, Row({in.active, in.lock, kStretch}),
                                           Row({in.remoteSupply, kStretch, in.signalQuality})}));
    in.box->setObjectName(NameOf("input", index));
    return in.box;
}

int Karte_Quad_SF_M_Input::StandardOf(int input) const {
    return int(stream_.mode.input[input].Standard());
}

void Karte_Quad_SF_M_Input::Load() {
    CardPage::Load();
    ShowInputIds();
    // The tuners exist on every card type with this page, the ASI inputs are loaded only where
    // their boxes show.
    for (int input = 0; input < 2; ++input)
        LoadTuner(input);
    if (HasAsiInputs()) {
        for (int input = 2; input < kInputs; ++input)
            LoadAsiInput(input);
    }
}

void Karte_Quad_SF_M_Input::LoadTuner(int index) {
    Input& in = inputs_[index];
    const ChannelFields fields = card_[ChannelAt(index)];
    const Flags<InputFlag> flags = stream_.inputFlags[index];
    const int standard = StandardOf(index);

    in.name->setText(fields.programName.Text());
    in.standard->setCurrentIndex(in.standard->findData(standard));
    const ChannelPlan& plan = context_.project.channelPlan;
    // Starts at "free", the last item, and stays there when no channel of the plan has the stored
    // centre frequency.
    int item = in.channel->count() - 1;
    for (int entry = 0; entry < plan.ChannelCount(); ++entry) {
        if (plan.channelTable[entry].Frequency(ChannelColumn::Centre) == fields.inputFrequency) {
            // Looked up by name because the list leaves out unnamed entries, so `entry` is not the
            // item's index.
            item = in.channel->findText(plan.channelTable[entry].Name(ChannelColumn::Centre).Text(),
                                        Qt::MatchFixedString);
            break;
        }
    }
    in.channel->setCurrentIndex(item);
    in.shownFrequency.Show(fields.inputFrequency);
    // ArrangeTuner fills the list again for terrestrial standards only, so it stays empty on
    // DVB-C. The stored width is handed over as text for it to select.
    in.bandwidth->clear();
    in.remoteSupply->setChecked(flags.Has(InputFlag::RemoteSupply));
    in.active->setChecked(flags.Has(InputFlag::Active));
    in.lock->setChecked(flags.Has(InputFlag::Lock));
    in.plpId->setText(QString::number(flags.Field(InputFlag::PlpId)));
    // Must come last: it reads the on switch and the selected channel from the controls set above.
    ArrangeTuner(index, standard, BandwidthText(fields.inputSymbolRate.High()));
}

// The controls that the input's standard and on switch call for, keeping what they show.
void Karte_Quad_SF_M_Input::ArrangeTuner(int index, int standard, const QString& bandwidth) {
    Input& in = inputs_[index];
    const bool asi = IsAsiOnly(card_.cardType);
    // Treating ASI as DVB-C also keeps the terrestrial and PLP-ID branches below from applying to
    // such a card, whatever standard is passed in.
    if (asi)
        standard = kDvbC;
    const bool terrestrial = !asi && standard != kDvbC;
    for (QWidget* field : std::initializer_list<QWidget*>{in.channel, in.frequency, in.modulation})
        SetGridRowVisible(field, !asi);
    SetGridRowVisible(in.symbolRate, !asi && !terrestrial);
    SetGridRowVisible(in.modulation, !asi && !terrestrial);
    SetGridRowVisible(in.bandwidth, terrestrial);
    in.remoteSupply->setVisible(terrestrial);
    // Hidden for every case first; only the PLP-ID branch at the end shows the row again.
    SetGridRowVisible(in.plpId, false);

    if (terrestrial) {
        FillBandwidthCombo(in.bandwidth, card_.cardType, standard == kDvbT2);
        // The choice of widths depends on card type and standard, so the previous one may be gone
        // from the new list; the last item is then taken.
        const int item = in.bandwidth->findText(bandwidth);
        in.bandwidth->setCurrentIndex(item >= 0 ? item : in.bandwidth->count() - 1);
    } else {
        in.symbolRate->setText("auto");
        in.modulation->setText("auto");
    }

    const bool active = in.active->isChecked();
    in.name->setEnabled(active);
    // On the transcoders the identifiers are fixed, so these controls stay disabled there even
    // while the input is active.
    for (QWidget* control :
         {static_cast<QWidget*>(in.tsId), static_cast<QWidget*>(in.onId), static_cast<QWidget*>(in.decHex)})
        control->setEnabled(active && !IsTranscoder(card_.cardType));
    in.standard->setEnabled(active && !asi);
    in.channel->setEnabled(active);
    // The frequency can be typed only with "free" selected; otherwise it comes from the channel
    // plan.
    in.frequency->setEnabled(active && in.channel->currentIndex() == in.channel->count() - 1);
    in.bandwidth->setEnabled(active);
    in.remoteSupply->setEnabled(active);
    in.signalQuality->setEnabled(active);

    // One check box serves two kinds of lock. Cards with ASI inputs use it for the identifiers,
    // and this case is tested first; the PLP-ID types use it on DVB-T2 only, where it stays
    // enabled even while the input is off; elsewhere it is hidden.
    if (HasAsiInputs()) {
        in.lock->setText("Lock on TS-/ ON-ID");
        in.lock->setVisible(true);
        in.lock->setEnabled(active);
    } else if (LocksOnPlpId(card_.cardType) && standard == kDvbT2) {
        SetGridRowVisible(in.plpId, true);
        in.lock->setText("Lock on PLP-ID");
        in.lock->setVisible(true);
        in.lock->setEnabled(true);
    } else {
        in.lock->setVisible(false);
    }
}

void Karte_Quad_SF_M_Input::LoadAsiInput(int index) {
    Input& in = inputs_[index];
    const Flags<InputFlag> flags = stream_.inputFlags[index];
    const bool active = flags.Has(InputFlag::Active);
    // The name of an ASI input is kept in the stream record's tuning entry, whereas a tuner's is
    // in the card's channel.
    in.name->setText(stream_.tuning[index].name.Text());
    in.active->setChecked(active);
    in.lock->setChecked(flags.Has(InputFlag::Lock));
    // The "Frontend active" box is not in this list, as it must stay usable to switch the input on
    // again.
    for (QWidget* control :
         std::initializer_list<QWidget*>{in.name, in.tsId, in.onId, in.decHex, in.lock, in.signalQuality})
        control->setEnabled(active);
}

void Karte_Quad_SF_M_Input::ShowInputIds() {
    const bool hex = context_.project.hexDisplay;
    std::vector<QAbstractButton*> buttons;
    for (int input = 0; input < InputCount(); ++input) {
        const StreamInputFields fields = StreamInput(card_, stream_, input);
        inputs_[input].tsId->setText(FormatStreamId(fields.tsId, hex));
        inputs_[input].onId->setText(FormatStreamId(fields.onId, hex));
    }
    // Each input has its toggle, hidden boxes included, so the captions of all of them change
    // together.
    for (const Input& in : inputs_)
        buttons.push_back(in.decHex);
    SetDecHexCaptions(buttons, hex);
}

void Karte_Quad_SF_M_Input::StoreInputIds() {
    // The texts are read in the base now in force. The `nexo::` is needed because this method
    // hides the free function of the same name.
    for (int input = 0; input < InputCount(); ++input)
        nexo::StoreInputIds(card_, stream_, input, inputs_[input].tsId->text(), inputs_[input].onId->text(),
                            context_.project.hexDisplay);
}

// What was stored before a refusal stays stored.
bool Karte_Quad_SF_M_Input::StoreRules() {
    // The identifiers come before the tuners, so a refused frequency or PLP-ID doesn't hold them
    // back.
    StoreInputIds();
    for (int input = 0; input < 2; ++input) {
        // Set before the attempt, so that on a refusal it equals the number of tuners stored
        // completely: 0 if A is refused, 1 if B is. After the loop it becomes 2.
        storedTuners_ = input;
        if (!StoreTuner(input))
            return false;
    }
    storedTuners_ = 2;
    if (HasAsiInputs()) {
        for (int input = 2; input < kInputs; ++input)
            StoreAsiInput(input);
    }
    return true;
}

bool Karte_Quad_SF_M_Input::StoreTuner(int index) {
    const Input& in = inputs_[index];
    // `fields` gives access to the card's own record, so each assignment below takes effect at
    // once. Name, standard and on switch are therefore already stored when the frequency or the
    // PLP-ID is refused.
    const ChannelFields fields = card_[ChannelAt(index)];
    Flags<InputFlag>& flags = stream_.inputFlags[index];
    const bool active = in.active->isChecked();

    fields.programName.Set(in.name->text());
    // A list without a selection keeps the stored standard.
    const int standard = in.standard->currentIndex() >= 0 ? in.standard->currentIndex() : StandardOf(index);
    stream_.mode.input[index].SetStandard(static_cast<InputStandardCode>(standard));
    // A flag that no branch below sets again ends up off, such as the remote supply after a change
    // to DVB-C.
    flags.SetRaw(flags.Raw() & kTunerFlagsKept);
    flags.Set(InputFlag::Active, active);

    // Nothing comes back when the typed frequency is refused; the stored one then stays and the
    // rest of this tuner is skipped.
    const std::optional<Bcd4> typed = in.shownFrequency.Take(context_.prompter, fields.inputFrequency);
    if (!typed)
        return false;
    fields.inputFrequency = *typed;

    if (standard == kDvbC) {
        // DVB-C runs with an automatic symbol rate. Clearing it also removes the bandwidth code
        // held in its high byte.
        fields.inputSymbolRate = {};
        fields.codeRate = {};
    } else {
        // Right after a change from DVB-C the bandwidth list is still empty, and the empty text
        // stores 8 MHz.
        const auto code = Byte(BandwidthOf(in.bandwidth->currentText()));
        // The high byte is replaced as a whole, 0x18 for 7 MHz, while the low byte keeps its
        // value.
        fields.inputSymbolRate = Bcd4(Byte(code << kBandwidthShift), fields.inputSymbolRate.Low());
        flags.Set(InputFlag::RemoteSupply, in.remoteSupply->isChecked());
    }

    if (HasAsiInputs()) {
        flags.Set(InputFlag::Lock, in.lock->isChecked());
    } else if (LocksOnPlpId(card_.cardType) && standard == kDvbT2) {
        if (!CheckPlpId(in.plpId->text(), active, index))
            return false;
        const long plpId = LeadingLong(in.plpId->text());
        // Only an active input has been checked for its range. On an inactive one the low 8 bits
        // are kept, so 300 is stored as 44.
        flags.SetField(InputFlag::PlpId, int(plpId & 0xFF));
        flags.Set(InputFlag::Lock, in.lock->isChecked());
    }
    return true;
}

// The transcoders hold what is typed for an active input to the band.
TextKind<Bcd4> Karte_Quad_SF_M_Input::InputFrequencyText(int input) const {
    return FrequencyInBandText(kLowestInputFrequency, kHighestInputFrequency,
                               [this, input] {
                                   // Evaluated when the check runs, not when the page is built, so
                                   // it follows the current state of the "Frontend active" box.
                                   return frequencyCheckEnabled_ && inputs_[input].active->isChecked() &&
                                          IsTranscoder(card_.cardType);
                               },
                               {"The entered input frequency is invalid!\n\nValid inputs: 47,0 to 870,0 MHz",
                                QString::asprintf("Input %X", input + 10), Icon::Information});
}

bool Karte_Quad_SF_M_Input::CheckPlpId(const QString& text, bool active, int input) const {
    const long plpId = LeadingLong(text);
    // An inactive input accepts anything, so that a bad PLP-ID can't prevent switching it off.
    if (!active || (plpId >= 0 && plpId <= kHighestPlpId))
        return true;
    // In hexadecimal, 10 and 11 print as "A" and "B", which turns the index into the input's
    // letter.
    context_.prompter.Inform("The entered PLP-ID is invalid!\n\nValid inputs: 0 to 255",
                             QString::asprintf("Input %X", input + 10));
    return false;
}

void Karte_Quad_SF_M_Input::StoreAsiInput(int index) {
    const Input& in = inputs_[index];
    stream_.tuning[index].name.Set(in.name->text());
    Flags<InputFlag>& flags = stream_.inputFlags[index];
    // Unlike for a tuner, no earlier bits survive: the flags are built from the two boxes alone.
    flags.SetRaw(0);
    flags.Set(InputFlag::Active, in.active->isChecked());
    flags.Set(InputFlag::Lock, in.lock->isChecked());
}

// The controls of the new standard appear at once.
void Karte_Quad_SF_M_Input::ChangeStandard() {
    StoreAndShow();
}

// Mend: after a refusal the page is not shown again from the records as a whole. That would throw away
// what the user had typed or ticked for the input refused and every input after it, none of which the
// store reached: the frequency of input B, or the very click on its "Frontend active" box. The inputs stored
// before the refusal show what they now hold; the others keep what they show, with the controls of the
// standard and on switch shown.
void Karte_Quad_SF_M_Input::StoreAndShow() {
    if (Store())
        return Load();
    // The identifiers can be shown from the records even now, as StoreRules stores them before the
    // first tuner.
    ShowInputIds();
    for (int input = 0; input < 2; ++input) {
        // If B was refused, storedTuners_ is 1: A is loaded again, while B is only rearranged
        // around what the user entered.
        if (input < storedTuners_) {
            LoadTuner(input);
        } else {
            const Input& in = inputs_[input];
            // Taken from the list rather than the record, because an input after the refused one
            // has not had its new standard stored yet.
            const int standard =
                in.standard->currentIndex() >= 0 ? in.standard->currentIndex() : StandardOf(input);
            ArrangeTuner(input, standard, in.bandwidth->currentText());
        }
    }
}

void Karte_Quad_SF_M_Input::ApplyInputChannel(int index) {
    Input& in = inputs_[index];
    // "free" keeps the frequency shown and lets the user edit it. Any other channel locks the
    // field and fills it from the plan. Only the controls change here; the records follow at the
    // next store.
    if (in.channel->currentIndex() == in.channel->count() - 1) {
        in.frequency->setEnabled(true);
        return;
    }
    in.frequency->setEnabled(false);
    const int standard = in.standard->currentIndex();
    const ChannelPlan& plan = context_.project.channelPlan;
    for (const ChannelTableEntry& entry : plan.channelTable) {
        if (entry.Name(ChannelColumn::Centre).Text() != in.channel->currentText())
            continue;
        in.frequency->setText(entry.FrequencyText(ChannelColumn::Centre).Text());
        // Above 300 MHz the terrestrial channels are 8 MHz wide, below 7 MHz.
        const bool wide = entry.Frequency(ChannelColumn::Centre).High() >= 0x30;
        // Frequencies are in BCD, so the high byte holds the hundreds and tens of MHz: 474.0 MHz
        // gives 0x47 and 8 MHz, 177.5 MHz gives 0x17 and 7 MHz. DVB-C has no bandwidth to set.
        if (standard == kDvbT || standard == kDvbT2)
            in.bandwidth->setCurrentIndex(in.bandwidth->findText(wide ? "8 MHz" : "7 MHz"));
    }
}

void Karte_Quad_SF_M_Input::ConfirmInputSwitchOff(int index) {
    // Runs after the click has changed the box, so an unticked box means that the input was just
    // switched off. Switching on, and the transcoders, go straight to storing.
    if (!IsTranscoder(card_.cardType) && !inputs_[index].active->isChecked()) {
        // Cards without ASI inputs are checked and cleared on the first two outputs only.
        const int outputs = HasAsiInputs() ? kStreamOutputCount : 2;
        const auto hasFilters = [&](int output) {
            return stream_.serviceFilter[output][index].count != 0 ||
                   stream_.pidFilter[output][index].count != 0 ||
                   stream_.serviceRemap[output][index].count != 0 ||
                   stream_.pidRemap[output][index].count != 0;
        };
        if (std::ranges::any_of(std::views::iota(0, outputs), hasFilters)) {
            if (!context_.prompter.AskOkCancel(
                    QString::asprintf("All PID-Filter for Input %X will be deleted!", index + 10),
                    "Information", Icon::Information)) {
                // On Cancel the box is ticked again and nothing is stored, so the filters stay as
                // they were.
                inputs_[index].active->setChecked(true);
                return;
            }
            for (int output = 0; output < outputs; ++output) {
                // An emptied list must not remain a drop list, which would then hold nothing back
                // from this input.
                stream_.serviceFilter[output][index].flags.Set(FilterFlag::Drop, false);
                stream_.serviceFilter[output][index].count = 0;
                stream_.pidFilter[output][index].flags.Set(FilterFlag::Drop, false);
                stream_.pidFilter[output][index].count = 0;
                stream_.serviceRemap[output][index].count = 0;
                stream_.pidRemap[output][index].count = 0;
            }
        }
    }
    StoreAndShow();
}

void Karte_Quad_SF_M_Input::ToggleHexDisplay() {
    // The order matters: the texts must be read in the base they were written in. With the base
    // switched first, a decimal "100" would be read as 0x100, which is 256.
    StoreInputIds();
    context_.project.hexDisplay = !context_.project.hexDisplay;
    ShowInputIds();
}

void Karte_Quad_SF_M_Input::OpenInputSignalQuality(int input) {
    // The tuners and the ASI inputs have different measurement dialogs; for both, a status refresh
    // is requested once the dialog has returned.
    if (input < 2) {
        Bitfehler_Multi_Dlg measurement(context_, slot_, input, window());
        RunModal(measurement);
    } else {
        BitfehlermessungDlg measurement(context_, slot_, input, window());
        RunModal(measurement);
    }
    emit StatusRefreshRequest();
}

}  // namespace nexo

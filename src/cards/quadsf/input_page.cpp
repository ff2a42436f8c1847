/*
 * Builds the page on which the satellite channels and the card's inputs are edited, and moves the
 * values between the widgets and the stream, card and base unit records. Load fills the widgets
 * from the records and StoreRules writes them back, while ShowStatus adds what was last read from
 * the card. With four channels the packets and card inputs can be chosen; with two they are only
 * displayed, and a channel's SAT input is kept in the base unit. A new card input stores and
 * reloads the page, since the packets on offer depend on it. One project-wide flag switches the
 * identifiers between decimal and hex, so they must be stored under the flag they were shown with.
 */
#include "cards/quadsf/input_page.h"

#include "cards/quadsf/output_rules.h"
#include "cards/routing/input_filters.h"
#include "cards/routing/ts_page_helpers.h"
#include "cards/window/card_input_lists.h"
#include "cards/window/channel_lists.h"
#include "cards/window/form_grid.h"
#include "cards/window/input_status_line.h"
#include "cards/window/value_fields.h"
#include "core/project/stream_channels.h"
#include "measurement/signal_quality_dialogs.h"
#include "ui/card_combos.h"
#include "ui/dialog_prompter.h"
#include "ui/label.h"

namespace nexo {
namespace {

using namespace quadsf;

// Only these lock on the TS-ID and ON-ID that are set.
constexpr CardTypeSet CanLockOnIds{192, 195};

// Used both to show an unset card input and to store one, so that the two directions agree.
constexpr int kOpen = kOpenCardInput;

// Indexed by channel number, 0 to 3. The texts go into box titles and into object names.
const char* const kSuffixes[Karte_Quad_SF_Input::kChannels] = {"A1", "A2", "B1", "B2"};

// Makes an object name unique per channel: "tsId" for channel 2 becomes "tsIdB1".
QString NameOf(const char* what, int channel) {
    return QString(what) + kSuffixes[channel];
}

// The label of a second field in a row.
QLabel* Buddy(const QString& text, QWidget* field) {
    auto* label = new TextLabel(text);
    label->setBuddy(field);
    return label;
}

// A single "?" counts as well, since the same character both starts and ends it.
bool IsPlaceholder(const QString& text) {
    return text.startsWith('?') && text.endsWith('?');
}

}  // namespace

Karte_Quad_SF_Input::Karte_Quad_SF_Input(Context& context, SlotId slot)
    : CardPage(context, slot),
      stream_(context.project.Stream(slot)),
      fourChannels_(HasFourInputChannels(card_.cardType)),
      errorInfo_(MakeButton("errorInfo", "Error info",
                            [this] { ShowCardErrorInfo(context_, slot_, ErrorInfoPair::Frontend); })) {
    auto* grid = new QGridLayout;
    // Fills the grid row by row: channel 2 goes to row 1, column 0, under channel 0.
    for (int channel = 0; channel < kChannels; ++channel)
        grid->addWidget(MakeChannel(channel), channel / 2, channel % 2);
    setLayout(Column({MakeCardInputs(), grid, Row({kStretch, errorInfo_}), kStretch}));
    // Hidden until ShowStatus finds an error entry to look at.
    errorInfo_->hide();

    const bool lock = CanLockOnIds(card_.cardType);
    // Controls exist for all the channels, even where the box is hidden below. Loops over the
    // whole of channels_ therefore need no null check.
    for (int channel = 0; channel < kChannels; ++channel) {
        channels_[channel].lock->setVisible(lock);
        if (IsExtensionChannel(channel))
            channels_[channel].box->setVisible(fourChannels_);
    }
    // Only the titles change here; the object names keep the suffixes B1 and B2.
    if (HasFixedRaster(card_.cardType)) {
        channels_[2].box->setTitle("Channel A3");
        channels_[3].box->setTitle("Channel A4");
    }
    // With two channels the first two lists merely show the SAT inputs of A and B, which are
    // chosen in the channel boxes. The other two have no channel to show.
    if (!fourChannels_) {
        channels_[0].box->setTitle("Channel A");
        channels_[1].box->setTitle("Channel B");
        for (int input = 0; input < 2; ++input)
            cardInputs_[input]->setEnabled(false);
        for (int input = 2; input < kChannels; ++input)
            SetRowVisible(cardInputs_[input], false);
    }
}

QGroupBox* Karte_Quad_SF_Input::MakeCardInputs() {
    const std::array<Choices, kChannels> choices =
        CardInputChoices(context_.project.baseUnits[slot_.unit], RepeatedSharedInputs::Listed);
    std::vector<FormRow> rows;
    for (int input = 0; input < kChannels; ++input) {
        cardInputs_[input] =
            MakeCombo(QString("cardInput%1").arg(input + 1), choices[input], [this] { ChangeCardInput(); });
        QString label = QString("In%1:").arg(input + 1);
        // On two-channel cards the list stands for a channel rather than a card input, so it
        // carries the channel's letter.
        if (!fourChannels_ && input < 2)
            label = input == 0 ? "A:" : "B:";
        rows.push_back({label, cardInputs_[input]});
    }
    auto* columns = new QHBoxLayout;
    // A separate form for each row, all with the same stretch, puts the lists side by side instead
    // of one below the other.
    for (const FormRow& row : rows)
        columns->addLayout(Form({row}), 1);
    QGroupBox* box = Group("Selection of the card inputs", columns);
    box->setObjectName("cardInputs");
    return box;
}

QGroupBox* Karte_Quad_SF_Input::MakeChannel(int channel) {
    ChannelControls& c = channels_[channel];
    c.packet = MakeCombo(NameOf("programPacket", channel), {},
                         [this, channel] { ApplyProgramPacketSelection(channel); });
    // The list is still empty here, so its width is set from the longest possible name and not
    // from its items.
    c.packet->setMinimumContentsLength(ProgramName::kMaxLength);
    // Of a longer number the low 16 bits count, so the identifiers take texts of any length.
    c.tsId = MakeUnlimitedEdit(NameOf("tsId", channel), 5);
    c.onId = MakeUnlimitedEdit(NameOf("onId", channel), 5);
    // The caption stays empty until ShowChannelIds sets it. A click on any one of these buttons
    // switches all the channels.
    c.decHex = MakeButton(NameOf("decHex", channel), {}, [this] { ToggleHexDisplay(); });
    c.satFrequency = MakeEdit(NameOf("satFrequency", channel), 5);
    c.input = MakeCombo(NameOf("input", channel));
    FillInputCombo(c.input, context_.project.baseUnits[slot_.unit].unitType, card_.cardType);
    c.searchMode = MakeCombo(NameOf("searchMode", channel));
    FillSearchModeCombo(c.searchMode);
    c.symbolRate = MakeEdit(NameOf("inputSymbolRate", channel), 6);
    // Both wrap edits created above, so they have to be set up after them. LoadChannel shows the
    // stored values through them and StoreChannel takes them back.
    c.shownFrequency = {c.satFrequency, SatIfFrequencyText()};
    c.shownSymbolRate = {c.symbolRate, InputSymbolRateText()};
    c.viterbiRate = MakeCombo(NameOf("viterbiRate", channel));
    FillViterbiRateCombo(c.viterbiRate, true);
    // EnableChannel leaves this list out, so it stays disabled on an active channel too.
    c.viterbiRate->setEnabled(false);
    c.status = new CLabel;
    c.status->setObjectName(NameOf("inputStatus", channel));
    c.active = MakeCheckBox(NameOf("frontendActive", channel), "Frontend active",
                            [this, channel] { ConfirmDeleteInputPidFilters(channel); });
    c.lock = MakeCheckBox(NameOf("lockOnIds", channel), "Lock on TS-/ ON-ID");
    c.signalQuality = MakeButton(NameOf("signalQuality", channel), "Check signal quality",
                                 [this, channel] { OpenBitErrorMeasurement(channel); });

    const std::vector<FormRow> rows{
        {"Program packet:", c.packet},
        {"TS-ID:", c.tsId},
        {"ON-ID:", c.onId},
        {"SAT-Freq.:", c.satFrequency, "MHz"},
        {"Input:", Panel(NameOf("inputRow", channel),
                         Row({c.input, Buddy("Search mode:", c.searchMode), c.searchMode}))},
        {"Symbol rate:",
         Panel(NameOf("rateRow", channel),
               Row({c.symbolRate, "MS/s", Buddy("Viterbi rate:", c.viterbiRate), c.viterbiRate}))},
        {"Status:", c.status},
    };
    // The toggle stands beside both identifiers, as it switches how both are written.
    QGridLayout* ids = FormGrid(rows);
    // Row 1 is the TS-ID and row 2 the ON-ID in the rows above, hence the span of two. A row
    // inserted before them would need this position moved.
    ids->addWidget(c.decHex, 1, 2, 2, 1);
    c.box = Group(QString("Channel ") + kSuffixes[channel],
                  Column({ids, Row({c.active, c.lock, kStretch, c.signalQuality})}));
    c.box->setObjectName(NameOf("channel", channel));
    return c.box;
}

// Offers the same names on each channel and leaves the lists without a selection. A caller has to
// select the packets again afterwards, as Load does through LoadChannel.
void Karte_Quad_SF_Input::FillProgramPacketCombos() {
    const QStringList names =
        DeliveredProgramPackets(context_.project.satPrograms[slot_.unit], FeedingSatInputs(stream_));
    for (ChannelControls& c : channels_) {
        c.packet->clear();
        c.packet->addItems(names);
        c.packet->setCurrentIndex(-1);
    }
}

// The order matters: the packet lists are filled before LoadChannel selects a name in them,
// because filling clears the selection.
void Karte_Quad_SF_Input::Load() {
    CardPage::Load();
    if (fourChannels_)
        FillProgramPacketCombos();
    ShowChannelIds();
    for (int k = 0; k < ChannelCount(); ++k)
        SelectChannelInputCombo(k);
    for (int channel = 0; channel < ChannelCount(); ++channel)
        LoadChannel(channel);
}

// The two-channel cards show the SAT input that channel A or B chooses. Without a match the list stays as it
// is; a list that has no selection yet shows "open", which is what it stores.
void Karte_Quad_SF_Input::SelectChannelInputCombo(int cardInput) {
    const BaseUnitRecord& unit = context_.project.baseUnits[slot_.unit];
    // The base unit counts SAT inputs from 0 and the list's data from 1, so an input stored as 2
    // is looked up as 3.
    const int satInput = fourChannels_ ? stream_.tuning[cardInput].source.Field(InputSourceField::SatInput)
                                       : unit.SatInputOf(slot_.slot, ChannelAt(cardInput)) + 1;
    QComboBox* list = cardInputs_[cardInput];
    const int item = list->findData(satInput);
    if (item >= 0)
        list->setCurrentIndex(item);
    else if (fourChannels_ && list->currentIndex() < 0)
        SelectValue(list, kOpen);
}

void Karte_Quad_SF_Input::LoadChannel(int channel) {
    ChannelControls& c = channels_[channel];
    const StreamInputFields fields = StreamInput(card_, stream_, channel);
    const Flags<InputFlag> flags = stream_.inputFlags[channel];
    SelectProgramPacket(channel, fields.name.Text());
    c.shownFrequency.Show(fields.frequency);
    // With four channels the flag word holds the index of the card input directly. With two, the
    // selection comes from the base unit's record.
    if (fourChannels_)
        c.input->setCurrentIndex(flags.Field(InputFlag::CardInput));
    else
        SelectInputCombo(c.input, context_.project.baseUnits[slot_.unit], slot_.slot, ChannelAt(channel));
    c.searchMode->setCurrentIndex(flags.Field(InputFlag::SearchMode));
    c.shownSymbolRate.Show(fields.symbolRate);
    c.viterbiRate->setCurrentIndex(0);
    c.active->setChecked(flags.Has(InputFlag::Active));
    c.lock->setChecked(flags.Has(InputFlag::Lock));
    // Has to come last, as it reads the active box that was set just above.
    EnableChannel(channel);
}

// Follows the box as it is ticked now, not the stored flag. The box itself is not in the list, or
// an inactive channel could not be switched on again. The packet list also needs a four-channel
// card.
void Karte_Quad_SF_Input::EnableChannel(int channel) {
    ChannelControls& c = channels_[channel];
    const bool active = c.active->isChecked();
    c.packet->setEnabled(fourChannels_ && active);
    for (QWidget* control :
         std::initializer_list<QWidget*>{c.tsId, c.onId, c.decHex, c.satFrequency, c.input, c.searchMode,
                                         c.symbolRate, c.lock, c.signalQuality})
        control->setEnabled(active);
}

// A packet that the SAT inputs no longer deliver stays visible as "?name?".
void Karte_Quad_SF_Input::SelectProgramPacket(int channel, const QString& name) {
    QComboBox* packet = channels_[channel].packet;
    if (!fourChannels_) {
        // Replaces the single item on each load, so that old names do not pile up.
        packet->clear();
        packet->addItem(name);
        packet->setCurrentIndex(0);
        return;
    }
    SelectProgramPacketName(packet, name, UnknownPacketPlace::Sorted);
}

// Writes the stored identifiers over whatever the fields hold. Edits that are to survive must go
// through StoreChannelIds first.
void Karte_Quad_SF_Input::ShowChannelIds() {
    const bool hex = context_.project.hexDisplay;
    for (int channel = 0; channel < ChannelCount(); ++channel) {
        const StreamInputFields fields = StreamInput(card_, stream_, channel);
        channels_[channel].tsId->setText(FormatStreamId(fields.tsId, hex));
        channels_[channel].onId->setText(FormatStreamId(fields.onId, hex));
    }
    std::vector<QAbstractButton*> buttons;
    // Includes the buttons in hidden boxes, which does no harm and keeps the captions alike.
    for (const ChannelControls& c : channels_)
        buttons.push_back(c.decHex);
    SetDecHexCaptions(buttons, hex);
}

// The texts are read by the flag that is set now: "10" is 16 in hex display and 10 in decimal.
void Karte_Quad_SF_Input::StoreChannelIds() {
    for (int channel = 0; channel < ChannelCount(); ++channel)
        StoreInputIds(card_, stream_, channel, channels_[channel].tsId->text(),
                      channels_[channel].onId->text(), context_.project.hexDisplay);
}

bool Karte_Quad_SF_Input::StoreRules() {
    if (fourChannels_) {
        // The whole word, as the list shows only the SAT input: bits above it go.
        for (int k = 0; k < kChannels; ++k)
            stream_.tuning[k].source.SetRaw(
                static_cast<std::uint16_t>(Unlisted::Stored(cardInputs_[k], kOpen)));
        // The card record counts from 0: SAT input 3 is stored as 2. These lines read the words
        // written by the loop above and so must follow it.
        card_.inputSelectA = LowByte(stream_.tuning[0].source.Field(InputSourceField::SatInput) - 1);
        card_.inputSelectB = LowByte(stream_.tuning[1].source.Field(InputSourceField::SatInput) - 1);
    }
    StoreChannelIds();
    bool stored = true;
    // StoreChannel stands first in the condition so that it runs for each channel. With the
    // operands swapped, a refused value on channel 0 would leave the later channels unstored.
    for (int channel = 0; channel < ChannelCount(); ++channel)
        stored = StoreChannel(channel) && stored;
    return stored;
}

// Stores what it can and returns false if the frequency or the symbol rate was refused. A refused
// value leaves its record as it was.
bool Karte_Quad_SF_Input::StoreChannel(int channel) {
    const ChannelControls& c = channels_[channel];
    // Although this is const, assigning to its members changes the stored record, because they
    // refer to it.
    const StreamInputFields fields = StreamInput(card_, stream_, channel);
    StoreProgramPacketName(c.packet, fields.name);
    const std::optional<Bcd4> frequency = c.shownFrequency.Take(context_.prompter, fields.frequency);
    if (frequency)
        fields.frequency = *frequency;

    Flags<InputFlag>& flags = stream_.inputFlags[channel];
    // Built up from zero, so a bit that is not set below is dropped, such as the lock bit on a
    // card that cannot lock. The old word must stay intact until the end, as the search mode may
    // be taken from it.
    Flags<InputFlag> word;
    if (fourChannels_) {
        // A list without a selection gives -1, which is stored as index 0.
        word.SetField(InputFlag::CardInput, std::max(c.input->currentIndex(), 0));
    } else if (c.input->currentIndex() >= 0) {
        // Without a selection the base unit keeps its SAT input.
        context_.project.baseUnits[slot_.unit].SetSatInputOf(slot_.slot, ChannelAt(channel),
                                                             c.input->currentIndex());
    }
    // A search mode that the list lacks shows none, and is kept.
    word.SetField(InputFlag::SearchMode, c.searchMode->currentIndex() >= 0
                                             ? c.searchMode->currentIndex()
                                             : flags.Field(InputFlag::SearchMode));
    const std::optional<Bcd4> symbolRate = c.shownSymbolRate.Take(context_.prompter, fields.symbolRate);
    if (symbolRate)
        fields.symbolRate = *symbolRate;
    // The list always shows "auto".
    card_[channel == 0 ? Channel::A : Channel::B].codeRate = CodeRateCode::Auto;
    word.Set(InputFlag::Active, c.active->isChecked());
    if (CanLockOnIds(card_.cardType))
        word.Set(InputFlag::Lock, c.lock->isChecked());
    flags = word;
    return frequency.has_value() && symbolRate.has_value();
}

// A channel whose status has not been read keeps the line it shows.
void Karte_Quad_SF_Input::ShowStatus() {
    const SlotStatus& status = context_.project.Status(slot_);
    for (int channel = 0; channel < ChannelCount(); ++channel) {
        if (status.statusRead[channel])
            ShowInputStatusLine(channels_[channel].status, context_.project, slot_,
                                InputStatusCode(status, channel), channel);
    }
    // Either of the two error entries is enough, but they count only once the status of channel 0
    // has been read.
    errorInfo_->setVisible(status.statusRead[0] && (status.errorInfo[0] != 0 || status.errorInfo[1] != 0));
}

// Takes over the tuning of the chosen packet from the satellite database.
void Karte_Quad_SF_Input::ApplyProgramPacketSelection(int channel) {
    ChannelControls& c = channels_[channel];
    const QString chosen = c.packet->currentText();
    // A name in question marks is not delivered by the SAT inputs, so there is no tuning to take
    // over for it.
    if (c.packet->count() == 0 || IsPlaceholder(chosen))
        return;
    const std::array<int, kChannels> feeding = FeedingSatInputs(stream_);
    const SatProgramEntryRecord* entry =
        FindDeliveredProgramPacket(context_.project.satPrograms[slot_.unit], feeding, chosen);
    if (!entry)
        return;
    // Runs downwards, so of several card inputs fed by the same SAT input the highest wins: with
    // feeds 1, 2, 2, 3 and an entry on input 2, index 2 is selected. Without a match the selection
    // stays.
    for (int k = kChannels - 1; k >= 0; --k) {
        if (feeding[k] == entry->input) {
            c.input->setCurrentIndex(k);
            break;
        }
    }
    const bool hex = context_.project.hexDisplay;
    // From here the fields are only filled in; the records follow when the page is stored.
    c.tsId->setText(FormatStreamId(entry->tsId, hex));
    c.onId->setText(FormatStreamId(entry->onId, hex));
    c.satFrequency->setText(QString::number(entry->ifFrequency));
    c.searchMode->setCurrentIndex(static_cast<int>(entry->kind));
    c.symbolRate->setText(ProgramPacketSymbolRate(*entry));
    // Unlike the fields above, the names go straight into the record, as the page has no controls
    // for them.
    StreamProgramNames(card_, stream_, channel) = entry->streamNames;
}

// Reloading renews the packet lists for the new SAT input. After a refused value it is left out,
// since it would overwrite the text the user still has to correct.
void Karte_Quad_SF_Input::ChangeCardInput() {
    if (Store())
        Load();
}

// Only the channel's controls follow the box: storing the page and showing it again here would put the
// stored value in place of a text that the store refuses, and so drop the user's edit.
void Karte_Quad_SF_Input::ConfirmDeleteInputPidFilters(int channel) {
    QCheckBox* active = channels_[channel].active;
    // The leading :: is needed because this method hides the free function of the same name. The
    // last argument limits the outputs concerned to two on two-channel cards.
    if (!::nexo::ConfirmDeleteInputPidFilters(context_.prompter, stream_, channel, active->isChecked(),
                                              fourChannels_ ? kStreamOutputCount : 2)) {
        // The controls have not been touched yet, so ticking the box again undoes the whole
        // change.
        active->setChecked(true);
        return;
    }
    EnableChannel(channel);
}

void Karte_Quad_SF_Input::ToggleHexDisplay() {
    // Has to run before the flag flips: a decimal "10" read after it would be stored as 16.
    StoreChannelIds();
    context_.project.hexDisplay = !context_.project.hexDisplay;
    ShowChannelIds();
}

void Karte_Quad_SF_Input::OpenBitErrorMeasurement(int channel) {
    BitfehlermessungDlg measurement(context_, slot_, channel, window());
    RunModal(measurement);
    // Sent however the dialog was closed, as its result is not looked at.
    emit StatusRefreshRequest();
}

}  // namespace nexo

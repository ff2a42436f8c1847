/*
 * Edits the bus controller's time reference and switching patterns directly in the open project,
 * with one pattern on screen at a time. The constructor takes both channel lists once, builds the
 * widgets and shows the stored values. Choosing another pattern, or storing the dialog, writes the
 * widgets back through StoreSwitchingPattern. The combo boxes carry indexes into the channel
 * lists, with kNoChannel for no choice. Apart from that, the reference card can be asked for its
 * time, either once or again and again by a timer that logs each reading to a test file.
 */
#include "remote/controller/time_sharing_dialog.h"

#include "remote/controller/reference_time.h"

namespace nexo {
namespace {

constexpr int kNoChannel = -1;
constexpr Milliseconds kTimeTestInterval = 20s;

Choices ChannelChoices(const QString& none, const PatternChannels& list) {
    QStringList texts{none};
    for (const ChannelListEntry& entry : list)
        texts << entry.text;
    // Numbering starts at -1, so "none" gets kNoChannel and the channels after it get 0, 1, 2 and
    // so on, which are their places in the list.
    return Numbered(texts, kNoChannel);
}

// Gives null for the "none" entry and also for a combo box without a selection. Otherwise the
// pointer leads into the list, so the list must outlive it and stay unchanged.
const ChannelListEntry* SelectedChannel(const QComboBox* combo, const PatternChannels& list) {
    const int index = SelectedValue(combo).value_or(kNoChannel);
    return index == kNoChannel ? nullptr : &list[index];
}

QLabel* MakeSlotLabel(const QString& name) {
    QLabel* label = MakeValueLabel(name);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Measured on a sample text with room for three more digits, so the label has its width before
    // it holds a text.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(DescribeCardChannel(0, {}) + "000"));
    return label;
}

}  // namespace

ModemConfigZeitPatDlg::ModemConfigZeitPatDlg(Context& context, QWidget* parent)
    : Dialog("Time-shared RF-Channels", parent),
      context_(context),
      timeReferenceList_(ListTimeReferences(context.project)),
      switchableChannelList_(ListSwitchableChannels(context.project)),
      testTimer_(context.busy, kTimeTestInterval, [this] { LogTime(); }) {
    testTimer_.setParent(this);
    Body().addLayout(Column({MakeReferenceGroup(), MakePatternChoice(), MakePatternGroup(), kStretch}));
    AddCloseButton();
    cardDate_->hide();
    timeTest_->setVisible(context.link.traceLogEnabled);

    const TimeReference reference = context.project.busController.timeReference;
    // A stored reference that the list no longer offers shows as "none", and the next store then
    // clears it in the project.
    SelectValue(reference_,
                FindChannel(timeReferenceList_, reference.busAddress, reference.card).value_or(kNoChannel));
    ShowReferenceSlot();
    ShowSwitchingPattern();
}

QGroupBox* ModemConfigZeitPatDlg::MakeReferenceGroup() {
    reference_ = MakeCombo("timeReference", ChannelChoices("none", timeReferenceList_),
                           [this] { ShowReferenceSlot(); });
    reference_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    referenceSlot_ = MakeSlotLabel("referenceSlot");
    // Both fields only display what the card answers, so they take no input.
    for (QLineEdit* shown : {cardTime_, cardDate_}) {
        shown->setEnabled(false);
        shown->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    timeTest_ = MakeButton("timeTest", "time test", [this] { ToggleTimeTest(); });
    // A click on a checkable button flips it by itself. ToggleTimeTest therefore leaves through
    // StopTimeTest whenever no test starts, or the button would stay pressed.
    timeTest_->setCheckable(true);

    auto* form = new QFormLayout;
    form->addRow("Time reference:", Row({reference_, referenceSlot_}));
    form->addRow("Time:",
                 Row({cardTime_, cardDate_, MakeButton("readTime", "&Read time", [this] { ReadTime(); }),
                      timeTest_, kStretch}));
    return Group(
        "Channel for reading time information",
        Column({"The time reference can be a twin analogue satellite card with a valid teletext signal,\n"
                "or a DVB-S to PAL converter card.",
                form}));
}

QLayout* ModemConfigZeitPatDlg::MakePatternChoice() {
    QStringList texts;
    for (int number = 1; number <= kSwitchingPatternCount; ++number)
        texts << QString("%1. Time controlled switching").arg(number);
    pattern_ = MakeCombo("pattern", Numbered(texts), [this] {
        // The rows still hold the old pattern at this point, so they are stored before
        // patternIndex_ moves on. In the reverse order, going from pattern 1 to pattern 2 would
        // overwrite pattern 2 with the entries of pattern 1.
        StoreSwitchingPattern();
        patternIndex_ = *SelectedValue(pattern_);
        ShowSwitchingPattern();
    });
    SelectValue(pattern_, patternIndex_);
    return Row({"Editing  the", pattern_, kStretch});
}

QGroupBox* ModemConfigZeitPatDlg::MakePatternGroup() {
    auto* grid = new QGridLayout;
    // Headings start in column 1 because column 0 holds the row numbers. They occupy grid row 0,
    // so entry 1 sits in grid row 1.
    for (int column = 1; const char* heading : {"Time", "Channel - Program name", "Plug-in slot information"})
        grid->addWidget(new QLabel(heading), 0, column++);
    grid->setColumnStretch(2, 1);

    const Choices channels = ChannelChoices("unassigned", switchableChannelList_);
    for (int number = 1; EntryRow & row : rows_) {
        row.time = MakeEdit(QString("time%1").arg(number), 5);
        row.time->setAlignment(Qt::AlignRight);
        row.time->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Capturing the row by reference works because rows_ is a fixed array inside the dialog,
        // whose elements do not move.
        row.channel = MakeCombo(QString("channel%1").arg(number), channels,
                                [this, &row] { OnEntryChannelSelected(row); });
        row.slot = MakeSlotLabel(QString("slot%1").arg(number));
        const QWidgetList cells{new QLabel(QString("%1.").arg(number)), row.time, row.channel, row.slot};
        for (int column = 0; QWidget * cell : cells)
            grid->addWidget(cell, number, column++);
        ++number;
    }
    patternGroup_ = Group({}, grid);
    patternGroup_->setObjectName("entries");
    return patternGroup_;
}

void ModemConfigZeitPatDlg::ShowReferenceSlot() {
    const ChannelListEntry* reference = SelectedChannel(reference_, timeReferenceList_);
    referenceSlot_->setText(reference ? DescribeCard(*reference) : QString());
}

// Reads from the project and not from what was typed, so a pattern that is left and chosen again
// comes back sorted and with its times in the standard form.
void ModemConfigZeitPatDlg::ShowSwitchingPattern() {
    patternGroup_->setTitle(
        QString("Parameters of the %1. Time controlled switching").arg(patternIndex_ + 1));
    const SwitchingPattern& pattern = context_.project.busController.switchingPattern[patternIndex_];
    for (std::size_t i = 0; i < rows_.size(); ++i)
        ShowSwitchingEntry(rows_[i], pattern[i]);
}

// Unit 0 marks an unused entry, which leaves the row blank and its time locked. Time and slot are
// set after the channel, so they hold even if selecting the channel runs OnEntryChannelSelected.
void ModemConfigZeitPatDlg::ShowSwitchingEntry(EntryRow& row, const SwitchingPatternEntry& entry) {
    const bool used = entry.unit != 0;
    const std::optional<int> channel =
        used ? FindChannel(switchableChannelList_, entry.unit, entry.card.Raw()) : std::nullopt;
    SelectValue(row.channel, channel.value_or(kNoChannel));
    row.time->setEnabled(used);
    row.time->setText(used ? FormatSwitchingTime(entry.minutes) : QString());
    row.slot->setText(used ? DescribeCardChannel(entry.unit, entry.card) : QString());
}

// Going to "unassigned" blanks the row by showing an empty entry. A newly assigned row keeps its
// time text as it is. If that stays empty, it is stored as 0:00.
void ModemConfigZeitPatDlg::OnEntryChannelSelected(EntryRow& row) {
    const ChannelListEntry* channel = SelectedChannel(row.channel, switchableChannelList_);
    if (!channel) {
        ShowSwitchingEntry(row, {});
        return;
    }
    row.time->setEnabled(true);
    row.slot->setText(DescribeCardChannel(channel->busAddress, channel->card));
}

// Stores what is shown, edited or not: "none" clears the time reference, an entry whose card is no longer
// on offer shows as unassigned, so it is emptied, and a stored time beyond the day is read from its text.
void ModemConfigZeitPatDlg::StoreSwitchingPattern() {
    BusControllerRecord& controller = context_.project.busController;
    const ChannelListEntry* reference = SelectedChannel(reference_, timeReferenceList_);
    controller.timeReference =
        reference ? TimeReference{reference->busAddress, reference->card.Raw()} : TimeReference{};

    SwitchingPattern& pattern = controller.switchingPattern[patternIndex_];
    // Cleared first, so a row without a channel leaves a zeroed entry, whose unit 0 means unused.
    pattern = {};
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const ChannelListEntry* channel = SelectedChannel(rows_[i].channel, switchableChannelList_);
        if (!channel)
            continue;
        // The time is stored in minutes after midnight: "8:05" becomes 8 * 60 + 5 = 485.
        pattern[i] = {channel->busAddress, channel->card, Le16(ParseSwitchingTime(rows_[i].time->text()))};
    }
    // Gaps stay where they are. With 20:00 in row 1, nothing in row 2 and 6:30 in row 3, row 1
    // gets 6:30 and row 3 gets 20:00.
    SortByTime(pattern);
    // Has to come after the pattern is written, since the patterns in use decide whether the
    // reference set above is kept.
    DropUnusedTimeReference(controller);
}

// Nothing typed here is refused, as a text that is no time counts as midnight.
bool ModemConfigZeitPatDlg::Store() {
    StoreSwitchingPattern();
    return true;
}

// Accepting and rejecting a dialog both end here, so the timer is stopped before the window closes
// and no further reading is logged.
void ModemConfigZeitPatDlg::done(int result) {
    StopTimeTest();
    Dialog::done(result);
}

void ModemConfigZeitPatDlg::ReadTime() {
    const ChannelListEntry* reference = SelectedChannel(reference_, timeReferenceList_);
    if (!reference)
        return;
    const BusyGuard guard(context_.busy);
    const std::optional<ReferenceTime> card = ReadReferenceCardTime(context_.link, reference->slot);
    if (!card)
        return;
    cardTime_->setText(card->time);
    // The time is shown even when the reading is not valid, while the date then stays as it was. A
    // valid reading without a date hides the date field.
    if (card->valid) {
        cardDate_->setText(card->date);
        cardDate_->setHidden(card->date.isEmpty());
    }
}

void ModemConfigZeitPatDlg::ToggleTimeTest() {
    const ChannelListEntry* reference = SelectedChannel(reference_, timeReferenceList_);
    // A running test ends on the second click, whether or not a reference is still selected.
    if (testTimer_.isActive() || !reference)
        return StopTimeTest();
    const std::optional<QString> path = context_.prompter.ChooseFile({.purpose = FileRequest::Purpose::Save,
                                                                      .start = context_.folder.Root(),
                                                                      .filter = "Zeit-Test (*.tst)",
                                                                      .suffix = "tst"});
    if (!path || !CreateTimeTestFile(context_.prompter, *path))
        return StopTimeTest();

    testFile_ = *path;
    // Remembered for the whole test, so choosing another reference meanwhile does not change the
    // card that is being logged.
    testedSlot_ = reference->slot;
    // Started before the first reading, which is taken at once and not after 20 seconds. If that
    // reading fails, LogTime stops the timer. Started afterwards, it would run on with the button
    // released.
    testTimer_.start();
    LogTime();
}

void ModemConfigZeitPatDlg::LogTime() {
    const BusyGuard guard(context_.busy);
    const std::optional<ReferenceTime> card = ReadReferenceCardTime(context_.link, testedSlot_);
    if (card)
        cardTime_->setText(card->time);
    // The first failed reading or failed write ends the test, so a fault is not repeated every 20
    // seconds.
    if (!card || !AppendTimeTestLine(context_.prompter, testFile_, context_.clock.LocalTime(), *card))
        StopTimeTest();
}

// Can be called with no test running, as it then only confirms the stopped state.
void ModemConfigZeitPatDlg::StopTimeTest() {
    testTimer_.stop();
    timeTest_->setChecked(false);
}

}  // namespace nexo

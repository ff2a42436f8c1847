#include "measurement/level_dialog.h"

#include "core/link/base_unit.h"
#include "core/project/card_stream_record.h"
#include "core/project/stream_channels.h"

namespace nexo {
namespace {

constexpr Milliseconds kWriteLockTime = 3s;

}  // namespace

LevelDialog::LevelDialog(Context& context, SlotId slot, WriteLock lock, QWidget* parent)
    : Dialog("Adjustment", parent),
      context_(context),
      slot_(slot),
      type_(context.project.TypeOf(slot)),
      lock_(lock),
      timer_(context.busy, 100ms, [this] { Tick(); }) {
    AddButton("read", "Parameter &read", [this] { ReadLevelsFromCard(); });
    AddButton("write", "Parameter &write", [this] { WriteLevelsToCard(); });
    AddCloseButton();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void LevelDialog::Tick() {
    if (context_.clock.Now() < lockEnd_)
        return;
    timer_.stop();
    writeLocked_ = false;
    if (writeRepeat_)
        WriteLevelsToCard();
}

// A write that waits for the card's lock to pass is sent before the window goes: otherwise the card would
// keep other levels than the window last showed.
void LevelDialog::done(int result) {
    if (writeRepeat_) {
        const BusyGuard guard(context_.busy);
        context_.clock.WaitMs(std::max(lockEnd_ - context_.clock.Now(), 0ms));
        Send();
    }
    timer_.stop();
    Dialog::done(result);
}

// A level between two entries (a card trimmed in tenths of a dB) shows the entry above it, and is stored only
// when another entry is chosen: opening and closing the window would otherwise round the card's level to the
// list's steps, a change that no one made.
QComboBox* LevelDialog::MakeLevelList(const QString& name, const LevelScale& scale, Byte& level) {
    return bindings_.Bind(MakeCombo(name, scale.Entries()),
                          FieldAccess<int>{[scale, &level] { return scale.EntryOf(level); },
                                           [scale, &level](const int& chosen) {
                                               if (chosen != scale.EntryOf(level))
                                                   level = LowByte(chosen);
                                           }},
                          Unlisted::Kept());
}

QGroupBox* LevelDialog::LevelGroup(const QString& title, const std::vector<FormRow>& rows,
                                   int rowsPerColumn) {
    if (std::ssize(rows) <= rowsPerColumn)
        return Group(title, Form(rows));
    const auto middle = rows.begin() + rowsPerColumn;
    QHBoxLayout* columns = Row({Form({rows.begin(), middle}), Form({middle, rows.end()})});
    columns->insertSpacing(1, rows.front().field->fontMetrics().height());
    return Group(title, columns);
}

// Only what the user chose: after a read that broke off, the lists still show what the project had, and
// storing that over the levels just read is no choice of the user's.
bool LevelDialog::Store() {
    const Bytes before = LevelBytes();
    const bool stored = bindings_.Store();
    if (!edited_)
        return stored;
    const Bytes after = LevelBytes();
    LevelChoice choice;
    for (std::size_t i = 0; i < choice.block.size(); ++i)
        choice.block.set(i, after[i] != before[i]);
    for (std::size_t i = 0; i < choice.extensionOutputs.size(); ++i) {
        const std::size_t at = choice.block.size() + i;
        choice.extensionOutputs.set(i, after.size() > at && after[at] != before[at]);
    }
    context_.project.ChooseLevels(slot_, choice);
    return stored;
}

void LevelDialog::showEvent(QShowEvent* event) {
    if (!watchingEdits_) {
        watchingEdits_ = true;
        for (QComboBox* list : findChildren<QComboBox*>())
            connect(list, &QComboBox::activated, this, [this] { edited_ = true; });
        for (QLineEdit* edit : findChildren<QLineEdit*>())
            connect(edit, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    }
    Dialog::showEvent(event);
}

// All that the window's lists and fields may store: the level block of the card record, and the levels of the
// outputs that a four-output card keeps in its stream record.
Bytes LevelDialog::LevelBytes() const {
    Bytes bytes(Card().levels.begin(), Card().levels.end());
    if (HasExtensionOutputs(type_)) {
        for (int output = kFirstExtensionChannel; output < kStreamOutputCount; ++output)
            bytes.push_back(StreamOutput(Card(), context_.project.Stream(slot_), output).level);
    }
    return bytes;
}

void LevelDialog::ReadLevelsFromCard() {
    const BusyGuard guard(context_.busy);
    if (!IdentifyBaseUnit(context_.link, slot_) || !ReadLevels())
        return;
    writeLocked_ = false;
    edited_ = false;
    ShowLevels();
}

void LevelDialog::WriteLevelsToCard() {
    const BusyGuard guard(context_.busy);
    Store();  // A refused value stays as it was, and the others are sent.
    if (writeLocked_)
        writeRepeat_ = true;
    else
        Send();
}

void LevelDialog::Send() {
    writeRepeat_ = false;
    if (!WriteLevels() || lock_ == WriteLock::None)
        return;
    writeLocked_ = true;
    lockEnd_ = context_.clock.Now() + kWriteLockTime;
    timer_.start();
}

}  // namespace nexo

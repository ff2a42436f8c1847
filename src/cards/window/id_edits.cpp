/*
 * Keeps edits of 16-bit numbers in step with their fields and with a decimal/hex flag that lives
 * outside this object. Bindings carry values between field and text; a base button flips the flag
 * and rewrites the edits from their texts, so that typing not yet stored survives the switch.
 */
#include "cards/window/id_edits.h"

#include "cards/window/value_fields.h"

namespace nexo {

QWidget* IdEdits::Add(const QString& name, int maxLength, Le16& field) {
    Entry& entry = AddEntry(MakeIdEdit(name, maxLength), MakeBaseButton(name + "Base"), field);
    QWidget* panel = Panel(name + "Row", Row({entry.edit, entry.base}));
    panel->setFocusProxy(entry.edit);
    return panel;
}

IdEdits::Pair IdEdits::AddPair(std::array<QString, 2> names, const QString& baseName, int maxLength,
                               Le16& firstField, Le16& secondField) {
    QPushButton* base = MakeBaseButton(baseName);
    Entry& one = AddEntry(MakeIdEdit(names[0], maxLength), base, firstField);
    Entry& other = AddEntry(MakeIdEdit(names[1], maxLength), base, secondField);
    one.pair = other.pair = true;
    return {one.edit, other.edit, base};
}

QLineEdit* IdEdits::MakeIdEdit(const QString& name, int maxLength) {
    constexpr int kShownCharacters = 5;
    return maxLength == kAnyLength ? MakeUnlimitedEdit(name, kShownCharacters) : MakeEdit(name, maxLength);
}

QPushButton* IdEdits::MakeBaseButton(const QString& name) {
    QPushButton* base = MakeButton(name, {}, [this] { ToggleIdDisplayBase(); });
    base->setFixedWidth(base->fontMetrics().horizontalAdvance("  dec.  "));
    return base;
}

IdEdits::Entry& IdEdits::AddEntry(QLineEdit* edit, QPushButton* base, Le16& field) {
    // The bindings hold references to the entry, and AddPair uses its first entry after adding the
    // second. A deque leaves its elements in place when it grows at the end; a vector could move
    // them.
    Entry& entry = entries_.emplace_back(Entry{edit, base, &field});
    bindings_.Add([&entry, this] { Show(entry, *entry.field); },
                  [&entry] {
                      *entry.field = ParseIdText(entry);
                      return true;
                  });
    return entry;
}

void IdEdits::Set(Le16& field, std::uint16_t value) {
    field = value;
    const auto entry = std::ranges::find(entries_, &field, &Entry::field);
    // A field without an entry is still set, there is just no edit to show it.
    if (entry != entries_.end())
        Show(*entry, value);
}

void IdEdits::PairWith(IdEdits& other) {
    partner_ = &other;
    other.partner_ = this;
}

// The flag is flipped once for both pages. The partner only redraws by its own reference, so both
// must be built on the same bool.
void IdEdits::ToggleIdDisplayBase() {
    hexDisplay_ = !hexDisplay_;
    ShowInNewBase();
    if (partner_)
        partner_->ShowInNewBase();
}

void IdEdits::ShowInNewBase() {
    for (Entry& entry : entries_) {
        // Parsed before Show changes `shownInHex`: the text "10" shown in hex is 16, but would be
        // read as 10 afterwards.
        const std::uint16_t value = ParseIdText(entry);
        if (style_.switchStores)
            *entry.field = value;
        Show(entry, value);
    }
    // Runs after the loop, when all fields of this page hold their new values.
    if (style_.switchStores && style_.switchStored)
        style_.switchStored();
}

void IdEdits::Show(Entry& entry, std::uint16_t value) const {
    entry.shownInHex = hexDisplay_;
    const QString text =
        hexDisplay_ ? FormatHex4(value) : QString::number(value).rightJustified(style_.decimalDigits, '0');
    // The limit must grow before the text is set, and it never shrinks: 65535 raises a limit of 4
    // to 5.
    entry.edit->setMaxLength(
        std::max<int>(entry.edit->maxLength(), text.size()));  // A cut text is another number.
    entry.edit->setText(text);
    const QString word = hexDisplay_ ? style_.hexCaption : style_.decimalCaption;
    entry.base->setText(entry.pair ? word + "\n\n" + word : word);
}

// A text that starts with no digit keeps the stored value.
std::uint16_t IdEdits::ParseIdText(const Entry& entry) {
    // A sign before the digits is read too, and the result wraps to 16 bits: decimal "-1" gives
    // 65535, "65537" gives 1.
    return ParseId(entry.edit->text(), entry.shownInHex ? IdBase::Hex : IdBase::Decimal)
        .value_or(*entry.field);
}

}  // namespace nexo

#include "cards/common/id_edits.h"

#include "core/project/number_text.h"

namespace nexo {

namespace {

int DigitValue(QChar character, int base) {
    const int decimal = character.digitValue();
    if (decimal >= 0 && decimal < base)
        return decimal;
    const char letter = character.toLower().toLatin1();
    return base == 16 && letter >= 'a' && letter <= 'f' ? letter - 'a' + 10 : -1;
}

}  // namespace

QWidget* IdEdits::Add(const QString& name, int maxLength, Le16& field) {
    const Entry entry{MakeEdit(name, maxLength),
                      MakeButton(name + "Base", {}, [this] { ToggleIdDisplayBase(); }), &field};
    entry.base->setFixedWidth(entry.base->fontMetrics().horizontalAdvance("  dec.  "));
    entries_.push_back(entry);
    bindings_.Add([=, this] { Show(entry, *entry.field); },
                  [=, this] {
                      *entry.field = ParseIdText(entry, hexDisplay_);
                      return true;
                  });

    QWidget* panel = Panel(name + "Row", Row({entry.edit, entry.base}));
    panel->setFocusProxy(entry.edit);
    return panel;
}

void IdEdits::PairWith(IdEdits& other) {
    partner_ = &other;
    other.partner_ = this;
}

void IdEdits::ToggleIdDisplayBase() {
    hexDisplay_ = !hexDisplay_;
    ShowInNewBase();
    if (partner_)
        partner_->ShowInNewBase();
}

void IdEdits::ShowInNewBase() const {
    for (const Entry& entry : entries_)
        Show(entry, ParseIdText(entry, !hexDisplay_));
}

void IdEdits::Show(const Entry& entry, std::uint16_t value) const {
    const QString text =
        hexDisplay_ ? FormatHex4(value) : QString::number(value).rightJustified(style_.decimalDigits, '0');
    entry.edit->setMaxLength(
        std::max<int>(entry.edit->maxLength(), text.size()));  // A cut text is another number.
    entry.edit->setText(text);
    entry.base->setText(hexDisplay_ ? style_.hexCaption : style_.decimalCaption);
}

// The digits at the start count, so that "12AB" in decimal is 12; a text that starts with none keeps the
// stored value. Like the 16-bit field, the value wraps.
std::uint16_t IdEdits::ParseIdText(const Entry& entry, bool hex) {
    const QString text = entry.edit->text().trimmed();
    const int base = hex ? 16 : 10;
    std::uint32_t value = 0;
    qsizetype digits = 0;
    for (int digit = 0; digits < text.size() && (digit = DigitValue(text[digits], base)) >= 0; ++digits)
        value = (value * base + static_cast<std::uint32_t>(digit)) & 0xFFFF;
    return digits > 0 ? static_cast<std::uint16_t>(value) : std::uint16_t{*entry.field};
}

}  // namespace nexo

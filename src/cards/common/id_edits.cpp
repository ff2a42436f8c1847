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

// Read as the card's own tools read them: an optional sign, in hexadecimal an optional "0x", then the digits
// at the start, so that "12AB" in decimal is 12 and "-1" is 65535. A text without digits keeps the stored
// value. Like the 16-bit field, the value wraps.
std::uint16_t IdEdits::ParseIdText(const Entry& entry, bool hex) {
    const QString text = entry.edit->text().trimmed();
    const int base = hex ? 16 : 10;
    qsizetype at = 0;
    const bool negative = text.startsWith('-');
    if (negative || text.startsWith('+'))
        ++at;
    if (hex && text.mid(at, 2).compare("0x", Qt::CaseInsensitive) == 0 && at + 2 < text.size() &&
        DigitValue(text[at + 2], base) >= 0)
        at += 2;
    std::uint32_t value = 0;
    const qsizetype first = at;
    for (int digit = 0; at < text.size() && (digit = DigitValue(text[at], base)) >= 0; ++at)
        value = (value * base + static_cast<std::uint32_t>(digit)) & 0xFFFF;
    if (at == first)
        return *entry.field;
    return static_cast<std::uint16_t>(negative ? (0x10000 - value) & 0xFFFF : value);
}

}  // namespace nexo

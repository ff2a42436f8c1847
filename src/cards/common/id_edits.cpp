#include "cards/common/id_edits.h"

#include "core/project/number_text.h"

namespace nexo {

QWidget* IdEdits::Add(const QString& name, int maxLength, Le16& field) {
    const Entry entry{MakeEdit(name, maxLength),
                      MakeButton(name + "Base", {}, [this] { ToggleIdDisplayBase(); }), &field};
    entry.base->setFixedWidth(entry.base->fontMetrics().horizontalAdvance("  dec.  "));
    entries_.push_back(entry);
    bindings_.Add([=, this] { Show(entry, *entry.field); },
                  [=, this] {
                      *entry.field = ParseIdText(entry);
                      return true;
                  });

    QWidget* panel = Panel(name + "Row", Row({entry.edit, entry.base}));
    panel->setFocusProxy(entry.edit);
    return panel;
}

void IdEdits::ToggleIdDisplayBase() {
    std::vector<std::uint16_t> values;
    for (const Entry& entry : entries_)
        values.push_back(ParseIdText(entry));
    hexDisplay_ = !hexDisplay_;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        Show(entries_[i], values[i]);
}

void IdEdits::Show(const Entry& entry, std::uint16_t value) const {
    const QString text = hexDisplay_ ? FormatHex4(value) : QString::number(value);
    entry.edit->setMaxLength(
        std::max<int>(entry.edit->maxLength(), text.size()));  // A cut text is another number.
    entry.edit->setText(text);
    entry.base->setText(hexDisplay_ ? "hex." : "dec.");
}

std::uint16_t IdEdits::ParseIdText(const Entry& entry) const {
    bool valid = false;
    const std::uint16_t value = entry.edit->text().toUShort(&valid, hexDisplay_ ? 16 : 10);
    return valid ? value : std::uint16_t{*entry.field};
}

}  // namespace nexo

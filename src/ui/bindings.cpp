/*
 * Carries values between record fields and controls through a list of load and store closures, run
 * in the order they were added. Each Add or Bind call appends one pair, which holds the control
 * and a way to reach its field. Load and Store walk the list and skip entries whose condition does
 * not hold. The shown_text overloads let the header's templates treat a line edit and an editable
 * list alike.
 */
#include "ui/bindings.h"

namespace nexo {

namespace shown_text {

void Show(QLineEdit* edit, const QString& text) {
    edit->setText(text);  // clears the modified mark; only typing sets it
}

void Show(QComboBox* combo, const QString& text) {
    // A text with no item gives -1, which clears the selection and the edit, so the text has to be
    // set last.
    combo->setCurrentIndex(combo->findText(text));
    combo->setEditText(text);
}

QString Text(const QLineEdit* edit) {
    return edit->text();
}

QString Text(const QComboBox* combo) {
    return combo->currentText();
}

void WatchChoices(QLineEdit*, Action) {}

void WatchChoices(QComboBox* combo, Action chosen) {
    QObject::connect(combo, &QComboBox::activated, combo, chosen);
    // Null unless the list is already editable, so make it editable before binding it, or typing
    // goes unnoticed.
    if (QLineEdit* edit = combo->lineEdit())
        QObject::connect(edit, &QLineEdit::textEdited, combo, chosen);
}

// Pages that fill in a text for the user (a channel's frequency) mark it as edited.
bool MarkedEdited(const QLineEdit* edit) {
    return edit->isModified();
}

// Typing in a list is noted through WatchChoices instead; a text set by code shows up when
// ShownValue compares texts.
bool MarkedEdited(const QComboBox*) {
    return false;
}

void PointAt(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
}

void PointAt(QComboBox* combo) {
    combo->setFocus();
    if (QLineEdit* edit = combo->lineEdit())
        edit->selectAll();
}

}  // namespace shown_text

QLineEdit* Bindings::AddEdit(QLineEdit* edit, std::function<QString()> show,
                             std::function<bool(const QString&)> store) {
    Add([=] { edit->setText(show()); },
        [=] {
            if (store(edit->text()))
                return true;
            shown_text::PointAt(edit);
            return false;
        });
    return edit;
}

QLabel* Bindings::AddLabel(QLabel* label, std::function<QString()> show) {
    Add([=] { label->setText(show()); }, [] { return true; });
    return label;
}

QCheckBox* Bindings::Bind(QCheckBox* box, Byte& field) {
    // Any non-zero byte ticks the box, but the store writes only 0 or 1: a loaded 5 comes back as
    // 1.
    Add([box, &field] { box->setChecked(field != 0); },
        [box, &field] {
            field = box->isChecked();
            return true;
        });
    return box;
}

std::optional<int> Unlisted::Shown(const QComboBox* combo, int stored) const {
    // With items 0, 1 and 2 and a default of 0, a stored 2 shows as 2 and a stored 7 as 0.
    if (combo->findData(stored) >= 0)
        return stored;
    if (code_ && combo->findData(*code_) >= 0)
        return code_;
    return std::nullopt;
}

void Unlisted::Select(QComboBox* combo, int stored) const {
    const std::optional<int> shown = Shown(combo, stored);
    combo->setCurrentIndex(shown ? combo->findData(*shown) : -1);
}

int Unlisted::Stored(const QComboBox* combo, int stored) {
    return SelectedValue(combo).value_or(stored);
}

QComboBox* Bindings::Bind(QComboBox* combo, FieldAccess<int> field, Unlisted unlisted) {
    Add([=] { unlisted.Select(combo, field.get()); },
        [=] {
            if (const std::optional<int> code = SelectedValue(combo))
                field.set(*code);
            // An empty selection leaves the field alone and is no refusal, so Store carries on.
            return true;
        });
    return combo;
}

void Bindings::Load() const {
    for (const Entry& entry : entries_) {
        if (entry.Applies())
            entry.load();
    }
}

bool Bindings::Store() const {
    // The closures made by Bind share this flag: once it is set, later refusals in the same store
    // are not told.
    turn_->refused = false;
    for (const Entry& entry : entries_) {
        if (!entry.Applies() || entry.store())
            continue;
        turn_->refused = true;
        // Entries before the refused one have already been written and stay so.
        if (after_ == AfterRefusal::Stop)
            return false;
    }
    return !turn_->refused;
}

}  // namespace nexo

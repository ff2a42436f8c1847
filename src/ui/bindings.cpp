#include "ui/bindings.h"

namespace nexo {

QLineEdit* Bindings::AddEdit(QLineEdit* edit, std::function<QString()> show,
                             std::function<bool(const QString&)> store, ShownInexactly inexact) {
    // setText() clears the modified mark; only typing sets it.
    Add([=] { edit->setText(show()); },
        [=] {
            if (inexact && !edit->isModified() && inexact())
                return true;
            if (store(edit->text()))
                return true;
            edit->setFocus();
            edit->selectAll();
            return false;
        });
    return edit;
}

QComboBox* Bindings::AddEditableCombo(QComboBox* combo, Action show,
                                      std::function<bool(const QString&)> store, ShownInexactly inexact) {
    const auto edited = std::make_shared<bool>(false);
    QObject::connect(combo, &QComboBox::activated, combo, [edited] { *edited = true; });
    if (QLineEdit* edit = combo->lineEdit())
        QObject::connect(edit, &QLineEdit::textEdited, combo, [edited] { *edited = true; });
    Add(
        [=] {
            show();
            *edited = false;
        },
        [=] {
            if (inexact && !*edited && inexact())
                return true;
            if (store(combo->currentText()))
                return true;
            combo->setFocus();
            if (QLineEdit* edit = combo->lineEdit())
                edit->selectAll();
            return false;
        });
    return combo;
}

QLabel* Bindings::AddLabel(QLabel* label, std::function<QString()> show) {
    Add([=] { label->setText(show()); }, [] { return true; });
    return label;
}

QCheckBox* Bindings::Bind(QCheckBox* box, Byte& field) {
    Add([box, &field] { box->setChecked(field != 0); },
        [box, &field] {
            field = box->isChecked();
            return true;
        });
    return box;
}

QComboBox* Bindings::AddCombo(QComboBox* combo, std::function<int()> get, std::function<void(int)> set) {
    Add([=] { SelectValue(combo, get()); },
        [=] {
            if (const std::optional<int> value = SelectedValue(combo))
                set(*value);
            return true;
        });
    return combo;
}

void Bindings::Load() const {
    for (const Entry& entry : entries_)
        entry.load();
}

bool Bindings::Store() const {
    return std::ranges::all_of(entries_, [](const Entry& entry) { return entry.store(); });
}

}  // namespace nexo

// Ties controls to record fields, so that loading and storing are written once for both.
#pragma once

#include "core/project/fields.h"
#include "ui/controls.h"

namespace nexo {

// Each Bind returns its control, so it can stand inside a layout. The fields must outlive the bindings.
class Bindings {
public:
    // `store` returns false to refuse a value, after telling the user why.
    void Add(Action load, std::function<bool()> store) {
        entries_.push_back({std::move(load), std::move(store)});
    }

    template <std::size_t N>
    QLineEdit* Bind(QLineEdit* edit, FixedText<N>& field) {
        edit->setMaxLength(std::min(edit->maxLength(), FixedText<N>::kMaxLength));
        AddEdit(
            edit, [&field] { return field.Text(); },
            [&field](const QString& text) {
                field.Set(text);
                return true;
            });
        return edit;
    }

    // A text that needs converting. It is stored only when it differs from what the field would show, so
    // an odd stored value survives a window that is merely opened and closed.
    QLineEdit* AddEdit(QLineEdit* edit, std::function<QString()> show,
                       std::function<bool(const QString&)> store);

    // A value that is only shown.
    QLabel* AddLabel(QLabel* label, std::function<QString()> show);

    // `inverted`: the box is ticked while the flag is clear.
    template <typename Flag>
    QCheckBox* Bind(QCheckBox* box, Flags<Flag>& flags, Flag flag, bool inverted = false) {
        Add([=, &flags] { box->setChecked(flags.Has(flag) != inverted); },
            [=, &flags] {
                if (flags.Has(flag) != (box->isChecked() != inverted))
                    flags.Set(flag, box->isChecked() != inverted);
                return true;
            });
        return box;
    }

    // A byte that is 0 or 1.
    QCheckBox* Bind(QCheckBox* box, Byte& field);

    // A list without a selection keeps the stored value.
    QComboBox* AddCombo(QComboBox* combo, std::function<int()> get, std::function<void(int)> set);

    // A number or an enumeration that holds the value of one of the combo's choices.
    template <typename Value>
    QComboBox* Bind(QComboBox* combo, Value& field) {
        return AddCombo(
            combo, [&field] { return static_cast<int>(field); },
            [&field](int value) { field = static_cast<Value>(value); });
    }

    // One bit, or a field of several.
    template <typename Flag>
    QComboBox* Bind(QComboBox* combo, Flags<Flag>& flags, Flag field) {
        return AddCombo(
            combo, [=, &flags] { return flags.Field(field); },
            [=, &flags](int value) { flags.SetField(field, value); });
    }

    void Load() const;
    // In the order of binding; stops at the first refusal.
    bool Store() const;

private:
    struct Entry {
        Action load;
        std::function<bool()> store;
    };

    std::vector<Entry> entries_;
};

}  // namespace nexo

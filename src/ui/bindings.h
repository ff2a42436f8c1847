// Ties controls to record fields, so that loading and storing are written once for both.
//
// The store rule lives here: every store writes what each control shows, whether or not the user changed
// it, so that a card is never programmed with other values than its window shows. The one exception is a
// text that cannot show its field's value exactly (a finer frequency than its digits, a code that no text
// stands for): such a value is kept until the user edits the text, so that merely opening a window never
// rounds away a value that came from the card. A list without a selection keeps the stored value too.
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

    // True while the field holds a value that the text cannot show exactly. Each binding that passes one
    // says at the field which values those are.
    using ShownInexactly = std::function<bool()>;

    // A text that needs converting. It is stored on every store, unless `inexact` says that the field
    // holds what the text can't show and the user has not edited the text since it was loaded.
    QLineEdit* AddEdit(QLineEdit* edit, std::function<QString()> show,
                       std::function<bool(const QString&)> store, ShownInexactly inexact = {});

    // An editable list whose text is stored as an edit's is. Choosing an item counts as typing it.
    QComboBox* AddEditableCombo(QComboBox* combo, Action show, std::function<bool(const QString&)> store,
                                ShownInexactly inexact = {});

    // A value that is only shown.
    QLabel* AddLabel(QLabel* label, std::function<QString()> show);

    // `inverted`: the box is ticked while the flag is clear.
    template <typename Flag>
    QCheckBox* Bind(QCheckBox* box, Flags<Flag>& flags, Flag flag, bool inverted = false) {
        Add([=, &flags] { box->setChecked(flags.Has(flag) != inverted); },
            [=, &flags] {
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

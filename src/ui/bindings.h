// Ties controls to record fields, so that loading and storing are written once for both.
//
// The store rule lives here: every store writes what each control shows, whether or not the user changed
// it, so that a card is never programmed with other values than its window shows. The one exception is a
// value that its text cannot show: where showing the value and reading the shown text back would give
// another value, or a refusal, the value is kept until the user edits the control. So merely opening a
// window never changes a value that came from the card, and such a value never keeps the user on a page.
// A list without a selection keeps the stored value too.
#pragma once

#include <memory>

#include "core/project/fields.h"
#include "core/prompter.h"
#include "ui/controls.h"

namespace nexo {

// How the texts of one kind of value (a frequency, a symbol rate, ...) read into their field.
template <typename Value>
struct TextKind {
    std::function<QString(const Value&)> show;
    // What a text stores, or nothing when it can't be right. It writes nothing and tells no one.
    std::function<std::optional<Value>(const QString&)> read;
    // What the user is told when a text is refused.
    Message refusal;
    // A further rule on what is typed, judged as the other fields stand when the text is read (a band that
    // holds while an output is on): what the user is told of a text that it refuses, or nothing.
    std::function<std::optional<Message>(const QString&)> check;
    // What a field holds that was never set, where the kind has such a value: it shows a default, which is
    // then stored like any other text.
    std::optional<Value> unset;

    // What a text stores under every rule of the kind, or nothing; `refused` then tells why.
    std::optional<Value> Accept(const QString& text, Message* refused = nullptr) const {
        if (check) {
            if (std::optional<Message> message = check(text)) {
                if (refused)
                    *refused = std::move(*message);
                return std::nullopt;
            }
        }
        std::optional<Value> value = read(text);
        if (!value && refused)
            *refused = refusal;
        return value;
    }
};

namespace shown_text {
// What a value binding does with its control: a line edit, or an editable list.
void Show(QLineEdit* edit, const QString& text);
void Show(QComboBox* combo, const QString& text);
QString Text(const QLineEdit* edit);
QString Text(const QComboBox* combo);
// Choosing an item of a list counts as editing it, even where the item shows the same text.
void WatchChoices(QLineEdit* edit, Action chosen);
void WatchChoices(QComboBox* combo, Action chosen);
bool MarkedEdited(const QLineEdit* edit);
bool MarkedEdited(const QComboBox* combo);
// After a refusal: the user is taken to the text to correct it.
void PointAt(QLineEdit* edit);
void PointAt(QComboBox* combo);
}  // namespace shown_text

// A value shown in a control by its kind. Where the shown text would not give the value back, or would be
// refused, the value is kept until the user edits the control (types in it, or chooses an item). That is
// asked when the value is stored, so that a refusal that depends on other fields (an output with a program)
// is judged as they stand then. Copies share the control and what it showed.
template <typename Value, typename Control>
class ShownValue {
public:
    // Shows nothing until a constructed one is assigned to it.
    ShownValue() = default;
    ShownValue(Control* control, TextKind<Value> kind) : state_(std::make_shared<State>()) {
        state_->control = control;
        state_->kind = std::move(kind);
        shown_text::WatchChoices(control, [state = std::weak_ptr(state_)] {
            if (const auto held = state.lock())
                held->chosen = true;
        });
    }

    Control* control() const { return state_->control; }

    void Show(const Value& value) const {
        State& state = *state_;
        shown_text::Show(state.control, state.kind.show(value));
        state.shown = shown_text::Text(state.control);
        state.value = value;
        state.chosen = false;
    }

    // True while the control shows, unedited, a value that its text can't give back.
    bool Keeps() const {
        const State& state = *state_;
        if (!state.value || state.kind.unset == *state.value)
            return false;
        const bool edited = state.chosen || shown_text::MarkedEdited(state.control) ||
                            shown_text::Text(state.control) != state.shown;
        return !edited && state.kind.Accept(state.shown) != *state.value;
    }

    // What the text stores. Nothing when it can't be right: the user has then been told why, and is at the
    // control to correct it.
    std::optional<Value> Read(Prompter& prompter) const {
        const State& state = *state_;
        Message refused;
        std::optional<Value> value = state.kind.Accept(shown_text::Text(state.control), &refused);
        if (!value) {
            prompter.Show(refused);
            shown_text::PointAt(state.control);
        }
        return value;
    }

    // What the field becomes: `current` while the control keeps it, else what the text stores.
    std::optional<Value> Take(Prompter& prompter, const Value& current) const {
        return Keeps() ? std::optional(current) : Read(prompter);
    }

private:
    struct State {
        Control* control = nullptr;
        TextKind<Value> kind;
        QString shown;
        std::optional<Value> value;  // as shown
        bool chosen = false;
    };

    std::shared_ptr<State> state_;
};

// Where a value lies when it is more than one field, or a field found only when it is needed.
template <typename Value>
struct FieldAccess {
    std::function<Value()> get;
    std::function<void(const Value&)> set;
};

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

    // A text that needs converting, stored on every store. For a value of a kind, bind it with its kind
    // instead: only that keeps what its text can't show.
    QLineEdit* AddEdit(QLineEdit* edit, std::function<QString()> show,
                       std::function<bool(const QString&)> store);

    // A value of a kind, in an edit or an editable list. A text that the kind refuses keeps the stored value
    // and the user at the control.
    template <typename Value, typename Control>
    Control* Bind(Control* control, FieldAccess<Value> field, TextKind<Value> kind, Prompter& prompter) {
        const ShownValue<Value, Control> shown(control, std::move(kind));
        Add([shown, field] { shown.Show(field.get()); },
            [shown, field, &prompter] {
                if (shown.Keeps())
                    return true;
                const std::optional<Value> value = shown.Read(prompter);
                if (value)
                    field.set(*value);
                return value.has_value();
            });
        return control;
    }
    template <typename Value, typename Control>
    Control* Bind(Control* control, Value& field, TextKind<Value> kind, Prompter& prompter) {
        return Bind(
            control,
            FieldAccess<Value>{[&field] { return field; }, [&field](const Value& value) { field = value; }},
            std::move(kind), prompter);
    }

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

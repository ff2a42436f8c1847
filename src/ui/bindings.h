// Ties controls to record fields, so that loading and storing are written once for both.
//
// The store rule lives here: every store writes what each control shows, whether or not the user changed
// it, so that a card is never programmed with other values than its window shows. Where a stored value has
// no text or item of its own, the kind of value says what it shows (a rate whose leading digits are 0 shows
// the usual rate; a code that a list lacks shows its default item), and that is shown and stored like any
// other. Only a value that has no such display, or whose shown text the store would refuse, is kept until
// the user edits its control. So merely opening a window never locks it on a value that came from the card.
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
    // What a stored value shows as, where that is another value (a rate whose leading digits are 0 shows the
    // usual rate): that is then shown and stored like a typed text. Without it each value shows as itself.
    std::function<Value(const Value&)> normalise;

    Value Normalised(const Value& value) const { return normalise ? normalise(value) : value; }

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

// A value shown in a control by its kind, normalised as the kind says. Where the shown text would not give
// that value back, or would be refused, the value is kept until the user edits the control (types in it, or
// chooses an item). That is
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
        state.value = state.kind.Normalised(value);
        shown_text::Show(state.control, state.kind.show(*state.value));
        state.shown = shown_text::Text(state.control);
        state.chosen = false;
    }

    // True while the control shows, unedited, a value that its text can't give back.
    bool Keeps() const {
        const State& state = *state_;
        if (!state.value)
            return false;
        const bool edited = state.chosen || shown_text::MarkedEdited(state.control) ||
                            shown_text::Text(state.control) != state.shown;
        return !edited && state.kind.Accept(state.shown) != *state.value;
    }

    // What the text stores. Nothing when it can't be right: the user has then been told why, and is at the
    // control to correct it; without a prompter (a refusal told before) nothing is said.
    std::optional<Value> Read(Prompter* prompter) const {
        const State& state = *state_;
        Message refused;
        std::optional<Value> value = state.kind.Accept(shown_text::Text(state.control), &refused);
        if (!value && prompter) {
            prompter->Show(refused);
            shown_text::PointAt(state.control);
        }
        return value;
    }
    std::optional<Value> Read(Prompter& prompter) const { return Read(&prompter); }

    // What the field becomes: `current` while the control keeps it, else what the text stores.
    std::optional<Value> Take(Prompter& prompter, const Value& current) const {
        return Keeps() ? std::optional(current) : Read(prompter);
    }

private:
    struct State {
        Control* control = nullptr;
        TextKind<Value> kind;
        QString shown;
        std::optional<Value> value;  // as shown, normalised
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

// A code packed into some bits of a byte or word (a nibble, bits 4 to 6, the upper half), named as a field
// of its flags. Storing writes those bits alone.
template <typename Flag>
FieldAccess<int> BitsOf(Flags<Flag>& flags, Flag field) {
    return {[&flags, field] { return flags.Field(field); },
            [&flags, field](const int& code) { flags.SetField(field, code); }};
}

// What a list shows, and so stores, for a stored code that none of its items stands for.
class Unlisted {
public:
    // The item of this code, where the window names one ("any other value shows auto").
    template <typename Value>
    static Unlisted Shows(Value code) {
        return Unlisted(static_cast<int>(code));
    }
    // Where the window names none: the list shows no item, and the code is kept until the user chooses one.
    static Unlisted Kept() { return Unlisted(std::nullopt); }

    // The code that a stored code shows as, or nothing where no item shows it.
    std::optional<int> Shown(const QComboBox* combo, int stored) const;
    // Shows a stored code in the list: its item, else the item this rule names, else none.
    void Select(QComboBox* combo, int stored) const;
    // What a list shown by `Select` stores: the code of the item it shows, or, where it shows none, the
    // stored code. For a code packed into a word that a page rebuilds whole.
    static int Stored(const QComboBox* combo, int stored);

private:
    explicit Unlisted(std::optional<int> code) : code_(code) {}

    std::optional<int> code_;
};

// Each Bind returns its control, so it can stand inside a layout. The fields must outlive the bindings.
class Bindings {
public:
    // What a store does after a refusal: it stops there, or it stores every other value all the same. Either
    // way the refused value keeps what was stored, and only the first refusal is told.
    enum class AfterRefusal { Stop, StoreRest };
    void SetAfterRefusal(AfterRefusal after) { after_ = after; }

    // `store` returns false to refuse a value, after telling the user why.
    void Add(Action load, std::function<bool()> store) {
        entries_.push_back({std::move(load), std::move(store), applies_});
    }
    // The bindings added from here on load and store only while `applies` holds (an output that the card
    // has); none clears it.
    void OnlyWhile(std::function<bool()> applies) { applies_ = std::move(applies); }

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
            [shown, field, &prompter, turn = turn_] {
                if (shown.Keeps())
                    return true;
                const std::optional<Value> value = shown.Read(turn->refused ? nullptr : &prompter);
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

    // A list whose items carry the codes of a field. A code that no item stands for shows as `unlisted` says,
    // and is stored as shown; a list that shows no item keeps the stored code until the user chooses one.
    QComboBox* Bind(QComboBox* combo, FieldAccess<int> field, Unlisted unlisted);
    // A number or an enumeration.
    template <typename Value>
    QComboBox* Bind(QComboBox* combo, Value& field, Unlisted unlisted) {
        return Bind(combo,
                    FieldAccess<int>{[&field] { return static_cast<int>(field); },
                                     [&field](const int& code) { field = static_cast<Value>(code); }},
                    unlisted);
    }
    // One bit, or a code packed into a field of several.
    template <typename Flag>
    QComboBox* Bind(QComboBox* combo, Flags<Flag>& flags, Flag field, Unlisted unlisted) {
        return Bind(combo, BitsOf(flags, field), unlisted);
    }

    // For the lists of a settings dialog, which hold an item for every value that their field takes: a list
    // without a selection keeps the stored value. Card pages say what an unlisted code shows.
    template <typename Value>
    QComboBox* Bind(QComboBox* combo, Value& field) {
        return Bind(combo, field, Unlisted::Kept());
    }
    template <typename Flag>
    QComboBox* Bind(QComboBox* combo, Flags<Flag>& flags, Flag field) {
        return Bind(combo, flags, field, Unlisted::Kept());
    }

    void Load() const;
    // In the order of binding.
    bool Store() const;

private:
    struct Entry {
        Action load;
        std::function<bool()> store;
        std::function<bool()> applies;

        bool Applies() const { return !applies || applies(); }
    };
    // Of the store that runs: whether a value was refused yet.
    struct Turn {
        bool refused = false;
    };

    std::vector<Entry> entries_;
    std::shared_ptr<Turn> turn_ = std::make_shared<Turn>();
    std::function<bool()> applies_;
    AfterRefusal after_ = AfterRefusal::Stop;
};

}  // namespace nexo

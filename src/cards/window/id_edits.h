// The edits of a page's identifiers and PIDs. Beside each is a button that switches all of them, and all
// other windows, between decimal and hexadecimal.
#pragma once

#include <array>
#include <deque>
#include <functional>

#include "ui/bindings.h"

namespace nexo {

struct IdStyle {
    int decimalDigits = 1;  // at least
    const char* decimalCaption = "dec.";
    const char* hexCaption = "hex.";
    // A switch also stores each text into its field, read in the base it was shown in; then `switchStored`
    // runs, for what the page derives from the fields.
    bool switchStores = false;
    std::function<void()> switchStored;
};

class IdEdits {
public:
    IdEdits(bool& hexDisplay, Bindings& bindings, const IdStyle& style = {})
        : hexDisplay_(hexDisplay), bindings_(bindings), style_(style) {}

    // The edit `name` and the button `name` + "Base". A text that does not start with a digit keeps the
    // stored value. A text is read in the base it was shown in, which a switch on another page leaves as
    // it is until this page is shown again.
    QWidget* Add(const QString& name, int maxLength, Le16& field);

    // For an edit that takes a text of any length, as wide as five characters: of a longer number the low
    // 16 bits count.
    static constexpr int kAnyLength = 0;

    // Two edits, `names`, as an input's TS-ID and ON-ID, with one button `baseName` that stands beside both.
    // Its caption names the base once for each edit, as "dec.\n\ndec.".
    struct Pair {
        QLineEdit* first;
        QLineEdit* second;
        QPushButton* base;
    };
    Pair AddPair(std::array<QString, 2> names, const QString& baseName, int maxLength, Le16& firstField,
                 Le16& secondField);

    // Sets a field of an edit added here, and shows it in the base that now holds.
    void Set(Le16& field, std::uint16_t value);

    // For two pages of one window: the buttons of each then switch the edits of both.
    void PairWith(IdEdits& other);

private:
    struct Entry {
        QLineEdit* edit;
        QPushButton* base;
        Le16* field;
        bool pair = false;  // its button stands beside two edits
        bool shownInHex = false;
    };

    static QLineEdit* MakeIdEdit(const QString& name, int maxLength);
    QPushButton* MakeBaseButton(const QString& name);
    Entry& AddEntry(QLineEdit* edit, QPushButton* base, Le16& field);
    void ToggleIdDisplayBase();
    void ShowInNewBase();
    void Show(Entry& entry, std::uint16_t value) const;
    static std::uint16_t ParseIdText(const Entry& entry);

    bool& hexDisplay_;
    Bindings& bindings_;
    IdStyle style_;
    std::deque<Entry> entries_;  // where the bindings find them
    IdEdits* partner_ = nullptr;
};

}  // namespace nexo

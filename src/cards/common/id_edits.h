// The edits of a page's identifiers and PIDs. Beside each is a button that switches all of them, and all
// other windows, between decimal and hexadecimal.
#pragma once

#include "ui/bindings.h"

namespace nexo {

class IdEdits {
public:
    IdEdits(bool& hexDisplay, Bindings& bindings) : hexDisplay_(hexDisplay), bindings_(bindings) {}

    // The edit `name` and the button `name` + "Base". A text that is no 16-bit number keeps the stored value.
    QWidget* Add(const QString& name, int maxLength, Le16& field);

private:
    struct Entry {
        QLineEdit* edit;
        QPushButton* base;
        Le16* field;
    };

    void ToggleIdDisplayBase();
    void Show(const Entry& entry, std::uint16_t value) const;
    std::uint16_t ParseIdText(const Entry& entry) const;

    bool& hexDisplay_;
    Bindings& bindings_;
    std::vector<Entry> entries_;
};

}  // namespace nexo

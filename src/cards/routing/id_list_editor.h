// A sorted drop-down list of hexadecimal identifiers, or of remappings, with buttons to add and delete.
#pragma once

#include "core/project/stream_routing.h"
#include "core/prompter.h"
#include "ui/controls.h"

namespace nexo {

struct IdListKind {
    int limit;           // Add stops here; a longer list from a card or a file is kept whole
    const char* plural;  // in "Max. 64 IDs possible!"
    const char* prompt;
    const char* remapPrompt = nullptr;  // makes it a list of remappings; %1 is the old value
    const char* placeholder = "none";
    std::uint16_t valueMask = 0xFFFF;    // of every value typed, e.g. the 13 bits of a PID
    const char* pairText = "%1 ==> %2";  // of a remapping, from the old and the new value
    const char* fullText = nullptr;      // in place of "Max. 64 IDs possible!"
};

class IdListEditor : public QWidget {
    Q_OBJECT

public:
    // Its controls are `name`, `name` + "Add" and `name` + "Delete".
    IdListEditor(const QString& name, const IdListKind& kind, Prompter& prompter);

    void ShowIds(std::span<const Le16> ids);
    void ShowRemaps(std::span<const RemapPair> remaps);
    // Empties the list, without the placeholder: for lists that nothing passes through.
    void ShowNothing();
    // In ascending order.
    std::vector<Le16> Ids() const;
    std::vector<RemapPair> Remaps() const;

    // Adds an identifier unless it is there already. False when there is no room for it.
    bool Include(std::uint16_t id);

    // Asked, if set, before an entry that the user typed is added; gets the old value of a remapping.
    std::function<bool(std::uint16_t)> mayAdd;
    // Asked, if set, of each value as soon as it is typed; false ends the entry, after telling the user why.
    std::function<bool(std::uint16_t)> acceptsTyped;

signals:
    void Edited();

private:
    using Entry = std::pair<std::uint16_t, std::uint16_t>;

    void AddIdListEntry();
    void DeleteIdListEntry();
    std::optional<std::uint16_t> AskId(const QString& prompt) const;
    bool IsFull() const { return std::ssize(entries_) >= kind_.limit; }
    bool Holds(const Entry& entry) const { return std::ranges::binary_search(entries_, entry); }
    void Insert(const Entry& entry);
    void Refill();

    IdListKind kind_;
    Prompter& prompter_;
    QComboBox* list_;
    std::vector<Entry> entries_;
};

}  // namespace nexo

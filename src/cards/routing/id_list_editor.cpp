/*
 * Keeps a sorted list of value pairs and mirrors it in a combo box. Apart from ShowNothing, which
 * leaves both empty, every change ends in Refill, which sorts the entries and rebuilds the items
 * in the same order; the binary search in Holds and the match between combo index and entry both
 * rest on that. A plain identifier is a pair whose second value is 0. Edited comes from the two
 * buttons only, not from calls that fill the list.
 */
#include "cards/routing/id_list_editor.h"

#include "core/project/number_text.h"

namespace nexo {
namespace {

// A sign is allowed, and a text that is no number counts as 0.
std::uint16_t ParseTypedId(QString text) {
    text = text.trimmed();
    const bool negative = text.startsWith('-');
    if (negative || text.startsWith('+'))
        text.remove(0, 1);
    const int value = ParseHexWord(text).value_or(0);
    // A negative number wraps into 16 bits: "-1" becomes 0xFFFF.
    return static_cast<std::uint16_t>(negative ? -value : value);
}

}  // namespace

IdListEditor::IdListEditor(const QString& name, const IdListKind& kind, Prompter& prompter)
    : kind_(kind), prompter_(prompter), list_(MakeCombo(name)) {
    // 13 characters hold a pair such as "0100 ==> 0200".
    list_->setMinimumContentsLength(kind.remapPrompt ? 13 : 6);
    QHBoxLayout* row = Row({list_, MakeButton(name + "Add", "&Add", [this] { AddIdListEntry(); }),
                            MakeButton(name + "Delete", "&Delete", [this] { DeleteIdListEntry(); })});
    row->setContentsMargins({});
    row->setStretch(0, 1);
    setLayout(row);
    setFocusProxy(list_);
    Refill();
}

void IdListEditor::ShowIds(std::span<const Le16> ids) {
    entries_.clear();
    for (const std::uint16_t id : ids)
        entries_.emplace_back(id, 0);
    Refill();
}

void IdListEditor::ShowRemaps(std::span<const RemapPair> remaps) {
    entries_.clear();
    for (const RemapPair& pair : remaps)
        entries_.emplace_back(pair.from, pair.to);
    Refill();
}

void IdListEditor::ShowNothing() {
    entries_.clear();
    list_->clear();
}

std::vector<Le16> IdListEditor::Ids() const {
    std::vector<Le16> ids;
    for (const Entry& entry : entries_)
        ids.emplace_back(entry.first);
    return ids;
}

std::vector<RemapPair> IdListEditor::Remaps() const {
    std::vector<RemapPair> remaps;
    for (const auto& [from, to] : entries_)
        remaps.push_back({from, to});
    return remaps;
}

bool IdListEditor::Include(std::uint16_t id) {
    const Entry entry{id, 0};
    // An identifier already listed is accepted even when the list is full, as it takes no new
    // room.
    if (IsFull() && !Holds(entry))
        return false;
    Insert(entry);
    return true;
}

void IdListEditor::AddIdListEntry() {
    if (IsFull()) {
        prompter_.Inform(kind_.fullText ? QString(kind_.fullText)
                                        : QString("Max. %1 %2 possible!").arg(kind_.limit).arg(kind_.plural),
                         "Information");
        // A list of one has nothing to choose from.
        if (kind_.limit > 1)
            list_->showPopup();
        return;
    }
    const std::optional<std::uint16_t> id = AskId(kind_.prompt);
    if (!id)
        return;
    // 0 is the second half of a plain entry, so without a remapPrompt the test of newId below does
    // not stop the entry.
    std::optional<std::uint16_t> newId = 0;
    if (kind_.remapPrompt)
        newId = AskId(QString(kind_.remapPrompt).arg(FormatHex4(*id)));
    if (!newId || (mayAdd && !mayAdd(*id)))
        return;
    Insert({*id, *newId});
    emit Edited();
}

void IdListEditor::DeleteIdListEntry() {
    // With no entries the combo still has the placeholder at index 0; the comparison with the
    // entry count keeps it from being erased like an entry.
    if (const int index = list_->currentIndex(); index >= 0 && index < std::ssize(entries_))
        entries_.erase(entries_.begin() + index);
    Refill();
    emit Edited();
}

std::optional<std::uint16_t> IdListEditor::AskId(const QString& prompt) const {
    const std::optional<QString> text = prompter_.AskText({.caption = "Data Input", .prompt = prompt});
    if (!text)
        return std::nullopt;
    // The mask is applied before acceptsTyped sees the value: with a mask of 0x1FFF, a typed 2005
    // becomes 0x0005. The new value of a remapping goes through the same steps.
    const auto id = static_cast<std::uint16_t>(ParseTypedId(*text) & kind_.valueMask);
    if (acceptsTyped && !acceptsTyped(id))
        return std::nullopt;
    return id;
}

void IdListEditor::Insert(const Entry& entry) {
    // The whole pair is compared, so one old value may be listed with two different new ones.
    if (!Holds(entry))
        entries_.push_back(entry);
    Refill();
}

void IdListEditor::Refill() {
    std::ranges::sort(entries_);
    list_->clear();
    for (const auto& [id, newId] : entries_)
        list_->addItem(kind_.remapPrompt ? QString(kind_.pairText).arg(FormatHex4(id), FormatHex4(newId))
                                         : FormatHex4(id));
    if (entries_.empty())
        list_->addItem(kind_.placeholder);
    list_->setCurrentIndex(0);
}

}  // namespace nexo

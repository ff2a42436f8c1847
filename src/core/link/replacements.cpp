/*
 * Carries the replacements of failed cards by spares from a transferred list into the project and
 * back out again. The list is fetched to a temporary file, and reading it copies each failed
 * card's record to its spare and switches the failed card off. What is needed to undo this stays
 * in the replacement status of the two slots. Parameters changed on the spare can then be handed
 * to the failed card, before the pending changes are applied and the planned switches return.
 */
#include "core/link/replacements.h"

#include <QFile>

#include "core/files/sections.h"
#include "core/link/kobo4_files.h"
#include "core/project/fm_views.h"
#include "core/project/number_text.h"
#include "core/project/project_data.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

constexpr std::size_t kLongestLine = 255;
// Nine digits, at most 999999999, still fit a 32-bit int.
constexpr int kLongestField = 9;
constexpr int kLongestMessage = 950;

// The spare's level is raised by 1.5 dB, as long as that stays on the scale.
constexpr Byte kSpareLevelBoost = 3;
constexpr Byte kFirstLevelWithoutBoost = 29;

// Marks the flags of a record that was copied from a failed card.
constexpr auto kCopiedFromFailedCard = ChannelFlag::RfFilterOff;

// This FM card switches its eight programs off one by one, and repeats the first two in the channel blocks.
constexpr CardTypeSet SwitchesProgramsSingly{128};

// A card as the list names it; the project need not have it, which FindSlot finds out.
struct ListedCard {
    int busAddress;
    int number;
};

struct ListedReplacement {
    ListedCard failed;
    ListedCard spare;
};

// Removal, transfer and reading all take the file from here, so they agree on its path.
Kobo4Import ListFile() {
    return {Kobo4Import::Folder::Temporary, "replace_status.txt", Kobo4Import::IfEmpty::FailQuietly};
}

// Lines such as "Card,1,2,1,3". Nothing when there is no file.
std::optional<std::vector<ListedReplacement>> LoadList(const DataFolder& folder) {
    const std::optional<Bytes> contents = ReadWholeFile(ImportPath(folder, ListFile()));
    if (!contents)
        return std::nullopt;

    // A file without a "Card" line gives an empty list, not nullopt, so ReadReplaceStatus still
    // marks the status as read.
    std::vector<ListedReplacement> list;
    ByteReader file(*contents);
    while (const std::optional<std::string> line = ReadTextLine(file, kLongestLine)) {
        const QStringList fields = FromCp1252(*line).split(',');
        // QStringList::value gives an empty text for a field that a short line lacks.
        // "Card,1,2,1,3" says that card 3 at address 1 stands in for card 2 at address 1.
        const auto number = [&](int field) { return LeadingInt(fields.value(field).left(kLongestField)); };
        if (fields.front() == "Card")
            list.push_back({{number(1), number(2)}, {number(3), number(4)}});
    }
    return list;
}

std::optional<SlotId> FindSlot(const ProjectData& project, ListedCard card) {
    for (const SlotId slot : project.AllSlots()) {
        if (project.AddressOf(slot.unit) == card.busAddress && slot.SlotNumber() == card.number)
            return slot;
    }
    return std::nullopt;
}

void SwitchOff(CardRecord& card) {
    card.flagsA.Set(ChannelFlag::SwitchedOff);
    card.flagsB.Set(ChannelFlag::SwitchedOff);
    if (!SwitchesProgramsSingly(card.cardType))
        return;
    auto& view = card.As<FmView>();
    view.mirrorA.flags.Set(FmProgramFlag::SwitchedOff);
    view.mirrorB.flags.Set(FmProgramFlag::SwitchedOff);
    for (auto& program : view.programs)
        program.flags.Set(FmProgramFlag::SwitchedOff);
}

// Must run before SwitchOff. The mirrors are not saved, since RestoreSwitches rebuilds them from
// the first two programs.
void SaveSwitches(const CardRecord& card, WebReplacement& saved) {
    saved.savedFlagsA = card.flagsA.Raw();
    saved.savedFlagsB = card.flagsB.Raw();
    if (SwitchesProgramsSingly(card.cardType)) {
        std::ranges::transform(card.As<FmView>().programs, saved.savedProgramFlags.begin(),
                               [](const auto& program) { return program.flags.Raw(); });
    }
}

void RestoreSwitches(const WebReplacement& saved, CardRecord& card) {
    card.flagsA.SetRaw(saved.savedFlagsA);
    card.flagsB.SetRaw(saved.savedFlagsB);
    if (!SwitchesProgramsSingly(card.cardType))
        return;
    auto& view = card.As<FmView>();
    for (std::size_t i = 0; i < view.programs.size(); ++i)
        view.programs[i].flags.SetRaw(saved.savedProgramFlags[i]);
    view.mirrorA.flags = view.programs[0].flags;
    view.mirrorB.flags = view.programs[1].flags;
}

// The record with which the spare runs: the failed card's as it was, marked as a copy.
CardRecord CopyForSpare(CardRecord card) {
    // Only the first level is raised: 20 becomes 23, 28 becomes 31, and 29 stays. A record already
    // marked as a copy keeps its level, so a spare that fails in turn does not pass on a second
    // boost.
    Byte& level = card.levels.front();
    if (!card.flagsA.Has(kCopiedFromFailedCard) && level < kFirstLevelWithoutBoost)
        level += kSpareLevelBoost;
    card.flagsA.Set(kCopiedFromFailedCard);
    card.flagsB.Set(kCopiedFromFailedCard);
    if (SwitchesProgramsSingly(card.cardType)) {
        card.As<FmView>().mirrorA.flags.Clear(FmProgramFlag::SwitchedOff);
        card.As<FmView>().mirrorB.flags.Clear(FmProgramFlag::SwitchedOff);
    }
    return card;
}

// The reverse of CopyForSpare, for the failed card, which stays switched off.
CardRecord CopyForFailedCard(CardRecord card, const WebReplacement& saved, const CardRecord& failed) {
    // Replace saved the failed card's flags before marking the copy, so a mark found here means
    // that the card was itself a copy and its spare got no boost.
    const Flags<ChannelFlag> savedA = [&] {
        Flags<ChannelFlag> flags;
        flags.SetRaw(saved.savedFlagsA);
        return flags;
    }();
    // Takes the boost off only where CopyForSpare added it: with the failed card at 20, a spare
    // since set from 23 to 25 gives 22. A level below 3 is left alone, as the unsigned byte would
    // wrap round.
    Byte& level = card.levels.front();
    if (!savedA.Has(kCopiedFromFailedCard) && failed.levels.front() < kFirstLevelWithoutBoost &&
        level >= kSpareLevelBoost)
        level -= kSpareLevelBoost;
    // The spare's own flags carry the copy mark, so the saved ones take their place.
    card.flagsA.SetRaw(saved.savedFlagsA);
    card.flagsB.SetRaw(saved.savedFlagsB);
    SwitchOff(card);
    return card;
}

void Replace(ProjectData& project, SlotId failed, SlotId spare) {
    WebReplacement& ofFailed = project.Status(failed).replacement;
    // Once more, and the switched-off state would be saved as the planned one.
    if (ofFailed.failed || failed == spare)
        return;
    ofFailed.failed = true;
    ofFailed.partner = spare;
    SaveSwitches(project.Card(failed), ofFailed);

    WebReplacement& ofSpare = project.Status(spare).replacement;
    ofSpare.spare = true;
    ofSpare.partner = failed;
    // The copy is taken before the failed card is switched off, or the spare would be switched off
    // too. The spare's previous record is not kept.
    project.Card(spare) = CopyForSpare(project.Card(failed));
    SwitchOff(project.Card(failed));
}

// Showing the running state, or the plan again, is not an edit.
void ChangeWithoutModifying(ProjectData& project, const std::function<void()>& change) {
    const bool wasModified = project.IsModified();
    change();
    if (wasModified)
        project.MarkModified();
    else
        project.MarkSaved();
}

}  // namespace

CommandResult FetchReplaceStatus(DeviceLink& link) {
    // An old list goes first, so that after a failed transfer it can't be taken for the present
    // state.
    QFile::remove(ImportPath(link.folder, ListFile()));
    return TransferKobo4File(link, ListFile());
}

void ShowActiveReplacements(const DataFolder& folder, Prompter& prompter) {
    const auto list = LoadList(folder);
    if (!list)
        return;
    QString text =
        "Some functions of the Nexo-Programming are disabled because\nof the following active replacements "
        "(Web-Interface):\n\n";
    for (const auto& [failed, spare] : *list) {
        // The length is tested before a line is added, so the text may pass the limit by one line;
        // later entries are left out.
        if (text.size() < kLongestMessage) {
            text += QString::asprintf("Base unit Addr.%03d, Card #%d --> Base unit Addr. %03d, Card #%d\n",
                                      failed.busAddress, LowByte(failed.number), spare.busAddress,
                                      LowByte(spare.number));
        }
    }
    prompter.Inform(text);
}

// Pairs with a card that the project lacks are skipped. Reading the same list again changes
// nothing, because Replace passes over cards already marked as failed.
void ReadReplaceStatus(ProjectData& project, const DataFolder& folder) {
    const auto list = LoadList(folder);
    if (!list)
        return;
    ChangeWithoutModifying(project, [&] {
        for (const ListedReplacement& listed : *list) {
            const std::optional<SlotId> failed = FindSlot(project, listed.failed);
            const std::optional<SlotId> spare = FindSlot(project, listed.spare);
            if (failed && spare)
                Replace(project, *failed, *spare);
        }
    });
    project.replaceStatusRead = true;
}

void TransferToReplacedCard(ProjectData& project, Prompter& prompter, SlotId spare) {
    const WebReplacement& replacement = project.Status(spare).replacement;
    if (!project.replacementsActive || !replacement.spare)
        return;
    const SlotId failed = replacement.partner;
    const CardRecord record =
        CopyForFailedCard(project.Card(spare), project.Status(failed).replacement, project.Card(failed));
    // Asks only when the records differ. Switches changed on the spare don't reach the plan: the
    // failed card stays off here, and ApplyPendingCardChanges restores its saved ones.
    if (!SameBytes(record, project.Card(failed)) &&
        prompter.AskYesNo("Transmit parameters to the replaced card?"))
        project.Card(failed) = record;
}

void ApplyPendingCardChanges(ProjectData& project) {
    ChangeWithoutModifying(project, [&] {
        for (const SlotId slot : project.AllSlots()) {
            WebReplacement& replacement = project.Status(slot).replacement;
            // Each mark is cleared as it is tested, so a second call finds nothing to do. A slot
            // may be both failed and spare; restoring comes first, so that such a card ends
            // switched off.
            if (std::exchange(replacement.failed, false))
                RestoreSwitches(replacement, project.Card(slot));
            if (std::exchange(replacement.spare, false))
                SwitchOff(project.Card(slot));
        }
    });
    project.replaceStatusRead = false;
}

}  // namespace nexo

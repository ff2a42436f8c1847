/*
 * Vets project records that were just read from a file, in two stages. The two count checks only
 * report, so the reader can refuse the file; the other two functions change the records in place.
 * The order matters: the unit count must have passed its check before texts are terminated, since
 * that loop indexes units by it, and texts are terminated before the name check reads them.
 */
#include "core/files/project_checks.h"

#include <ranges>

#include "core/project/card_stream_record.h"
#include "platform/data_folder.h"

namespace nexo::ksx {
namespace {

template <std::size_t N>
void Terminate(FixedText<N>& text) {
    text.Terminate();
}

template <typename Text, std::size_t N>
void Terminate(std::array<Text, N>& texts) {
    for (Text& text : texts)
        Terminate(text);
}

void TerminateAll(auto&... texts) {
    (Terminate(texts), ...);
}

// Goes through both tables whole, whatever the unit and splitter counts say, so inputs of unused
// records are visited too.
void ForEachSatInput(ProjectRecords& records, const auto& visit) {
    for (BaseUnitRecord& unit : records.baseUnits)
        std::ranges::for_each(unit.satInput, visit);
    for (SatIfSplitterRecord& splitter : records.satIfSplitters)
        std::ranges::for_each(splitter.satInput, visit);
}

void TerminateCardTexts(ProjectData& project, SlotId slot) {
    CardRecord& card = project.Card(slot);
    TerminateAll(card.programNameA, card.channelNameA, card.programNameB, card.channelNameB);
    // The reader fills a stream record only for stream cards, so other cards are done here.
    if (!IsStreamCard(card.cardType))
        return;
    CardStreamRecord& stream = project.Stream(slot);
    for (InputTuningRecord& tuning : stream.tuning)
        Terminate(tuning.name);
    for (CamInfoEntry& entry : stream.camInfo)
        Terminate(entry.serviceName);
}

}  // namespace

bool CountsFitTheirTables(const ProjectDataRecord& record) {
    // A count equal to the table size passes, as the last index used is one less.
    return record.unitCount >= 0 && record.unitCount <= kMaxUnits && record.splitterCount <= kMaxSplitters;
}

bool SegmentsFitTheirTables(const ProjectRecords& records) {
    const auto isSegment = [](Byte number) { return number >= 1 && number <= kMaxOutputSegments; };
    return std::ranges::all_of(
        std::views::join(records.outputSegmentAssignment), [&](const SegmentAssignment& card) {
            // The count is tested first because it then selects the entries to look at. Count 0
            // passes whatever the segments hold; count 2 with segments 1 and 0 fails, as numbering
            // starts at 1.
            return card.count <= kMaxOutputSegments &&
                   std::ranges::all_of(FirstEntries(card.segments, card.count), isSegment);
        });
}

void TerminateTexts(ProjectData& project) {
    ProjectDataRecord& data = project.projectData;
    TerminateAll(data.name1, data.name2, data.street, data.city, data.modemCallNumber, data.identCode,
                 data.networkName, data.ipAddress, data.tvNormName, data.loginUser, data.loginPassword);
    BusControllerRecord& controller = project.busController;
    TerminateAll(controller.identCode, controller.simPin, controller.infoText1, controller.smsNumber,
                 controller.infoText2, controller.emailServiceNumber, controller.emailAddress);
    Terminate(project.outputSegmentNames);
    ForEachSatInput(project,
                    [](SatInputRecord& input) { TerminateAll(input.satelliteName, input.lncFrequency); });
    for (int unit = 0; unit < project.UnitCount(); ++unit) {
        Terminate(project.baseUnits[unit].description);
        for (int slot = 0; slot < kSlotsPerUnit; ++slot)
            TerminateCardTexts(project, {unit, slot});
    }
}

QStringList DropUnsafeNames(ProjectRecords& records) {
    QStringList dropped;
    const auto check = [&dropped](auto& name, std::string_view replacement) {
        if (name.IsEmpty() || IsPlainFileName(name.Text()))
            return;
        // Noted before the replacement overwrites it.
        dropped << name.Text();
        name.SetBytes(replacement);
    };
    check(records.projectData.tvNormName, "");
    ForEachSatInput(records, [&](SatInputRecord& input) { check(input.satelliteName, kOpenSatInput); });
    // A name refused at three inputs is replaced at all three but reported once.
    dropped.removeDuplicates();
    return dropped;
}

}  // namespace nexo::ksx

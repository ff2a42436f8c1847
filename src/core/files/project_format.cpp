/*
 * Picks the section sizes for a file's version character and turns records read at those sizes
 * into today's layout. FormatOf comes first, as its sizes decide how much of a record gets filled;
 * the conversions then shift and zero byte ranges in place. Project and card records must pass
 * through once only, since a second pass would shift older ones again.
 */
#include "core/files/project_format.h"

namespace nexo::ksx {
namespace {

constexpr char kRdxVersion = '5';
constexpr int kRdxMaxUnits = 10;

// The records of older versions are earlier layouts, so they are described by byte ranges, ends included.
struct Range {
    std::size_t first;
    std::size_t last;
};

// Copies the range out first, since source and target may overlap, as when 227 to 289 goes to 247.
// The target must lie inside the record.
void Move(std::span<Byte> record, Range from, std::size_t to) {
    const Bytes moved = ToBytes(record.subspan(from.first, from.last - from.first + 1));
    std::ranges::copy(moved, record.subspan(to, moved.size()).begin());
}

void Clear(std::span<Byte> record, Range range) {
    std::ranges::fill(record.subspan(range.first, range.last - range.first + 1), 0);
}

bool IsBetween(char version, char first, char last) {
    return version >= first && version <= last;
}

constexpr SectionSize kProject = sizeof(ProjectDataRecord);
constexpr SectionSize kOlderProject{sizeof(ProjectDataRecord), 290};
constexpr SectionSize kCard = sizeof(CardRecord);
constexpr SectionSize kRdxCard{sizeof(CardRecord), 714};
constexpr SectionSize kOlderCard{sizeof(CardRecord), 414};
constexpr SectionSize kController = sizeof(BusControllerRecord);

// By the first version of each format, newest first.
constexpr std::pair<Byte, Format> kFormats[] = {
    {'V', {kProject, kUnitSectionSize, kCard, kController, true, true}},
    {'U', {kOlderProject, kUnitSectionSize, kCard, kController, true, true}},
    {'I', {kOlderProject, 456, kCard, kController, true, false}},
    {'G', {kOlderProject, 456, kCard, SectionSize{sizeof(BusControllerRecord), 348}, true, false}},
    {'E', {kOlderProject, 456, kOlderCard, SectionSize{366, 214}, true, false}},
    {'C', {kOlderProject, 456, kOlderCard, SectionSize{366, 214}, false, false}},
    {'@', {kOlderProject, 456, kOlderCard, SectionSize{71}, false, false}},
};
constexpr Format kRdxFormat{kOlderProject, 520, kRdxCard, std::nullopt, false, false};

}  // namespace

std::optional<Format> FormatOf(char version) {
    // '5' sorts below '@', so the table search would find nothing for it.
    if (version == kRdxVersion)
        return kRdxFormat;
    // The first row not above the version wins, so the rows must stay in descending order: 'H'
    // passes 'V', 'U' and 'I' and stops at 'G'. A version above 'V' gets the newest format.
    for (const auto& [first, format] : kFormats) {
        if (static_cast<Byte>(version) >= first)
            return format;
    }
    return std::nullopt;
}

void ConvertProjectRecord(ProjectDataRecord& record) {
    if (record.formatVersion == kRdxVersion) {
        Move(WritableBytesOf(record), {227, 289}, 247);
        std::ranges::fill(std::span(record.busAddress).subspan(kRdxMaxUnits), kUnassignedAddress);
        Le16& width = record.windows.unitOverviewRect.width;
        width = width + 16;
    }
    if (record.formatVersion == 'S') {
        record.loginUser.Clear();
        record.loginPassword.Clear();
    }
    if (record.savePassword > 1)
        record.savePassword = 0;
}

void ConvertCard(CardRecord& card, char version) {
    const std::span<Byte> bytes = WritableBytesOf(card);
    if (version == kRdxVersion) {
        Move(bytes, {257, 727}, 806);
        Clear(bytes, {257, 575});
        // Has to follow the move, which has filled 806 to 1276: of the moved bytes only those up
        // to 1053 remain, which came from 257 to 504.
        Clear(bytes, {1054, 1387});
    } else if (IsBetween(version, '@', 'F')) {
        // The upper part first, as the lower one lands on it.
        Move(bytes, {724, 940}, 1042);
        Move(bytes, {489, 723}, 806);
        Clear(bytes, {554, 805});
        Clear(bytes, {1364, 1615});
    }
}

void ConvertBusController(BusControllerRecord& controller, char version) {
    // These versions guarantee only bytes 0 to 213. Of a full section of 366 bytes, 358 to 365 are
    // kept.
    if (IsBetween(version, 'C', 'F'))
        Clear(WritableBytesOf(controller), {214, 357});
    else if (IsBetween(version, 'G', 'H'))
        Clear(WritableBytesOf(controller), {358, 508});
}

// Replaces the last three characters whatever they are, so the path must end in a three-letter
// extension.
QString PathForSaving(const QString& path, char version) {
    return version == kRdxVersion ? path.left(path.size() - 3) + "ksx" : path;
}

void RepairDefaultTexts(BaseUnitRecord& unit) {
    for (SatInputRecord& input : unit.satInput) {
        if (input.satelliteName == "unbelegt")
            input.satelliteName.SetBytes(kOpenSatInput);
    }
    for (CardRecord& card : unit.card) {
        for (const Channel channel : kBothChannels) {
            if (card[channel].channelName == "frei")
                card[channel].channelName.SetBytes(kFreeChannel);
        }
    }
}

}  // namespace nexo::ksx

/*
 * Builds the headings that mark sections and reads the raw bytes behind them into records. A Find
 * function supplies a positioned reader, which ReadSectionBytes then advances, using the next
 * heading to tell where a shorter section ends. The searches work on a copy, so the caller's own
 * reader stays put.
 */
#include "core/files/project_sections.h"

#include "core/files/sections.h"

namespace nexo::ksx {
namespace {

constexpr std::string_view kUnitWord = ". Einheit";

std::string HeadingInUnit(int unit, const std::string& rest) {
    return '[' + std::to_string(unit + 1) + std::string(kUnitWord) + rest + ']';
}

bool StartsWithHeading(std::string_view text) {
    const auto startsWith = [text](std::string_view heading) { return text.starts_with(heading); };
    // Clamped because substr throws for npos, the result when digits run to the end.
    const std::size_t behindNumber = std::min(text.find_first_not_of("0123456789", 1), text.size());
    return text.substr(behindNumber).starts_with(kUnitWord) ||
           std::ranges::any_of(std::array{kBusControllerHeading, kSplittersHeading, kSegmentNamesHeading,
                                          kSegmentAssignmentHeading, kUnitInfoHeading, kTrailerHeading},
                               startsWith);
}

// Where another section begins within the first `reach` bytes.
std::optional<std::size_t> NextSectionAt(std::string_view text, std::size_t reach) {
    constexpr std::string_view kOpening = "\r\n[";
    // The two extra bytes let an opening match that starts on the last byte within reach; one
    // starting at reach itself is left out.
    const std::string_view window = text.substr(0, reach + kOpening.size() - 1);
    for (auto at = window.find(kOpening); at != window.npos; at = window.find(kOpening, at + 1)) {
        if (StartsWithHeading(text.substr(at + kLineEnd.size())))
            return at;
    }
    return std::nullopt;
}

}  // namespace

std::string UnitHeading(int unit) {
    return HeadingInUnit(unit, "");
}

std::string MultiswitchHeading(int unit) {
    return HeadingInUnit(unit, " / Multischalterdaten");
}

std::string CardHeading(SlotId slot, std::string_view suffix) {
    return HeadingInUnit(slot.unit,
                         " / " + std::to_string(slot.SlotNumber()) + ". Karte" + std::string(suffix));
}

// Both look for a line end with the heading, so that a name that reads like a heading isn't taken for one.
std::optional<ByteReader> FindSection(ByteReader from, std::string_view heading) {
    // The line end is already part of the searched text; skipping another would swallow two bytes
    // of data.
    if (!SeekFileSection(from, std::string(heading).append(kLineEnd), {.skipLineEnd = false}))
        return std::nullopt;
    return from;
}

std::optional<ByteReader> FindUnitSection(ByteReader from, int unit) {
    if (!SeekFileSection(from, std::string(kLineEnd) + UnitHeading(unit), {.lookAhead = true}))
        return std::nullopt;
    return from;
}

// On a fault neither reader nor record changes. With a size of 400 and a shortest of 290, a
// heading at 300 fills 300 bytes and leaves the rest as it was; one at 280 is too short.
SectionRead ReadSectionBytes(ByteReader& section, std::span<Byte> record, SectionSize size) {
    const std::size_t length = NextSectionAt(AsChars(section.Rest()), size.size).value_or(size.size);
    if (length < size.shortest)
        return SectionRead::Fault::TooShort;
    if (length > section.Remaining())
        return SectionRead::Fault::Cut;
    std::ranges::copy(section.Take(length), record.first(length).begin());
    return {};
}

}  // namespace nexo::ksx

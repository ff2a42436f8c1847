// The headings of the project file, and how its sections are found. Sections are searched for, not counted
// off, because their lengths have changed between format versions.
#pragma once

#include <optional>
#include <string>

#include "core/byte_reader.h"
#include "core/project/slot_id.h"

namespace nexo::ksx {

constexpr std::string_view kLineEnd = "\r\n";

constexpr std::string_view kProjectHeading = "[Projektdaten]";
constexpr std::string_view kBusControllerHeading = "[Buscontroller]";
constexpr std::string_view kSplittersHeading = "[Fenna]";
constexpr std::string_view kSegmentNamesHeading = "[Netzsegmentnamen]";
constexpr std::string_view kSegmentAssignmentHeading = "[Netzsegmentzuordnung]";
constexpr std::string_view kUnitInfoHeading = "[SW-Informationen]";
constexpr std::string_view kTrailerHeading = "[Store information]";

std::string UnitHeading(int unit);
std::string MultiswitchHeading(int unit);

// The sections behind a card's own carry its heading with one of these suffixes.
constexpr std::string_view kStreamHeaderSuffix = "-R";
constexpr std::string_view kTableSuffix = "-R_Tab";
constexpr std::string_view kCamInfoSuffix = "-R_CAM_Info";
constexpr std::string_view kXmlSuffix = "-XML_Tab";
std::string CardHeading(SlotId slot, std::string_view suffix = {});

// In front of each segment name.
constexpr std::size_t kSegmentNameFiller = 2;

// A reader that stands behind the next such heading and its line end.
std::optional<ByteReader> FindSection(ByteReader from, std::string_view heading);
std::optional<ByteReader> FindUnitSection(ByteReader from, int unit);

struct SectionSize {
    constexpr SectionSize(std::size_t size) : SectionSize(size, size) {}
    constexpr SectionSize(std::size_t size, std::size_t shortest) : size(size), shortest(shortest) {}

    std::size_t size;
    std::size_t shortest;  // older programs wrote less; the next heading tells how much
};

// Whether a section filled its record, and if not, why.
class [[nodiscard]] SectionRead {
public:
    enum class Fault {
        None,
        TooShort,  // the next heading comes before the record is complete
        Cut,       // the file ends first
    };

    constexpr SectionRead(Fault fault = Fault::None) : fault(fault) {}
    constexpr explicit operator bool() const { return fault == Fault::None; }

    Fault fault;
};

// Fills the start of the record from a section.
SectionRead ReadSectionBytes(ByteReader& section, std::span<Byte> record, SectionSize size);

template <Record T>
SectionRead ReadSection(ByteReader& section, T& record, SectionSize size = sizeof(T)) {
    return ReadSectionBytes(section, WritableBytesOf(record), size);
}

}  // namespace nexo::ksx

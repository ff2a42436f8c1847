// The XML documents of the transcoder cards, built from a slot and parsed into it. No device is involved.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/project/card_type_set.h"
#include "core/project/slot_id.h"

namespace nexo {

class ProjectData;
struct LiveReadings;

constexpr std::size_t kMaxXmlSize = 32000;

// Behind each reading: where an answer leaves it.
enum class XmlSection {
    Decoder,
    Input,
    Modulator,
    Cam,
    StreamInfo,    // live.tcStreamInfo[index]
    InputQuality,  // live.signalQuality, and the slot's status
    DecoderInfo,   // the slot's status, and the clock in the unit's
    CamInfo,       // live.liveCamServices
    HardwareInfo,  // live.cardHardwareInfo
};

struct XmlSectionId {
    XmlSection section;
    int index = 0;  // of the input, output or CAM, from 0
};

// The sections that hold a card's settings, in the order in which they travel.
std::vector<XmlSectionId> XmlSettingsSections(CardTypeCode type);

// How a question names the section: "input 2" for the second input.
QString XmlSectionName(XmlSectionId id);

// Asks the card for one section.
std::string BuildXmlReadRequest(XmlSectionId id);

// The write document with these sections. A decoder in PID mode is sent without its service ID.
std::string BuildCardXml(ProjectData& project, SlotId slot, std::span<const XmlSectionId> sections);

// Stores the card's answer to a read request. False, with nothing stored, when the text is no answer.
[[nodiscard]] bool ParseCardXml(ProjectData& project, LiveReadings& live, SlotId slot, XmlSectionId id,
                                std::string_view answer);

// All settings as one write document, which is how the project file keeps them, and the way back. Unlike the
// card, the file keeps the service of a decoder in PID mode. A value that its field can't hold, or a text
// that holds no number where one belongs, leaves the field as it is; where `leftOut` is given, each is added
// to it, e.g. "decoder 1 / sid: 70000", and so is each section that the type doesn't read ("decoder 9").
std::string AssembleXmlCardConfiguration(ProjectData& project, SlotId slot);
[[nodiscard]] bool ParseXmlCardConfiguration(ProjectData& project, SlotId slot, std::string_view document,
                                             std::vector<std::string>* leftOut = nullptr);

}  // namespace nexo

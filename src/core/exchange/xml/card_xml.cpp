/*
 * Turns a slot's settings into XML and back through one table of section kinds, whose field
 * functions serve both directions: an xml::Fields over a string writes, one over a parsed tree
 * reads. Requests and their answers have the root "read", settings documents the root "write".
 * Settings pass through Section into the slot's records, while readings have no field function and
 * pass through StoreReadings. Sections are handled in the order of their IDs, also when parsing.
 */
#include "core/exchange/xml/card_xml.h"

#include "core/exchange/xml/section_fields.h"

namespace nexo {
namespace {

using enum XmlSection;

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n";

struct SectionKind {
    XmlSection section;
    std::string_view name;
    bool numbered;
    void (*settings)(xml::Fields&, const xml::Card&, int);  // none for the readings
};

constexpr std::array<SectionKind, 9> kSectionKinds{{
    {Decoder, "decoder", true, xml::DecoderFields},
    {Input, "input", true, xml::InputFields},
    {Modulator, "modulator", true, xml::ModulatorFields},
    {Cam, "cam", true, xml::CamFields},
    {StreamInfo, "streaminfo", true, nullptr},
    {InputQuality, "input_quality", true, nullptr},
    {DecoderInfo, "decoder_info", true, nullptr},
    {CamInfo, "cam_info", false, nullptr},
    {HardwareInfo, "hardware_info", false, nullptr},
}};

// The result of the search is used unchecked, so each value of XmlSection needs its row in the
// table.
const SectionKind& KindOf(XmlSectionId id) {
    return *std::ranges::find(kSectionKinds, id.section, &SectionKind::section);
}

// The element that a section is read from.
const XmlNode& SectionElement(const XmlNode& root, XmlSectionId id) {
    // Indexes count from 0 and the "num" attribute from 1: index 1 of Input is the input whose
    // number is 2.
    const SectionKind& kind = KindOf(id);
    return kind.numbered ? root.ChildWith(kind.name, "num", std::to_string(id.index + 1))
                         : root.Child(kind.name);
}

// What of a write document no section of the type is read from: one of another number, such as a decoder 9,
// or the second of one number. Named as the section's name and number, e.g. "decoder 9".
void NameUnreadElements(const XmlNode& root, std::span<const XmlSectionId> ids,
                        std::vector<std::string>& leftOut) {
    // Names come from the document and can have any length: one of 30 characters is cut to 24 and
    // gets three dots.
    constexpr std::size_t kLongestShown = 24;
    std::vector<const XmlNode*> read;
    for (const XmlSectionId id : ids)
        read.push_back(&SectionElement(root, id));
    // Elements are compared by address, not by name and number, so that a second "decoder 1",
    // which nothing was read from, is still named.
    for (const XmlNode& child : root.children) {
        if (std::ranges::find(read, &child) != read.end())
            continue;
        const XmlAttribute* number = child.Attribute("num");
        std::string name = child.name + (number && number->value ? ' ' + *number->value : std::string());
        if (name.size() > kLongestShown)
            name = name.substr(0, kLongestShown) + "...";
        leftOut.push_back(name);
    }
}

// Without a card, the section stays empty.
void Section(xml::Fields& root, XmlSectionId id, const xml::Card* card) {
    const SectionKind& kind = KindOf(id);
    const auto contents = [&](xml::Fields& section) {
        if (card && kind.settings)
            kind.settings(section, *card, id.index);
    };
    if (kind.numbered)
        root.ParameterGroup(kind.name, "num", id.index + 1, contents);
    else
        root.ParameterGroup(kind.name, contents);
}

// Written whole, however long: stopping at a length would lose the last sections and the closing tags, and
// the card or the project file would get a document that ends midway.
std::string Document(std::string_view rootName, std::span<const XmlSectionId> ids, const xml::Card* card) {
    std::string text(kDeclaration);
    xml::Fields(text).ParameterGroup(rootName, [&](xml::Fields& root) {
        for (const XmlSectionId id : ids)
            Section(root, id, card);
    });
    return text;
}

// Goes by the order of the IDs, not of the document, so a file that lists its decoders first still
// has its modulators stored first.
void StoreSettings(const XmlNode& root, std::span<const XmlSectionId> ids, const xml::Card& card,
                   std::vector<std::string>* leftOut = nullptr) {
    xml::Fields fields(root, leftOut);
    for (const XmlSectionId id : ids)
        Section(fields, id, &card);
    if (leftOut)
        NameUnreadElements(root, ids, *leftOut);
}

void StoreReadings(const XmlNode& root, XmlSectionId id, const xml::Card& card, LiveReadings& live) {
    const XmlNode& section = SectionElement(root, id);
    // An answer without the section leaves the earlier readings in place, and ParseCardXml still
    // returns true.
    if (!section)
        return;
    switch (id.section) {
    case StreamInfo: live.tcStreamInfo[id.index] = xml::ReadStreamInfo(section, id.index); break;
    case InputQuality: xml::ReadInputQuality(section, card, id.index, live.signalQuality); break;
    case DecoderInfo: xml::ReadDecoderInfo(section, card, id.index); break;
    case CamInfo: xml::ReadCamInfo(section, card, live.liveCamServices); break;
    case HardwareInfo: xml::ReadHardwareInfo(section, live.cardHardwareInfo); break;
    default: break;
    }
}

}  // namespace

// A two-output type with two inputs gets 2 inputs, 2 modulators, 2 decoders and 2 CAMs, 8 sections
// in all. A type with four outputs and two inputs gets 2 + 4 + 4 = 10 and no CAM.
std::vector<XmlSectionId> XmlSettingsSections(CardTypeCode type) {
    const int outputs = IsTwoOutputTcCard(type) ? 2 : 4;
    // Modulators come before decoders: see TcAudioField::SwitchedMark.
    const std::pair<XmlSection, int> counts[] = {{Input, IsFourInputTcCard(type) ? 4 : 2},
                                                 {Modulator, outputs},
                                                 {Decoder, outputs},
                                                 {Cam, IsTwoOutputTcCard(type) ? 2 : 0}};
    std::vector<XmlSectionId> ids;
    for (const auto& [section, count] : counts) {
        for (int index = 0; index < count; ++index)
            ids.push_back({section, index});
    }
    return ids;
}

QString XmlSectionName(XmlSectionId id) {
    const SectionKind& kind = KindOf(id);
    const QString name = QString::fromLatin1(kind.name.data(), static_cast<qsizetype>(kind.name.size()));
    return kind.numbered ? QString("%1 %2").arg(name).arg(id.index + 1) : name;
}

std::string BuildXmlReadRequest(XmlSectionId id) {
    // Without a card the section is an empty element, which is the question. The span covers the
    // parameter itself, which lives until the text is built.
    return Document("read", {&id, 1}, nullptr);
}

std::string BuildCardXml(ProjectData& project, SlotId slot, std::span<const XmlSectionId> sections) {
    const xml::Card card(project, slot);
    return Document("write", sections, &card);
}

bool ParseCardXml(ProjectData& project, LiveReadings& live, SlotId slot, XmlSectionId id,
                  std::string_view answer) {
    const XmlDocument parsed = ParseXmlText(answer);
    const XmlNode& root = parsed.top.Child("read");
    if (!root)
        return false;
    if (KindOf(id).settings)
        StoreSettings(root, {&id, 1}, {project, slot});
    else
        StoreReadings(root, id, {project, slot}, live);
    return true;
}

std::string AssembleXmlCardConfiguration(ProjectData& project, SlotId slot) {
    // ProjectFile makes ServiceIdFor give out the stored service ID in PID mode, where a document
    // for the card has 0.
    const xml::Card card(project, slot, xml::DocumentFor::ProjectFile);
    return Document("write", XmlSettingsSections(project.TypeOf(slot)), &card);
}

// The slot's type must be set beforehand, as it decides which sections are looked for. Only a
// missing root gives false, and leftOut is then untouched; a value that doesn't fit its field
// still gives true.
bool ParseXmlCardConfiguration(ProjectData& project, SlotId slot, std::string_view document,
                               std::vector<std::string>* leftOut) {
    const XmlDocument parsed = ParseXmlText(document);
    const XmlNode& root = parsed.top.Child("write");
    if (root)
        StoreSettings(root, XmlSettingsSections(project.TypeOf(slot)), {project, slot}, leftOut);
    return static_cast<bool>(root);
}

}  // namespace nexo

#include "core/byte_writer.h"
#include "core/exchange/tables/stored_table.h"
#include "core/exchange/xml/card_xml.h"
#include "core/files/project_file.h"
#include "core/files/project_format.h"
#include "core/link/replacements.h"
#include "core/project/card_stream_record.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

using namespace ksx;

ByteWriter& Section(ByteWriter& file, std::string_view heading) {
    return file.Line().Line(heading);
}

void WriteCard(ByteWriter& file, ProjectData& project, SlotId slot) {
    const CardTypeCode type = project.TypeOf(slot);
    Section(file, CardHeading(slot)).Write(project.Card(slot));
    if (!IsStreamCard(type))
        return;

    const CardStreamRecord& stream = project.Stream(slot);
    Section(file, CardHeading(slot, kStreamHeaderSuffix))
        .Append(BytesOf(stream).first(CardStreamRecord::kHeaderSize));
    Section(file, CardHeading(slot, kTableSuffix)).Append(AssembleTsCardTable(project, slot));
    if (IsServiceFilterCard(type))
        file.Line(CardHeading(slot, kCamInfoSuffix)).Write(stream.camInfo);
    if (IsQuadTcCard(type)) {
        const std::string text = AssembleXmlCardConfiguration(project, slot);
        Section(file, CardHeading(slot, kXmlSuffix)).Write(Le32(static_cast<int>(text.size()))).Text(text);
    }
}

void WriteSegments(ByteWriter& file, const ProjectData& project) {
    Section(file, kSegmentNamesHeading).Write(Le32(kMaxOutputSegments));
    for (const OutputSegmentName& name : project.outputSegmentNames)
        file.Zeros(kSegmentNameFiller).Write(name);
    Section(file, kSegmentAssignmentHeading).Write(project.outputSegmentAssignment);
}

void WriteTrailer(ByteWriter& file, const QDateTime& now) {
    const std::string_view version = kProgramVersion;
    Section(file, kTrailerHeading)
        .Text("Version: ")
        .Line(version.substr(version.find_first_of("0123456789")));
    file.Text("Date: ").Line(now.toString("dd.MM.yyyy - HH:mm:ss").toStdString());
}

bool Save(DeviceLink& link, const QString& path, const QString& target, bool withOutputSegments,
          KnownFileUse known, const MayReplace& mayReplace) {
    ProjectData& project = link.project;
    ProjectDataRecord record = project.projectData;
    record.formatVersion = kCurrentVersion;
    record.saveStamp = static_cast<std::int32_t>(link.clock.Now().count());

    ByteWriter file;
    file.Line(kProjectHeading).Write(record);
    for (int unit = 0; unit < project.UnitCount(); ++unit) {
        Section(file, UnitHeading(unit)).Append(BytesOf(project.baseUnits[unit]).first(kUnitSectionSize));
        for (int slot = 0; slot < kSlotsPerUnit; ++slot)
            WriteCard(file, project, {unit, slot});
        Section(file, MultiswitchHeading(unit)).Write(project.baseUnits[unit].multiswitch);
        Section(file, kBusControllerHeading).Write(project.busController);
    }
    Section(file, kSplittersHeading).Write(project.satIfSplitters);
    if (withOutputSegments)
        WriteSegments(file, project);
    Section(file, kUnitInfoHeading).Write(project.baseUnitInfo);
    WriteTrailer(file, link.clock.LocalTime());

    // A project may hold the controller's login, its identification code and the SIM PIN. Whatever this one
    // holds, it is for its owner only, so that no later edit can leave a secret readable by others.
    if (mayReplace && FinalTargetPath(path) != target && !mayReplace(target))
        return false;
    if (const WriteResult written = ReplaceFile(target, file.View(), FileAccess::OwnerOnly); !written) {
        link.prompter.Warn(written.Explain(path + "\n\nPerhaps the file is write protected!"),
                           "The project file can not be saved!");
        return false;
    }
    project.projectData = record;
    if (known == KnownFileUse::Kept)
        project.projectFile = KnownFile(path, file.Take());
    return true;
}

}  // namespace

bool WriteProjectFile(DeviceLink& link, const QString& path, bool withOutputSegments, KnownFileUse known,
                      const MayReplace& mayReplace) {
    const QString target = FinalTargetPath(path);
    if (mayReplace && !mayReplace(target))
        return false;
    const bool replacementsActive = link.project.replacementsActive;
    if (replacementsActive)
        ApplyPendingCardChanges(link.project);
    const bool saved = Save(link, path, target, withOutputSegments, known, mayReplace);
    if (replacementsActive)
        ReadReplaceStatus(link.project, link.folder);
    return saved;
}

}  // namespace nexo

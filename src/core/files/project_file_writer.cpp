#include <cerrno>
#include <system_error>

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

constexpr auto kNotSaved = "The project file can not be saved!";
// Another program that keeps changing the file while it is saved: each new look may find it changed again.
constexpr int kLooks = 8;

void WarnNotSaved(DeviceLink& link, const QString& path, const WriteResult& failure) {
    link.prompter.Warn(failure.Explain(path + "\n\nPerhaps the file is write protected!"), kNotSaved);
}

// What a save may replace: the file as it stood when it was compared or asked about.
struct Allowance {
    FileIdentity identity;
    bool known = false;          // the file held the project's known bytes
    std::optional<Bytes> asked;  // what a file held that the user agreed to replace

    AllowedFile For(const KnownFile& knownFile) const {
        AllowedFile allowed{.identity = identity};
        if (known)
            allowed.contents = knownFile.Contents();
        else if (asked)
            allowed.contents = *asked;
        return allowed;
    }
};

// Whether what stands at the name now may be replaced, after the message or question. A file that the user
// may not write is refused as the system refuses it to others; a file that another program wrote, or one
// never read here, is read before it is asked about, so that the last look can tell whether it is still the
// file that the user allowed.
std::optional<Allowance> MayReplaceNow(DeviceLink& link, const QString& path, const FileInFolder& file,
                                       const KnownFile& compared, const MayReplace& mayReplace) {
    Allowance allowance{.identity = file.Look()};
    if (allowance.identity.IsPlainFile() && !UserMayWrite(allowance.identity)) {
        WarnNotSaved(link, path,
                     WriteResult::Failed(QString::fromStdString(std::generic_category().message(EACCES))));
        return std::nullopt;
    }
    if (!mayReplace)
        return allowance;
    const KnownFile::OnDisk onDisk = compared.Compare(path, file, allowance.identity);
    allowance.known = onDisk == KnownFile::OnDisk::AsKnown;
    if (onDisk == KnownFile::OnDisk::Missing || allowance.known)
        return allowance;
    allowance.asked = file.Read(allowance.identity);
    if (!mayReplace(onDisk))
        return std::nullopt;
    return allowance;
}

bool Save(DeviceLink& link, const QString& path, const FileInFolder& target, const KnownFile& compared,
          std::optional<Allowance>& allowed, bool withOutputSegments, KnownFileUse known,
          const MayReplace& mayReplace) {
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
    for (int look = 1;; ++look) {
        const WriteResult written =
            target.Replace(file.View(), FileAccess::OwnerOnly, allowed->For(compared));
        if (written)
            break;
        if (!written.NameChanged() || look == kLooks) {
            WarnNotSaved(link, path, written);
            return false;
        }
        allowed = MayReplaceNow(link, path, target, compared, mayReplace);
        if (!allowed)
            return false;
    }
    project.projectData = record;
    if (known == KnownFileUse::Kept)
        project.projectFile = KnownFile(path, file.Take());
    return true;
}

}  // namespace

bool WriteProjectFile(DeviceLink& link, const QString& path, bool withOutputSegments, KnownFileUse known,
                      const MayReplace& mayReplace, const KnownFile* agreed) {
    QString why;
    const std::optional<FileInFolder> target = FileInFolder::Open(FinalTargetPath(path), why);
    if (!target) {
        WarnNotSaved(link, path, WriteResult::Failed(why));
        return false;
    }
    const KnownFile& compared = agreed ? *agreed : link.project.projectFile;
    std::optional<Allowance> allowed = MayReplaceNow(link, path, *target, compared, mayReplace);
    if (!allowed)
        return false;
    const bool replacementsActive = link.project.replacementsActive;
    if (replacementsActive)
        ApplyPendingCardChanges(link.project);
    const bool saved = Save(link, path, *target, compared, allowed, withOutputSegments, known, mayReplace);
    if (replacementsActive)
        ReadReplaceStatus(link.project, link.folder);
    return saved;
}

}  // namespace nexo

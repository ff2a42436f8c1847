#include "core/exchange/tables/config_table.h"
#include "core/exchange/tables/stored_table.h"
#include "core/exchange/xml/card_xml.h"
#include "core/files/project_checks.h"
#include "core/files/project_file.h"
#include "core/files/project_format.h"
#include "core/files/sections.h"
#include "core/project/card_stream_record.h"
#include "core/project/number_text.h"
#include "core/prompter.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

using namespace ksx;

constexpr auto kFileErrorCaption = "File Error!";

// Why a section can't be taken, for the line beneath the message.
constexpr auto kSectionMissing = "The section is missing.";
constexpr auto kSectionCut = "The file ends inside this section.";
constexpr auto kSectionTooShort = "The next section begins before this one is complete.";
constexpr auto kSectionInvalid = "The section holds values that a project can't have.";

const char* Reason(SectionRead read) {
    return read.fault == SectionRead::Fault::Cut ? kSectionCut : kSectionTooShort;
}

// Projects from before the levels were read lack them for these cards.
constexpr CardTypeSet NeedsLevelsRead{87,         88,         98,         108,        113,
                                      {120, 123}, 128,        {130, 132}, {144, 148}, {208, 216},
                                      {218, 221}, {224, 231}, 242,        {244, 247}};

struct ProgramVersion {
    // "Version: 7.40b": the word, a colon or not, blanks, the two numbers of up to six digits each, blanks
    // and up to four characters of a suffix. Anything else is version 0.00.
    static ProgramVersion From(const QString& text) {
        constexpr qsizetype kMostDigits = 6;
        constexpr qsizetype kLongestSuffix = 4;
        constexpr QStringView kWord = u"Version";
        QStringView rest(text);
        if (!rest.startsWith(kWord))
            return {};
        rest = rest.sliced(kWord.size());
        if (rest.startsWith(u':'))
            rest = rest.sliced(1);
        rest = rest.sliced(LeadingPart(rest, IsAsciiBlank).size());
        const QStringView major = LeadingPart(rest, IsAsciiDigit);
        if (major.isEmpty() || major.size() > kMostDigits || !rest.sliced(major.size()).startsWith(u'.'))
            return {};
        rest = rest.sliced(major.size() + 1);
        const QStringView minor = LeadingPart(rest, IsAsciiDigit).left(kMostDigits);
        if (minor.isEmpty())
            return {};
        rest = rest.sliced(minor.size());
        rest = rest.sliced(LeadingPart(rest, IsAsciiBlank).size());
        const QStringView suffix =
            LeadingPart(rest, [](QChar c) { return !IsAsciiBlank(c); }).left(kLongestSuffix);
        return {major.toInt(), minor.toInt(), suffix.toString()};
    }

    std::pair<int, signed char> Rank() const { return {major * 100 + minor, ToCp1252(suffix)[0]}; }

    int major = 0;
    int minor = 0;
    QString suffix;
};

bool AcceptsProgramVersion(ByteView contents, Prompter& prompter) {
    const std::size_t trailer = AsChars(contents).rfind(kTrailerHeading);
    auto section =
        FindSection(ByteReader(contents.subspan(std::min(trailer, contents.size()))), kTrailerHeading);
    if (!section)
        return true;
    const auto version = ProgramVersion::From(FromCp1252(ReadTextLine(*section, 500).value_or("")));
    if (version.Rank() <= ProgramVersion::From(kProgramVersion).Rank())
        return true;
    return prompter.AskYesNo(QString("The selected configuration file was store with a newer\n"
                                     "version of the Nexo-Programming Software (Ver. %1.%2%3)!\n\n"
                                     "Attention, configuration parameter can go lost!\n\n"
                                     "Load configuration file nevertheless?")
                                 .arg(version.major)
                                 .arg(version.minor, 2, 10, QChar('0'))
                                 .arg(version.suffix),
                             "Version conflict!");
}

// Fills a new project. The routines return false for a damaged file. Only the sections that every file has
// move the position; the others are looked for from there.
class Reader {
public:
    Reader(ByteReader projectSection, const Format& format, ProjectData& project)
        : file_(projectSection), format_(format), project_(project) {}

    bool Read() {
        if (!Require(file_, kProjectHeading, project_.projectData, format_.project))
            return false;
        ConvertProjectRecord(project_.projectData);
        if (!Check(CountsFitTheirTables(project_.projectData), kProjectHeading, kSectionInvalid))
            return false;
        for (int unit = 0; unit < project_.UnitCount(); ++unit) {
            if (!ReadUnit(unit))
                return false;
        }
        if (format_.hasSplittersAndSegments &&
            !(Optional(kSplittersHeading, project_.satIfSplitters) && ReadSegments()))
            return false;
        return !format_.hasUnitInfo || Optional(kUnitInfoHeading, project_.baseUnitInfo);
    }

    std::string damagedSection;
    QString damage;       // why, in a sentence
    QStringList leftOut;  // headings, and what of the section
    bool hasOutputSegments = false;

private:
    char Version() const { return project_.projectData.formatVersion; }

    bool Check(bool sound, std::string_view heading, const char* why) {
        if (!sound) {
            damagedSection = heading;
            damage = why;
        }
        return sound;
    }

    template <Record T>
    bool Take(ByteReader& section, std::string_view heading, T& record, SectionSize size) {
        const SectionRead read = ReadSection(section, record, size);
        return Check(bool(read), heading, Reason(read));
    }

    template <Record T>
    bool Require(std::optional<ByteReader> section, std::string_view heading, T& record, SectionSize size) {
        if (!Check(section.has_value(), heading, kSectionMissing) || !Take(*section, heading, record, size))
            return false;
        file_ = *section;
        return true;
    }

    template <Record T>
    bool Optional(std::string_view heading, T& record, SectionSize size = sizeof(T)) {
        auto section = FindSection(file_, heading);
        return !section || Take(*section, heading, record, size);
    }

    bool ReadUnit(int index) {
        BaseUnitRecord& unit = project_.baseUnits[index];
        if (!Require(FindUnitSection(file_, index), UnitHeading(index), unit, format_.unit))
            return false;
        for (int slot = 0; slot < kSlotsPerUnit; ++slot) {
            if (!ReadCard({index, slot}))
                return false;
        }
        // Without its heading the multiswitch keeps its cleared record, rather than 56 bytes of whatever
        // follows, which its window would program.
        if (!Optional(MultiswitchHeading(index), unit.multiswitch))
            return false;
        // Every unit is followed by a copy of the bus controller.
        if (!format_.busController || !FindSection(file_, kBusControllerHeading))
            return true;
        const bool read = Optional(kBusControllerHeading, project_.busController, *format_.busController);
        ConvertBusController(project_.busController, Version());
        return read;
    }

    // A card without its heading refuses the file: read from wherever the search stopped, the card would take
    // the bytes of another section and go to the device as its parameters.
    bool ReadCard(SlotId slot) {
        CardRecord& card = project_.Card(slot);
        const std::string heading = CardHeading(slot);
        if (!Require(FindSection(file_, heading), heading, card, format_.card))
            return false;
        ConvertCard(card, Version());
        if (!IsStreamCard(card.cardType))
            return true;

        CardStreamRecord& stream = project_.Stream(slot);
        return Optional(CardHeading(slot, kStreamHeaderSuffix), stream, {CardStreamRecord::kHeaderSize, 0}) &&
               ReadTable(slot) &&
               (!IsServiceFilterCard(card.cardType) ||
                Optional(CardHeading(slot, kCamInfoSuffix), stream.camInfo)) &&
               (!IsQuadTcCard(card.cardType) || ReadXml(slot));
    }

    bool ReadTable(SlotId slot) {
        const std::string heading = CardHeading(slot, kTableSuffix);
        auto section = FindSection(file_, heading);
        if (!section)
            return true;
        const std::optional<std::size_t> size = ConfigTableSize(section->Rest());
        const ByteView table = section->Take(size.value_or(0));
        if (!Check(size && section->Ok(), heading, kSectionCut))
            return false;
        std::vector<std::string> records;
        tables_.Parse(project_, slot, table, records);
        LeaveOut(heading, records);
        return true;
    }

    void LeaveOut(const std::string& heading, const std::vector<std::string>& parts) {
        for (const std::string& part : parts)
            leftOut << QString::fromStdString(heading + ' ' + part);
    }

    // Earlier programs saved documents that can't be parsed. That must not cost the whole project.
    bool ReadXml(SlotId slot) {
        const std::string heading = CardHeading(slot, kXmlSuffix);
        auto section = FindSection(file_, heading);
        if (!section)
            return true;
        const std::uint32_t length = section->Read<Le32>();
        if (!Check(length <= kMaxXmlSize, heading, kSectionInvalid))
            return false;
        const ByteView text = section->Take(length);
        if (!Check(section->Ok(), heading, kSectionCut))
            return false;
        std::vector<std::string> values;
        if (!ParseXmlCardConfiguration(project_, slot, AsChars(text), &values))
            leftOut << QString::fromStdString(heading);
        LeaveOut(heading, values);
        return true;
    }

    bool ReadSegments() {
        auto names = FindSection(file_, kSegmentNamesHeading);
        hasOutputSegments = names.has_value();
        if (!names)
            return true;
        const int count = names->Read<Le32>();
        for (OutputSegmentName& name : FirstEntries(project_.outputSegmentNames, count)) {
            names->Skip(kSegmentNameFiller);
            names->ReadInto(name);
        }
        project_.outputSegmentCount = count;
        return Check(count >= 0 && count <= kMaxOutputSegments, kSegmentNamesHeading, kSectionInvalid) &&
               Check(names->Ok(), kSegmentNamesHeading, kSectionCut) &&
               Optional(kSegmentAssignmentHeading, project_.outputSegmentAssignment) &&
               Check(SegmentsFitTheirTables(project_), kSegmentAssignmentHeading, kSectionInvalid);
    }

    ByteReader file_;
    const Format& format_;
    ProjectData& project_;
    StoredTableParser tables_;
};

LoadedProject Describe(const ProjectData& project) {
    LoadedProject loaded{.tvNormName = project.projectData.tvNormName.Text()};
    const Flags<WindowFlag> overview = project.projectData.windows.unitOverviewFlags;
    // A stored unit past the count gives the first: shown as it stands, the overview would edit a unit that
    // the project does not hold and no save keeps.
    if (overview.Has(WindowFlag::PositionValid) && overview.Field(WindowFlag::Unit) < project.UnitCount())
        loaded.unitToShow = overview.Field(WindowFlag::Unit);
    for (const SlotId slot : project.AllSlots()) {
        const CardRecord& card = project.Card(slot);
        loaded.hasStreamCards |= IsStreamCard(card.cardType);
        loaded.needsSynchronisation |= !project.baseUnits[slot.unit].IsExternal() &&
                                       NeedsLevelsRead(card.cardType) && card.parametersRead != 1;
    }
    return loaded;
}

void TakeOver(ProjectData& project, ProjectRecords&& records, const QString& path) {
    static_cast<ProjectRecords&>(project) = std::move(records);
    project.projectPath = PathForSaving(path, project.projectData.formatVersion);
    project.unitStatus = {};
    project.replaceStatusRead = false;
    // Mend: the programming password is the opened project's own; a password entered for the project before
    // must not unlock the protected writes of another.
    project.programmingUnlocked = false;
    project.outputServices.clear();
    // The levels chosen belong to the cards of the project before.
    project.chosenLevels.clear();
    project.missingProgramNoteShown = false;
    project.remoteSupplyPending |= project.UnitCount() > 0;
    project.MarkSaved();
}

// A version character as the file has it, or its code where it isn't one that can be read as such.
QString VersionText(char version) {
    const auto code = static_cast<Byte>(version);
    if (code > ' ' && code < 0x7F)
        return QString("\"%1\"").arg(QChar(code));
    return QString("0x%1").arg(code, 2, 16, QChar('0'));
}

std::optional<LoadedProject> Load(ProjectData& project, Bytes&& contents, const QString& path,
                                  Prompter& prompter, KnownFileUse known) {
    const auto refuse = [&](const QString& why) {
        prompter.Warn(
            WithFileReason("This software version does not support\n\nthe selected configuration file!", path,
                           why),
            kFileErrorCaption);
        return std::nullopt;
    };
    const std::optional<ByteReader> section = FindSection(ByteReader(contents), kProjectHeading);
    if (!section)
        return refuse(QString("The file has no %1 section.")
                          .arg(QString::fromLatin1(kProjectHeading.data(), std::ssize(kProjectHeading))));
    const char version = ByteReader(*section).Read<char>();
    const std::optional<Format> format = FormatOf(version);
    if (!format)
        return refuse(
            QString("Its format version, %1, is not one that this program reads.").arg(VersionText(version)));
    // Into a fresh project: a file without units, which carries no copy of the bus controller, then leaves
    // none of the previous project's bus controller behind to be programmed as this one's.
    const auto scratch = std::make_unique<ProjectData>();
    Reader reader(*section, *format, *scratch);
    if (!reader.Read()) {
        prompter.Warn(WithFileReason("The project file is damaged and was not loaded!\n\nMissing or invalid "
                                     "section: " +
                                         QString::fromStdString(reader.damagedSection),
                                     path, reader.damage),
                      kFileErrorCaption);
        return std::nullopt;
    }
    TerminateTexts(*scratch);
    std::ranges::for_each(scratch->baseUnits, RepairDefaultTexts);
    if (const QStringList unused = reader.leftOut + DropUnsafeNames(*scratch); !unused.isEmpty())
        prompter.Warn(WithFileReason("These parts of the project file are invalid and were left out:\n\n" +
                                         unused.join('\n') + '\n',
                                     path, "The rest of the project was loaded."),
                      kFileErrorCaption);

    TakeOver(project, std::move(*scratch), path);
    if (known == KnownFileUse::Kept)
        project.projectFile = KnownFile(path, std::move(contents));
    LoadedProject loaded = Describe(project);
    loaded.hasOutputSegments = reader.hasOutputSegments;
    project.currentBaseUnit = loaded.unitToShow;
    return loaded;
}

}  // namespace

std::optional<LoadedProject> ReadProjectFile(ProjectData& project, const QString& path, Prompter& prompter,
                                             KnownFileUse known) {
    QString why;
    std::optional<Bytes> contents = ReadWholeFile(path, kLargestFile, &why);
    if (!contents) {
        prompter.Warn(WithFileReason("Cannot open project file!", path, why), kFileErrorCaption);
        return std::nullopt;
    }
    if (!AsChars(*contents).starts_with('[')) {
        prompter.Warn(
            WithFileReason(
                "This software version does not support\n\n!the selected configuration file!", path,
                contents->empty() ? "The file is empty." : "It does not begin with a section heading."),
            kFileErrorCaption);
        return std::nullopt;
    }
    if (!AcceptsProgramVersion(*contents, prompter))
        return std::nullopt;
    return Load(project, std::move(*contents), path, prompter, known);
}

}  // namespace nexo

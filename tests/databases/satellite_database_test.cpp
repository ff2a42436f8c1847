/*
 * Checks the satellite database format and the program lists made from it. The first tests work on
 * text in memory: a file is parsed, formatted again and compared, or damaged in one place to see
 * which state the parser reports. The ProgramLists tests put files into the data folder, assign
 * satellites to the inputs of unit 0 and compare the entries loaded from them.
 */
#include "databases/satellites/satellite_database.h"

#include "databases/satellite_samples.h"
#include "databases/satellites/program_lists.h"
#include "databases/satellites/satellite_folder.h"
#include "support/fixture.h"

namespace nexo {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using State = ParsedSatelliteFile::State;

std::string Rewritten(const std::string& file) {
    const ParsedSatelliteFile parsed = ParseSatelliteFile(AsBytes(file));
    // An ASSERT cannot be used in a function that returns a value, so a failed parse is recorded
    // and formatting goes on.
    EXPECT_EQ(parsed.state, State::Complete) << file;
    return std::string(AsChars(FormatSatelliteFile(parsed.database)));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // Continues behind the inserted text, so a replacement that contains the searched text is not
    // replaced again.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(SatelliteFile, KeepsEveryByteAndPadsShortNumbers) {
    // A database without programs still has its fixed lines.
    EXPECT_EQ(FormatSatelliteFile({}).size(), 94u);
    // The last sample pads the four digits of 9750 to five with a NUL. The s suffix keeps the text
    // behind it, where a plain literal would end as a string.
    for (const std::string& file :
         {SatFile(), FullSatFile(), SatFile("A#Low#V#9750\0#7,020#7,200#2#5#J\r\n"s)})
        EXPECT_EQ(Rewritten(file), file);
}

TEST(SatelliteFile, AcceptsOlderAndHandEditedFiles) {
    // In each case the reader accepts the variant and the writer returns the usual form: another
    // identifier, bare line feeds, a semicolon as separator. A record without a name is dropped.
    EXPECT_EQ(Rewritten(Replaced(FullSatFile(), "Tarlo", "KENN1")), FullSatFile());
    EXPECT_EQ(Rewritten(Replaced(FullSatFile(), "\r\n", "\n")), FullSatFile());
    EXPECT_EQ(Rewritten(Replaced(FullSatFile(), "#7,", ";7,")), FullSatFile());
    EXPECT_EQ(Rewritten(SatFile(Replaced(kAnalogLine, "Programm1", "") + kAnalogLine)), SatFile(kAnalogLine));

    // The DVB-S2 heading may be absent; writing puts it back.
    const std::string withoutS2 = SatFile(kAnalogLine, kDvbSLine);
    EXPECT_EQ(Rewritten(Replaced(withoutS2, "\r\n***DVB-S2 Transponder***\r\n", "")), withoutS2);
}

TEST(SatelliteFile, NoticesDamage) {
    const std::string file = FullSatFile();
    // Covers an empty file, a foreign identifier, misspelt headings, a name of 21 characters and a
    // file cut off inside a record.
    for (const std::string& damaged :
         {""s, Replaced(file, "Tarlo", "Other"), Replaced(file, "Analoge", "Analog"),
          Replaced(file, "Digitale", "Digital"), Replaced(file, "Packet1", std::string(21, 'x')),
          file.substr(0, file.find("7,200")), file.substr(0, file.find("Stream B"))})
        EXPECT_EQ(ParseSatelliteFile(AsBytes(damaged)).state, State::Invalid) << damaged;
    // An unknown record letter is reported apart from damage: the file is not Invalid, but records
    // were left unread.
    EXPECT_EQ(ParseSatelliteFile(AsBytes(Replaced(file, "D#", "?#"))).state, State::UnreadRecords);
}

class ProgramLists : public Fixture {
protected:
    void SetInput(int index, const QString& satellite, BandCode band, const QString& lnc = {}) {
        SatInputRecord& input = project.baseUnits[0].satInput[index];
        input.satelliteName.Set(satellite);
        input.bandCode = band;
        input.lncFrequency.Set(lnc);
    }

    // Returns one text for each entry, made of zero-based input, name and intermediate frequency.
    QStringList Load() {
        LoadUnitSatellitePrograms(prompter, folder, project, 0);
        QStringList entries;
        for (const SatProgramEntryRecord& entry : project.satPrograms[0])
            entries << QString("%1 %2 %3").arg(entry.input).arg(entry.name.Text()).arg(entry.ifFrequency);
        return entries;
    }
};

TEST_F(ProgramLists, FolderListsSatellites) {
    for (const char* name :
         {"beta-2.SAT", "A.sat", "Alpha.sat", "Alpha.old.sat", "Sixteen_letters_.sat", "X.txt"})
        WriteFile(QString("Satelliten/") + name, "");
    // Names with a second dot or with 16 letters are left out, while the extension may be in
    // capitals.
    const SatelliteFolder databases(folder, DatabaseSource::Local);
    EXPECT_THAT(databases.Satellites(), ElementsAre("A", "Alpha", "beta-2"));
    EXPECT_THAT(databases.SatInputChoices(), ElementsAre("Alpha", "Alpha", "beta-2"));
}

TEST_F(ProgramLists, HoldEachInputsBandAtItsIntermediateFrequency) {
    WriteFile("Satelliten/Alpha.sat", FullSatFile());
    SetInput(0, "Alpha", BandCode::HorizontalLow);
    // An input with this name counts as unused and adds nothing.
    SetInput(1, "unbelegt", BandCode::HorizontalLow);
    // The oscillator lies above the transponder here; the distance counts: 11300 - 11000 = 300.
    SetInput(2, "Alpha", BandCode::HorizontalLow, "11300");
    SetInput(3, "Alpha", BandCode::HorizontalLow);  // repeats the third
    SetInput(4, "Alpha", BandCode::HorizontalHigh);
    // The name finds Alpha.sat despite its small letter. With 10600 the programs land at 12000 -
    // 10600 = 1400 and 11494 - 10600 = 894.
    SetInput(10, "alpha", BandCode::VerticalLow, "10600");
    // Loads twice to show that a second load replaces the list instead of adding to it.
    Load();
    EXPECT_THAT(Load(),
                ElementsAre("0 Programm1 1250", "2 Programm1 300", "10 Packet1 1400", "10 Sharp 894"));
    EXPECT_EQ(project.satPrograms[0][2].tsId, 1079);
    EXPECT_EQ(project.satPrograms[0][3].kind, SatProgramKind::DvbS2);
    EXPECT_THAT(prompter.Shown(), ElementsAre());
}

TEST_F(ProgramLists, EndAtTheFirstDatabaseThatFails) {
    project.useImportedSatDatabase = true;
    WriteFile("Kobo_Import/Satelliten/Alpha.sat", FullSatFile());
    WriteFile("Kobo_Import/Satelliten/Broken.sat", "nonsense");
    // Lies exactly where "../Outside" would lead, so the failure below comes from the name and not
    // from an absent file.
    WriteFile("Kobo_Import/Outside.sat", FullSatFile());
    SetInput(0, "Alpha", BandCode::HorizontalLow);
    // Would add Packet1 and Sharp if loading went on after the failure at input 1.
    SetInput(2, "Alpha", BandCode::VerticalLow);
    for (const char* name : {"Missing", "../Outside", "Broken"}) {
        SetInput(1, name, BandCode::HorizontalLow);
        EXPECT_THAT(Load(), ElementsAre("0 Programm1 1250"));
    }
    EXPECT_EQ(prompter.Count("Unable to open SAT-File:"), 2);
    EXPECT_EQ(prompter.Count("The SAT-File is invalid!"), 1);
}

}  // namespace
}  // namespace nexo

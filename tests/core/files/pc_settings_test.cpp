/*
 * Checks the byte layout of nexo_pc.cfg and the order of the recent-project list. The tests write
 * the fixture's shared settings and compare the raw file, or plant raw bytes and read them into
 * those same settings, so a value left by an earlier step can show in a later result. The list is
 * positional: entry 0 is PROJECT_1, and an empty entry stands for a number the file leaves out.
 */
#include "core/files/pc_settings.h"

#include <sys/stat.h>

#include "support/fixture.h"

namespace nexo {
namespace {

using namespace std::string_literals;
using PcSettings = Fixture;

TEST_F(PcSettings, AreWrittenInTheirFormatWithTheGapsInTheNumbering) {
    settings.savedInterface = "COM3";
    settings.recentProjects = {"/a.ksx", "", "/Straße.ksx"};

    ASSERT_TRUE(WritePcSettings(folder, settings));
    // The s suffix keeps the NULs in the expected text: COM3 fills four bytes of its field and two
    // NULs the rest.
    EXPECT_EQ(ReadFile("nexo_pc.cfg"),
              "[SETUP-PC]\r\nCOM3\0\0\r\n[PROJECT_1]\r\n/a.ksx\n[PROJECT_3]\r\n/Straße.ksx\n"s);
}

// The file written anew replaces the old one, so the file as found on the disk tells whether it was.
TEST_F(PcSettings, AreWrittenOnlyWhenTheFileSaysOtherwise) {
    const auto fileOnDisk = [&] {
        struct stat status {};
        EXPECT_EQ(stat(folder.Path("nexo_pc.cfg").toLocal8Bit().constData(), &status), 0);
        return status.st_ino;
    };
    settings.savedInterface = "COM3";
    ASSERT_TRUE(WritePcSettings(folder, settings));
    const auto first = fileOnDisk();

    ASSERT_TRUE(WritePcSettings(folder, settings));
    EXPECT_EQ(fileOnDisk(), first);

    settings.savedInterface = "USB";
    ASSERT_TRUE(WritePcSettings(folder, settings));
    EXPECT_NE(fileOnDisk(), first);
    EXPECT_EQ(ReadFile("nexo_pc.cfg"), "[SETUP-PC]\r\nUSB\0\0\0\r\n"s);
}

TEST_F(PcSettings, AreReadDespiteGapsPaddingAndEmptyEntries) {
    WriteFile("NEXO_PC.CFG",
              "[SETUP-PC]\r\nUSB  \0\r\n[PROJECT_2]\r\n/b.ksx\r\n[PROJECT_3]\r\n\n[PROJECT_10]\r\n/j.ksx\n"s);

    ReadPcSettings(folder, settings);
    EXPECT_EQ(settings.savedInterface, "USB");
    EXPECT_THAT(settings.recentProjects,
                testing::ElementsAre("", "/b.ksx", "", "", "", "", "", "", "", "/j.ksx"));
    WriteFile("nexo_pc.cfg", "[PROJECT_2]\r\n/b.ksx\n"s);
    // The ten entries of the first read must be gone: a read replaces the list and does not merge
    // into it.
    ReadPcSettings(folder, settings);
    EXPECT_THAT(settings.recentProjects, testing::ElementsAre("", "/b.ksx"));
}

// The interface field holds six bytes; only USB or COM1 to COM99 at its start counts.
TEST_F(PcSettings, TakeOnlyAKnownInterfaceFromTheStartOfItsField) {
    const std::pair<std::string, QString> cases[] = {
        {"COM3\0\0"s, "COM3"},  {"COM12\0"s, "COM12"}, {"COM123"s, "COM12"},  {"COM9x\0"s, "COM9"},
        {"USB1\0\0"s, "USB"},   {"COM0\0\0"s, "kept"}, {"COMx\0\0"s, "kept"}, {"COM\0\0\0"s, "kept"},
        {"usb\0\0\0"s, "kept"}, {" COM1\0"s, "kept"}};
    for (const auto& [field, expected] : cases) {
        SCOPED_TRACE(field);
        // Set anew for each case, because a refused field leaves the setting alone and the
        // previous result would pass for this one.
        settings.savedInterface = "kept";
        WriteFile("nexo_pc.cfg", "[SETUP-PC]\r\n" + field + "\r\n");
        ReadPcSettings(folder, settings);
        EXPECT_EQ(settings.savedInterface, expected);
    }
}

TEST_F(PcSettings, KeepTheTenLatestProjectsOnce) {
    for (const QString& path : QString("a b c d e f g h i j k e * ").split(' '))
        NoteRecentProject(settings, path);
    // The eleventh path, k, pushes out a; the second e only moves up. The asterisk and the empty
    // string after the last space are not noted, or b would have dropped out as well.
    EXPECT_EQ(settings.recentProjects.join(""), "ekjihgfdcb");
}

// A project moves to the top; the entries above its place move down one, those below keep their numbers.
TEST_F(PcSettings, KeepTheGapsBelowTheProjectThatMovesUp) {
    settings.recentProjects = {"a", "", "c", "", "e", "", "", "", "", "j"};
    NoteRecentProject(settings, "c");
    EXPECT_EQ(settings.recentProjects.join(","), "c,a,,,e,,,,,j");
    NoteRecentProject(settings, "new");
    // The new entry pushes j off the tenth place, and the gaps left at the end behind e are
    // trimmed.
    EXPECT_EQ(settings.recentProjects.join(","), "new,c,a,,,e");
}

}  // namespace
}  // namespace nexo

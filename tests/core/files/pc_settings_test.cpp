#include "core/files/pc_settings.h"

#include "support/fixture.h"

namespace nexo {
namespace {

using namespace std::string_literals;
using PcSettings = Fixture;

TEST_F(PcSettings, AreWrittenInTheirFormat) {
    settings.savedInterface = "COM3";
    settings.recentProjects = {"/a.ksx", "/Straße.ksx"};

    ASSERT_TRUE(WritePcSettings(folder, settings));
    EXPECT_EQ(ReadFile("nexo_pc.cfg"),
              "[SETUP-PC]\r\nCOM3\0\0\r\n[PROJECT_1]\r\n/a.ksx\n[PROJECT_2]\r\n/Straße.ksx\n"s);
}

TEST_F(PcSettings, AreReadDespiteGapsPaddingAndEmptyEntries) {
    WriteFile("NEXO_PC.CFG",
              "[SETUP-PC]\r\nUSB  \0\r\n[PROJECT_2]\r\n/b.ksx\r\n[PROJECT_3]\r\n\n[PROJECT_10]\r\n/j.ksx\n"s);

    ReadPcSettings(folder, settings);
    EXPECT_EQ(settings.savedInterface, "USB");
    EXPECT_THAT(settings.recentProjects, testing::ElementsAre("/b.ksx", "/j.ksx"));
}

TEST_F(PcSettings, KeepTheTenLatestProjectsOnce) {
    for (const QString& path : QString("a b c d e f g h i j k e ").split(' '))
        NoteRecentProject(settings, path);
    EXPECT_EQ(settings.recentProjects.join(""), "ekjihgfdcb");
}

}  // namespace
}  // namespace nexo

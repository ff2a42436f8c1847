/*
 * Checks the text files kept beside a project: the chosen TV norm, the channel raster of a norm,
 * and the card settings. Such files are divided by headings in square brackets, which a reader
 * looks for from its current position onwards. Loading a norm fills the channel plan in the
 * project, from a raster file if there is a usable one and otherwise from the built-in plan. Part
 * of the former plan can live on, so the order in which norms are loaded matters in several tests.
 */
#include "core/files/sections.h"
#include "core/files/tv_norm.h"
#include "support/fixture.h"

namespace nexo {
namespace {

using namespace std::string_literals;

// The spacing line holds the lower step, the limit in MHz and the upper step. A channel line holds
// name and frequency twice, once for each column, and dashes stand for an empty column. The line
// with frequency 0 closes the list and isn't counted as a channel.
constexpr std::string_view kRaster =
    "[Channel-Spacing]\r\n8#300,0#8,5\r\n"
    "[RF-Channels]\r\nR 1#49,7#R 1#52,5\r\nSR 11#231,2#-----#-----\r\nfrei#000,0#frei#000,0\r\n";

class SettingsFiles : public Fixture {
protected:
    // The reference leads into the project, so the next call changes what an earlier result shows.
    const ChannelPlan& PlanOf(const QString& norm) {
        project.tvNormName = norm;
        LoadTvNormAndRaster(folder, project);
        return project.channelPlan;
    }
};

TEST(Sections, AreFoundOnlyForwardsAndOnlyWithRoomForTheirLineEnd) {
    ByteReader file(AsBytes("[A]\r\nfirst\r\n[B]\nGr\xFC\xDF\n[C]\r"));
    ASSERT_TRUE(SeekFileSection(file, "[B]"));
    // A search that fails must leave the position alone: after two misses the next line read is
    // still the one below [B]. The heading [C] is missed because only one byte follows it, yet it
    // can be read as a plain line.
    EXPECT_FALSE(SeekFileSection(file, "[A]"));
    EXPECT_FALSE(SeekFileSection(file, "[C]"));
    EXPECT_EQ(ReadTextLine(file), "Gr\xFC\xDF");
    EXPECT_EQ(ReadTextLine(file), "[C]");
    EXPECT_EQ(ReadTextLine(file), std::nullopt);
}

TEST(Sections, LookingAheadTakesARepeatedHeadingOnlyWhenItHasData) {
    // In the second text the repeated [A] is followed by an empty line, so the first one is used.
    for (const auto& [contents, line] : {std::pair{"[A]\r\none\r\n[A]\r\ntwo\r\n", "two"},
                                         std::pair{"[A]\r\none\r\n[A]\r\n\r\n[B]\r\n", "one"}}) {
        ByteReader file(AsBytes(contents));
        ASSERT_TRUE(SeekFileSection(file, "[A]", {.lookAhead = true}));
        EXPECT_EQ(ReadTextLine(file), line);
    }
}

TEST_F(SettingsFiles, TheBuiltInPlanEndsWithChannel69) {
    const ChannelPlan& plan = PlanOf(kDefaultTvNorm);
    ASSERT_EQ(plan.ChannelCount(), 101);
    const ChannelTableEntry& last = plan.channelTable.back();
    EXPECT_EQ(last.name.Text() + " " + last.frequency1Text.Text() + " " + last.frequency2Text.Text(),
              "K 69 855,2 858,0");
    EXPECT_EQ(last.frequency2Bcd.Word(), 0x8580);
    // 121.0 MHz is looked up in the column of channel centres, not in that of vision carriers.
    EXPECT_EQ(plan.FindByFrequency(Bcd4::FromInt(1210), ChannelColumn::Centre)->name.Text(), "S 3");
}

TEST_F(SettingsFiles, ARasterReplacesThePlanUntilANormWithoutOneIsChosen) {
    // The file name is in lower case, while the norm is written with capitals: the raster must be
    // found regardless of case.
    WriteFile("norm d,k.tvn", kRaster);
    ASSERT_TRUE(WriteTvNormConfig(folder, "Norm D,K"));

    // The name comes from the configuration file just written, not from the norm handed in as the
    // current one.
    const ChannelPlan& plan = PlanOf(ReadTvNormConfig(folder, "Norm I"));
    ASSERT_EQ(plan.ChannelCount(), 2);
    EXPECT_EQ(plan.channelTable[0].frequency2Bcd.Word(), 0x0525);
    EXPECT_EQ(plan.channelTable[1].name.Text(), "SR 11");
    EXPECT_EQ(plan.channelSpacing.upperStep, 85);

    // There is no raster file for this norm, so both channels and spacing return to the built-in
    // ones, with a lower step of 7.0 MHz instead of 8.0.
    EXPECT_EQ(PlanOf("Norm I").channelTable[0].name.Text(), "K 2");
    EXPECT_EQ(project.channelPlan.channelSpacing.lowerStep, 70);
}

TEST_F(SettingsFiles, ANormFileWithoutItsHeadingLeavesTheNameAndAnUnsafeNameIsRefused) {
    EXPECT_EQ(ReadTvNormConfig(folder, "Norm I"), kDefaultTvNorm) << "no file";
    // Without the heading the current name stays. With it the name is read up to the '#', and one
    // that leads out of the folder gives the default.
    for (const auto& [contents, name] : {std::pair{"Norm L\r\n", "Norm I"},
                                         {"[TV_Norm]\r\nNorm L#\r\n", "Norm L"},
                                         {"[TV_Norm]\r\n../Norm L\r\n", kDefaultTvNorm},
                                         {"[TV_Norm]\r\n/etc/passwd\r\n", kDefaultTvNorm}}) {
        WriteFile("NORM_TV.CFG", contents);
        EXPECT_EQ(ReadTvNormConfig(folder, "Norm I"), name) << contents;
    }
}

TEST_F(SettingsFiles, ARasterWithoutSpacingKeepsTheSpacingInUseUnlessItsNormHasItsOwn) {
    WriteFile("Norm D,K.TVN", kRaster);
    WriteFile("Norm L.TVN", "[RF-Channels]\r\nL 1#45,0#L 1#47,0\r\nfrei#000,0#frei#000,0\r\n");
    WriteFile("Norm B,G.TVN", "[RF-Channels]\r\nG 1#48,2#G 1#50,5\r\nfrei#000,0#frei#000,0\r\n");
    const auto spacing = [&](const char* norm) {
        const ChannelSpacing& in = PlanOf(norm).channelSpacing;
        return std::tuple{in.lowerStep, in.threshold, in.upperStep};
    };
    // Steps and limit are in tenths of a MHz: 8#300,0#8,5 becomes 80, 3000 and 85.
    EXPECT_EQ(spacing("Norm D,K"), std::tuple(80, 3000, 85));
    EXPECT_EQ(spacing("Norm L"), std::tuple(80, 3000, 85));
    EXPECT_EQ(project.channelPlan.channelTable[0].frequency1Bcd.Word(), 0x0450);
    // Loading this norm again puts 80 and 85 in place, so that the 70 and 80 expected next can't
    // be left over from before.
    EXPECT_EQ(spacing("Norm D,K"), std::tuple(80, 3000, 85));
    EXPECT_EQ(spacing("Norm B,G"), std::tuple(70, 3000, 80));
    EXPECT_EQ(project.channelPlan.channelTable[0].frequency2Bcd.Word(), 0x0505);
}

TEST_F(SettingsFiles, ARasterKeepsTheChannelsBeforeARecordThatCantBeRead) {
    // 7x in channel C can't be read, and reading ends there. D is lost as well, although its own
    // line is in order.
    WriteFile("X.TVN",
              "[RF-Channels]\r\nA#50,5#A#52,0\r\nB#60,0#B#62,0\r\nC#7x#C#72,0\r\nD#80,0#D#82,0\r\n"
              "frei#000,0#frei#000,0\r\n");
    const ChannelPlan& plan = PlanOf("X");
    ASSERT_EQ(plan.ChannelCount(), 2);
    EXPECT_EQ(plan.channelTable[0].frequency1Bcd.Word(), 0x0505);
    EXPECT_EQ(plan.channelTable[1].name.Text() + " " + plan.channelTable[1].frequency2Text.Text(), "B 62,0");
    EXPECT_EQ(plan.channelTable[1].frequency2Bcd.Word(), 0x0620);
}

TEST_F(SettingsFiles, ARasterFrequencyIsRoundedAndASpacingIsReadAsFarAsItIsANumber) {
    // The two kinds of number are treated differently. A spacing is read up to the first foreign
    // character and cut, so 8x gives 80 and 7,58 gives 75. A frequency is rounded to a tenth:
    // 49,75 becomes 49.8 and 839,24 becomes 839.2.
    WriteFile("X.TVN",
              "[Channel-Spacing]\r\n8x#300,0#7,58\r\n[RF-Channels]\r\nA#49,75#A#59,26\r\nB#48,2#B#839,24\r\n"
              "frei#000,0#frei#000,0\r\n");
    const ChannelPlan& plan = PlanOf("X");
    ASSERT_EQ(plan.ChannelCount(), 2);
    const ChannelSpacing& spacing = plan.channelSpacing;
    EXPECT_EQ(std::tuple(spacing.lowerStep, spacing.threshold, spacing.upperStep), std::tuple(80, 3000, 75));
    EXPECT_EQ(plan.channelTable[0].frequency1Bcd.Word(), 0x0498);
    EXPECT_EQ(plan.channelTable[0].frequency2Bcd.Word(), 0x0593);
    EXPECT_EQ(plan.channelTable[1].frequency1Bcd.Word(), 0x0482);
    EXPECT_EQ(plan.channelTable[1].frequency2Bcd.Word(), 0x8392);
}

TEST_F(SettingsFiles, AnImportedProjectBringsItsOwnRaster) {
    WriteFile("Kobo_Import/Norm D,K.TVN", kRaster);
    EXPECT_EQ(PlanOf("Norm D,K").ChannelCount(), 101);
    // Naming the import folder in the norm doesn't lead to its raster; only the mark of an
    // imported project does.
    EXPECT_EQ(PlanOf("Kobo_Import/Norm D,K").ChannelCount(), 101);
    project.importedProjectActive = true;
    EXPECT_EQ(PlanOf("Norm D,K").ChannelCount(), 2);
}

TEST_F(SettingsFiles, ADamagedRasterGivesTheBuiltInPlan) {
    for (const char* contents :
         {"", "[RF-Channels]\r\n", "[RF-Channels]\r\nA#1000#A#1002\r\nfrei#0#frei#0\r\n",
          "[RF-Channels]\r\nA#4x,2#A#50,5\r\nfrei#0#frei#0\r\n"}) {
        WriteFile("X.TVN", contents);
        EXPECT_EQ(PlanOf("X").ChannelCount(), 101) << contents;
    }
}

TEST_F(SettingsFiles, CardSettingsSurviveARestart) {
    settings.favoured.set(FindCardTypeIndex(67, '6'));
    settings.cardSetupFlags.Set(CardSetupFlag::OutputSegments);
    settings.projectDir = "/srv/Köln";
    ASSERT_TRUE(WriteCardsConfig(folder, settings));
    EXPECT_EQ(
        ReadFile("Karten.cfg"),
        "[Kartentypen]\r\n\0\0\r\nC6\r\n\xFF\xFF\r\n[Kartensetup]\r\n\x08\r\n[Projektverzeichnis]\r\n/srv/Köln\r\n"s);

    Settings read;
    ReadCardsConfig(folder, read);
    EXPECT_EQ(read.favoured, settings.favoured);
    EXPECT_EQ(read.cardSetupFlags, settings.cardSetupFlags);
    EXPECT_EQ(read.projectDir, settings.projectDir);
}

TEST_F(SettingsFiles, AForeignCardFileGivesTheDefaults) {
    WriteFile("tarlo.ini", "[Kartensetup]\r\n\x0F\r\n");
    ReadCardsConfig(folder, settings);
    // The defaults favour all types except two, one of them 64. The 0F in the file must not reach
    // the setup flags.
    EXPECT_EQ(settings.favoured.count(), kCardTypeCount - 2u);
    EXPECT_FALSE(settings.favoured[FindCardTypeIndex(64, 0)]);
    EXPECT_EQ(settings.cardSetupFlags.Raw(), 0);
}

}  // namespace
}  // namespace nexo

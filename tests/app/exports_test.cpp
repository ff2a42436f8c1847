/*
 * Checks the text exports of the channel plan: the BES list by slots, the FMS list by channels,
 * and the handing over of the latter to an external program. Plug plans a card with the same name
 * and frequency on both channels, and the tests vary single fields through the record it returns.
 * The export commands share lastPath, which supplies the proposed place for the next export and is
 * updated by them.
 */
#include "app/exports/channel_lists.h"
#include "app/exports/export_commands.h"
#include "core/project/card_stream_record.h"
#include "core/project/card_views.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;

class ExportTest : public UiFixture {
protected:
    CardRecord& Plug(SlotId slot, CardTypeCode type, const QString& channelName, int frequency) {
        AddCard(slot, type);
        CardRecord& card = project.Card(slot);
        for (const Channel channel : kBothChannels) {
            // The umlaut lets the file test see that the code page is used: one byte, F6, where
            // UTF-8 would give two.
            card[channel].programName.Set("Kö");
            card[channel].channelName.Set(channelName);
            card[channel].outputFrequency = Bcd4::FromInt(frequency);
        }
        return card;
    }

    QString lastPath;
};

TEST_F(ExportTest, BesListHasTwoLinesASlot) {
    // The same 450 is printed as 104,50 MHz for type 81 and as 045,0 MHz for type 96 in the next
    // slot.
    Plug({0, 0}, 81, "FM", 450).flagsB.Set(ChannelFlag::SwitchedOff);
    Plug({0, 1}, 96, "", 450).inputSelectA = 200;
    Plug({0, 2}, 118, "K 21", 4740).flagsB.Set(ChannelFlag::SwitchedOff);
    Plug({0, 3}, 209, "K 22", 4792).As<DvbPalView>().serviceNameA.Set("News");
    Plug({0, 4}, 64, "free", 4740);
    Plug({1, 2}, 129, "K 23", 4872);
    project.baseUnits[0].satInput[0].satelliteName.Set("Astra");
    project.baseUnits[0].satInput[0].bandCode = BandCode::HorizontalLow;

    const QStringList lines = BesLines(project);
    // Two units of eight slots with two lines a slot make 32, although unit 1 holds a single card.
    // Its slot 2 starts at 16 + 2 * 2 = 20, so lines[21] is that card's second channel.
    ASSERT_EQ(lines.size(), 32);
    EXPECT_THAT(
        lines.first(8),
        ElementsAre("1; 1;1;Astra;horiz./ low;104,50 MHz;Kö;", "1;81;1;Astra;horiz./ low;104,50 MHz;no HF;",
                    "1; 2;201; ; ;045,0 MHz;Kö;", "1;82; ; ; ; ; ;", "1; 3;1;Astra;horiz./ low;K 21;Kö;",
                    "1;83;1;Astra;horiz./ low; ;Kö;", "1; 4;1;Astra;horiz./ low;K 22;News;",
                    "1;84;1;Astra;horiz./ low;K 22; ;"));
    EXPECT_EQ(lines[8], "1; 5;1;Astra;horiz./ low;474,0 MHz;Kö;") << "a card on a free frequency";
    EXPECT_TRUE(lines[21].startsWith("2;83;1;") && lines[21].endsWith(";ASI;Kö;"));
}

TEST_F(ExportTest, FmsListNamesEveryUseOfAChannelButForTheAddOnOnlyTheFirstCard) {
    Plug({0, 0}, 64, "K 21", 4712);
    // Only channel A is off, so K 21 is still in use through channel B, which gives the 474.00
    // line below.
    Plug({0, 1}, 149, "K 21", 4740).flagsA.Set(ChannelFlag::SwitchedOff);
    CardStreamRecord& stream = project.Stream({0, 1});
    stream.output[3].flags.Set(OutputFlag::Active);
    stream.extensionNames[3].channelName.Set("K 22");
    stream.extensionOutput[3].frequency = Bcd4::FromInt(4820);

    const QStringList all = FmsLines(project, FmsReader::Any);
    EXPECT_EQ(all.first(), R"({"K2", 48.25, 0})");
    EXPECT_THAT(all.filter("K21"), ElementsAre(R"({"K21", 471.25, A})", R"({"K21", 474.00, D})"));
    EXPECT_THAT(all.filter("K22"), ElementsAre(R"({"K22", 482.00, D})"));

    const QStringList forAddOn = FmsLines(project, FmsReader::AddOnProgram);
    EXPECT_THAT(forAddOn.filter("K21"), ElementsAre(R"({"K21", 471.25, A})"));
    // The list for the add-on does not count the extra stream output, so K22 appears with a 0 and
    // 479.25 instead of the planned 482.00.
    EXPECT_THAT(forAddOn.filter("K22"), ElementsAre(R"({"K22", 479.25, 0})"));
}

TEST_F(ExportTest, WritesTheCodePageWithoutALastLineEndAndReportsAFailure) {
    Plug({0, 0}, 64, "K 21", 4712);
    prompter.files = {folder.Path("list.bes"), folder.Path("missing/list.fms")};
    ExportChannelListBes(context, lastPath);
    EXPECT_EQ(prompter.fileRequests.back().start, folder.Path("*.bes"));
    EXPECT_THAT(ReadFile("list.bes"), testing::HasSubstr(";K\xF6;\r\n1;81;"));
    EXPECT_THAT(ReadFile("list.bes"), testing::EndsWith("1;88; ; ; ; ; ;"));
    EXPECT_TRUE(prompter.messages.empty());

    ExportChannelListFms(context, lastPath);
    EXPECT_EQ(prompter.fileRequests.back().start, folder.Path("list.bes"))
        << "the last export, as it was named";
    EXPECT_EQ(prompter.Count("can not be saved"), 1);

    // With lastPath empty and no file handed out, the proposed pattern is what stays in lastPath.
    lastPath.clear();
    prompter.files = {};
    ExportChannelListFms(context, lastPath);
    EXPECT_EQ(prompter.fileRequests.back().start, folder.Path("*.fms"));
    EXPECT_EQ(lastPath, folder.Path("*.fms"));
}

TEST_F(ExportTest, HandsTheListToTheNewestAddOnProgram) {
    ExportChannelListFmsToProgramDir(context, lastPath);
    EXPECT_THAT(ReadFile("MP_Trans.fms"),
                testing::EndsWith("}\r\n[Parameter]\r\n" + folder.Path("Noname.KSX").toStdString() + "\r\n"));
    EXPECT_EQ(project.UnitCount(), 1);
    EXPECT_EQ(prompter.Count("nicht installiert"), 1);

    // Small shell scripts play the add-on programs: the one that is started writes its own file
    // name and first argument to a file, which shows that 120 was preferred to 101.
    for (const QString name : {"Nexo_MP101.EXE", "nexo_mp120.exe"}) {
        QFile::setPermissions(WriteFile(name, "#!/bin/sh\necho \"${0##*/} $1\" > started\n"),
                              QFile::ReadOwner | QFile::ExeOwner);
    }
    ExportChannelListFmsToProgramDir(context, lastPath);
    // The program runs as a process of its own, so its output has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ReadFile("started") == "nexo_mp120.exe /S\n"; }));
}

}  // namespace
}  // namespace nexo

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include "core/project/card_stream_record.h"
#include "databases/lcn/lcn_editor.h"
#include "databases/lcn/lcn_import.h"
#include "databases/lcn/program_grid.h"
#include "simulator/sample_head_end.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::EndsWith;

const std::string kTable =
    "[LCN-Mode]\r\n1\r\n[ID-Format]\r\nhex\r\n[LCN-Tab]\r\n0007;401;1;6dca;1;Program A\r\n";
const QString kDatabase = "Satelliten/lcn_database.dat";

TEST(LcnFiles, RowsSurviveBothIdFormats) {
    const LcnFile file{LcnMode::Iec62216,
                       {{1, {"Program A", LcnType::SdTv, 28106, 1025, 1}},
                        {12345, {"a;b " + QString(70, 'x'), LcnType::Radio, 40000, 2, 3}}}};
    EXPECT_THAT(FormatLcnFile(file, true), testing::HasSubstr("\r\n0001;401;1;6dca;1;Program A\r\n"));
    EXPECT_THAT(FormatLcnFile(file, false), testing::HasSubstr("\r\n12345;2;3;-25536;10;a;b x"));
    for (const bool hex : {false, true}) {
        const LcnFile read = ParseLcnFile(AsBytes(FormatLcnFile(file, hex)));
        EXPECT_TRUE(read.rows == file.rows && read.mode == file.mode && !read.damaged);
    }
}

// A hand-edited type is read as the number it starts with; a row without one has a name only.
TEST(LcnFiles, TypesAreTheNumbersTheirFieldsStartWith) {
    const LcnFile read = ParseLcnFile(AsBytes(std::string(
        "[ID-Format]\r\nhex\r\n[LCN-Tab]\r\n0001;401;1;6dca; 2x;Program B\r\n0002;401;1;6dcb;10;Radio C\r\n"
        "0003;401;1;6dcc;Program D\r\n0004;401;1;6dcd;x1;Program E\r\n")));
    ASSERT_EQ(read.rows.size(), 4u);
    EXPECT_EQ(read.rows[0].program, (LcnProgram{"Program B", LcnType::HdTv, 0x6DCA, 0x401, 1}));
    EXPECT_EQ(read.rows[1].program.type, LcnType::Radio);
    EXPECT_EQ(read.rows[2].program, (LcnProgram{"Program D", LcnType::Unknown, 0x6DCC, 0x401, 1}));
    EXPECT_EQ(read.rows[3].program.type, LcnType::Unknown);
}

TEST(LcnPlanning, RunsGrowAndShrinkAtTheirEnd) {
    LcnPlan plan{{1, {"a"}}, {2, {"b"}}, {10, {"c"}}, {11, {"d"}}};
    const auto shown = [&] {
        QStringList rows;
        for (const auto& [lcn, program] : plan)
            rows << QString::number(lcn) + program.name;
        return rows.join(' ').toStdString();
    };
    InsertProgram(plan, 1, {"x"});
    InsertProgram(plan, 5, {"y"});
    EXPECT_EQ(shown(), "1a 2x 3b 10c 11d 12y");
    RemoveProgram(plan, 0);
    Renumber(plan, 3, 20);
    EXPECT_EQ(shown(), "1x 2b 10c 20d 21y");
}

class LcnEditor : public UiFixture {
protected:
    LcnEditor() { project.projectPath = folder.Path("head.ksx"); }
};

// The bus controller's table: every line behind "[LCN-Tab]" is an entry, with what its fields give: type,
// spare, ON-ID, TS-ID, service ID and LCN, low bytes first.
TEST_F(LcnEditor, EveryTableLineGoesToTheControllerAsItReads) {
    struct Case {
        const char* name;
        std::string file;
        int mode;
        std::vector<Bytes> entries;
    };
    const std::string hex = "[ID-Format]\r\nhex\r\n[LCN-Tab]\r\n";
    const Case kCases[] = {
        {"hexadecimal",
         "[LCN-Mode]\r\n1\r\n" + hex + "0005;401;1;6dca;2;Program B\r\n",
         1,
         {Hex("02 00 0100 0104 CA6D 0500")}},
        {"no type without a ';' behind it",
         hex + "0005;401;1;6dca;Program B\r\n",
         0,
         {Hex("00 00 0100 0104 CA6D 0500")}},
        {"decimal, with a sign",
         "[ID-Format]\r\ndec\r\n[LCN-Tab]\r\n12;1025;1;-1;10;Radio\r\n",
         0,
         {Hex("0A 00 0100 0104 FFFF 0C00")}},
        {"no format: decimal", "[LCN-Tab]\r\n7;16;2;28106;5;Five\r\n", 0, {Hex("05 00 0200 1000 CA6D 0700")}},
        {"types as they stand",
         hex + "1;1;1;1;0;a\r\n2;1;1;1;3;b\r\n3;1;1;1; 255;c\r\n",
         0,
         {Hex("00 00 0100 0100 0100 0100"), Hex("03 00 0100 0100 0100 0200"),
          Hex("FF 00 0100 0100 0100 0300")}},
        {"a type of more than four characters is cut",
         hex + "1;1;1;1;00105;a\r\n",
         0,
         {Hex("0A 00 0100 0100 0100 0100")}},
        {"lines that are no rows",
         kTable + "\r\n;a comment\r\n7;1;x;3;1;Seven\r\n",
         1,
         {Hex("01 00 0100 0104 CA6D 0700"), Hex("00 00 0000 0000 0000 0000"),
          Hex("00 00 0000 0000 0000 0000"), Hex("00 00 0000 0100 0000 0700")}},
        {"the table before its format",
         "[LCN-Mode]\r\n1\r\n[LCN-Tab]\r\n5;401;1;6dca;2;B\r\n[ID-Format]\r\nhex\r\n",
         1,
         {}},
        {"no table", "[LCN-Mode]\r\n1\r\n[ID-Format]\r\nhex\r\n", 1, {}},
        {"the mode's low four bits",
         "[LCN-Mode]\r\nG\r\n" + hex + "1;1;1;1;1;a\r\n",
         7,
         {Hex("01 00 0100 0100 0100 0100")}},
    };
    for (const Case& c : kCases) {
        WriteFile("head.lcn", c.file);
        project.lcnMode = 9;
        project.lcnTable.resize(3);
        EXPECT_EQ(LoadLcnTable(project), std::ssize(c.entries)) << c.name;
        std::vector<Bytes> entries;
        for (const LcnEntryRecord& entry : project.lcnTable)
            entries.push_back(ToBytes(BytesOf(entry)));
        EXPECT_EQ(entries, c.entries) << c.name;
        EXPECT_EQ(project.lcnMode, c.mode) << c.name;
    }
}

TEST_F(LcnEditor, TheControllerTakesTheFirstThousandLines) {
    std::string file = "[LCN-Tab]\r\n";
    for (int line = 1; line <= kMaxLcnEntries + 5; ++line)
        file += std::to_string(line) + ";1;1;1;1;P\r\n";
    WriteFile("head.lcn", file);
    ASSERT_EQ(LoadLcnTable(project), kMaxLcnEntries);
    EXPECT_EQ(project.lcnTable.back().lcn, kMaxLcnEntries);

    QFile::remove(folder.Path("head.lcn"));
    EXPECT_EQ(LoadLcnTable(project), 0);
    project.projectPath.clear();
    EXPECT_EQ(LoadLcnTable(project), 0);
}

TEST_F(LcnEditor, ImportedProgramsAreNumberedSavedAndReadAgain) {
    for (const auto& [slot, type] : {std::pair{SlotId{0, 0}, 150}, {SlotId{0, 1}, 248}}) {
        sim::FillWithSamples(AddCard(slot, LowByte(type)));
        project.Card(slot)[Channel::A].programName.Set("First");
        project.Card(slot)[Channel::B].programName.Set("Second");
    }
    LCN_Dlg editor(context);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.Count("No LCN-Database"), 1);

    const NextDialog import([&](QDialog& dialog) {
        auto& list = Find<QListWidget>(dialog, "transponders");
        for (int row = 0; row < list.count(); ++row) {
            list.item(row)->setCheckState(Qt::Checked);
        }
        Click(dialog, "read");
        Click(dialog, "importRead");
        Snapshot(dialog, "lcn_import");
    });
    Click(editor, "import");
    EXPECT_EQ(prompter.Count("new LCN-Informations were imported!"), 1);
    EXPECT_EQ(prompter.Shown().size(), 2U);
    EXPECT_FALSE(context.live.liveServiceInfo[0][0].services.empty());

    auto& selection = Find<QTreeWidget>(editor, "selection");
    for (const int row : {0, 1}) {
        SelectRow(&selection, row);
        Click(editor, "assume");
    }
    Snapshot(editor, "lcn_editor");
    Click(editor, "close");

    ASSERT_EQ(LoadLcnTable(project), 2);
    EXPECT_EQ(project.lcnTable[0].serviceId, 28101);
    EXPECT_EQ(project.lcnTable[1].lcn, 2);
    const LCN_Dlg reopened(context);
    EXPECT_EQ(RowsOf(reopened, "selection"), RowsOf(editor, "selection"));
    EXPECT_EQ(RowsOf(reopened, "planned"), RowsOf(editor, "planned"));
}

// The selection is sorted without regard to case, each name against every later one and exchanged when the
// later one comes first: "ZDF" and "zdf" stand the other way round than in the file.
TEST_F(LcnEditor, TheSelectionIsSortedByExchange) {
    WriteFile(kDatabase,
              "[ID-Format]\r\ndec\r\n[LCN-Tab]\r\n0001;1;1;1;1;ZDF\r\n0002;1;1;2;1;zdf\r\n"
              "0003;1;1;3;1;ARD\r\n");
    const LCN_Dlg editor(context);
    EXPECT_THAT(RowsOf(editor, "selection"),
                testing::ElementsAre("ARD|SD-TV|3|1|1", "zdf|SD-TV|2|1|1", "ZDF|SD-TV|1|1|1"));
}

// The outputs as the output-service list has them, the router cards' further inputs behind them, then sorted
// byte for byte by exchange.
TEST_F(LcnEditor, TransponderListFollowsTheOutputsThenTheRouterInputs) {
    const auto name = [&](SlotId slot, Channel channel, const char* text) {
        const ChannelFields fields = project.Card(slot)[channel];
        fields.programName.Set(text);
        fields.outputFrequency = Bcd4::FromInt(3060 + 80 * slot.slot + 8 * IndexOf(channel));
    };
    AddCard({0, 0}, 120);
    name({0, 0}, Channel::A, "Kino");
    name({0, 0}, Channel::B, "Kino");
    AddCard({0, 1}, 96);
    name({0, 1}, Channel::A, "Arte");
    AddCard({0, 2}, 248);
    CardStreamRecord& router = project.Stream({0, 2});
    for (const int input : {2, 3})
        router.inputFlags[input].Set(InputFlag::Active);
    router.tuning[2].name.Set("Kino");

    QStringList listed;
    for (const Transponder& transponder : ListTransponders(project)) {
        listed << QString("%1 %2/%3")
                      .arg(transponder.name.Text())
                      .arg(transponder.slot.SlotNumber())
                      .arg(transponder.input);
    }
    EXPECT_EQ(listed, (QStringList{"Arte 2/0", "Kino 1/1", "Kino 1/0", "Kino 3/2"}));
}

// The import sorts the selection by exchange too, but case-sensitively: "arte" after "Kino".
TEST_F(LcnEditor, ImportSortsTheSelectionByExchangeAndCase) {
    WriteFile(kDatabase, "[ID-Format]\r\ndec\r\n[LCN-Tab]\r\n0001;1101;1;5;1;Kino\r\n");
    sim::Card& card = AddCard({0, 0}, 150);
    card.inputs[0].services = {sim::Service::Tv(7, "Kino", 0x100), sim::Service::Tv(9, "arte", 0x200),
                               sim::Service::Tv(8, "Arte", 0x300)};
    project.Card({0, 0})[Channel::A].programName.Set("Astra");
    LCN_Dlg editor(context);

    const NextDialog import([&](QDialog& dialog) {
        Find<QListWidget>(dialog, "transponders").item(0)->setCheckState(Qt::Checked);
        Click(dialog, "read");
        Click(dialog, "importRead");
    });
    Click(editor, "import");
    EXPECT_THAT(RowsOf(editor, "selection"),
                testing::ElementsAre("Arte|SD-TV|8|1101|1", "Kino|SD-TV|7|1101|1", "Kino|SD-TV|5|1101|1",
                                     "arte|SD-TV|9|1101|1"));
}

// A card that gives no service lists can't be ticked with the mouse; a mark set with the keyboard stays
// until the next click in the list, which looks at the transponder under the caret.
TEST_F(LcnEditor, OnlyAClickUnticksATransponderWithoutServiceLists) {
    AddCard({0, 0}, 120);
    AddCard({0, 1}, 150);
    project.Card({0, 0})[Channel::A].programName.Set("Astra");
    project.Card({0, 1})[Channel::A].programName.Set("Hotbird");
    std::vector<LcnProgram> selection;
    LCN_ImportDlg dialog(context, selection);
    dialog.show();
    auto& list = Find<QListWidget>(dialog, "transponders");
    ASSERT_EQ(list.count(), 2);
    QListWidgetItem& astra = *list.item(0);
    const auto click = [&](int row) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
        QCoreApplication::processEvents();
    };

    list.setFocus();
    list.setCurrentRow(0);
    QTest::keyClick(&list, Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_EQ(astra.checkState(), Qt::Checked);
    click(1);
    EXPECT_EQ(astra.checkState(), Qt::Checked);  // the click was on another transponder
    EXPECT_THAT(prompter.Shown(), testing::IsEmpty());

    click(0);
    EXPECT_EQ(astra.checkState(), Qt::Unchecked);

    // A click on a box ticks it; the tick of the card without lists is taken back at once.
    const auto clickBox = [&](QListWidgetItem& item) {
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.rect = list.visualItemRect(&item);
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box.center());
        QCoreApplication::processEvents();
    };
    clickBox(*list.item(1));
    EXPECT_EQ(list.item(1)->checkState(), Qt::Checked);
    clickBox(astra);
    EXPECT_EQ(astra.checkState(), Qt::Unchecked);
    EXPECT_EQ(prompter.Count("The plug-in card for this transponder does not\nsupport the reading of "
                             "LCN-Informations!"),
              2);
    EXPECT_EQ(prompter.Shown().size(), 2);
}

TEST_F(LcnEditor, RefusesIdsThatAreNoNumbers) {
    WriteFile(kDatabase, kTable);
    LCN_Dlg editor(context);
    const NextDialog input([](QDialog& dialog) {
        for (const char* field : {"name", "tsId", "onId"})
            Type(dialog, field, "1");
        for (const char* id : {"xyz", "70000", "65535"}) {
            Type(dialog, "serviceId", id);
            Click(dialog, "close");
        }
    });
    Click(editor, "add");
    Click(editor, "close");
    EXPECT_EQ(prompter.Count("Please enter a valid name"), 2);
    EXPECT_THAT(ReadFile(kDatabase), EndsWith("0001;1;1;-1;1;1\r\n0002;1025;1;28106;1;Program A\r\n"));
    EXPECT_EQ(ReadFile("Satelliten/lcn_database.old"), kTable);
}

// The number that the text starts with renumbers the run of the program chosen; what follows a gap keeps its
// LCN.
TEST_F(LcnEditor, AnLcnIsTheNumberThatTheTextStartsWith) {
    WriteFile("head.lcn",
              "[ID-Format]\r\ndec\r\n[LCN-Tab]\r\n0007;1;1;1;1;A\r\n0008;1;1;2;1;B\r\n"
              "0010;1;1;3;1;C\r\n");
    LCN_Dlg editor(context);
    SelectRow(&Find<QTreeWidget>(editor, "planned"), 0);
    prompter.texts = {"20abc", "abc", "70000"};
    for (int edit = 0; edit < 3; ++edit)
        Click(editor, "editLcn");
    EXPECT_EQ(prompter.Count("Please enter a valid LCN!"), 2);
    Click(editor, "close");
    EXPECT_THAT(ReadFile("head.lcn"), EndsWith("[LCN-Tab]\r\n0020;1;1;1;1;A\r\n0021;1;1;2;1;B\r\n"
                                               "0010;1;1;3;1;C\r\n"));
}

// A planned row selected and then scrolled out of view counts as none: the program taken over goes to the
// end, as LCN 41 behind 1 to 40, which keep their programs.
TEST_F(LcnEditor, AProgramTakenOverWhileTheSelectedRowIsOutOfViewIsAppended) {
    std::string table = "[ID-Format]\r\ndec\r\n[LCN-Tab]\r\n";
    for (int lcn = 1; lcn <= 40; ++lcn)
        table += QString::asprintf("%04d;1;1;%d;1;P%d\r\n", lcn, lcn, lcn).toStdString();
    WriteFile("head.lcn", table);
    WriteFile(kDatabase, "[ID-Format]\r\ndec\r\n[LCN-Tab]\r\n0001;1;1;99;1;New\r\n");
    LCN_Dlg editor(context);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    auto& planned = Find<QTreeWidget>(editor, "planned");
    SelectRow(&planned, 0);
    planned.scrollToBottom();
    ASSERT_FALSE(RowInView(&planned, 0));
    SelectRow(&Find<QTreeWidget>(editor, "selection"), 0);
    Click(editor, "assume");
    EXPECT_EQ(SelectedRow(&planned), 1);
    Click(editor, "close");

    ASSERT_THAT(prompter.Shown(), testing::IsEmpty());
    EXPECT_THAT(ReadFile("head.lcn"),
                testing::HasSubstr("[LCN-Tab]\r\n0001;1;1;1;1;P1\r\n0002;1;1;2;1;P2\r\n"));
    EXPECT_THAT(ReadFile("head.lcn"), EndsWith("0040;1;1;40;1;P40\r\n0041;1;1;99;1;New\r\n"));
}

// Taking a program over, editing a program of the selection and editing a planned LCN all need a row that
// the user can see: one selected and then scrolled out of view is none, the user is asked to select one, and
// both tables stay as they were.
TEST_F(LcnEditor, ARowScrolledOutOfViewIsNoSelection) {
    const std::string head = "[ID-Format]\r\ndec\r\n";
    std::string planned = "[LCN-Tab]\r\n";
    std::string offered = planned;
    for (int lcn = 1; lcn <= 40; ++lcn) {
        planned += QString::asprintf("%04d;1;1;%d;1;P%d\r\n", lcn, lcn, lcn).toStdString();
        offered += QString::asprintf("%04d;1;1;%d;1;S%02d\r\n", lcn, 100 + lcn, lcn).toStdString();
    }
    const struct {
        const char* button;
        const char* grid;
    } cases[] = {{"assume", "selection"}, {"edit", "selection"}, {"editLcn", "planned"}};
    for (const auto& [button, grid] : cases) {
        SCOPED_TRACE(button);
        WriteFile("head.lcn", head + planned);
        WriteFile(kDatabase, head + offered);
        prompter.messages.clear();
        LCN_Dlg editor(context);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        auto& rows = Find<QTreeWidget>(editor, grid);
        SelectRow(&rows, 0);
        rows.scrollToBottom();
        ASSERT_FALSE(RowInView(&rows, 0));
        // A program dialog opened all the same is closed, so that the test fails rather than waits.
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        Click(editor, button);
        EXPECT_THAT(prompter.Shown(), testing::ElementsAre("Please select a program!"));

        // In view again, the same row is taken: the first program offered goes in front of P1, as LCN 1.
        if (std::string_view(button) == "assume") {
            rows.scrollToTop();
            SelectRow(&Find<QTreeWidget>(editor, "planned"), 0);
            Click(editor, button);
            Click(editor, "close");
            EXPECT_THAT(ReadFile("head.lcn"),
                        testing::HasSubstr("[LCN-Tab]\r\n0001;1;1;101;1;S01\r\n0002;1;1;1;1;P1\r\n"));
            continue;
        }
        Click(editor, "close");
        EXPECT_THAT(ReadFile("head.lcn"), EndsWith(planned));
        EXPECT_THAT(ReadFile(kDatabase), EndsWith(offered));
    }
}

TEST_F(LcnEditor, DamagedFilesAreReportedAndKept) {
    WriteFile("head.lcn", kTable + "0008;4?1;1;6dcb;1;Program B\r\n");
    WriteFile(kDatabase, "no table");
    LCN_Dlg editor(context);
    QCoreApplication::processEvents();
    Click(editor, "close");
    EXPECT_EQ(prompter.Count("damaged"), 2);
    EXPECT_EQ(ReadFile("head.lcn"), kTable + "0008;4?1;1;6dcb;1;Program B\r\n");
    EXPECT_EQ(ReadFile(kDatabase), "no table");
}

// Only the table beside the project passes over them: in the selection such a line is damage.
TEST_F(LcnEditor, TableLinesShorterThanTenCharactersArePassedOver) {
    project.hexDisplay = false;
    WriteFile("head.lcn", kTable + "1;2;3;4;1\r\nx\r\n\r\n0009;2;3;4;10;Radio 1\r\n");
    WriteFile(kDatabase, kTable + "x\r\n");
    LCN_Dlg editor(context);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.Count("damaged"), 1);
    EXPECT_TRUE(FindWidget(editor, "plannedSide").isEnabled());
    EXPECT_EQ(RowsOf(editor, "planned").size(), 3u);  // and the empty one to append to
    Click(editor, "close");
    EXPECT_EQ(ReadFile("head.lcn"),
              ";Valid values for LCN-Mode: 0 = NorDig, 1 = IEC62216-1\r\n[LCN-Mode]\r\n1\r\n"
              ";Valid Input format of the IDs: hex or dec\r\n[ID-Format]\r\ndec\r\n"
              ";LCN;TS-ID;ON-ID;Service-ID;Type;Program name\r\n"
              ";Valid values for type: 1 = SD-TV, 2 = HD-TV, 10 = Radio\r\n[LCN-Tab]\r\n"
              "0007;1025;1;28106;1;Program A\r\n0009;2;3;4;10;Radio 1\r\n");
    EXPECT_EQ(ReadFile(kDatabase), kTable + "x\r\n");
}

// The copy of the database before is no file of its own: that it can't be made stops nothing.
TEST_F(LcnEditor, StaysOpenWhenAFileCannotBeWrittenButNotForTheCopyOfTheDatabase) {
    WriteFile(kDatabase, kTable);
    WriteFile("Satelliten/lcn_database.old/inner", "");
    {
        LCN_Dlg editor(context);
        Click(editor, "close");
        EXPECT_THAT(prompter.Shown(), testing::IsEmpty());
        EXPECT_EQ(editor.result(), QDialog::Accepted);
        EXPECT_THAT(ReadFile(kDatabase), testing::EndsWith("[LCN-Tab]\r\n0001;1025;1;28106;1;Program A\r\n"));
    }

    WriteFile(kDatabase, kTable);
    project.projectPath = folder.Path("missing/head.ksx");
    LCN_Dlg editor(context);
    Click(editor, "close");
    EXPECT_EQ(prompter.Count("could not be written"), 1);
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_EQ(ReadFile(kDatabase), kTable);
}

}  // namespace
}  // namespace nexo

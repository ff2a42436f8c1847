/*
 * Operates the project data dialog and the project overview through their widgets, as a user
 * would, and checks the project, the files or the list rows afterwards. The dialog takes its
 * fields from the project when it is built, and "close" writes them back while Escape drops them,
 * so each test sets up the project first and builds the dialog after that. Questions are answered
 * from the prompter's queue in the order in which they come up.
 */
#include "core/link/kobo4_session.h"
#include "planning/project/project_data_dialog.h"
#include "planning/project/project_overview.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using ProjectWindows = UiFixture;

// Joins the names of the enabled controls in the order of the list below, so an expected text has
// to keep that order.
QString EnabledControls(const QWidget& dialog) {
    QStringList names = {"controllerType", "modemType", "modemPort", "callNumber", "identCode",
                         "controlByTcp",   "ipAddress", "user",      "password"};
    names.removeIf([&](const QString& name) { return !FindWidget(dialog, name).isEnabled(); });
    return names.join(' ');
}

TEST_F(ProjectWindows, ClosingTheProjectDataUneditedKeepsItsFieldsAndWritesTheAddressOut) {
    AddUnit();
    AddController(BusControllerType::Kobo3);
    project.busController.modemType = ModemType::IpGateway;
    project.projectData.modemCallNumber.Set("0123");
    project.projectData.identCode.Set("4711");
    // The port and the call number cannot be edited with this modem type. They are filled in to
    // show that closing does not clear what a disabled control holds.
    project.projectData.modemComPort = 7;
    project.projectData.controlByTcp = 1;
    // Gives the record the norm that the project already uses, so that closing does not change
    // this field.
    project.projectData.tvNormName.Set(project.tvNormName);
    project.MarkSaved();

    const ProjectDataRecord before = project.projectData;

    ProjektdatenDlg dialog(context);
    EXPECT_EQ(EnabledControls(dialog), "controllerType modemType identCode controlByTcp ipAddress");
    EXPECT_EQ(TextOf(dialog, "ipAddress"), "");
    Click(dialog, "close");
    EXPECT_TRUE(project.IsModified());
    EXPECT_EQ(project.projectData.ipAddress.Text(), "0.0.0.0");
    ProjectDataRecord expected = before;
    expected.ipAddress.Set("0.0.0.0");
    // Comparing the whole record also catches a change in a field that has no check of its own.
    EXPECT_TRUE(SameBytes(project.projectData, expected));

    // Without this the project would still count as modified from the first dialog.
    project.MarkSaved();
    ProjektdatenDlg cancelled(context);
    PressEscape(cancelled);
    EXPECT_FALSE(project.IsModified());
}

TEST_F(ProjectWindows, TheControllerDecidesWhatCanBeEntered) {
    ProjektdatenDlg dialog(context);
    EXPECT_EQ(EnabledControls(dialog), "");
    Click(dialog, "busSystem");
    EXPECT_EQ(EnabledControls(dialog), "controllerType modemType modemPort callNumber identCode");
    Choose(dialog, "controllerType", "Kobo 4");
    Click(dialog, "controlByTcp");
    // The password stays disabled until its saving is switched on, which is why "savePassword" is
    // clicked before it is typed.
    EXPECT_EQ(EnabledControls(dialog), "controllerType controlByTcp ipAddress user");

    // The doubled zero is typed on purpose; the project gets the address with a single one.
    Type(dialog, "ipAddress", "10.0.00.7");
    Click(dialog, "savePassword");
    Type(dialog, "password", "secret");
    EXPECT_EQ(Find<QLineEdit>(dialog, "password").echoMode(), QLineEdit::Password);
    Snapshot(dialog, "project_data");
    Click(dialog, "close");

    EXPECT_TRUE(project.IsControlledByTcp() && project.busAddressSetupPending);
    EXPECT_EQ(project.UnitCount(), 1);
    EXPECT_EQ(project.projectData.ipAddress.Text() + project.projectData.loginPassword.Text(),
              "10.0.0.7secret");

    ProjektdatenDlg again(context);
    // The box comes up ticked from the stored password, so this click unticks it, and closing
    // empties the whole field.
    Click(again, "savePassword");
    Click(again, "close");
    EXPECT_TRUE(SameBytes(project.projectData.loginPassword, {}));
}

TEST_F(ProjectWindows, UnitsAreDeletedOnlyAfterAQuestion) {
    // A card in unit index 4 makes the project five units long; the questions count units from 1
    // and call it Base-unit 5.
    AddCard({4, 0}, 118);
    ProjektdatenDlg dialog(context);

    // The No belongs to the change to 4 units, which puts the 5 back and keeps the card. The Yes
    // belongs to the change to 2, which deletes units 3 to 5.
    prompter.answers = {Answer::No, Answer::Yes};
    Choose(dialog, "unitCount", "4");
    EXPECT_EQ(TextOf(dialog, "unitCount"), "5");
    EXPECT_EQ(project.TypeOf({4, 0}), 118);
    Choose(dialog, "unitCount", "2");

    EXPECT_THAT(
        prompter.Shown(),
        ElementsAre("The configuration data of the Base-unit 5 will be deleted!\n\nDo continue?",
                    "The configuration data of the Base-units 3, 4 and 5 will be deleted!\n\nDo continue?"));
    EXPECT_EQ(project.UnitCount(), 2);
    EXPECT_EQ(project.TypeOf({4, 0}), 0);
}

TEST_F(ProjectWindows, AChosenNormIsKeptEvenWithoutANormFile) {
    // The files are empty. The last two do not show up in the list under their names.
    for (const char* name : {"Norm I.TVN", "Norm I.old.tvn", "x.tvn"})
        WriteFile(name, "");
    ProjektdatenDlg dialog(context);
    EXPECT_THAT(ItemsOf(dialog, "tvNorm"), ElementsAre("Norm B,G", "Norm I"));

    Choose(dialog, "tvNorm", "Norm I");
    Click(dialog, "close");
    // The norm goes to two places on closing, the configuration file and the project's own record.
    EXPECT_EQ(ReadFile("NORM_TV.CFG"), "[TV_Norm]\r\nNorm I\r\n");
    EXPECT_EQ(project.projectData.tvNormName.Text(), "Norm I");
}

TEST_F(ProjectWindows, OnlyAnotherAddressEndsTheSession) {
    AddUnit();
    AddNetworkController();
    ASSERT_TRUE(LoginToKobo4(link).Ok());
    project.replacementsActive = true;

    for (const QString address : {"192.168.1.10", "192.168.1.11"}) {
        // In the second pass this shows that closing with the first address has left the session
        // open.
        EXPECT_TRUE(link.Kobo4SessionOpen());
        ProjektdatenDlg dialog(context);
        Type(dialog, "ipAddress", address);
        Click(dialog, "close");
    }
    EXPECT_FALSE(link.Kobo4SessionOpen() || project.replacementsActive);
}

TEST_F(ProjectWindows, TheOverviewSortsDescendingFirstAndRenumbers) {
    for (const auto& [name, city] : {std::pair("a.ksx", "bonn"), {"b.KSX", "Ulm"}}) {
        project.projectData.city.Set(city);
        WriteFile(name, "[Projektdaten]\r\n" + std::string(AsChars(BytesOf(project.projectData))));
    }
    // A file whose record is too short is still listed, with its name and empty columns.
    WriteFile("c.ksx", "[Projektdaten]\r\ncut short");
    Projektuebersicht overview(folder, prompter);
    Snapshot(overview, "project_overview");
    QHeaderView* header = Find<QTreeWidget>(overview, "projects").header();
    // Each call turns the sorting round: the first sorts descending, the second ascending. Section
    // 3 is the city, as the number is section 0.
    const auto sortByCity = [&] {
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, {header->sectionPosition(3) + 20, 5});
        return RowsOf(overview, "projects");
    };

    EXPECT_THAT(sortByCity(), ElementsAre("1|b||Ulm|||", "2|a||bonn|||", "3|c|||||"));
    EXPECT_THAT(sortByCity(), ElementsAre("1|c|||||", "2|a||bonn|||", "3|b||Ulm|||"));
}

TEST_F(ProjectWindows, TheOverviewSortsItsNumbersAsTextAndCutsLongNames) {
    const std::string longName(60, 'x');
    // Two digits keep the files in numerical order by name, so p01 to p10 get the numbers 1 to 10
    // and the long name gets 11.
    for (int file = 1; file <= 10; ++file)
        WriteFile(QString("p%1.ksx").arg(file, 2, 10, QChar('0')), "[Projektdaten]\r\n");
    WriteFile(QString::fromStdString(longName + ".ksx"), "[Projektdaten]\r\n");
    Projektuebersicht overview(folder, prompter);
    EXPECT_EQ(RowsOf(overview, "projects").last(), "11|" + QString(50, 'x') + "|||||");

    QHeaderView* header = Find<QTreeWidget>(overview, "projects").header();
    // Sorted descending as text, the numbers run 9, 8, 7 down to 2, then 11, 10 and 1. The long
    // name therefore comes ninth, before p10 and p01, and the rows are then numbered afresh from
    // 1.
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, {header->sectionPosition(0) + 5, 5});
    const QStringList rows = RowsOf(overview, "projects");
    ASSERT_EQ(rows.size(), 11);
    EXPECT_EQ(rows.mid(0, 3), QStringList({"1|p09|||||", "2|p08|||||", "3|p07|||||"}));
    EXPECT_EQ(rows.mid(8), QStringList({"9|" + QString(50, 'x') + "|||||", "10|p10|||||", "11|p01|||||"}));
}

}  // namespace
}  // namespace nexo

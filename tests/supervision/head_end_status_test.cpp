/*
 * Polls a simulated head end through the status window and checks the texts, colours and detail
 * windows of its rows. A poll starts from the refresh button, or from a tick while the cyclic box
 * is checked, and goes through the units or splitters row by row. The tests call the tick
 * themselves rather than wait for the timer, and look at the timer just to see whether cyclic
 * polling goes on. Much of the checking is about old values: a row that could not be read must not
 * keep its last good result.
 */
#include "supervision/status/head_end_status.h"

#include "support/ui_fixture.h"

namespace nexo {
namespace {

constexpr QColor kGrey(192, 192, 192);

class HeadEndStatusTest : public UiFixture {
protected:
    // The dialog is a member and so is built before this body runs. It has to take the number of
    // units when it polls, not when it is created.
    HeadEndStatusTest() { project.projectData.unitCount = 0; }

    // "status temperature" of the first rows.
    QStringList Rows(int count) const {
        // Widget names count from 1. Trimming makes a row without a temperature read "OK!" and a
        // cleared one "".
        QStringList rows;
        for (int row = 1; row <= count; ++row) {
            const QString number = QString::number(row);
            rows << (TextOf(dialog, "status" + number) + ' ' + TextOf(dialog, "temperature" + number))
                        .trimmed();
        }
        return rows;
    }
    QColor ColorOf(const QString& name) const { return FindWidget(dialog, name).palette().window().color(); }
    // Looks at direct children only, so that a timer inside one of the dialog's widgets is not
    // taken for the polling timer. It must exist, as the pointer is not checked.
    QTimer& Timer() { return *dialog.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly); }

    KopfstellenstatusDlg dialog{context};
};

TEST_F(HeadEndStatusTest, ShowsHealthyFaultyAndExternalUnits) {
    AddCard({0, 0}, 112);
    sim::BaseUnit& hot = AddUnit(BaseUnitType::Karst);
    // The window shows the higher of the two values, 57.
    hot.temperatures = {40, 57};
    hot.settings[0] |= 0x80;
    hot.statusByte = 0x02;
    AddCard({1, 0}, 192);
    AddCard({1, 3}, 112).inputs[1].signal = false;
    project.projectData.unitCount = 3;
    // An external unit exists in the project alone, so its row says "n/a" and raises no reading
    // error.
    project.baseUnits[2].unitType = BaseUnitType::External;

    // The cyclic box is not checked yet, so a tick must send nothing.
    dialog.Tick();
    EXPECT_EQ(headEnd.log.Count(), 0);
    Click(dialog, "refresh");
    EXPECT_EQ(Rows(4), (QStringList{"OK! 41 °C", "Error! 57 °C", "n/a", ""}));
    EXPECT_EQ(ColorOf("temperature2"), Qt::red);
    EXPECT_EQ(FindWidget(dialog, "temperature2").accessibleName(), "Temperature of unit 2: 57 °C too hot");
    EXPECT_FALSE(FindWidget(dialog, "details1").isEnabled());
    EXPECT_GT(headEnd.log.Count({.command = sim::command::kTableBlock, .slot = 0}), 0);
    Snapshot(dialog, "head_end_status");

    // Has to be in place before the click that opens the window. Slots and inputs count from 0 in
    // the simulator: slot 3 with inputs[1] is "slot4B" here.
    NextDialog details([](QDialog& window) {
        EXPECT_EQ(window.windowTitle(), "Status of the 2. Base unit!");
        EXPECT_EQ(TextOf(window, "powerB"), "Error!");
        EXPECT_EQ(TextOf(window, "slot4A"), "OK!");
        EXPECT_EQ(TextOf(window, "slot4B"), "No Input-Signal! - (E02)");
        Snapshot(window, "unit_details");
    });
    Click(dialog, "details2");
}

TEST_F(HeadEndStatusTest, ALostLinkLeavesNoGreenAndPollingRecovers) {
    AddUnit(BaseUnitType::Pikko);
    sim::Card& card = AddCard({0, 1}, 80);
    AddUnit();
    Click(dialog, "cyclic");
    dialog.Tick();
    EXPECT_EQ(Rows(2), (QStringList{"OK!", "OK! 41 °C"}));

    // Both units fall silent after a good poll. Their rows must go blank and grey, for a green one
    // would pass off the last poll's result as current.
    headEnd.Inject(sim::Fault::Silence).Always();
    dialog.Tick();
    EXPECT_EQ(Rows(2), (QStringList{"", ""}));
    EXPECT_EQ(ColorOf("status2"), kGrey);
    EXPECT_EQ(prompter.Count("Reading error"), 0);

    headEnd.ClearFaults();
    card.inputs[1].signal = false;
    headEnd.Inject(sim::Fault::Silence).Always().On({.command = sim::command::kReadMonitoring});
    dialog.Tick();
    EXPECT_EQ(Rows(2), (QStringList{"Error!", "OK! ??"}));
    EXPECT_EQ(ColorOf("temperature2"), kGrey);
}

TEST_F(HeadEndStatusTest, GivingUpClearsTheRowsLeftAndEndsCyclicPolling) {
    for (int unit = 0; unit < 3; ++unit)
        AddUnit();
    Click(dialog, "cyclic");
    dialog.Tick();
    headEnd.Inject(sim::Fault::Silence).Always().On({.address = 2});

    prompter.answers = {Answer::No, Answer::Yes};
    dialog.Tick();
    EXPECT_EQ(prompter.Shown().last(), "Reading error of the 2. Unit!\n\nDo continue?");
    // The poll went on past the silent unit 2, so row 3 is freshly read and the timer keeps
    // running.
    EXPECT_EQ(Rows(3), (QStringList{"OK! 41 °C", "", "OK! 41 °C"}));
    EXPECT_TRUE(Timer().isActive());

    dialog.Tick();
    // This time the poll ends at unit 2. Row 3 was good a tick ago but has not been read again, so
    // it is cleared too.
    EXPECT_EQ(Rows(3), (QStringList{"OK! 41 °C", "", ""}));
    EXPECT_FALSE(Timer().isActive());
    // Stopping the timer does not uncheck the box, so the box alone does not tell whether polling
    // is running.
    EXPECT_TRUE(Find<QCheckBox>(dialog, "cyclic").isChecked());
}

TEST_F(HeadEndStatusTest, AFailedLastRowEndsCyclicPollingWithoutAQuestion) {
    AddUnit();
    AddUnit();
    Click(dialog, "cyclic");
    // Unit 2 is the last row, so there is nothing left to go on with and no reason to ask.
    headEnd.Inject(sim::Fault::Silence).Always().On({.address = 2});
    dialog.Tick();

    EXPECT_EQ(prompter.Count("Reading error"), 0);
    EXPECT_EQ(Rows(2), (QStringList{"OK! 41 °C", ""}));
    EXPECT_FALSE(Timer().isActive());
    Click(dialog, "refresh");
    EXPECT_FALSE(Timer().isActive()) << "a poll by the button leaves the timer alone";
}

// Escape and the close box close the window as its Close button does: refreshing is its own button's job.
TEST_F(HeadEndStatusTest, EscapeAndTheCloseBoxCloseWithoutAPoll) {
    AddUnit();
    dialog.show();
    PressEscape(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(headEnd.log.Count({.command = sim::command::kReadStatus}), 0);
    EXPECT_FALSE(Timer().isActive());

    // Shown again because Escape has already closed it; the close box is tested on its own.
    dialog.show();
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(headEnd.log.Count({.command = sim::command::kReadStatus}), 0);
}

TEST_F(HeadEndStatusTest, NoPollStartsInsideAnotherAndCloseEndsIt) {
    AddUnit();
    AddUnit();
    Click(dialog, "cyclic");
    // The script runs while the poll is waiting for its first reply, so the four calls below come
    // from inside that poll. The cyclic box is checked beforehand, as otherwise the tick would do
    // nothing anyway.
    headEnd.Script({.command = sim::command::kReadStatus}, [this](const sim::Request&) {
        dialog.Tick();
        Click(dialog, "refresh");
        PressEscape(dialog);
        dialog.close();
        // No scripted reply: the head end answers the request as usual.
        return std::nullopt;
    });
    Click(dialog, "refresh");
    QCoreApplication::processEvents();
    // One request for two units: the nested tick and click sent none, and closing ended the poll
    // before unit 2.
    EXPECT_EQ(headEnd.log.Count({.command = sim::command::kReadStatus}), 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(HeadEndStatusTest, ShowsSplitters) {
    AddSplitter().twoModules = false;
    AddSplitter().statusByte = 0x08;
    Click(dialog, "splitters");
    Click(dialog, "refresh");
    EXPECT_EQ(Rows(2), (QStringList{"OK! 34 °C", "Error! 36 °C"}));
    {
        NextDialog details([](QDialog& window) {
            EXPECT_EQ(TextOf(window, "powerA"), "");
            EXPECT_EQ(TextOf(window, "remotePower1"), "OK!");
            EXPECT_EQ(TextOf(window, "remotePower2"), "Fehler!");
            Snapshot(window, "splitter_details");
        });
        Click(dialog, "details2");
    }
    Click(dialog, "units");
    // Changing the view empties the rows, so that splitter results do not stand there as those of
    // units.
    EXPECT_EQ(Rows(2), (QStringList{"", ""}));
}

}  // namespace
}  // namespace nexo

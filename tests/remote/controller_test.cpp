/*
 * Programs and reads simulated bus controllers of several generations, through the exchange
 * functions and through the two windows that edit the same settings. The tests work on the
 * project's own record: programming sends it, reading overwrites it, and closing a window stores
 * into it. What went over the line is checked in the head end's log, what the user was told in the
 * prompter, and the stages in the recorded progress positions. Faults are injected to show where
 * an exchange stops and what it leaves unchanged.
 */
#include "remote/controller/alarm_dialog.h"
#include "remote/controller/controller_dialog.h"
#include "remote/controller/controller_exchange.h"
#include "remote_fixture.h"

namespace nexo {
namespace {

using enum BusControllerType;
using testing::ElementsAre;
namespace command = sim::command;

// Adds a filled-in GSM configuration and a short way to program it to the common fixture.
class BusController : public RemoteFixture {
protected:
    sim::Controller& AddGsmController(BusControllerType type, int minorVersion = 0x40) {
        sim::Controller& device = AddController(type);
        device.firmware = {0x01, minorVersion};
        record.modemType = ModemType::Gsm;
        record.identCode.Set("QWERTZ");
        record.simPin.Set("8897");
        record.alarmFlags.Set(AlarmCause::Temperature);
        record.temperatureLimit = 48;
        record.timeReference = {1, 3};
        record.smsNumber[2].Set("+491711234");
        // Exactly 30 characters, so the last letter of "basement" falls into the second part, and
        // a joined text shows whether the two were put together without a gap.
        record.infoText1.Set("Hotel Seeblick, second basemen");
        record.infoText2.Set("t");
        record.emailServiceNumber.Set("8000");
        record.emailAddress[1].Set("service*example.org");
        record.switchingPattern[9][0] = {1, {}, 485};
        return device;
    }
    bool Program() { return ProgramBusController(link, progress, record) == ControllerProgramming::Done; }

    // A reference to the project's record: what a test sets here is what is programmed, and
    // resetting the project clears it too.
    BusControllerRecord& record = project.busController;
};

TEST_F(BusController, AGsmKobo3ReadsBackAsProgrammedAndTheTraceShowsNoSecret) {
    AddUnit();
    const sim::Controller& device = AddGsmController(Kobo3);
    link.traceLogEnabled = true;
    ASSERT_TRUE(Program());
    // The code "QWERTZ" is filled up with zeros to 8 bytes and the PIN "8897" to 6. After them
    // come the alarm flags 04, the temperature limit 48 as 30 in hex, and the time reference 1, 3.
    EXPECT_EQ(device.setup, Hex("51 57 45 52 54 5A 00 00  01 81  38 38 39 37 00 00  04 30 01 03"));
    EXPECT_THAT(prompter.Shown(), ElementsAre("The bus controller was programmed successful!\n\nPlease check "
                                              "the configuration of the GSM-Modem!\n(see Online-Help)"));

    // A copy is needed, because the reset on the next line empties the record itself. Whatever
    // matches afterwards must have come from the controller.
    const BusControllerRecord programmed = record;
    project.ResetProjectData();
    ASSERT_TRUE(ReadBusController(link, progress));
    EXPECT_EQ(ToBytes(BytesOf(record)), ToBytes(BytesOf(programmed)));
    EXPECT_TRUE(project.IsModified());

    const QString trace = QString::fromStdString(ReadFile("debug.txt"));
    // Finding "Hotel" in the trace proves that data is logged at all; without that, the absence of
    // the code and the PIN would show nothing.
    EXPECT_TRUE(trace.contains("48-6F-74-65-6C")) << "the info text is no secret";
    EXPECT_FALSE(trace.contains("51-57-45") || trace.contains("38-38-39-37"));
}

TEST_F(BusController, GenerationAndFirmwareDecideWhatIsExchanged) {
    struct Case {
        BusControllerType type;
        int minorVersion;
        int patterns;
        bool writesEmail;
        bool readsEmail;
        int updateWarnings;
    };
    // Firmware decides within a generation: Kobo 2 exchanges 4 patterns at 13 and 10 from 14 on,
    // and e-mail addresses from 16 on. Kobo 1 at 16 reads the e-mail addresses but does not write
    // them.
    for (const Case& c : {Case{Kobo1, 0x15, 0, false, false, 0}, Case{Kobo1, 0x16, 0, false, true, 0},
                          Case{Kobo2, 0x13, 4, false, false, 2}, Case{Kobo2, 0x14, 10, false, false, 1},
                          Case{Kobo2, 0x15, 10, false, false, 1}, Case{Kobo2, 0x16, 10, true, true, 0},
                          Case{Kobo3, 0x01, 10, true, true, 0}}) {
        SCOPED_TRACE(testing::Message()
                     << "Kobo " << static_cast<int>(c.type) + 1 << ", " << std::hex << c.minorVersion);
        AddGsmController(c.type, c.minorVersion);
        // All cases share one fixture, so log and messages are emptied to count a single case.
        headEnd.log.Clear();
        prompter.messages.clear();
        // The counts below cover one programming and one reading together, the update warnings
        // included.
        ASSERT_TRUE(Program() && ReadBusController(link, progress));

        const auto count = [&](int command) { return headEnd.log.Count({.command = command}); };
        EXPECT_EQ(headEnd.log.Last({.command = command::kWriteParameters}).data.size(),
                  c.type == Kobo1 ? 10u : 20u);
        EXPECT_EQ(count(command::kWritePattern), c.patterns);
        EXPECT_EQ(count(command::kReadPattern), c.patterns);
        EXPECT_EQ(count(command::kWriteSmsNumber), c.type == Kobo1 ? 0 : 3);
        EXPECT_EQ(count(command::kWriteSplitterAddresses) + count(command::kWriteEmailAddress),
                  c.writesEmail ? 4 : 0);
        EXPECT_EQ(count(command::kReadEmailAddress), c.readsEmail ? 3 : 0);
        EXPECT_EQ(prompter.Count("Please execute a Kobo 2 update!"), c.updateWarnings);
    }
}

// The bar marks each stage: a pattern written is 90 at once, so a later one that fails leaves it there.
TEST_F(BusController, TheBarMarksEachStage) {
    AddGsmController(Kobo2, 0x14);
    // Empties the recorded positions first, so the result holds just those of the given run.
    const auto positionsOf = [&](auto run) {
        progress.positions.clear();
        run();
        return progress.positions;
    };
    EXPECT_THAT(positionsOf([&] { EXPECT_TRUE(Program()); }), ElementsAre(10, 20, 50, 60, 70, 90, 100));
    EXPECT_THAT(positionsOf([&] { EXPECT_TRUE(ReadBusController(link, progress)); }),
                ElementsAre(25, 50, 70, 85, 100));

    headEnd.log.Clear();
    // The first pattern goes through and the second is refused. That makes two writes in the log
    // and leaves the bar at 90 instead of 100.
    headEnd.Inject(sim::Fault::Refuse).Status(0x81).After(1).On({.command = command::kWritePattern});
    EXPECT_THAT(positionsOf([&] { EXPECT_FALSE(Program()); }), ElementsAre(10, 20, 50, 60, 70, 90));
    EXPECT_EQ(headEnd.log.Count({.command = command::kWritePattern}), 2);
}

TEST_F(BusController, AFailedReadChangesNothing) {
    AddGsmController(Kobo3);
    project.MarkSaved();
    headEnd.Inject(sim::Fault::Refuse).Status(0x85).On({.command = command::kReadEmailAddress});
    EXPECT_FALSE(ReadBusController(link, progress));
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1);

    headEnd.Inject(sim::Fault::Silence).On({.command = command::kReadEmailAddress}).Always();
    EXPECT_FALSE(ReadBusController(link, progress));
    // The count is still 1 from the refusal before: a controller that stays silent does not bring
    // up this message again.
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
    EXPECT_FALSE(project.IsModified());
}

// A call number goes where the controller's reply says; the one asked for is cleared first.
TEST_F(BusController, AReadClearsEachCallNumberBeforeItIsAskedFor) {
    AddGsmController(Kobo3);
    ASSERT_TRUE(Program());
    // The first byte of the reply is the place, 2, and the rest is the text "0171". Whichever
    // number is asked for, the answer goes to place 2, so places 0 and 1 stay cleared, including
    // the "0800" set below.
    headEnd.Script({.command = command::kReadSmsNumber}, sim::Reply::Data(Hex("02 30 31 37 31")));
    record.smsNumber[0].Set("0800");
    ASSERT_TRUE(ReadBusController(link, progress));
    EXPECT_TRUE(record.smsNumber[0].IsEmpty());
    EXPECT_TRUE(record.smsNumber[1].IsEmpty());
    EXPECT_EQ(record.smsNumber[2], "0171");
}

TEST_F(BusController, AReadTakesAnUnknownGenerationAndEachDigitOfThePinAsTheyCome) {
    sim::Controller& device = AddGsmController(Kobo3);
    ASSERT_TRUE(Program());
    // This code reads as generation 4, one past Kobo 4, which is 3. The record keeps the number as
    // it is, and the window shows it as "Kobo 1".
    device.idCode = 0x1005;
    // The PIN starts at byte 10 of the setup. Its third character, 41, is the letter A and is
    // stored as 00, while the 4 behind it keeps its place.
    std::ranges::copy(Hex("31 32 41 34 00 00"), device.setup.begin() + 10);
    ASSERT_TRUE(ReadBusController(link, progress));

    EXPECT_EQ(static_cast<int>(record.controllerType), 4);
    EXPECT_EQ(ToBytes(BytesOf(record.simPin)), Hex("31 32 00 34 00 00 00"));
    ModemConfigDlg window(context, *this);
    EXPECT_EQ(TextOf(window, "controllerType"), "Kobo 1");
}

TEST_F(BusController, ProgrammingStopsAtAWrongControllerAMissingCodeOrAFailure) {
    AddGsmController(Kobo3);
    record.controllerType = Kobo2;
    EXPECT_FALSE(Program());
    record.controllerType = Kobo3;
    record.identCode.Clear();
    EXPECT_FALSE(Program());
    // Both attempts end after the identification: the wrong generation and the missing code are
    // noticed before anything is written.
    EXPECT_THAT(headEnd.log.Commands(), ElementsAre(command::kIdentify, command::kIdentify));

    record.identCode.Set("1");
    headEnd.Inject(sim::Fault::Refuse).Status(0x81).On({.command = command::kWriteSmsNumber});
    EXPECT_FALSE(Program());
    // The refused write is the last command, so programming does not go on with later steps.
    EXPECT_EQ(headEnd.log.Last().command, command::kWriteSmsNumber);
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("The selected bus controller and the\nconnected bus controller are not equal!",
                            "Please enter the identification code!",
                            "Bus controller:\n\nError during data communication!",
                            "The configuration of the bus controller failed!"));
}

// Closing stores what the window shows: a GSM modem answers after the first call sign.
TEST_F(BusController, TheWindowOffersWhatTheControllerHasAndClosingItStoresWhatItShows) {
    struct Case {
        BusControllerType type;
        ModemType modem;
        const char* devices;
        QStringList usable;
        int answerAfter;
    };
    // The window shows this address in place of a modem for the IP gateway and for Kobo 4.
    project.projectData.ipAddress.Set("10.0.0.7");
    for (const Case& c :
         {Case{Kobo1, ModemType::Analog, "Kobo 1|analog Modem", {"answerAfter", "identCode", "program"}, 4},
          Case{Kobo2,
               ModemType::Gsm,
               "Kobo 2|GSM Modem",
               {"identCode", "simPin", "alarms", "timeSharing", "program"},
               0},
          Case{Kobo3,
               ModemType::IpGateway,
               "Kobo 3 (IP-Gateway)|10.0.0.7",
               {"identCode", "timeSharing", "program"},
               4},
          Case{Kobo4, ModemType::Gsm, "Kobo 4|10.0.0.7", {"timeSharing", "transmit"}, 4}}) {
        AddGsmController(c.type);
        // Overrides the GSM modem that AddGsmController has just set.
        record.modemType = c.modem;
        record.answerAfter = 4;
        project.MarkSaved();
        ModemConfigDlg window(context, *this);

        EXPECT_EQ(TextOf(window, "controllerType") + '|' + TextOf(window, "modem"), c.devices);
        QStringList usable{"answerAfter", "identCode", "simPin",  "alarms",
                           "timeSharing", "program",   "transmit"};
        usable.removeIf([&](const QString& name) {
            // isHidden() tells what was hidden on purpose, whether or not the window itself is on
            // the screen.
            return FindWidget(window, name).isHidden() || !FindWidget(window, name).isEnabled();
        });
        EXPECT_EQ(usable, c.usable);
        Snapshot(window, QString("controller_kobo%1").arg(static_cast<int>(c.type) + 1));
        Click(window, "close");
        EXPECT_EQ(record.answerAfter, c.answerAfter) << c.devices;
        EXPECT_EQ(record.identCode.Text() + record.simPin.Text(), "QWERTZ8897") << c.devices;
        // Storing equal values leaves the project unmodified. Only the Kobo 2 case, where the GSM
        // modem turns 4 into 0, changes it.
        EXPECT_EQ(project.IsModified(), c.answerAfter != 4) << c.devices;
    }
}

TEST_F(BusController, TheWindowProgramsItsEntriesAndShowsWhatItReads) {
    sim::Controller& device = AddController(Kobo2);
    record.simPin.Set("1234");
    ModemConfigDlg window(context, *this);
    // Nine digits are typed, but the code holds eight, so the 9 reaches neither the controller nor
    // the record.
    Type(window, "identCode", "123456789");
    Choose(window, "answerAfter", "9. Call signs");
    Click(window, "program");
    EXPECT_EQ(sim::Slice(device.setup, 0, 16), Hex("31 32 33 34 35 36 37 38  11 80  00 00 00 00 00 00"));
    EXPECT_EQ(TextOf(window, "version"), "Version 01.40");
    // displayText() is what the user sees, so the code must not be legible there.
    EXPECT_FALSE(Find<QLineEdit>(window, "identCode").displayText().contains("123"));

    // Another controller answers from here on, and reading it replaces the type and the call signs
    // that the window showed.
    headEnd.AddController(3);
    Click(window, "read");
    EXPECT_EQ(TextOf(window, "controllerType"), "Kobo 3");
    EXPECT_EQ(TextOf(window, "answerAfter"), "2. Call signs");
    Type(window, "identCode", "other");
    // Escape leaves the window without storing, so "other" does not get into the record.
    PressEscape(window);
    EXPECT_EQ(record.identCode.Text(), "12345678");
}

TEST_F(BusController, AKobo4IsProgrammedAndReadThroughItsCopyOfTheProject) {
    AddUnit();
    AddNetworkController();
    record.timeReference = {1, 2};
    ModemConfigDlg window(context, *this);
    // The last question is about logging out; answering No must leave no logout pending.
    prompter.answers = {Answer::Yes, Answer::No};
    Click(window, "transmit");
    EXPECT_TRUE(prompter.Shown().last().endsWith("Do \"Logout\" now?"));
    EXPECT_FALSE(link.kobo4LogoutPending);

    // The controller's copy of the project brings no 100 of the controller's own.
    record = {.controllerType = Kobo2};
    progress.positions.clear();
    ASSERT_TRUE(ReadBusController(link, progress));
    EXPECT_THAT(progress.positions, ElementsAre(25, 50));
    EXPECT_EQ(record.controllerType, Kobo4);
    EXPECT_EQ(record.timeReference.card, 2);
}

TEST_F(BusController, TheAlarmWindowStoresItsEntriesOnceTheCallNumbersAreValid) {
    AddGsmController(Kobo3);
    // 0x84 is the temperature flag 0x04 plus the bit 0x80, which the window does not show and
    // which closing therefore drops.
    record.alarmFlags.SetRaw(0x84);
    ModemConfigAlarmDlg untouched(record, prompter);
    Click(untouched, "close");
    EXPECT_EQ(record.alarmFlags.Raw(), 0x04) << "closing stores what is shown, edited or not";
    // Closing the first window changed the record; from here on, only the second window can mark
    // the project as modified.
    project.MarkSaved();

    ModemConfigAlarmDlg window(record, prompter);
    Snapshot(window, "alarms");
    EXPECT_EQ(TextOf(window, "infoText"), "Hotel Seeblick, second basement");
    Click(window, "hardwareAlarm");
    Type(window, "temperatureLimit", "50");
    Type(window, "infoText", QString(30, 'a') + "bc");
    Type(window, "emailAddress3", "a*b.c");
    // The slash makes the call number invalid. That one entry keeps the window open and holds back
    // all the others, valid or not.
    Type(window, "emailService", "0171/123");
    Click(window, "close");
    EXPECT_EQ(prompter.Count("The call number is invalid!"), 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(project.IsModified());

    Type(window, "emailService", "0171123");
    Click(window, "close");
    // The temperature flag 0x04 was there already, and the click adds the hardware alarm as 0x01.
    EXPECT_EQ(record.alarmFlags.Raw(), 0x05);
    EXPECT_EQ(record.temperatureLimit, 50);
    EXPECT_THAT((QStringList{record.infoText1.Text(), record.infoText2.Text(), record.emailAddress[2].Text(),
                             record.emailServiceNumber.Text()}),
                ElementsAre(QString(30, 'a'), "bc", "a*b.c", "0171123"));
}

// The window joins the two parts of the info text, and Close splits it after 30 characters.
TEST_F(BusController, TheInfoTextIsSplitAfterThirtyCharactersEditedOrNot) {
    AddGsmController(Kobo3);
    // Where the text was divided before does not matter. "Hotel" and "Annex" make 10 characters
    // and fit into the first part, and 30 characters from the second part move to the first; only
    // the 31st character stays in the second.
    const struct {
        const char* first;
        QString second;
        QString storedFirst;
        QString storedSecond;
    } cases[] = {
        {"Hotel", "Annex", "HotelAnnex", ""},
        {"", QString(30, 'b'), QString(30, 'b'), ""},
        {"Hotel Seeblick, second basemen", "t", "Hotel Seeblick, second basemen", "t"},
    };
    for (const auto& c : cases) {
        record.infoText1.Set(c.first);
        record.infoText2.Set(c.second);
        ModemConfigAlarmDlg window(record, prompter);
        EXPECT_EQ(TextOf(window, "infoText"), c.first + c.second);
        Click(window, "close");
        EXPECT_THAT((QStringList{record.infoText1.Text(), record.infoText2.Text()}),
                    ElementsAre(c.storedFirst, c.storedSecond))
            << c.first;
    }
}

}  // namespace
}  // namespace nexo

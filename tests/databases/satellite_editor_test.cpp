/*
 * Drives the analog and digital satellite program editors through their widgets and checks what
 * reaches the .sat files on disk. A test writes its files first, then builds the dialog, which
 * reads them, and then clicks, types and picks list rows. Questions and name requests are answered
 * in order from the queues in `prompter`, so the order of the clicks must match the order of the
 * scripted texts and answers. Results are compared as whole file contents, since a save rewrites
 * the sections of the other editor too.
 */
#include <QTest>

#include "databases/satellite_samples.h"
#include "databases/satellites/program_editor.h"
#include "platform/safe_file.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;

// A second analog record beside kAnalogLine. Its name sorts behind "Programm1", so the two keep a
// known order in the editor's list wherever they stand in the file.
const std::string kSecondLine = "A#zeta#V#12188#6,500#7,200#M#5#J\r\n";

class SatelliteEditor : public UiFixture {
protected:
    // Clicks with the mouse instead of setting the row, so that the editor can refuse the change
    // as it would for a user. The editor must be shown first, because the click needs the row's
    // place on the screen. The row must exist.
    static void Pick(QWidget& editor, const QString& name, int row) {
        editor.show();
        auto& list = Find<QListWidget>(editor, name);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
        QCoreApplication::processEvents();
    }
    // Needs a selected row: at(0) on an empty selection is out of range.
    static QString Selected(const QWidget& editor, const QString& name) {
        return Find<QListWidget>(editor, name).selectedItems().at(0)->text();
    }

    // A folder in the place of a file can't be written even with all rights.
    void Block(const QString& relative) const {
        // The file has to go first, as no folder can be made under its name. If there is none, the
        // failed removal doesn't matter.
        QFile::remove(folder.Path(relative));
        WriteFile(relative + "/inner", "");
    }
    // Reads the folder anew at each call, so a check sees the disk and not the list an editor
    // holds.
    QStringList Satellites() const { return SatelliteFolder(folder, DatabaseSource::Local).Satellites(); }
};

TEST_F(SatelliteEditor, FirstStartCreatesASatelliteAndProgramsThatLast) {
    SAT_ProgAnalogDlg editor(context, DatabaseSource::Local);
    // Four satellite names are refused (16 characters, a path, a dot, a backslash) before "Alpha"
    // passes. Then two program names are refused: "PROGRAMM1" equals the existing Programm1 but
    // for case, and '#' separates the fields of a record. That makes the six messages below.
    prompter.texts = {"Sixteen_letters_", "../up", "19.2", "a\\b", "Alpha", "PROGRAMM1", "a#b", "news"};
    Click(editor, "newSatellite");
    // The heading lines alone: 17 + 25 + 26 + 26 = 94 bytes. The program Programm1 is not in the
    // file yet.
    EXPECT_EQ(ReadFile("Satelliten/Alpha.sat").size(), 94u);
    Click(editor, "newProgram");
    EXPECT_EQ(prompter.messages.size(), 6u);
    // Requests 0 to 4 were for the satellite, so 5 is the first one for a program, with its
    // proposed name.
    EXPECT_EQ(prompter.textRequests[5].text, "Program2");

    Type(editor, "frequency", "12188");
    Type(editor, "soundCarrier1", "7");
    Type(editor, "soundCarrier2", "7,3");
    Click(editor, "band vertical / High");
    Click(editor, "deemphasis J 17");
    Snapshot(editor, "analog_editor");
    Click(editor, "close");
    // Carriers are written with three decimals, "7" as 7,000 and "7,3" as 7,300. "news" comes
    // before "Programm1", as sorting ignores case.
    EXPECT_EQ(ReadFile("Satelliten/Alpha.sat"),
              SatFile("A#news#V#12188#7,000#7,300#A#P#J\r\n" + kAnalogLine));

    // A new editor has nothing but the files to read from, which shows that both programs were
    // stored.
    const SAT_ProgAnalogDlg restarted(context, DatabaseSource::Local);
    EXPECT_THAT(ItemsOf(restarted, "satellites"), ElementsAre("Alpha"));
    EXPECT_THAT(ItemsOf(restarted, "programs"), ElementsAre("news", "Programm1"));
}

TEST_F(SatelliteEditor, RefusedValueKeepsTheEditorWhereItIs) {
    const std::string file = SatFile(kAnalogLine + kSecondLine, kDvbSLine);
    WriteFile("Satelliten/Alpha.sat", file);
    WriteFile("Satelliten/Beta.sat", SatFile());
    SAT_ProgAnalogDlg editor(context, DatabaseSource::Local);

    // Out of range for a sound carrier. The value is checked when the editor is about to leave the
    // program, not while typing.
    Type(editor, "soundCarrier1", "4");
    Pick(editor, "programs", 1);
    Pick(editor, "satellites", 1);
    Click(editor, "close");
    EXPECT_FALSE(editor.close());  // the close box stores nothing, so it has nothing to refuse
    // One message each for the program change, the satellite change and the Close button.
    EXPECT_EQ(prompter.Count("The 1. sound carrier is invalid!"), 3);
    EXPECT_EQ(Selected(editor, "programs"), "Programm1");
    EXPECT_EQ(Selected(editor, "satellites"), "Alpha");

    // Makes the carrier valid again, so that in the loop the name alone can hold the editor back.
    Type(editor, "soundCarrier1", "7,02");
    for (const char* name : {"", "a#b"}) {
        Type(editor, "name", name);
        Pick(editor, "programs", 1);
        // The refused name gives way to the stored one, and the editor has not moved on to "zeta".
        EXPECT_EQ(TextOf(editor, "name"), "Programm1");
    }
    PressEscape(editor);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(ReadFile("Satelliten/Alpha.sat"), file);
}

// Closing stores and writes the database: only "Close" does it. Escape and the close box are ignored.
TEST_F(SatelliteEditor, OnlyTheCloseButtonCloses) {
    const std::string file = SatFile(kAnalogLine, kDvbSLine);
    WriteFile("Satelliten/Alpha.sat", file);
    SAT_ProgAnalogDlg analog(context, DatabaseSource::Local);
    SAT_ProgDigitalDlg digital(context, DatabaseSource::Local);
    for (QDialog* editor : std::initializer_list<QDialog*>{&analog, &digital}) {
        editor->show();
        EXPECT_FALSE(editor->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // Leaves an unsaved change in the editor, so that a save by Escape or the close box would
        // show in the file.
        Type(*editor, "name", "Renamed");
        PressEscape(*editor);
        EXPECT_FALSE(editor->close());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(ReadFile("Satelliten/Alpha.sat"), file);
    }
    Click(analog, "close");
    EXPECT_FALSE(analog.isVisible());
    // The digital window still holds its own "Renamed" packet, but the analog editor writes the
    // digital section as it was read.
    EXPECT_EQ(ReadFile("Satelliten/Alpha.sat"),
              SatFile("A#Renamed#h#11000#7,020#7,200#A#P#P\r\n", kDvbSLine));
}

// A code that no button stands for shows the first button, and the file then gets that button's code.
TEST_F(SatelliteEditor, UnknownCodesAreWrittenAsTheFirstButtonsCodes) {
    // The codes x, q, 9 and - of the analog record, and y of the digital one, belong to no button.
    WriteFile("Satelliten/Alpha.sat",
              SatFile("A#odd#x#11000#7,020#7,200#q#9#-\r\n",
                      "D#Packet1#y#12000#1079#1#27500#3/4#Stream A#Stream B#######\r\n"));
    SAT_ProgAnalogDlg analog(context, DatabaseSource::Local);
    for (const char* button : {"band horizontal / Low", "audioMode Automatic", "bandwidth Wegener Panda",
                               "deemphasis Wegener Panda"})
        EXPECT_TRUE(Find<QRadioButton>(analog, button).isChecked()) << button;
    Click(analog, "close");
    // The analog codes become h, A, P and P, while the digital y survives, because this editor
    // doesn't interpret the packets.
    EXPECT_EQ(ReadFile("Satelliten/Alpha.sat"),
              SatFile("A#odd#h#11000#7,020#7,200#A#P#P\r\n",
                      "D#Packet1#y#12000#1079#1#27500#3/4#Stream A#Stream B#######\r\n"));

    // Opened after the analog editor has written, so it starts from the corrected analog line and
    // has to leave that alone.
    SAT_ProgDigitalDlg digital(context, DatabaseSource::Local);
    EXPECT_TRUE(Find<QRadioButton>(digital, "band horizontal / Low").isChecked());
    Click(digital, "close");
    EXPECT_EQ(ReadFile("Satelliten/Alpha.sat"),
              SatFile("A#odd#h#11000#7,020#7,200#A#P#P\r\n",
                      "D#Packet1#h#12000#1079#1#27500#3/4#Stream A#Stream B#######\r\n"));
}

TEST_F(SatelliteEditor, DamagedDatabaseIsShownEmptyAndNeverWritten) {
    // The '?' gives the line a beginning that no record type has, while the headings and the
    // analog record stay intact.
    const std::string damaged = SatFile(kAnalogLine, "?" + kDvbSLine);
    WriteFile("Kobo_Import/Satelliten/Alpha.sat", FullSatFile());
    WriteFile("Kobo_Import/Satelliten/Beta.sat", damaged);
    SAT_ProgDigitalDlg editor(context, DatabaseSource::Imported);
    // Alpha is sound and selected first, so the one message below comes from choosing Beta.
    Pick(editor, "satellites", 1);
    EXPECT_THAT(prompter.Shown(), ElementsAre("The SAT-File is invalid!"));
    EXPECT_THAT(ItemsOf(editor, "programs"), ElementsAre());
    for (const char* control : {"name", "newProgram", "renameSatellite"})
        EXPECT_FALSE(FindWidget(editor, control).isEnabled()) << control;
    Click(editor, "close");
    // Close normally writes the satellite shown. Here that would replace the unreadable contents
    // with the empty lists.
    EXPECT_EQ(ReadFile("Kobo_Import/Satelliten/Beta.sat"), damaged);
}

TEST_F(SatelliteEditor, RenamingNeverLosesTheDatabase) {
    WriteFile("Satelliten/Alpha.sat", FullSatFile());
    WriteFile("Satelliten/Taken.sat", SatFile());
    Block("Satelliten/Blocked.sat");
    SAT_ProgAnalogDlg editor(context, DatabaseSource::Local);

    // One name per round: an existing satellite whose overwriting is declined, a folder that can't
    // be written, the old name in another case, and a free name.
    prompter.texts = {"Taken", "Blocked", "ALPHA", "Zeta"};
    prompter.answers = {Answer::No, Answer::Yes};
    for (const char* expected : {"Alpha", "Alpha", "ALPHA", "Zeta"}) {
        Click(editor, "renameSatellite");
        EXPECT_EQ(Selected(editor, "satellites"), expected);
        // Checked on the disk after each round: a failed or declined renaming must leave the old
        // file, and a successful one must not leave two.
        EXPECT_THAT(Satellites(), testing::UnorderedElementsAre(expected, "Taken"));
    }
    EXPECT_EQ(prompter.Count("Unable to open file!"), 1);
    EXPECT_EQ(ReadFile("Satelliten/Zeta.sat"), FullSatFile());
}

// Names are looked up ignoring case, but a folder copied from elsewhere may hold two spellings of one name.
TEST_F(SatelliteEditor, RenamingOntoAnotherSpellingAsksFirst) {
    const std::string astra = SatFile(kAnalogLine);
    const std::string upper = SatFile({}, kDvbSLine);
    WriteFile("Satelliten/Astra.sat", astra);
    ASSERT_TRUE(
        WriteWholeFile(folder.Path("Satelliten") + "/ASTRA.sat", AsBytes(upper)));  // not found ignoring case
    SAT_ProgAnalogDlg editor(context, DatabaseSource::Local);
    // The row is looked up because the order of two names that differ only in case is not taken
    // for granted.
    const int row = static_cast<int>(ItemsOf(editor, "satellites").indexOf("Astra"));
    Pick(editor, "satellites", row);
    ASSERT_EQ(Selected(editor, "satellites"), "Astra");

    prompter.texts = {"ASTRA", "ASTRA"};
    prompter.answers = {Answer::No, Answer::Yes};
    Click(editor, "renameSatellite");
    EXPECT_THAT(prompter.Shown(), ElementsAre("File already exist!\n\nOverwriting?"));
    // After No both files keep their contents. They differ in which section is filled, so a mix-up
    // would show.
    EXPECT_EQ(ReadFile("Satelliten/Astra.sat"), astra);
    EXPECT_EQ(ReadFile("Satelliten/ASTRA.sat"), upper);
    EXPECT_THAT(Satellites(), testing::UnorderedElementsAre("ASTRA", "Astra"));

    Click(editor, "renameSatellite");
    EXPECT_EQ(prompter.Count("File already exist!\n\nOverwriting?"), 2);
    // After Yes the renamed contents stand under the new spelling and the old file is gone.
    EXPECT_EQ(ReadFile("Satelliten/ASTRA.sat"), astra);
    EXPECT_THAT(Satellites(), ElementsAre("ASTRA"));
    EXPECT_EQ(Selected(editor, "satellites"), "ASTRA");
}

TEST_F(SatelliteEditor, FailedWriteKeepsItOpenUntilTheUserGivesUp) {
    WriteFile("Satelliten/Alpha.sat", FullSatFile());
    SAT_ProgAnalogDlg editor(context, DatabaseSource::Local);
    Type(editor, "frequency", "10900");
    // Blocked only after the editor has read the file, so that loading works and writing fails.
    Block("Satelliten/Alpha.sat");
    // No keeps the window and the changed frequency for another try; Yes closes it without the
    // file being written.
    prompter.answers = {Answer::No, Answer::Yes};
    Click(editor, "close");
    EXPECT_TRUE(editor.isVisible());
    Click(editor, "close");
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(SatelliteEditor, DeletesProgramsAndTheLastSatelliteForGood) {
    // "zeta" comes first in the file, yet Programm1 is the one deleted below, since the editor
    // selects the first entry of its sorted list.
    WriteFile("Satelliten/Alpha.sat", SatFile(kSecondLine + kAnalogLine, kDvbSLine));
    SAT_ProgAnalogDlg editor(context, DatabaseSource::Local);
    prompter.answers = {Answer::Yes, Answer::Yes};
    Click(editor, "deleteProgram");
    EXPECT_EQ(TextOf(editor, "name"), "zeta");
    Click(editor, "deleteSatellite");
    // The second question has the extra warning because the digital packet would be lost with the
    // file, though this editor doesn't show it.
    EXPECT_THAT(
        prompter.Shown(),
        ElementsAre("Delete the program 'Programm1' ?",
                    "This SAT-File still contains digital programs!\n\nDelete the satellite 'Alpha' ?"));
    EXPECT_EQ(TextOf(editor, "name"), "");
    Click(editor, "close");
    // Close with no satellite left must not write the deleted file again.
    EXPECT_THAT(Satellites(), ElementsAre());
}

TEST_F(SatelliteEditor, DigitalPacketsKeepDecimalIdsAndTheirSection) {
    WriteFile("Satelliten/Alpha.sat", SatFile(kAnalogLine, kDvbSLine));
    SAT_ProgDigitalDlg editor(context, DatabaseSource::Local);
    Click(editor, "idFormat");
    EXPECT_TRUE(project.hexDisplay);
    // 1079 is 0x0437: 4 * 256 + 3 * 16 + 7.
    EXPECT_EQ(TextOf(editor, "tsId"), "0437");
    Snapshot(editor, "digital_editor");

    prompter.texts = {"HD"};
    Click(editor, "newProgram");
    EXPECT_EQ(TextOf(editor, "viterbiRate"), "3/4");
    // Typed as hexadecimal while that format is on; 0xffff is the 65535 seen after switching back.
    Type(editor, "tsId", "ffff");
    Type(editor, "onId", "");
    Type(editor, "stream9", "Last");
    Click(editor, "dvbS2");
    EXPECT_FALSE(FindWidget(editor, "viterbiRate").isEnabled());
    Click(editor, "idFormat");
    EXPECT_EQ(TextOf(editor, "tsId"), "65535");
    Click(editor, "close");
    EXPECT_EQ(ReadFile("Satelliten/Alpha.sat"),
              SatFile(kAnalogLine, kDvbSLine, "2#HD#h#12000#65535#0#27500#auto#########Last\r\n"));
}

// Each name against every later one, exchanged when the later one comes first without regard to case: of two
// names equal but for case, the first one in the file ends up behind the other.
TEST_F(SatelliteEditor, ProgramsAreSortedByExchange) {
    const std::string analog =
        "A#ZDF#h#11000#7,020#7,200#A#P#P\r\nA#zdf#h#11000#7,020#7,200#A#P#P\r\n"
        "A#ARD#h#11000#7,020#7,200#A#P#P\r\n";
    const std::string dvbS =
        "D#ZDF#v#12000#1079#1#27500#3/4#########\r\nD#zdf#v#12000#1079#1#27500#3/4#########\r\n";
    const std::string dvbS2 = "2#ARD#v#11494#1019#1#22005#auto#########\r\n";
    WriteFile("Satelliten/Alpha.sat", SatFile(analog, dvbS, dvbS2));

    SAT_ProgAnalogDlg analogEditor(context, DatabaseSource::Local);
    // ZDF, zdf, ARD: the first place exchanges ZDF with ARD, giving ARD, zdf, ZDF, and the two
    // equal names then stay. A stable sort would give ARD, ZDF, zdf, so it can't replace the
    // exchange.
    EXPECT_THAT(ItemsOf(analogEditor, "programs"), ElementsAre("ARD", "zdf", "ZDF"));
    Click(analogEditor, "close");
    // The analog editor sorts its own section only; the digital packets keep the order of the
    // file.
    EXPECT_EQ(ReadFile("Satelliten/Alpha.sat"),
              SatFile("A#ARD#h#11000#7,020#7,200#A#P#P\r\nA#zdf#h#11000#7,020#7,200#A#P#P\r\n"
                      "A#ZDF#h#11000#7,020#7,200#A#P#P\r\n",
                      dvbS, dvbS2));

    // The packets are sorted whole: the DVB-S2 transponder ARD stays one.
    SAT_ProgDigitalDlg digitalEditor(context, DatabaseSource::Local);
    EXPECT_THAT(ItemsOf(digitalEditor, "programs"), ElementsAre("ARD", "zdf", "ZDF"));
    EXPECT_TRUE(Find<QRadioButton>(digitalEditor, "dvbS2").isChecked());
    Click(digitalEditor, "close");
    // The list mixes both kinds of packet, but saving divides them by section again: ARD, first in
    // the list, is written last.
    EXPECT_THAT(
        ReadFile("Satelliten/Alpha.sat"),
        testing::EndsWith("***Digitale Programme***\r\nD#zdf#v#12000#1079#1#27500#3/4#########\r\n"
                          "D#ZDF#v#12000#1079#1#27500#3/4#########\r\n"
                          "***DVB-S2 Transponder***\r\n2#ARD#v#11494#1019#1#22005#auto#########\r\n"));
}

TEST_F(SatelliteEditor, RefusesAPacketBeyondTheLimit) {
    std::string packets;
    // Fills the satellite exactly to the limit. Equal names in a file are accepted, so one line
    // can be repeated.
    for (int i = 0; i < 150; ++i)
        packets += kDvbSLine;
    WriteFile("Satelliten/Alpha.sat", SatFile({}, packets));
    SAT_ProgDigitalDlg editor(context, DatabaseSource::Local);
    Click(editor, "newProgram");
    EXPECT_THAT(prompter.Shown(), ElementsAre("Max. 150 programs can be managed per satellite!"));
}

}  // namespace
}  // namespace nexo

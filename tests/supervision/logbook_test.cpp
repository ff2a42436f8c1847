/*
 * Reads, saves, prints and deletes the logbook of a simulated card through its window, then checks
 * the event texts on their own. Reading fetches the entries in pages whose size and offsets depend
 * on the card type. The window holds the visible list and a separate store that saving and
 * printing use, and the two can differ: a failed or empty read clears the store but leaves the
 * list. Several tests therefore check both after the same click.
 */
#include "supervision/logbook/logbook_dialog.h"
#include "support/pdf.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

// Counts from 0; the printout calls it "1. Unit / 5. Card".
constexpr SlotId kSlot{0, 4};
constexpr std::uint32_t kJune2009 = 1246382666;  // 30.06.2009 17:24:26
// Midnight of 1 January 2004 in UTC. The window shows this day as "no RTC" and keeps the time,
// 00:00:00.
constexpr std::uint32_t kAfterRestart = 1072915200;

class LogbookTest : public UiFixture {
protected:
    // Clears the request log at the end, so that later counts start with the window's own
    // requests.
    sim::Card& AddLoggingCard(CardTypeCode type, int entries) {
        sim::Card& card = AddCard(kSlot, type);
        card.logbook.assign(entries, {kJune2009, 3});
        headEnd.log.Clear();
        return card;
    }
    // Saving with an empty store still writes the file: "" here means that earlier contents of
    // card.log were replaced.
    std::string Saved() {
        prompter.files = {folder.Path("card.log")};
        Click(dialog, "save");
        return ReadFile("card.log");
    }

    LogbuchDlg dialog{context, kSlot};
};

TEST_F(LogbookTest, ReadsEachKindOfCardToItsEndAndDeletes) {
    // Type 150 counts its offset in bytes, with eight entries of eight bytes to a page: 20 entries
    // need offsets 0, 0x40 and 0x80. Type 244 counts pages of two entries, so five need pages 0 to
    // 2. Reading stops at 1024 entries, which is 128 pages with the last at 127 * 64 = 0x1FC0.
    // Type 248 is read without group 0x70.
    const struct {
        CardTypeCode type;
        int entries;
        int listed;
        int requests;
        const char* lastOffset;
    } kCases[] = {{150, 20, 20, 3, "0080"},
                  {244, 5, 5, 3, "0002"},
                  {150, 1100, 1024, 128, "1FC0"},
                  {248, 300, 300, 0, ""}};
    for (const auto& [type, entries, listed, requests, lastOffset] : kCases) {
        const sim::Card& card = AddLoggingCard(type, entries);
        Click(dialog, "read");
        const QStringList rows = RowsOf(dialog, "entries");
        ASSERT_EQ(rows.size(), listed);
        EXPECT_EQ(rows.first(), "0001|30.06.2009|17:24:26|Status OK");
        const auto sent = headEnd.log.Find({.group = 0x70});
        ASSERT_EQ(sent.size(), requests);
        EXPECT_EQ(sent.empty() ? Bytes() : sent.back().GroupData(), Hex(lastOffset));

        // No answer is prepared, so the question is not confirmed and the card must keep its
        // entries.
        Click(dialog, "delete");
        EXPECT_FALSE(card.logbook.empty());
        prompter.answers = {Answer::Yes};
        Click(dialog, "delete");
        EXPECT_TRUE(card.logbook.empty());
        EXPECT_TRUE(RowsOf(dialog, "entries").isEmpty());
        // Deleting empties the card and the list but not the store, so the entries can still be
        // saved.
        EXPECT_FALSE(Saved().empty());
    }
    Click(dialog, "read");
    EXPECT_EQ(prompter.Shown().last(), "No entries present!");
    EXPECT_EQ(Saved(), "");
}

TEST_F(LogbookTest, AReadWithoutEntriesLeavesTheListButEmptiesTheStore) {
    sim::Card& card = AddLoggingCard(150, 0);
    // One second more than the time expected below: the card keeps seconds in steps of two, so :27
    // comes back as :26.
    card.logbook = {{kJune2009 + 1, 25, {48}}};
    Click(dialog, "read");
    card.logbook.clear();
    Click(dialog, "read");

    EXPECT_EQ(prompter.Shown().last(), "No entries present!");
    EXPECT_EQ(RowsOf(dialog, "entries"), QStringList{"0001|30.06.2009|17:24:26|Temperature: 48°C"});
    EXPECT_EQ(Saved(), "");
}

TEST_F(LogbookTest, SavesTheLastEntryFirstAndAFailedReadLeavesNothingToSave) {
    sim::Card& card = AddLoggingCard(150, 0);
    card.logbook = {{kAfterRestart, 1}, {kJune2009 + 1, 25, {48}}};
    Click(dialog, "read");
    // The literal is split after \xB0 because the C would otherwise be read as a further hex
    // digit. The degree sign is a single byte in the saved file.
    const std::string expected =
        "0001\t30.06.2009\t17:24:26\tTemperature: 48\xB0"
        "C\r\n0002\t  no RTC  \t00:00:00\tBoard is restarted\r\n";
    EXPECT_EQ(Saved(), expected);
    Snapshot(dialog, "logbook");

    // Twenty entries take three pages, and the silence starts with the second, so the read fails
    // after part of it has arrived.
    card.logbook.resize(20, {kJune2009, 3});
    headEnd.Inject(sim::Fault::Silence).From(2);
    Click(dialog, "read");
    EXPECT_EQ(RowsOf(dialog, "entries").size(), 2);
    EXPECT_EQ(Saved(), "");
    // The file dialog starts from the file saved last.
    EXPECT_EQ(prompter.fileRequests.back().start, folder.Path("card.log"));
    prompter.PrintTo(folder.Path("logbook.pdf"));
    Click(dialog, "print");
    EXPECT_EQ(prompter.Shown().last(), "No items in logbook!");

    prompter.files = {folder.Path("missing/card.log")};
    Click(dialog, "save");
    EXPECT_EQ(prompter.Count("can not be saved"), 1);
}

TEST_F(LogbookTest, TakesOnlyWholeEntriesAndGivesUpOnACardThatIsNotReady) {
    AddLoggingCard(244, 3);
    // A reply that holds the offset but no entry means that the card is not ready. Four of these
    // in a row are put up with, the fifth ends the read.
    headEnd.ScriptGroup(0x70, Hex("0000")).Times(4);
    Click(dialog, "read");
    EXPECT_EQ(RowsOf(dialog, "entries").size(), 3);

    headEnd.ScriptGroup(0x70, Hex("0000")).Times(5);
    Click(dialog, "read");
    EXPECT_EQ(prompter.Shown(), QStringList{"Read Error!"});
    EXPECT_EQ(RowsOf(dialog, "entries").size(), 3);
    EXPECT_EQ(Saved(), "");

    // After the offset come one whole entry of eight bytes and six bytes of another, which are
    // dropped. Day 0 gives "no RTC", and the time FFFF has all its bits set: 31 hours, 63 minutes
    // and 31 * 2 = 62 seconds.
    headEnd.ScriptGroup(0x70, Hex("0000 0000FFFF 85010203 D6E40000 0100"));
    Click(dialog, "read");
    EXPECT_EQ(RowsOf(dialog, "entries"), QStringList{"0001|no RTC|31:63:62|Barker ==>PAT is missing"});
}

TEST_F(LogbookTest, PrintsFortyFiveEntriesAPage) {
    // The card's first entry is the oldest and is listed last, so this one becomes number 46,
    // alone on the second page.
    AddLoggingCard(150, 46).logbook.front() = {kAfterRestart, 42, {2}};
    project.Card(kSlot).programNameA.Set("News");
    project.Card(kSlot).channelNameA.Set("S21");
    project.projectData.city.Set("Ulm");
    prompter.PrintTo(folder.Path("logbook.pdf"));
    Click(dialog, "print");
    // Printing uses what has been read, so before the first read there is nothing to print.
    EXPECT_EQ(prompter.Shown(), QStringList{"No items in logbook!"});

    Click(dialog, "read");
    Click(dialog, "print");
    const QStringList pages = PdfPages(folder.Path("logbook.pdf"));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].count("30.06.2009 17:24:26 Status OK"), 45);
    EXPECT_EQ(pages[1],
              "Logbook\n1. Unit / 5. Card / Channel\nNews / Channel: S21\nNo. Date Time Event\n"
              "46. no RTC 00:00:00 SDTactual-Repetition rate configured (Output B)\n"
              "Page 2 of 2 Printed on 2024.03.15\nHead End: Ulm");
}

TEST(LogbookEventsTest, DescribesEventsByCardType) {
    // The same code reads differently by type: 64 is about the ASI on 248 and the frontend on 150.
    // The first parameter names the input or output, 3 being C; for code 48 the value 0x14 holds
    // two, 4 for D and 1 for the "2". Codes without a text print their low bits in hex, so 0x91
    // and 81, which is 0x51, both give 11.
    const struct {
        CardTypeCode type;
        Byte code;
        Byte first;
        const char* text;
    } kCases[] = {
        {244, 0xC3, 1, "Nutzkanal ==>Tuner is locked"},
        {244, 0x91, 1, "Debug-Info (11,01,02,03)"},
        {244, 0x40, 1, "Event (00,01,02,03)"},
        {244, 23, 1, "New Software downloaded"},
        {248, 64, 3, "ASI is unlocked (Input C)"},
        {193, 65, 2, "Tuner is unstable (Input B)"},
        {150, 64, 3, "Frontend is unlocked (Input C)"},
        {156, 66, 1, "ASI is locked (Input A)"},
        {150, 6, 0, "New Software downloaded (Part 1)"},
        {150, 48, 0x14, "RF-Converter is unlocked (Output D - 2)"},
        {150, 97, 7, "FIFO overflow (Output 10)"},
        {150, 81, 1, "Debug-Info (11,01,02,03)"},
        {150, 95, 1, "Event (1f,01,02,03)"},
    };
    for (const auto& [type, code, first, text] : kCases)
        EXPECT_EQ((LogbookEntry{.event = code, .parameters = {first, 2, 3}}.EventText(type)), text);
}

}  // namespace
}  // namespace nexo

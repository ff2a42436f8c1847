/*
 * Checks how programs that share an output channel by time are listed, edited and stored, and how
 * the clock of the reference card is read. The fixture puts a card on an output by giving its
 * channel the name from the channel plan; the window then offers it, and the tests compare the
 * controller record byte by byte after a store. A pattern entry is four bytes: bus address, card
 * with the channel in its top bit, and minutes since midnight, low byte first.
 */
#include "core/project/converter_views.h"
#include "remote/controller/time_sharing_dialog.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;

constexpr CardTypeCode kConverterTwin = 209;

class TimeSharing : public UiFixture {
protected:
    QString Output(int index) const { return project.channelPlan.channelTable[index].name.Text(); }

    void Tune(SlotId slot, CardTypeCode type, Channel channel, int output, const QString& program) {
        AddCard(slot, type);
        project.Card(slot)[channel].channelName.Set(Output(output));
        project.Card(slot)[channel].programName.Set(program);
    }
    // Both channels of a twin on one output; its channel A can be the time reference.
    void AddSharingTwin() {
        Tune({0, 2}, kConverterTwin, Channel::A, 0, "Day");
        Tune({0, 2}, kConverterTwin, Channel::B, 0, "Night");
    }
    QString Item(const QString& name) const { return Output(0) + " - " + name; }

    BusControllerRecord& record = project.busController;
};

// Taking the sections from 1 on drops the output name in front of the first " - ", which leaves
// the program, or nothing for an unnamed one.
QStringList Describe(const PatternChannels& list) {
    QStringList lines;
    for (const ChannelListEntry& entry : list)
        lines << entry.text.section(" - ", 1) + '@' + DescribeCardChannel(entry.busAddress, entry.card);
    return lines;
}

TEST_F(TimeSharing, OffersTheCardsThatShareAnOutputChannel) {
    Tune({1, 0}, 104, Channel::A, 1, "transponder");
    project.Card({1, 0}).As<DvbPalView>().serviceNameA.Set("service");
    Tune({0, 3}, 85, Channel::B, 1, "teletext");
    Tune({0, 5}, 76, Channel::A, 1, "beyond the five slots");
    project.baseUnits[0].unitType = BaseUnitType::Pikko;
    Tune({0, 0}, 76, Channel::B, 1, "no twin");
    Tune({0, 1}, 112, Channel::A, 1, "can't be switched");
    Tune({0, 2}, 107, Channel::A, 0, "");
    Tune({0, 4}, 77, Channel::A, 0, "alone");
    // The digital card is tuned to "D99", which joins it to output 1 by the alternative name.
    project.channelPlan.channelTable[1].altName.Set("D99");
    Tune({1, 1}, 122, Channel::B, 1, "digital");
    project.Card({1, 1}).channelNameB.Set("D99");

    EXPECT_THAT(Describe(ListSwitchableChannels(project)),
                ElementsAre("teletext@001 - 4. Card - Channel B", "service@002 - 1. Card - Channel A",
                            "digital@002 - 2. Card - Channel B"));
    // A reference is a whole card and is listed as channel A, even the teletext card, which is
    // tuned on B.
    EXPECT_THAT(Describe(ListTimeReferences(project)),
                ElementsAre("@001 - 3. Card - Channel A", "teletext@001 - 4. Card - Channel A"));
}

TEST(SwitchingTime, IsReadWithOrWithoutItsColon) {
    // Without a colon the last two digits are the minutes, "805" being 8:05, unless that leaves no
    // hour: "12" is 1:02 and so 62, "7" is 7:00. Text that is empty or no time of day, such as
    // 24:00, gives 0.
    for (const auto& [text, minutes] : std::map<QString, int>{{"8:05", 485},
                                                              {"805", 485},
                                                              {"0805", 485},
                                                              {"12", 62},
                                                              {"7", 420},
                                                              {"23:59", 1439},
                                                              {"24:00", 0},
                                                              {"", 0},
                                                              {"-1:00", 0}})
        EXPECT_EQ(ParseSwitchingTime(text), minutes) << text.toStdString();
}

TEST_F(TimeSharing, StoresAPatternSortedWhenAnotherIsChosen) {
    AddSharingTwin();
    ModemConfigZeitPatDlg window(context);
    Choose(window, "timeReference", Item(""));
    Choose(window, "channel1", Item("Night"));
    Type(window, "time1", "2200");
    Choose(window, "channel3", Item("Day"));
    Type(window, "time3", "8:05");
    Choose(window, "pattern", "2. Time controlled switching");
    // Choosing another pattern has stored the one left. 8:05 is 485 = 0x01E5 and comes first,
    // 22:00 is 1320 = 0x0528. The two trade places between entries 1 and 3, while the empty entry
    // 2 stays between them.
    EXPECT_EQ(ToBytes(BytesOf(record.switchingPattern[0]).first(12)),
              Hex("01 03 E5 01  00 00 00 00  01 83 28 05"));
    EXPECT_EQ(ToBytes(BytesOf(record.timeReference)), Hex("01 03"));

    Choose(window, "channel1", Item("Day"));
    PressEscape(window);
    EXPECT_FALSE(IsPatternInUse(record.switchingPattern[1]));

    ModemConfigZeitPatDlg again(context);
    Snapshot(again, "time_sharing");
    EXPECT_THAT((QStringList{TextOf(again, "time1"), TextOf(again, "channel3"), TextOf(again, "slot3"),
                             TextOf(again, "referenceSlot")}),
                ElementsAre("8:05", Item("Night"), "001 - 3. Card - Channel B", "001 - 3. Card"));
    // Night alone in the third entry does not make a pattern in use, so closing clears the time
    // reference as well.
    Choose(again, "channel1", "unassigned");
    Click(again, "close");
    EXPECT_EQ(record.timeReference.busAddress, 0) << "no pattern is in use any more";
}

// An entry whose card no longer shares a channel shows as unassigned, and the next store empties it; a
// time reference that the list lacks shows as "none", and is cleared.
TEST_F(TimeSharing, EntriesOfCardsNoLongerOnOfferAreEmptiedByTheNextStore) {
    struct Case {
        const char* name;
        void (*act)(QWidget&);
    };
    const Case kCases[] = {
        {"another pattern chosen", [](QWidget& w) { Choose(w, "pattern", "10. Time controlled switching"); }},
        {"closed", [](QWidget& w) { Click(w, "close"); }},
        {"closed after an edit",
         [](QWidget& w) {
             // Types the time already stored, so that the window is edited but the expected bytes
             // stay the same.
             Type(w, "time2", "8:00");
             Click(w, "close");
         }},
        {"closed after choosing none", [](QWidget& w) {
             Choose(w, "timeReference", "none");
             Click(w, "close");
         }}};
    for (const Case& c : kCases) {
        AddSharingTwin();
        record.switchingPattern[0][0] = {7, {}, 600};  // a card that isn't there
        record.switchingPattern[0][0].card.SetRaw(0x81);
        record.switchingPattern[0][1] = {1, {}, 480};  // Day at 8:00
        record.switchingPattern[0][1].card.SetRaw(0x03);
        record.timeReference = {7, 1};
        // With another controller the reference could go for being unused instead of for its card
        // missing from the list.
        record.controllerType = BusControllerType::Kobo4;  // which never drops an unused time reference
        ModemConfigZeitPatDlg window(context);
        // The time of the absent card is still shown; only the store that follows sets all four
        // bytes to zero.
        EXPECT_EQ(TextOf(window, "channel1") + TextOf(window, "time1"), "unassigned10:00") << c.name;
        EXPECT_EQ(TextOf(window, "timeReference"), "none") << c.name;
        c.act(window);
        EXPECT_EQ(ToBytes(BytesOf(record.switchingPattern[0]).first(8)), Hex("00 00 00 00  01 03 E0 01"))
            << c.name;
        EXPECT_EQ(ToBytes(BytesOf(record.timeReference)), Hex("00 00")) << c.name;
    }
}

// A time beyond the day shows as it is, and Close reads its first five characters like any other text.
TEST_F(TimeSharing, ATimeBeyondTheDayIsStoredAsItsTextReads) {
    // 65535 = 1092 * 60 + 15 shows as 1092:15, whose first five characters "1092:" give 10 * 60 +
    // 92 = 692 = 0x02B4. 25:00 reads as 0, and 7:00 as 420 = 0x01A4.
    const struct {
        int minutes;
        const char* typed;  // or nothing
        const char* entry;
    } cases[] = {
        {1500, nullptr, "01 03 00 00"},   // 25:00 is no time of day
        {65535, nullptr, "01 03 B4 02"},  // 1092:15 reads as 10 hours and 92 minutes
        {1500, "7:00", "01 03 A4 01"},
    };
    for (const auto& c : cases) {
        AddSharingTwin();
        record.switchingPattern[0][0] = {1, {}, static_cast<std::uint16_t>(c.minutes)};
        record.switchingPattern[0][0].card.SetRaw(0x03);
        ModemConfigZeitPatDlg window(context);
        if (c.typed)
            Type(window, "time1", c.typed);
        Click(window, "close");
        EXPECT_EQ(ToBytes(BytesOf(record.switchingPattern[0][0])), Hex(c.entry)) << c.minutes;
    }
    AddSharingTwin();
    record.switchingPattern[0][0] = {1, {}, 1500};
    EXPECT_EQ(TextOf(ModemConfigZeitPatDlg(context), "time1"), "25:00");
}

// Closing stores the pattern shown, edited or not, and so in the order of its times.
TEST_F(TimeSharing, ClosingUneditedStoresThePatternSorted) {
    AddSharingTwin();
    record.timeReference = {1, 3};
    // The later time is put first; closing swaps the two, 480 = 0x01E0 before 600 = 0x0258.
    record.switchingPattern[0][0] = {1, {}, 600};
    record.switchingPattern[0][0].card.SetRaw(0x83);  // Night at 10:00
    record.switchingPattern[0][1] = {1, {}, 480};
    record.switchingPattern[0][1].card.SetRaw(0x03);  // Day at 8:00
    ModemConfigZeitPatDlg window(context);
    Click(window, "close");
    EXPECT_EQ(ToBytes(BytesOf(record.switchingPattern[0]).first(8)), Hex("01 03 E0 01  01 83 58 02"));
    EXPECT_EQ(ToBytes(BytesOf(record.timeReference)), Hex("01 03"));
}

TEST_F(TimeSharing, ShowsTheReferenceCardsClock) {
    AddSharingTwin();
    ModemConfigZeitPatDlg window(context);
    Click(window, "readTime");
    EXPECT_EQ(headEnd.log.Count(), 0);
    EXPECT_TRUE(FindWidget(window, "timeTest").isHidden());

    Choose(window, "timeReference", Item(""));
    // One window reads the replies in turn. The last two bytes give hour and minute digit by
    // digit; the reply that starts with 01 shows question marks and leaves the date of the read
    // before, and the one without a date hides that field.
    for (const auto& [reply, shown] :
         std::vector<std::pair<const char*, const char*>>{{"00 C0 79 30 09 05", "09:05|13.10.1993"},
                                                          {"00 CF 0D 00 23 59", "23:59| 1.01.2004"},
                                                          {"01 00 00 00 00 00", "? : ?| 1.01.2004"},
                                                          {"00 00 00 00 00 00", "00:00|"}}) {
        headEnd.ScriptGroup(0xA2, Hex(reply));
        Click(window, "readTime");
        EXPECT_EQ(TextOf(window, "cardTime") + '|' + TextOf(window, "cardDate"), shown);
    }
    EXPECT_TRUE(FindWidget(window, "cardDate").isHidden());
}

TEST_F(TimeSharing, TheTimeTestLogsUntilItIsStoppedOrAReadFails) {
    AddSharingTwin();
    link.traceLogEnabled = true;
    headEnd.ScriptGroup(0xA2, Hex("00 00 00 00 09 29"));
    ModemConfigZeitPatDlg window(context);
    // The null name matches any object, so this takes the QTimer that is a direct child of the
    // window.
    QTimer& timer = *window.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    // Fires the timeout by hand, without waiting for real time.
    const auto tick = [&] { QMetaObject::invokeMethod(&timer, "timeout"); };
    const auto start = [&] {
        prompter.files = {folder.Path("clock.tst")};
        Click(window, "timeTest");
        ASSERT_TRUE(timer.isActive());
    };
    Choose(window, "timeReference", Item(""));
    Click(window, "timeTest");
    EXPECT_EQ(headEnd.log.Count(), 0) << "the file dialog was cancelled";

    start();
    // The start writes the first line and the tick the second, 61 s later and so in the next
    // minute. The click that stops the test adds none.
    clock.Advance(61s);
    tick();
    Click(window, "timeTest");
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(ReadFile("clock.tst"),
              "PC: 09:46 15.03.2024 -> Karte: 09:29\r\nPC: 09:47 15.03.2024 -> Karte: 09:29\r\n");

    start();
    // A fault set with Always lasts until ClearFaults, without which the next start could not read
    // the clock.
    headEnd.Inject(sim::Fault::Silence).Always();
    tick();
    EXPECT_FALSE(timer.isActive());

    headEnd.ClearFaults();
    start();
    PressEscape(window);
    EXPECT_FALSE(timer.isActive());
}

}  // namespace
}  // namespace nexo

#include "planning/channels/channel_overview.h"

#include <QScrollBar>
#include <QTest>

#include "core/project/card_stream_record.h"
#include "core/project/card_views.h"
#include "planning/channels/output_lists.h"
#include "planning/runs/unit_reading.h"
#include "planning_samples.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ChannelOverview : public UiFixture {
protected:
    CardRecord& Plan(SlotId slot, CardTypeCode type, const char* program, const char* channel,
                     int frequency) {
        project.projectData.unitCount = std::max(project.UnitCount(), slot.unit + 1);
        CardRecord& card = project.Card(slot);
        card.cardType = type;
        card.programNameA.Set(program);
        card.channelNameA.Set(channel);
        card.outputFrequencyA = Bcd4::FromInt(frequency);
        card.flagsB.Set(ChannelFlag::SwitchedOff);
        return card;
    }
};

// The frequency view reads every unit of the block, the channel view the units in use; both read all eight
// slots, whatever the unit's type.
TEST_F(ChannelOverview, BothViewsReadAllEightSlotsOfTheirUnits) {
    Plan({1, 0}, 112, "Solis 1", "K 21", 4740);
    Plan({1, 1}, 112, "Solis 2", "K 23", 4900);
    Plan({2, 1}, 112, "Duett 2", "K 25", 5060);
    Plan({2, 2}, 112, "Duett 3", "K 27", 5220);
    Plan({0, 6}, 112, "Pikko 7", "K 29", 5380);
    project.baseUnits[0].unitType = BaseUnitType::Pikko;
    project.baseUnits[1].unitType = BaseUnitType::Solis;
    project.baseUnits[2].unitType = BaseUnitType::Duett;
    CardRecord& spare = project.Card({19, 0});
    spare = project.Card({0, 6});
    spare.programNameA.Set("Spare 1");
    spare.outputFrequencyA = Bcd4::FromInt(5540);

    QStringList frequencyView;
    for (const OutputLine& line : BuildOutputList(project, settings))
        frequencyView << line.name;
    EXPECT_THAT(frequencyView, ElementsAre("Solis 1", "Solis 2", "Duett 2", "Duett 3", "Pikko 7", "Spare 1"));
    QStringList channelView;
    for (const ChannelLine& line : BuildChannelList(project))
        channelView << line.programName;
    EXPECT_THAT(channelView, ElementsAre("Solis 1", "Solis 2", "Duett 2", "Duett 3", "Pikko 7"));
}

// Each entry is exchanged with every later one that lies lower, so that of two at the same frequency the one
// read first ends up last when a lower one was read after them.
TEST_F(ChannelOverview, BothViewsSortByExchangingEachEntryWithEveryLaterOneThatLiesLower) {
    Plan({0, 0}, 81, "FM A", "FM", 8800);
    Plan({0, 1}, 81, "FM B", "FM", 8800);
    Plan({0, 2}, 81, "FM C", "FM", 8750);
    Plan({0, 3}, 112, "TV A", "K 21", 4740);
    Plan({0, 4}, 112, "TV B", "K 21", 4740);
    Plan({0, 5}, 112, "TV C", "S 41", 4660);

    QStringList frequencyView;
    for (const OutputLine& line : BuildOutputList(project, settings))
        frequencyView << line.name + ' ' + line.frequencyText;
    EXPECT_THAT(frequencyView, ElementsAre("FM C 87.50", "FM B 88.00", "FM A 88.00", "TV C 466,0",
                                           "TV B 474,0", "TV A 474,0"));
    QStringList channelView;
    for (const ChannelLine& line : BuildChannelList(project))
        channelView << line.programName;
    EXPECT_THAT(channelView, ElementsAre("TV C", "TV B", "TV A"));
}

// A twin-4 card read with channel A on K 25 and channel B on K 26, then moved to K 36 in the overview:
// channel B gets no frequency and the name "free", and neither view lists it, before the move or after.
TEST_F(ChannelOverview, ChannelBOfATwin4CardHasNoOutputOfItsOwn) {
    AddUnit(BaseUnitType::Lisse);
    AddCard({0, 2}, 118).Tune(0, 1236, 5060).Tune(1, 1275, 5140);
    ReadBaseUnit(UnitRun(link, settings, progress), 0);
    CardRecord& card = project.Card({0, 2});
    ASSERT_EQ(card.channelNameB.View(), "K 26");
    card.programNameA.Set("Mirel");
    card.programNameB.Set("Pebble Junior");
    const auto names = [&] {
        QStringList lines;
        for (const ChannelLine& line : BuildChannelList(project))
            lines << line.channelName + ' ' + line.programName;
        for (const OutputLine& line : BuildOutputList(project, settings))
            lines << line.frequencyText + ' ' + line.name;
        return lines;
    };
    EXPECT_THAT(names(), ElementsAre("K 25 Mirel", "506,0 Mirel"));

    StoreOutputChannel(project, {0, 2}, Channel::A, ChoiceOf(project, {0, 2}, "K 36"));
    const ByteView bytes = BytesOf(card);
    EXPECT_THAT(std::vector<int>(bytes.begin() + 36, bytes.begin() + 38), ElementsAre(0x40, 0x59));
    EXPECT_THAT(std::vector<int>(bytes.begin() + 827, bytes.begin() + 832),
                ElementsAre('f', 'r', 'e', 'e', 0));
    EXPECT_THAT(std::vector<int>(bytes.begin() + 848, bytes.begin() + 850), ElementsAre(0, 0));
    EXPECT_THAT(names(), ElementsAre("K 36 Mirel", "594,0 Mirel"));
}

TEST_F(ChannelOverview, ListsWhatIsOnAirInBothViews) {
    Plan({0, 0}, 112, "ARD Digital", "K 21", 4740).streamNamesA[2].Set("Das Erste");
    Plan({0, 1}, 209, "ZDF Vision", "free", 1820);
    Plan({0, 2}, 81, "", "FM", 750);
    Plan({0, 3}, 196, "To ASI", "", 0);
    Plan({0, 4}, 112, "Dark", "K 22", 4820).flagsA.Set(ChannelFlag::SwitchedOff);
    Plan({0, 5}, 200, "Unused", "K 30", 5432).programNameB.Set("Tuner two");
    project.Stream({0, 5}).transcoder.decoders[0].flags.SetField(TcDecoderFlag::InputSelection, 2);
    project.Stream({0, 5}).transcoder.decoders[0].serviceName.Set("arte");

    ChannelOverviewDlg window(context);
    Snapshot(window, "channel_overview");
    EXPECT_THAT(
        RowsOf(window, "outputs"),
        ElementsAre("---|ZDF Vision|(182,0 MHz)", "Program stream: unknown||", "K 21|ARD Digital|(474,0 MHz)",
                    "Content:|Das Erste|", "K 30|Tuner two|(543,2 MHz)", "Program stream: arte||"));

    QTest::mouseDClick(Find<QTreeWidget>(window, "outputs").viewport(), Qt::LeftButton);
    EXPECT_EQ(window.windowTitle(), "Frequency Overview");
    EXPECT_THAT(RowsOf(window, "outputs"), ElementsAre("107.50 MHz |reserved|", "182,0 MHz |reserved|",
                                                       "474,0 MHz |ARD Digital|", "543,2 MHz |arte|"));

    project.MarkSaved();
    window.OnTimer();
    EXPECT_EQ(ChannelOverviewDlg(context).windowTitle(), "Frequency Overview");
    EXPECT_FALSE(project.IsModified());
}

// The check reads the frequency view from its first line shown on: a pair scrolled out above goes unreported.
TEST_F(ChannelOverview, WarnsOfCloseFmChannelsFromTheFirstLineShownOn) {
    for (int i = 2; i < 80; ++i)
        Plan({i / 8, i % 8}, 112, "TV", "free", 4000 + i);
    Plan({0, 0}, 81, "One", "FM", 8750);
    Plan({0, 1}, 81, "Two", "FM", 8770);
    ChannelOverviewDlg window(context);
    Click(window, "hint");
    QScrollBar& scroll = *Find<QTreeWidget>(window, "outputs").verticalScrollBar();
    scroll.setValue(1);
    window.InvalidateChannelOverview();
    window.OnTimer();
    EXPECT_THAT(prompter.Shown(), IsEmpty());

    scroll.setValue(0);
    window.InvalidateChannelOverview();
    window.OnTimer();  // Further warnings are declined.
    EXPECT_THAT(prompter.Shown(), ElementsAre("The FM channel spacing is invalid!",
                                              "Indicate further FM channel spacing errors?"));
    EXPECT_THAT(RowsOf(window, "outputs")[0], "87.50 MHz |One|");
    Snapshot(window, "frequency_overview");
    window.InvalidateChannelOverview();
    window.OnTimer();
    EXPECT_EQ(prompter.messages.size(), 2u);
}

// Two FM outputs at 87,50 and 87,70 MHz switch the window to the frequency view, which is shown anew from the
// records also when it is in front already, so both stand red.
TEST_F(ChannelOverview, CloseFmChannelsBringTheFrequencyViewShownAnew) {
    Plan({0, 0}, 81, "One", "FM", 8750);
    Plan({0, 2}, 112, "TV", "K 21", 4740);
    ChannelOverviewDlg window(context);
    const auto colours = [&] {
        QStringList shown;
        const QTreeWidget& list = Find<QTreeWidget>(window, "outputs");
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            shown << list.topLevelItem(row)->text(1) + " " +
                         list.topLevelItem(row)->foreground(0).color().name();
        return shown;
    };
    Plan({0, 1}, 81, "Two", "FM", 8770);
    settings.fmSpacingWarnings = false;
    window.OnTimer();
    EXPECT_EQ(window.windowTitle(), "Frequency Overview");
    EXPECT_THAT(colours(), ElementsAre("One #ff0000", "Two #ff0000", "TV #000080"));

    window.InvalidateChannelOverview();
    project.Card({0, 2}).programNameA.Set("News");
    window.OnTimer();
    EXPECT_THAT(colours(), ElementsAre("One #ff0000", "Two #ff0000", "News #000080"));
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

// The frequency view lists 400 outputs, the channel view reads slots while it lists fewer than 119 and has
// room for 120; the rest, in the order of units and slots, are left out.
TEST_F(ChannelOverview, TheViewsListAsManyOutputsAsTheyHaveRoomFor) {
    for (int i = 0; i < kMaxUnits * kSlotsPerUnit; ++i) {
        const SlotId slot{i / kSlotsPerUnit, i % kSlotsPerUnit};
        Plan(slot, 128, "", "FM", 0);
        for (int program = 0; program < 8; ++program)
            project.Card(slot).As<FmView>().programs[program].outputFrequency = Bcd4::FromInt(9000 - i);
    }
    const std::vector<OutputLine> outputs = BuildOutputList(project, settings);
    ASSERT_EQ(outputs.size(), 400u);
    EXPECT_EQ(outputs.front().slot, (SlotId{6, 1}));

    for (const bool twin : {false, true}) {
        for (int i = 0; i < kMaxUnits * kSlotsPerUnit; ++i) {
            CardRecord& card = Plan({i / kSlotsPerUnit, i % kSlotsPerUnit}, 112, "TV", "free", 9000 - i);
            card.flagsB.Set(ChannelFlag::SwitchedOff, !twin);
        }
        EXPECT_EQ(BuildChannelList(project).size(), twin ? 120u : 119u);
    }
}

TEST_F(ChannelOverview, ASecondOutputOfAQuadAvCardIsNamedAfterThePlanEntryOfItsFrequency) {
    CardRecord& card = Plan({0, 0}, 88, "News", "K 21", 4712);
    card.streamNamesA[0].Set("Sport");
    QuadAvView& quad = card.As<QuadAvView>();
    quad.secondB.flags.Set(ChannelFlag::SwitchedOff);
    const auto names = [&] {
        QStringList shown;
        for (const ChannelLine& line : BuildChannelList(project))
            shown << line.channelName + " " + line.programName;
        return shown;
    };
    quad.secondA.outputFrequency = Bcd4::FromInt(4792);
    EXPECT_THAT(names(), ElementsAre("K 21 News", "K 22 Sport"));
    quad.secondA.outputFrequency = Bcd4::FromInt(4800);  // no channel of the plan
    EXPECT_THAT(names(), ElementsAre("K 21 News", "frei Sport"));
}

// A project without a place for the window opens it at 10, 100 with 240 x 550, wider only where its texts
// need it. Each view keeps the number of the first entry it shows, whatever rows an entry takes.
TEST_F(ChannelOverview, OpensAtItsPlaceAndStoresTheFirstEntryShown) {
    for (int i = 0; i < 80; ++i)
        Plan({i / 8, i % 8}, 209, "TV", "free", 4000 + 10 * i);
    ChannelOverviewDlg window(context);
    EXPECT_EQ(window.pos(), QPoint(10, 100));
    EXPECT_EQ(window.height(), 550);
    EXPECT_EQ(window.width(), std::max(240, window.sizeHint().width()));
    EXPECT_LE(window.sizeHint().width(), 290) << "the texts of this project need little more than 240";

    QScrollBar& scroll = *Find<QTreeWidget>(window, "outputs").verticalScrollBar();
    scroll.setValue(5);  // the second row of the third entry
    window.OnTimer();
    const WindowStates& stored = project.projectData.windows;
    EXPECT_EQ(stored.channelOverviewFlags.Field(WindowFlag::ScrollPosition), 2);
    EXPECT_FALSE(stored.channelOverviewFlags.Has(WindowFlag::FrequencyView));

    Click(window, "hint");
    EXPECT_EQ(scroll.value(), 0);
    scroll.setValue(7);
    window.OnTimer();
    EXPECT_EQ(stored.channelOverviewFlags.Field(WindowFlag::ScrollPosition), 7);
    Click(window, "hint");
    EXPECT_EQ(scroll.value(), 4) << "the first row of the third entry";
}

TEST_F(ChannelOverview, FmChannelsInSeparateSegmentsDoNotConflict) {
    Plan({0, 0}, 81, "One", "FM", 8750);
    Plan({0, 1}, 81, "Two", "FM", 8770);
    Plan({0, 2}, 81, "Three", "FM", 8780);
    settings.cardSetupFlags.Set(CardSetupFlag::OutputSegments);
    project.outputSegmentAssignment[0] = {{{1, {1}}, {1, {2}}, {1, {1}}}};

    ChannelOverviewDlg(context).OnTimer();
    EXPECT_TRUE(prompter.messages.empty());
}

}  // namespace
}  // namespace nexo

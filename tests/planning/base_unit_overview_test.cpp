#include "planning/overview/base_unit_overview.h"

#include <QTest>

#include "../databases/satellite_samples.h"
#include "core/files/project_file.h"
#include "core/project/card_stream_record.h"
#include "planning/overview/card_windows.h"
#include "planning_samples.h"
#include "support/ui_fixture.h"
#include "support/widgets.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class OverviewTest : public UiFixture {
protected:
    OverviewTest() {
        settings.favoured.set();
        AddUnit(BaseUnitType::Karst);
        WriteFile("Satelliten/Astra.sat", FullSatFile());
        Feed(unit, 0);
    }

    static void Feed(BaseUnitRecord& record, int input) {
        record.satInput[input].satelliteName.Set("Astra");
        record.satInput[input].bandCode = BandCode::VerticalLow;
        record.satInput[input].lncFrequency.Set("10600");
    }

    BaseUnitOverviewDlg& Open() {
        window.emplace(context, nullptr, actions);
        window->ShowUnit(0);
        window->show();
        return *window;
    }

    void ChooseType(int number, CardTypeCode type) {
        Choose(*window, QString("type%1").arg(number), CardTypeName(type));
        CloseOpenList();
    }

    static bool CloseOpenList() {
        QWidget* list = QApplication::activePopupWidget();
        return list && list->close();
    }

    // A family whose windows end as lined up, and write down how they were started.
    void AddFamily(const CardTypeSet& family, std::function<CardWindowOutcome()> outcome) {
        actions.cardWindows.push_back(
            {family, [=, this](Context&, SlotId slot, const CardWindowStart& start, QWidget*) {
                 opened << QString("%1 read=%2 page=%3")
                               .arg(project.TypeOf(slot))
                               .arg(start.readCard)
                               .arg(start.page.value_or(-1));
                 return outcome();
             }});
    }

    // Readable when they differ.
    static std::vector<int> BytesAt(const CardRecord& card, std::size_t first, std::size_t count) {
        const ByteView bytes = BytesOf(card).subspan(first, count);
        return {bytes.begin(), bytes.end()};
    }

    void Tick() { QTest::qWait(1150); }
    bool IsShown(const QString& name) { return FindWidget(*window, name).isVisible(); }
    bool IsEnabled(const QString& name) { return FindWidget(*window, name).isEnabled(); }

    BaseUnitRecord& unit = project.baseUnits[0];
    OverviewActions actions;
    QStringList opened;
    std::optional<BaseUnitOverviewDlg> window;
};

TEST_F(OverviewTest, PlansACardWithItsProgramsAndChannel) {
    Open();
    int changes = 0;
    QObject::connect(&*window, &BaseUnitOverviewDlg::OutputsChanged, [&] { ++changes; });

    Choose(*window, "type3", CardTypeName(245));
    EXPECT_EQ(TextOf(*window, "status"), "Please assign an output channel to the 3. Plug-in card!");
    EXPECT_TRUE(CloseOpenList());
    Choose(*window, "outputA3", "K 21 / 474,0 MHz");
    Choose(*window, "programA3", "Packet1");
    Choose(*window, "programB3", "Sharp");

    const CardRecord& card = unit.card[2];
    EXPECT_EQ(card.cardType, 245);
    EXPECT_EQ(card.inputFrequencyA.ToInt(), 1400);
    EXPECT_EQ(card.programNameB.View(), "Sharp");
    EXPECT_EQ(card.outputFrequencyB.ToInt(), 4820);
    EXPECT_EQ(TextOf(*window, "outputB3"), "K 22 / 482,0 MHz");
    EXPECT_FALSE(IsEnabled("outputB3"));
    EXPECT_EQ(TextOf(*window, "status"), "");
    EXPECT_EQ(changes, 4);
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

// A card with extension outputs chosen anew starts with them on (bit 0 of the option words at 0xD8 and 0xE0
// of its stream record); choosing the type that the slot holds changes nothing.
TEST_F(OverviewTest, ANewCardWithExtensionOutputsStartsWithThemOn) {
    Open();
    ChooseType(4, 198);
    const auto optionBytes = [&](int slot) {
        const ByteView bytes = BytesOf(project.Stream({0, slot}));
        return std::vector<int>{bytes[0xC8], bytes[0xD0], bytes[0xD8], bytes[0xD9], bytes[0xE0], bytes[0xE1]};
    };
    EXPECT_THAT(optionBytes(3), ElementsAre(0x00, 0x00, 0x01, 0x00, 0x01, 0x00));

    project.Stream({0, 3}).output[2].flags = {};
    ChooseType(4, 198);
    EXPECT_THAT(optionBytes(3), ElementsAre(0x00, 0x00, 0x00, 0x00, 0x01, 0x00));
    ChooseType(5, 120);
    EXPECT_THAT(optionBytes(4), ElementsAre(0x00, 0x00, 0x00, 0x00, 0x00, 0x00));
}

TEST_F(OverviewTest, NoToATakenChannelLeavesEveryByteAndDisjointSegmentsAskNothing) {
    PlanCard(project, {0, 0}, 112, "K 21");
    PlanCard(project, {0, 1}, 112, "K 30");
    project.MarkSaved();
    Open();

    Choose(*window, "outputA2", "K 22 / 482,0 MHz");
    EXPECT_EQ(prompter.Count("The output channel K 22 is already in use"), 1);
    EXPECT_EQ(TextOf(*window, "outputA2"), "K 30 / 546,0 MHz");
    EXPECT_FALSE(project.IsModified());
    EXPECT_TRUE(CloseOpenList());

    EXPECT_FALSE(IsShown("outputSegments"));
    settings.cardSetupFlags.Set(CardSetupFlag::OutputSegments);
    window->RefreshBaseUnitOverview();
    EXPECT_TRUE(IsShown("outputSegments"));
    EXPECT_EQ(project.outputSegmentNames[0].View(), "Default");
    EXPECT_EQ(project.outputSegmentAssignment[19][7].segments[0], 1);

    project.outputSegmentAssignment[0][1] = {1, {2}};
    Choose(*window, "outputA2", "K 22 / 482,0 MHz");
    EXPECT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(unit.card[1].channelNameA.View(), "K 22");
}

TEST_F(OverviewTest, AProposedChannelIsCheckedOnceWhenTheUserMovesOn) {
    PlanCard(project, {0, 0}, 97, "K 3");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Open()));
    ChooseType(2, 112);
    EXPECT_EQ(TextOf(*window, "outputA2"), "K 2 / 50,5 MHz");
    QTest::qWait(10);
    EXPECT_THAT(prompter.Shown(), IsEmpty());
    const CardRecord& card = project.Card({0, 1});
    EXPECT_TRUE(card.channelNameA.IsEmpty());
    EXPECT_EQ(card.outputFrequencyA.ToInt(), 0);

    prompter.answers = {Answer::Yes, Answer::Yes};
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    for (int round = 0; round < 2; ++round) {
        QApplication::sendEvent(&FindWidget(*window, "outputA2"), &leave);
        QApplication::processEvents();
    }
    EXPECT_EQ(prompter.Count("One output channel of the plug-in card is already in use"), 1);
    EXPECT_EQ(TextOf(*window, "status"), "");
    EXPECT_EQ(card.channelNameA.View(), "K 2");
    EXPECT_EQ(card.outputFrequencyA.ToInt(), 505);
}

TEST_F(OverviewTest, LookingAroundChangesNoByteWhateverTheSlotsHold) {
    settings = {};
    std::vector<std::pair<CardTypeCode, Byte>> types{{75, '1'}, {125, 0}};
    for (const CardTypeEntry& entry : CardTypes())
        types.emplace_back(entry.code, entry.subCode);
    project.projectData.unitCount = kMaxUnits;
    for (BaseUnitRecord& record : project.baseUnits)
        record.unitType = BaseUnitType::Lisse;
    for (int index = 0; const auto& [type, subCode] : types) {
        CardRecord& card = project.Card({index / kSlotsPerUnit, index % kSlotsPerUnit});
        std::ranges::fill(WritableBytesOf(card), 0x41);
        card.cardType = type;
        card.typeSubCode = subCode;
        ++index;
    }
    QFile::remove(home.filePath("Satelliten/Astra.sat"));
    project.MarkSaved();

    Open();
    EXPECT_EQ(TextOf(*window, "type1"), "Type 75");
    for (int index = 0; const auto& [type, subCode] : types) {
        if (index % kSlotsPerUnit == 0)
            window->ShowUnit(index / kSlotsPerUnit);
        const QString shown = TextOf(*window, QString("type%1").arg(index % kSlotsPerUnit + 1));
        if (index++ >= 2) {
            EXPECT_EQ(shown, CardTypeName(type, subCode));
        }
    }
    Click(*window, "close");
    EXPECT_FALSE(project.IsModified());
}

TEST_F(OverviewTest, ARefreshLeavesUnsavedChangesMarked) {
    PlanCard(project, {0, 0}, 112, "K 21");
    project.MarkModified();
    Open().RefreshBaseUnitOverview();
    EXPECT_TRUE(project.IsModified());
}

TEST_F(OverviewTest, AMissingProgramIsMarkedInAListOfTwoUntilAnotherIsChosen) {
    PlanCard(project, {0, 0}, 112, "K 21").programNameA.Set("Gone");
    project.missingProgramNoteShown = false;
    Open();
    // The DVB-S card receives one program: nothing is selected and nothing marked, the record keeps the name.
    EXPECT_THAT(ItemsOf(*window, "programA1"), ElementsAre("Packet1"));
    EXPECT_EQ(Find<QComboBox>(*window, "programA1").currentIndex(), -1);
    EXPECT_FALSE(IsShown("legend"));
    EXPECT_EQ(unit.card[0].programNameA.View(), "Gone");

    WriteFile("Satelliten/Astra.sat",
              SatFile(kAnalogLine, kDvbSLine + "D#3sat#v#12100#1079#1#27500#3/4#########\r\n"));
    window.reset();
    Open();
    EXPECT_THAT(ItemsOf(*window, "programA1"), ElementsAre("3sat", "?Gone?", "Packet1"));
    EXPECT_EQ(TextOf(*window, "programA1"), "?Gone?");
    EXPECT_TRUE(IsShown("legend"));

    Choose(*window, "programA1", "?Gone?");
    EXPECT_EQ(unit.card[0].programNameA.View(), "Gone");
    Tick();
    EXPECT_EQ(prompter.Count("Some program names are missing"), 1);
    EXPECT_TRUE(project.missingProgramNoteShown);
    EXPECT_EQ(project.projectData.windows.unitOverviewFlags.Raw(), 0x80);
    EXPECT_EQ(project.projectData.windows.unitOverviewRect.width, window->frameGeometry().width());

    Choose(*window, "programA1", "Packet1");
    EXPECT_THAT(ItemsOf(*window, "programA1"), ElementsAre("3sat", "Packet1"));
    EXPECT_FALSE(IsShown("legend"));
}

TEST_F(OverviewTest, TheLayoutFollowsTheDeviceTypeAndCardsAreDroppedOnlyAfterYes) {
    actions.readUnit = actions.hardwareConfiguration = [](Context&, BaseUnitOverviewDlg&) {};
    PlanCard(project, {0, 0}, 112, "K 21");
    PlanCard(project, {0, 1}, 112, "K 30");
    const int fullHeight = Open().height();

    Choose(*window, "deviceType", "Solis");
    EXPECT_EQ(prompter.Count("the data of the cards 2-8 will be deleted"), 1);
    EXPECT_EQ(TextOf(*window, "deviceType"), "Karst");

    Choose(*window, "deviceType", "External");
    EXPECT_FALSE(IsEnabled("read"));
    Choose(*window, "deviceType", "Pikko Serie");
    EXPECT_TRUE(IsEnabled("read") && IsShown("type5"));
    EXPECT_FALSE(IsEnabled("hardwareConfiguration") || IsShown("type6"));
    EXPECT_LT(window->height(), fullHeight);
    Snapshot(*window, "overview-five-slots");

    prompter.answers = {Answer::Yes};
    Choose(*window, "deviceType", "Solis");
    EXPECT_EQ(window->height(), fullHeight);
    EXPECT_FALSE(IsShown("type2"));
    EXPECT_EQ(unit.card[0].cardType, 112);
    EXPECT_TRUE(SameBytes(unit.card[1], CardRecord{}));
    Snapshot(*window, "overview-one-slot");
}

TEST_F(OverviewTest, AReplacedCardNamesItsSpareAndCannotBeEdited) {
    actions.programUnit = [](Context&, BaseUnitOverviewDlg&) {};
    const std::pair<CardTypeCode, const char*> plan[] = {
        {112, "K 21"}, {131, ""}, {118, "K 25"}, {192, "K 30"}, {202, "S 20"}, {64, "S 8"}, {196, ""}};
    for (int slot = 0; const auto& [type, channel] : plan)
        PlanCard(project, {0, slot++}, type, channel).programNameA.Set("Das Erste HD Nord 12");
    project.baseUnitInfo[0].version = {0x01, 0x23};
    project.importedProjectActive = true;
    project.projectData.busAddress[1] = 4;
    project.Status({0, 0}).statusRead = {true, true};
    project.Status({0, 0}).channelStatus = {0, kNoInputSignal};
    project.Status({0, 2}).replacement = {.failed = true, .partner = {1, 4}};
    Open();
    EXPECT_EQ(window->windowTitle(),
              "Overview of the 1. Base-unit - [ Bus address: 1 - Local satellite database active! ]");
    EXPECT_EQ(Find<QGroupBox>(*window, "baseUnit").title(), "Base-unit: Version 01.23");
    Snapshot(*window, "overview");

    project.replacementsActive = true;
    window->ShowRecords();
    EXPECT_EQ(TextOf(*window, "replacement3"), "->#5 in Adr.4");
    for (const char* name : {"type3", "programA3", "outputA3", "details3", "program", "deviceType"})
        EXPECT_FALSE(IsEnabled(name)) << name;
    EXPECT_TRUE(IsEnabled("type1"));
    Snapshot(*window, "overview-replacement");

    project.replacementsActive = false;
    window->ShowRecords();
    EXPECT_TRUE(IsEnabled("details3") && IsEnabled("program"));
    EXPECT_FALSE(IsShown("replacement3"));
}

TEST_F(OverviewTest, InputSettingsReloadTheProgramsAndPointOutAChangedLncPower) {
    unit.unitType = BaseUnitType::Pikko;
    unit.optionBits = {};
    unit.satInput[0] = {};
    PlanCard(project, {0, 0}, 112, "K 21");
    int visits = 0;
    actions.inputSettings = [&](Context&, BaseUnitOverviewDlg&) {
        if (visits++ > 0)
            return;
        EXPECT_EQ(unit.optionBits.Raw(), 'A');
        unit.SetLncPower(true);
        Feed(unit, 0);
    };
    Click(Open(), "inputSettings");
    EXPECT_EQ(prompter.Count("The change of the LNC-Power"), 1);
    EXPECT_THAT(ItemsOf(*window, "programA1"), ElementsAre("Packet1"));

    // Left without a change, as by Cancel: the project still counts as changed, and no note comes.
    project.MarkSaved();
    Click(*window, "inputSettings");
    EXPECT_TRUE(project.IsModified());
    EXPECT_EQ(prompter.Count("The change of the LNC-Power"), 1);
}

TEST_F(OverviewTest, DetailsOpensOnlyWhatHasParametersAChannelAndAWindow) {
    AddFamily(IsTwinQamCard | IsServiceFilterCard, CardWindowOutcome::Done);
    for (int slot = 0; const CardTypeCode type : {1, 98, 196, 232})
        PlanCard(project, {0, slot++}, type);
    unit.card[3].channelNameA.Set("K 21");
    PlanCard(project, {0, 4}, 200, "K 30");
    Open();
    for (int number = 1; number <= 5; ++number)
        Click(*window, QString("details%1").arg(number));

    EXPECT_THAT(opened, ElementsAre("196 read=0 page=-1"));
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("No parameters available!", "Please assign an output channel first!",
                            "The settings window of this card type is not available!"));
}

// Before the window opens, what the overview shows goes into the record: an FM card's outputs are "FM", and
// a card without frequencies takes those of the program and the channel that its row shows.
TEST_F(OverviewTest, DetailsMarksTheProjectAndStartsTheWindowOnWhatTheOverviewShows) {
    std::map<int, CardRecord> seen;
    actions.cardWindows.push_back({IsAnalogSingleCard | IsAdrTwinCard | IsTwinQamCard,
                                   [&](Context&, SlotId slot, const CardWindowStart&, QWidget*) {
                                       seen[slot.slot] = project.Card(slot);
                                       return CardWindowOutcome::Done();
                                   }});
    unit.satInput[1].satelliteName.Set("Astra");
    unit.satInput[1].bandCode = BandCode::HorizontalLow;
    unit.satInput[1].lncFrequency.Set("9750");
    PlanCard(project, {0, 0}, kCardWithoutParameters);
    CardRecord& untuned = PlanCard(project, {0, 1}, 75);
    untuned.typeSubCode = '1';
    StoreOutputChannel(project, {0, 1}, Channel::A, ChoiceOf(project, {0, 1}, "S 8"));
    untuned.programNameA.Set("Programm1");
    untuned.outputFrequencyA = {};
    PlanCard(project, {0, 2}, 81).channelNameA.Set("K 21");
    PlanCard(project, {0, 3}, 112).channelNameA.Set("K 21");
    PlanCard(project, {0, 4}, 75).typeSubCode = '1';
    StoreOutputChannel(project, {0, 4}, Channel::A, ChoiceOf(project, {0, 4}, "S 10"));
    project.MarkSaved();
    Open();

    Click(*window, "details1");
    EXPECT_THAT(prompter.Shown(), ElementsAre("No parameters available!"));
    EXPECT_TRUE(project.IsModified());
    for (const char* details : {"details2", "details3", "details4", "details5"})
        Click(*window, details);
    ASSERT_EQ(seen.size(), 4);
    // Programm1 at 11000 MHz through an LNC of 9750 MHz: 1250 MHz; S 8 at 154,2 MHz.
    EXPECT_THAT(BytesAt(seen[1], 27, 2), ElementsAre(0x50, 0x12));
    EXPECT_THAT(BytesAt(seen[1], 36, 2), ElementsAre(0x42, 0x15));
    EXPECT_EQ(seen[2].channelNameA.View(), "FM");
    EXPECT_EQ(seen[2].channelNameB.View(), "FM");
    // K 21 at 474,0 MHz, channel B 8,0 MHz above on K 22.
    EXPECT_THAT(BytesAt(seen[3], 36, 2), ElementsAre(0x40, 0x47));
    EXPECT_THAT(BytesAt(seen[3], 827, 5), ElementsAre('K', ' ', '2', '2', 0));
    EXPECT_THAT(BytesAt(seen[3], 848, 2), ElementsAre(0x20, 0x48));
    // No program chosen: the usual sound carriers 7020 and 7200 kHz, mode byte 0xD9 and hub 0x70.
    EXPECT_THAT(BytesAt(seen[4], 30, 6), ElementsAre(0x20, 0x70, 0x00, 0x72, 0xD9, 0x70));
    EXPECT_THAT(BytesAt(seen[4], 836, 6), ElementsAre(0x20, 0x70, 0x00, 0x72, 0xD9, 0x70));
}

// As the window closes, a channel that the list still offers is only selected, so that what the window or
// the card set stays: here a frequency one step above the plan's K 5 and a channel B that doesn't follow A.
// A channel that the list no longer offers gives way to a proposal, which waits for the user.
TEST_F(OverviewTest, DetailsLeavesTheFrequenciesOfAChannelThatTheListOffers) {
    AddFamily(IsAnalogSingleCard | IsAnalogTwinCard, CardWindowOutcome::Done);
    CardRecord& twin = PlanCard(project, {0, 0}, 87);
    twin.channelNameA.Set("K 5");
    twin.outputFrequencyA = Bcd4(0x17, 0x53);
    twin.channelNameB.Set("K 10");
    twin.outputFrequencyB = Bcd4(0x21, 0x02);
    CardRecord& single = PlanCard(project, {0, 1}, 64);
    single.channelNameA.Set("K 21");
    Open();

    Click(*window, "details1");
    Click(*window, "details2");
    EXPECT_THAT(opened, ElementsAre("87 read=0 page=-1", "64 read=0 page=-1"));
    EXPECT_THAT(BytesAt(twin, 36, 2), ElementsAre(0x53, 0x17));
    EXPECT_THAT(BytesAt(twin, 827, 5), ElementsAre('K', ' ', '1', '0', 0));
    EXPECT_THAT(BytesAt(twin, 848, 2), ElementsAre(0x02, 0x21));
    EXPECT_EQ(TextOf(*window, "outputA1"), "K 5 / 175,2 MHz");

    EXPECT_THAT(BytesAt(single, 21, 5), ElementsAre(0, 0, 0, 0, 0));
    EXPECT_EQ(TextOf(*window, "outputA2"), "S 8 / 154,2 MHz");
}

// With the card's own window, against the simulated card: a frequency one step above the plan's K 5 and a
// channel B that does not follow A go to the card as the window shows them, and stay for the project file.
TEST_F(OverviewTest, ACardOffItsPlanChannelKeepsItThroughItsWindowAndASave) {
    actions.cardWindows = AllCardWindows();
    sim::Card& device = AddCard({0, 0}, 87);
    CardRecord& card = project.Card({0, 0});
    card.programNameA.Set("Off the plan");
    card.channelNameA.Set("K 5");
    card.outputFrequencyA = Bcd4(0x17, 0x53);
    card.channelNameB.Set("K 10");
    card.outputFrequencyB = Bcd4(0x21, 0x02);
    Open();

    const NextDialog programAndClose([](QDialog& cardWindow) {
        Click(cardWindow, "program");
        Click(cardWindow, "close");
    });
    Click(*window, "details1");
    // Frame bytes 17 and 18 carry record bytes 36 and 37, frame bytes 30 and 31 record bytes 848 and 849.
    EXPECT_THAT((std::vector<int>{device.Parameter(17), device.Parameter(18), device.Parameter(30),
                                  device.Parameter(31)}),
                ElementsAre(0x53, 0x17, 0x02, 0x21));

    ASSERT_TRUE(WriteProjectFile(link, folder.Path("Offset.ksx"), false));
    const std::string file = ReadFile("Offset.ksx");
    const std::size_t record = file.find("Off the plan");
    ASSERT_NE(record, std::string::npos);
    EXPECT_EQ(file.substr(record + 21, 5), std::string("K 5\0\0", 5));
    EXPECT_EQ(file.substr(record + 36, 2), "\x53\x17");
    EXPECT_EQ(file.substr(record + 827, 5), std::string("K 10\0", 5));
    EXPECT_EQ(file.substr(record + 848, 2), "\x02\x21");
}

TEST_F(OverviewTest, DetailsFollowsATakenOverTypeAndARebuild) {
    AddFamily(IsTwinQamCard, [&] {
        unit.card[0].cardType = 117;
        return CardWindowOutcome::ReopenAndRead();
    });
    AddFamily(IsTwin4Card, [&] {
        return opened.size() == 2 ? CardWindowOutcome::RebuildOnPage(3) : CardWindowOutcome::Done();
    });
    PlanCard(project, {0, 0}, 112, "K 21").programNameA.Set("Packet1");
    Click(Open(), "details1");

    EXPECT_THAT(opened, ElementsAre("112 read=0 page=-1", "117 read=1 page=-1", "117 read=0 page=3"));
    EXPECT_EQ(TextOf(*window, "type1"), CardTypeName(117));
    EXPECT_EQ(unit.card[0].streamNamesA[1].View(), "Stream B");
}

TEST_F(OverviewTest, DetailsOfAnUnknownCardReadsItsType) {
    AddFamily(IsTwinQamCard, CardWindowOutcome::Done);
    Open();
    prompter.answers = {Answer::Yes, Answer::Yes, Answer::No};
    Click(*window, "details2");
    EXPECT_EQ(prompter.Count("No plug-in card was recognized!"), 2);
    EXPECT_THAT(opened, IsEmpty());

    headEnd.UnitAt(1).Insert(1, 112);
    prompter.answers = {Answer::Yes};
    Click(*window, "details2");
    EXPECT_THAT(opened, ElementsAre("112 read=0 page=-1"));
    EXPECT_EQ(TextOf(*window, "type2"), CardTypeName(112));
}

// The lists work out their size themselves, so as not to build their popups: it must be the one that
// QComboBox gives such a list, in any font.
TEST_F(OverviewTest, ListsAreAsWideAsTheirCharactersWhateverTheyHold) {
    PlanCard(project, {0, 0}, 245, "K 21");
    Open();
    // The popups are built when they are first needed.
    EXPECT_THAT(window->findChildren<QAbstractItemView*>(), IsEmpty());
    for (const int pointSize : {0, 15}) {
        if (pointSize > 0) {
            QFont font = window->font();
            font.setPointSize(pointSize);
            window->setFont(font);
        }
        for (const char* name : {"type1", "programA1", "programB1", "outputA1", "outputB2"}) {
            const auto& list = Find<QComboBox>(*window, name);
            QComboBox reference;
            reference.setFont(list.font());
            reference.setIconSize({0, 0});
            reference.setMinimumContentsLength(list.minimumContentsLength());
            reference.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            reference.addItems({"A program with a name far longer than its list"});
            EXPECT_EQ(list.sizeHint(), reference.sizeHint()) << name << " " << pointSize;
            EXPECT_EQ(list.minimumSizeHint(), reference.minimumSizeHint()) << name << " " << pointSize;
        }
    }
    auto& list = Find<QComboBox>(*window, "programA1");
    list.showPopup();
    EXPECT_EQ(list.view()->iconSize(), QSize(0, 0));
    CloseOpenList();
}

TEST_F(OverviewTest, TheLastUnitOfAFullProjectOffersAllPrograms) {
    std::string packets;
    for (int number = 0; number < 400; ++number) {
        packets += "D#Packet " + std::to_string(number * 7919 % 1000) + "#" + "hHvV"[number % 4] +
                   "#12000#1079#1#27500#3/4#One#Two#Three#Four#####\r\n";
    }
    WriteFile("Satelliten/Astra.sat", SatFile({}, packets));
    project.projectData.unitCount = kMaxUnits;
    for (BaseUnitRecord& record : project.baseUnits) {
        record.unitType = BaseUnitType::Karst;
        for (int input = 0; input < 4; ++input) {
            Feed(record, input);
            record.satInput[input].bandCode = static_cast<BandCode>("hHvV"[input]);
        }
    }
    for (const SlotId slot : project.AllSlots())
        PlanCard(project, slot, 245, "K 21");
    Open().ShowUnit(kMaxUnits - 1);
    EXPECT_EQ(ItemsOf(*window, "programB8").size(), 400);
}

}  // namespace
}  // namespace nexo

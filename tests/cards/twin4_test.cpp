#include "cards/qam/twin4_window.h"
#include "core/link/password_gate.h"
#include "core/project/card_views.h"
#include "support/card_window_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

enum Tab { kChannelA, kChannelB, kOptions };

class Twin4 : public CardWindowFixture {
protected:
    // Without the identifiers of the Barker channel's stream the card isn't programmed.
    void PlanMtpCard(CardTypeCode type) {
        AddCard(kSlot, type);
        card.tsIdB = 1079;
        card.onIdB = 1;
    }

    QWidget& Open(int tab = kChannelA) {
        OpenWindow<Karte_D_Twin4_Sheet>();
        return On(tab);
    }

    void AddPid(const QString& list, const QString& pid) {
        prompter.texts = {pid};
        Click(*window, list + "Add");
        Find<QComboBox>(*window, list + "Pids").hidePopup();
    }
};

TEST_F(Twin4, ChannelBHasNoOutputAndKeepsItsEditsWhenTheRfFilterChanges) {
    settings.serviceMode = true;
    AddCard(kSlot, 247);
    card.tsIdB = 258;
    Type(Open(kChannelB), "inputSymbolRate", "22");
    Choose(*window, "searchMode", "DVB-S2");
    Type(On(kChannelA), "inputSymbolRate", "6,9");
    Choose(*window, "searchMode", "auto");
    Choose(*window, "rfFilter", "No");

    EXPECT_EQ(TextOf(On(kChannelB), "rfFilter"), "No");
    EXPECT_EQ(TextOf(*window, "tsId"), "0258  (0102 hex)");
    EXPECT_FALSE(Find<QWidget>(*window, "active").isEnabled());
    Snapshot(*window, "twin4_b");
    Click(*window, "close");

    EXPECT_EQ(card.inputSymbolRateA.ToInt(), 690);
    EXPECT_EQ(card.inputSymbolRateB.ToInt(), 2200);
    EXPECT_EQ(static_cast<int>(card.codeRateA), 0x80);
    EXPECT_EQ(card.codeRateB, CodeRateCode::DvbS2);
    EXPECT_EQ(card.flagsA.Raw(), 0x40);
    EXPECT_EQ(card.flagsB.Raw(), 0x10);
}

// The RF filter is stored as soon as it is chosen, so Escape keeps it and drops the other edits. After
// programming the channel pages keep what they show.
TEST_F(Twin4, TheRfFilterIsStoredWhenChosen) {
    settings.serviceMode = true;
    AddCard(kSlot, 247);
    card.inputSymbolRateB = Bcd4::FromInt(2750);
    Type(Open(kChannelB), "inputSymbolRate", "22");
    Choose(On(kChannelA), "rfFilter", "No");
    EXPECT_TRUE(card.flagsA.Has(ChannelFlag::RfFilterOff));
    PressEscape(*window);
    EXPECT_TRUE(card.flagsA.Has(ChannelFlag::RfFilterOff));
    EXPECT_EQ(card.inputSymbolRateB.ToInt(), 2750);

    Open(kChannelA);
    Choose(*window, "rfFilter", "Yes");
    Type(*window, "inputSymbolRate", "6,9");
    Click(*window, "program");
    EXPECT_EQ(card.inputSymbolRateA.ToInt(), 690);
    EXPECT_EQ(TextOf(*window, "inputSymbolRate"), "6,9");
    EXPECT_FALSE(headEnd.CardAt(1, kSlot.slot).parameters.at(3) & 0x40);
}

TEST_F(Twin4, AnUntunedChannelSaysSo) {
    AddCard(kSlot, 117).Tune(1, 0, 0);
    Open();
    Click(*window, "read");
    EXPECT_EQ(TextOf(*window, "message"), "OK");
    EXPECT_EQ(TextOf(On(kChannelB), "message"), "no SAT-Program selected!");
}

TEST_F(Twin4, AnMtpCardIsInMtpModeFromReadingUntilClosing) {
    PlanMtpCard(244);
    Open();
    EXPECT_THAT(GroupsOf("read"), ElementsAre(0x42, 0x79, 0x68, 0x6A, 0x6A, 0x6C, 0x74, 0x76, 0x44, 0xA4));
    EXPECT_EQ(card.tsIdA, 1101);
    EXPECT_THAT(GroupsOf("program"), ElementsAre(0x69, 0x6B, 0x6B, 0x6D, 0x75, 0x77, 0x49, 0x43, 0x35, 0xA5));
    EXPECT_THAT(GroupsOf("close"), ElementsAre(0x79));
    EXPECT_FALSE(link.cardAccessState);
}

TEST_F(Twin4, OnlyACardThatMakesItsOwnNitHasTheHandshake) {
    PlanMtpCard(118);
    card.programNameA.Set("ARD Digital");
    project.projectData.nitFlags.Set(NitFlag::CableNit);
    Open();
    Click(*window, "program");
    EXPECT_EQ(card.tsIdA, 1101);
    EXPECT_EQ(headEnd.log.Count({.group = 0x37}), 1);
    EXPECT_EQ(headEnd.log.Count({.command = 0x03}), 2);

    window.reset();
    for (const Channel channel : kBothChannels)
        card.As<MtpView>()[channel].pids.Add(0x0010);
    Open();
    GroupsOf("program");
    EXPECT_EQ(headEnd.log.Count({.group = 0x37}), 0);
    EXPECT_EQ(headEnd.log.Count({.command = 0x03}), 1);
}

TEST_F(Twin4, NothingIsSentWithoutTheProgrammingPassword) {
    AddCard(kSlot, 117);
    StoreMtpPassword(project, "secret");
    project.programmingUnlocked = false;
    Click(Open(kOptions), "programPidFilters");
    Click(*window, "program");
    EXPECT_EQ(prompter.textRequests.size(), 2u);
    EXPECT_EQ(headEnd.log.Count(), 0);
}

TEST_F(Twin4, PidListsAreSortedBoundedAndReadBack) {
    AddCard(kSlot, 117);
    Open(kOptions);
    AddPid("drop", "1FFF");
    AddPid("drop", "100");
    AddPid("pass", "100");
    EXPECT_THAT(ItemsOf(*window, "dropPids"), ElementsAre("0100", "1FFF"));
    EXPECT_THAT(GroupsOf("programPidFilters"), ElementsAre(0x13, 0x13));
    EXPECT_THAT(prompter.Shown(), ElementsAre("PID-Filter erfolgreich programmiert!"));

    Click(*window, "passDelete");
    Click(*window, "passDelete");
    EXPECT_THAT(ItemsOf(*window, "passPids"), ElementsAre("none"));
    for (int pid = 200; pid < 209; ++pid)
        AddPid("drop", QString::number(pid));
    EXPECT_EQ(prompter.Count("Max. 10 PIDs possible!"), 1);

    Click(*window, "read");
    EXPECT_THAT(ItemsOf(*window, "dropPids"), ElementsAre("0100", "1FFF"));
    EXPECT_THAT(ItemsOf(*window, "passPids"), ElementsAre("0100"));
}

TEST_F(Twin4, APassedPidThatIsNotDroppedNeedsConsent) {
    AddCard(kSlot, 117);
    Open(kOptions);
    AddPid("pass", "300");
    EXPECT_THAT(GroupsOf("program"), IsEmpty());
    Click(*window, "close");
    EXPECT_TRUE(window->isVisible());
    prompter.answers = {Answer::Yes};
    Click(*window, "close");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(prompter.Count("All Pass-Filters are not drop!"), 3);
}

TEST_F(Twin4, PidFiltersAreTakenOverOnlyByCardsOfTheSameType) {
    constexpr SlotId kSame{1, 7}, kOther{0, 1};
    AddCard(kSlot, 117);
    AddCard(kSame, 117);
    AddCard(kOther, 118);
    Open(kOptions);
    AddPid("pass", "300");
    prompter.answers = {Answer::Yes};
    Click(*window, "takeOverPidFilters");
    EXPECT_EQ(project.Card(kSame).As<PidFilterView>().passB[0], 0x8300);
    EXPECT_EQ(project.Card(kOther).As<PidFilterView>().passB[0], 0);
}

TEST_F(Twin4, TheFifoIsMeasuredUntilThePageIsLeft) {
    AddCard(kSlot, 117).fifo = {.fillBytes = 0, .peakBytes = 3008, .lostPackets = 5};
    Click(Open(kOptions), "measureFifo");
    EXPECT_EQ(TextOf(*window, "peakFill"), "15");
    EXPECT_EQ(TextOf(*window, "actualFill"), "0");
    EXPECT_EQ(TextOf(*window, "lostPackets"), "5");
    EXPECT_EQ(TextOf(*window, "measureFifo"), "Messung stoppen!");
    Snapshot(*window, "twin4_options");
    On(kChannelA);
    EXPECT_EQ(TextOf(*window, "measureFifo"), "Messung starten");
}

}  // namespace
}  // namespace nexo

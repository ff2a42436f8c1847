#include "core/exchange/groups/mtp_groups.h"

#include <numeric>

#include "core/exchange/card_checks.h"
#include "core/exchange/groups/mtp_mode.h"
#include "core/project/card_views.h"
#include "group_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Ids = std::vector<std::uint16_t>;

Ids Counting(int count) {
    Ids ids(count);
    std::iota(ids.begin(), ids.end(), 0x101);
    return ids;
}

class MtpGroups : public GroupFixture {
protected:
    MtpGroups() { Become(118); }

    MtpView& mtp = card.As<MtpView>();
};

TEST_F(MtpGroups, ListsTravelInPages) {
    mtp.useful.serviceIds.Assign(Counting(17));
    ASSERT_TRUE(WriteMtpGroup69(link, kSlot, Channel::A) && WriteMtpGroup75(link, kSlot, Channel::B));
    EXPECT_THAT(TakeSent(), ElementsAre("69 00 11 01 01 01 02 01 03 01 04 01 05 01 06 01 07 01 08",
                                        "69 01 11 01 09 01 0A 01 0B 01 0C 01 0D 01 0E 01 0F 01 10",
                                        "69 02 11 01 11", "75 80 00"));
    mtp.useful = {};
    ASSERT_TRUE(ReadMtpGroup68(link, kSlot, Channel::A));
    EXPECT_THAT(TakeSent(), ElementsAre("68 00", "68 01", "68 02"));
    EXPECT_THAT(mtp.useful.serviceIds.InUse(), testing::ElementsAreArray(Counting(17)));
}

TEST_F(MtpGroups, CatAndNitOfTheBarkerChannelAreMarkedOnTheWireOnly) {
    mtp.barker.pids.Assign(Ids{0x01, 0x100, 0x200});
    mtp.barker.remaps.Assign(std::vector<RemapPair>{{0x100, 0x10}, {0x200, 0x300}});
    project.projectData.nitFlags.SetRaw(0x01);
    ASSERT_TRUE(WriteMtpGroup6B(link, kSlot, Channel::B) && WriteMtpGroup6D(link, kSlot, Channel::B) &&
                WriteMtpGroup77(link, kSlot));
    EXPECT_THAT(TakeSent(), ElementsAre("6B 80 03 80 01 81 00 02 00", "6D 80 02 01 00 80 10 02 00 03 00",
                                        "77 0E 01 00 00 01"));
    EXPECT_EQ(At(1363, 1), Hex("06"));

    const MtpLists written = std::exchange(mtp.barker, {});
    ASSERT_TRUE(ReadMtpGroup6A(link, kSlot, Channel::B) && ReadMtpGroup6C(link, kSlot, Channel::B));
    EXPECT_TRUE(SameBytes(mtp.barker, written));
}

TEST_F(MtpGroups, AListThatIsOversizeShortOrInterruptedChangesNothing) {
    mtp.useful.serviceIds.Assign(Counting(20));
    ASSERT_TRUE(WriteMtpGroup69(link, kSlot, Channel::A));
    mtp.useful.serviceIds.Assign(Ids{7});
    const CardRecord before = card;

    headEnd.Inject(sim::Fault::Refuse).After(1);
    EXPECT_FALSE(ReadMtpGroup68(link, kSlot, Channel::A));

    const struct {
        int code;
        Byte room;
        bool (*read)(DeviceLink&, SlotId, Channel);
    } lists[] = {{0x68, 64, ReadMtpGroup68},
                 {0x6A, 32, ReadMtpGroup6A},
                 {0x6C, 8, ReadMtpGroup6C},
                 {0x74, 10, ReadMtpGroup74}};
    for (const auto& list : lists) {
        Bytes page(18, 0x01);
        page[1] = list.room + 1;
        headEnd.ScriptGroup(list.code, page);
        EXPECT_FALSE(list.read(link, kSlot, Channel::B));
        headEnd.ScriptGroup(list.code, Hex("00 02 01 01"));
        EXPECT_FALSE(list.read(link, kSlot, Channel::A));
    }
    EXPECT_EQ(prompter.Count("The received data are invalid!"), 8);
    EXPECT_TRUE(SameBytes(card, before));
}

TEST_F(MtpGroups, TheOtherCardsFiltersGoThreeToAFrame) {
    EXPECT_TRUE(WriteCardGroup73(link, kSlot));
    EXPECT_THAT(TakeSent(), ElementsAre("73 00 00"));

    CardRecord& other = project.Card({0, 0});
    other.cardType = 244;
    other.tsIdA = 0x0A0B;
    other.onIdA = 0x0C0D;
    other.As<MtpView>().useful.serviceIds.Assign(Counting(7));
    EXPECT_TRUE(WriteCardGroup73(link, kSlot));
    EXPECT_THAT(TakeSent(), ElementsAre(testing::_, testing::_, "73 02 07 0A 0B 0C 0D 01 07"));
}

TEST_F(MtpGroups, LockInformationMustBeKnownAndIsNeverOverwritten) {
    Put(244, "01 02 03 04");
    Put(1050, "05 06 00 00");
    EXPECT_FALSE(WriteMtpGroup49(link, kSlot));
    EXPECT_EQ(prompter.messages.at(0).caption, "1. Grundeinheit / 3. Karte");
    card.onIdB = 1;
    EXPECT_TRUE(WriteMtpGroup49(link, kSlot));
    EXPECT_THAT(TakeSent(), ElementsAre("49 02 01 04 03 00 06 05 00 01 01"));

    Put(1050, "00 00 00 00");
    headEnd.ScriptGroup(0x4A, Hex("11 11 22 22 01 33 34 44 45 01"));
    EXPECT_TRUE(ReadMtpGroup4A(link, kSlot));
    EXPECT_EQ(At(244, 4), Hex("01 02 03 04"));
    EXPECT_EQ(At(1050, 4), Hex("34 33 45 44"));
}

TEST_F(MtpGroups, OnlyAModeThatArrivedIsNotSentAgain) {
    using enum MtpMode;
    EXPECT_TRUE(WriteMtpGroup79(link, kSlot, On) && WriteMtpGroup79(link, kSlot, On) &&
                WriteMtpGroup79(link, kSlot, Restart));
    headEnd.Inject(sim::Fault::Refuse);
    EXPECT_FALSE(WriteMtpGroup79(link, kSlot, Off));
    EXPECT_TRUE(WriteMtpGroup79(link, kSlot, Off) && WriteMtpGroup79(link, kSlot, Off));
    EXPECT_THAT(TakeSent(), ElementsAre("79 01", "79 81", "79 00", "79 00"));

    Become(248);
    EXPECT_TRUE(WriteMtpGroup79(link, kSlot, On));
    EXPECT_THAT(headEnd.log.Hex(), testing::Contains(testing::HasSubstr("06 01 01")));
    EXPECT_THAT(TakeSent(), IsEmpty());
}

TEST_F(MtpGroups, FiltersAreCheckedForConsistency) {
    const struct {
        Ids drop, pass;
        std::vector<RemapPair> remaps;
        bool siOff;
        const char* complaint;
    } cases[] = {
        {{0x10, 0x50}, {0x10, 0x60}, {{0x60, 0x50}}, false, nullptr},
        {{0x01}, {}, {{0x60, 0x01}}, false, nullptr},
        {{}, {0x60}, {}, false, "All Pass-Filters are not drop!"},
        {{}, {0x60}, {{0x60, 0x50}}, false, "All Pass-Filters are not drop!"},
        {{0x10}, {}, {}, false, "SI_Tabs is illegal"},
        {{0x11}, {0x11}, {}, false, "SI_Tabs is illegal"},
        {{0x10}, {}, {}, true, nullptr},
        {{0x200}, {}, {}, false, nullptr},
        {{0x200, 0x201}, {}, {}, false, "A PID of a Service is drop!"},
    };
    const std::vector<FilteredService> services{{true, {0x200, 0x201}}, {false, {0x201}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        prompter.messages.clear();
        mtp.useful.pids.Assign(c.drop);
        mtp.barker.pids.Assign(c.pass);
        mtp.barker.remaps.Assign(c.remaps);
        mtp.flags.Set(MtpFlag::SiProcessingOff, c.siOff);
        EXPECT_EQ(CheckPidFilter(link, kSlot, services), !c.complaint);
        EXPECT_EQ(prompter.Count(c.complaint ? c.complaint : ""), c.complaint ? 1 : 0);
    }
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(CheckPidFilter(link, kSlot, services));
}

using CiExtension = GroupFixture;

TEST_F(CiExtension, SharingAStreamNeedsOneAndAFiveSlotUnitTakesNone) {
    const struct {
        CardTypeCode type;
        Byte minor;
        bool installed, sharesStream, fiveSlots, unrestricted;
        const char* complaint;
    } cases[] = {
        {211, 0x13, true, true, false, false, "from version xx.14!"},
        {211, 0x13, true, false, true, false, nullptr},
        {228, 0x10, true, true, false, false, nullptr},
        {211, 0x14, false, true, false, false, "only with the CI-Expansion possible!"},
        {211, 0x14, true, false, true, false, "not allowed in the base unit Pikko TWIN!"},
        {211, 0x14, true, false, true, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Become(c.type, c.minor);
        prompter.messages.clear();
        headEnd.ScriptGroup(0x28, {c.installed});
        card.flagsB.SetRaw(c.sharesStream ? 0x20 : 0);
        project.baseUnits[0].unitType = c.fiveSlots ? BaseUnitType::Pikko : BaseUnitType::Lisse;
        EXPECT_EQ(CheckCiExtension(link, kSlot, c.unrestricted), !c.complaint);
        EXPECT_EQ(prompter.Count(c.complaint ? c.complaint : ""), c.complaint ? 1 : 0);
    }
}

}  // namespace
}  // namespace nexo

// What the pages of the routing windows show again after "Read card" and "Program card": an online page only
// while it is in front, as its show arms the check for new service information; after programming, the pages
// that store wherever the user stands keep what the user typed.
#include <QLabel>

#include "cards/quadr/quad_r_window.h"
#include "cards/quadsf/quad_sf_window.h"
#include "cards/router/router_window.h"
#include "cards/routing/online_sheet.h"
#include "cards/servfilter/servfilter_window.h"
#include "core/project/card_stream_record.h"
#include "simulator/sample_head_end.h"
#include "support/card_window_fixture.h"

namespace nexo {
namespace {

using testing::IsEmpty;

struct Family {
    const char* name;
    CardTypeCode type;
    std::unique_ptr<CardWindow> (*make)(Context&, SlotId);
    int onlinePage;
    int outputPage;
    const char* symbolRateA;  // the editable list of output A's symbol rate
};

void PrintTo(const Family& family, std::ostream* out) {
    *out << family.name;
}

template <std::derived_from<CardWindow> Window>
std::unique_ptr<CardWindow> Make(Context& context, SlotId slot) {
    return std::make_unique<Window>(context, slot);
}

const Family kFamilies[] = {
    {"ServiceFilter", 250, Make<Karte_ServFilter_Sheet>, Karte_ServFilter_Sheet::kOnlinePage,
     Karte_ServFilter_Sheet::kOutputPage, "outputSymbolRateA"},
    {"QuadR", 193, Make<Karte_Quad_R_Sheet>, Karte_Quad_R_Sheet::kOnlineRouting, Karte_Quad_R_Sheet::kOutput,
     "outputSymbolRateA"},
    {"Router", 248, Make<Karte_Router_Sheet>, Karte_Router_Sheet::kOnlineRouting, Karte_Router_Sheet::kOutput,
     "outputSymbolRateA"},
    {"QuadSf", 192, Make<Karte_Quad_SF_Sheet>, 3, 1, "outputSymbolRateA1"},
};

class PagesShownAgain : public CardWindowFixture, public testing::WithParamInterface<Family> {
protected:
    PagesShownAgain() : installed(sim::FillWithSamples(AddCard(kSlot, GetParam().type))) {
        // The two inputs that carry services in use, and each output passing its own input, so that every
        // window programs.
        for (const int input : {0, 1})
            stream.inputFlags[input].Set(InputFlag::Active);
        for (int output = 0; output < kStreamOutputCount; ++output)
            stream.serviceFilter[output][output].flags.Set(FilterFlag::Drop);
    }

    // Opens the window, reads the stream information on its online page, which arms the check for new
    // service information, and brings the page `page` to the front.
    OnlineSheet& ReadStreamsAndStandOn(int page) {
        window = GetParam().make(context, kSlot);
        window->show();
        On(GetParam().onlinePage);
        auto* online = window->findChild<OnlineSheet*>();
        EXPECT_NE(online, nullptr);
        Click(*online, "readStreamInformation");
        online->ServeRequests();  // what the read leaves to be sent
        On(page);
        return *online;
    }

    // The card has new services at every input when the page's timers next tick; what they send is counted.
    bool NewsNoticed(OnlineSheet& online, int& framesToTheCard) {
        for (sim::Input& input : installed.inputs)
            input.newServices = true;
        headEnd.log.Clear();
        online.ServeRequests(OnlineSheet::Tick::Requests);
        online.ServeRequests(OnlineSheet::Tick::Poll);
        framesToTheCard = headEnd.log.Count({.slot = kSlot.slot});
        for (sim::Input& input : installed.inputs)
            input.newServices = false;
        return Find<QLabel>(online, "newInformation").isVisibleTo(&online);
    }

    sim::Card& installed;
    CardStreamRecord& stream = project.Stream(kSlot);
};

// Leaving the online page stops the check for new service information, and showing it again arms it.
TEST_P(PagesShownAgain, OnlyTheOnlinePageInFrontChecksForNewServiceInformation) {
    OnlineSheet& online = ReadStreamsAndStandOn(GetParam().outputPage);
    int frames = -1;
    EXPECT_FALSE(NewsNoticed(online, frames));
    EXPECT_EQ(frames, 0);
    On(GetParam().onlinePage);
    EXPECT_TRUE(NewsNoticed(online, frames));
}

TEST_P(PagesShownAgain, AnOnlinePageBehindIsNotArmedByReadOrProgram) {
    for (const char* button : {"read", "program"}) {
        SCOPED_TRACE(button);
        OnlineSheet& online = ReadStreamsAndStandOn(GetParam().outputPage);
        Click(*window, button);
        ASSERT_THAT(prompter.Shown(), IsEmpty());
        int frames = -1;
        EXPECT_FALSE(NewsNoticed(online, frames));
        EXPECT_EQ(frames, 0) << "the card is not polled behind the page in front";
    }
}

TEST_P(PagesShownAgain, AnOnlinePageInFrontChecksAgainAfterReadAndProgram) {
    for (const char* button : {"read", "program"}) {
        SCOPED_TRACE(button);
        OnlineSheet& online = ReadStreamsAndStandOn(GetParam().onlinePage);
        Click(*window, button);
        ASSERT_THAT(prompter.Shown(), IsEmpty());
        int frames = 0;
        EXPECT_TRUE(NewsNoticed(online, frames));
        EXPECT_GT(frames, 0);
    }
}

// The card gets 6,900 MS/s; the page shows the text as it was typed, not the stored value.
TEST_P(PagesShownAgain, ProgrammingLeavesTheTextsAsTyped) {
    window = GetParam().make(context, kSlot);
    window->show();
    Type(On(GetParam().outputPage), GetParam().symbolRateA, "6,9");
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_EQ(TextOf(*window, GetParam().symbolRateA), "6,9");
    Snapshot(*window, QString("programmed_%1").arg(GetParam().name));
    EXPECT_EQ(project.Card(kSlot).outputSymbolRateA.Word(), 0x6900);
}

INSTANTIATE_TEST_SUITE_P(Family, PagesShownAgain, testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nexo

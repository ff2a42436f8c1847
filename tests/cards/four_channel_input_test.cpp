#include "cards/common/four_channel_input_page.h"
#include "cards/quadtc/quad_tc_window.h"
#include "core/project/card_stream_record.h"
#include "support/card_window_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;

enum Tab { kInput = 1 };

class FourChannelInput : public CardWindowFixture {
protected:
    FourChannelInput() {
        AddCard(kSlot, 200);
        const std::array<std::pair<const char*, BandCode>, 5> inputs{{
            {"Astra", BandCode::HorizontalHigh},
            {"Astra", BandCode::HorizontalHigh},  // inputs 1 and 2 are never taken as the same
            {"Hotbird", BandCode::VerticalLow},
            {"open", BandCode::None},
            {"Hotbird", BandCode::VerticalLow},  // the same as input 3
        }};
        BaseUnitRecord& unit = project.baseUnits[0];
        for (int input = 0; input < std::ssize(inputs); ++input) {
            unit.satInput[input].satelliteName.Set(inputs[input].first);
            unit.satInput[input].bandCode = inputs[input].second;
        }
        unit.satInput[9].satelliteName.Set("Eutelsat");
        for (const int input : {0, 1, 2, 3})
            stream.inputFlags[input].Set(InputFlag::Active);
    }

    QWidget& Open() {
        OpenWindow<Karte_Quad_TC_Sheet>();
        return On(kInput);
    }

    void AddPacket(int satInput, const char* name, SatProgramKind kind, int symbolRate) {
        SatProgramEntryRecord entry{.input = satInput, .kind = kind};
        entry.name.Set(name);
        entry.ifFrequency = 1180;
        entry.symbolRate = symbolRate;
        entry.tsId = 4660;
        entry.onId = 133;
        entry.streamNames[0].Set("Das Erste");
        project.satPrograms[0].push_back(entry);
    }

    CardStreamRecord& stream = project.Stream(kSlot);
};

// Each channel has its group, labelled as the card's inputs are named, with the units behind the fields.
TEST_F(FourChannelInput, EachChannelIsAGroupOfItsOwn) {
    QWidget& page = Open();
    QStringList groups;
    for (const QGroupBox* group : page.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        groups << group->title();
    groups.sort();
    EXPECT_EQ(groups,
              (QStringList{"Input A", "Input B", "Input C", "Input D", "Selection of the card inputs"}));
    QStringList labels;
    for (const QLabel* label : page.findChildren<QLabel*>()) {
        if (label->buddy() == &FindWidget(page, "satIfFrequencyB1") ||
            label->buddy() == &FindWidget(page, "symbolRateB1"))
            labels << label->text();
    }
    EXPECT_EQ(labels, (QStringList{"SAT-Freq.:", "Symbol rate:"}));
    const auto* group = qobject_cast<const QGroupBox*>(FindWidget(page, "satIfFrequencyB1").parentWidget());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "Input C");
}

TEST_F(FourChannelInput, TheCardInputsOfferEachSatelliteOnce) {
    QWidget& page = Open();
    const QStringList all{"open", "Astra - horz./ High", "Astra - horz./ High", "Hotbird - vert./ Low",
                          "Eutelsat"};
    EXPECT_EQ(ItemsOf(page, "cardInput1"), all);
    // Behind the SAT-input switch the third and fourth card inputs reach the first eight SAT inputs only.
    EXPECT_EQ(ItemsOf(page, "cardInput3"), all.mid(0, 4));
}

TEST_F(FourChannelInput, APacketTakesItsCardInputAndTuning) {
    AddPacket(2, "Hotbird 12111 V", SatProgramKind::DvbS2, 6900);
    AddPacket(0, "Astra 11836 H", SatProgramKind::DvbS, 27500);
    project.hexDisplay = true;
    stream.tuning[1].source.SetRaw(3);
    stream.tuning[3].source.SetRaw(3);
    QWidget& page = Open();
    EXPECT_THAT(ItemsOf(page, "programPacketB1"), ElementsAre("Hotbird 12111 V"));
    Choose(page, "cardInput1", "Astra - horz./ High");
    EXPECT_THAT(ItemsOf(page, "programPacketB1"), ElementsAre("Astra 11836 H", "Hotbird 12111 V"));

    Choose(page, "programPacketB1", "Hotbird 12111 V");
    EXPECT_EQ(TextOf(page, "inputB1"), "In4");  // the higher of the two card inputs on that satellite
    EXPECT_EQ(TextOf(page, "searchModeB1"), "DVB-S2");
    EXPECT_EQ(TextOf(page, "symbolRateB1"), "6,90");
    EXPECT_EQ(TextOf(page, "tsIdB1"), "1234");
    EXPECT_EQ(TextOf(page, "onIdB1"), "0085");
    Click(*window, "close");

    EXPECT_EQ(stream.tuning[2].name, "Hotbird 12111 V");
    EXPECT_EQ(stream.extensionInput[2].symbolRate.ToInt(), 690);
    EXPECT_EQ(stream.extensionNames[2].streamNames[0], "Das Erste");
    EXPECT_EQ(stream.inputFlags[2].Raw(), 0x0309);
    EXPECT_EQ(stream.idOverride[2].tsId, 4660);
    EXPECT_EQ(card.inputSelectA, 0);  // In1 is on SAT input 1
}

// The identifiers of a packet are shown in the base that holds when it is chosen, and read in it, even
// where the base was switched while the page stood as it was shown.
TEST_F(FourChannelInput, APacketsIdentifiersAreReadInTheBaseTheyAreShownIn) {
    AddPacket(2, "Hotbird 12111 V", SatProgramKind::DvbS2, 6900);
    const struct {
        bool hexAtOpening;
        const char* tsIdShown;
        const char* onIdShown;
    } cases[] = {{false, "1234", "0085"}, {true, "4660", "0133"}};
    for (const auto& [hexAtOpening, tsIdShown, onIdShown] : cases) {
        SCOPED_TRACE(hexAtOpening);
        project.hexDisplay = hexAtOpening;
        stream.tuning[3].source.SetRaw(3);  // In4 on Hotbird
        stream.tuning[2].tsId = 0;
        stream.tuning[2].onId = 0;
        QWidget& page = Open();
        project.hexDisplay = !hexAtOpening;  // switched elsewhere
        Choose(page, "programPacketB1", "Hotbird 12111 V");
        EXPECT_EQ(TextOf(page, "tsIdB1"), tsIdShown);
        EXPECT_EQ(TextOf(page, "onIdB1"), onIdShown);
        EXPECT_EQ(TextOf(page, "tsIdB1Base"), hexAtOpening ? "dec.\n\ndec." : "hex.\n\nhex.");
        Click(*window, "close");
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(stream.tuning[2].tsId, 4660);
        EXPECT_EQ(stream.tuning[2].onId, 133);
        window.reset();
    }
}

// Shown anew from the record, as after a read, and closed without an edit. A SAT input that the list lacks
// (one named "open", one without a name) shows no item and is stored as "open", the word written whole; a
// search mode of 3 has no item and is kept. The window's opening, which stores every page, already stores
// such a SAT input as "open".
TEST_F(FourChannelInput, CodesThatTheListsLackShowNoItemAndAreStoredOpenOrKept) {
    const struct {
        std::uint16_t source;
        const char* shown;
        std::uint16_t stored;
        Byte inputSelectA;
    } sources[] = {
        {0x0000, "open", 0x0000, 0xFF},
        {0x0003, "Hotbird - vert./ Low", 0x0003, 0x02},
        {0x0004, "", 0x0000, 0xFF},  // SAT input 4 is named "open"
        {0x0027, "", 0x0000, 0xFF},  // SAT input 7 has no name
        {0x0021, "Astra - horz./ High", 0x0001, 0x00},
    };
    const struct {
        std::uint16_t flags;
        const char* input;
        const char* searchMode;
        std::uint16_t stored;
    } words[] = {
        {0x0005, "In1", "DVB-S", 0x0005},
        {0x020D, "In3", "", 0x020D},
        {0xF3F9, "In4", "DVB-S2", 0x0309},  // bits that the page doesn't show go
    };
    for (std::size_t row = 0; row < std::size(sources); ++row) {
        const auto& source = sources[row];
        const auto& word = words[row % std::size(words)];
        SCOPED_TRACE(row);
        QWidget& page = Open();
        stream.tuning[0].source.SetRaw(source.source);
        stream.inputFlags[2].SetRaw(word.flags);
        window->findChild<Karte_Quad_TC_Input_4*>()->Load();
        EXPECT_EQ(TextOf(page, "cardInput1"), source.shown);
        EXPECT_EQ(TextOf(page, "inputB1"), word.input);
        EXPECT_EQ(TextOf(page, "searchModeB1"), word.searchMode);
        Click(*window, "close");
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(stream.tuning[0].source.Raw(), source.stored);
        EXPECT_EQ(card.inputSelectA, source.inputSelectA);
        EXPECT_EQ(stream.inputFlags[2].Raw(), word.stored);
        window.reset();
    }
}

TEST_F(FourChannelInput, AnUnknownPacketIsMarkedOnceAndKept) {
    stream.tuning[3].name.Set("Gone");
    Open();
    On(0);
    On(kInput);
    EXPECT_THAT(ItemsOf(*window, "programPacketB2"), ElementsAre("?Gone?"));
    Click(*window, "close");
    EXPECT_EQ(stream.tuning[3].name, "Gone");
}

TEST_F(FourChannelInput, SwitchingAFrontendOffAsksBeforeItsFiltersGo) {
    stream.pidFilter[1][2].count = 3;
    QWidget& page = Open();
    Click(page, "frontendActiveA1");  // A1's input has no lists: nothing to ask
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(Find<QWidget>(page, "symbolRateA1").isEnabled());

    Click(page, "frontendActiveB1");
    EXPECT_THAT(prompter.Shown(), ElementsAre("All PID-Filter for Input C will be deleted!"));
    EXPECT_TRUE(Find<QCheckBox>(page, "frontendActiveB1").isChecked());
    EXPECT_EQ(stream.pidFilter[1][2].count, 3);

    prompter.answers = {Answer::Ok};
    Click(page, "frontendActiveB1");
    EXPECT_EQ(stream.pidFilter[1][2].count, 0);
    EXPECT_FALSE(stream.inputFlags[2].Has(InputFlag::Active));
}

}  // namespace
}  // namespace nexo

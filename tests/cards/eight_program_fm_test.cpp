// The window of the eight-program FM cards, against the simulated head-end.

#include "cards/fm/eight_program_window.h"
#include "cards/fm/tuner_status.h"
#include "core/project/fm_views.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Slots count from 0, while the window title counts from 1: this one is shown as plug-in card 4.
constexpr SlotId kSlot{0, 3};

// A service reply: index, service ID, type, name.
Bytes ServiceReply(Byte index, std::uint16_t id, const std::string& name) {
    // The service ID goes high byte first, and the type is fixed at 2. The name fills the rest of
    // the reply without a terminator or padding.
    Bytes data{index, HighByte(id), LowByte(id), 2};
    data.insert(data.end(), name.begin(), name.end());
    return data;
}

// Fixture with one card in a fixed slot. Tests prepare the project record through Card() and Fm(),
// open the window on it, and check the record again after closing, or the request log after
// talking to the card.
class EightProgramFm : public UiFixture {
protected:
    sim::Card& Insert(CardTypeCode type, sim::Version firmware = sim::kCurrentCardFirmware) {
        return AddCard(kSlot, type, firmware);
    }
    // The window is shown at once because Qt reports a child as visible only when its whole chain
    // of parents is.
    std::unique_ptr<Karte_Quarnel_Sheet> Open() {
        auto window = std::make_unique<Karte_Quarnel_Sheet>(context, kSlot);
        window->show();
        return window;
    }
    // The program rows are on the second page. Turning to it hides the controls of the first, so
    // visibility checks on the tuner controls have to come before this call.
    void ToPrograms(QWidget& window) { Find<QTabWidget>(window, "pages").setCurrentIndex(1); }
    CardRecord& Card() { return project.Card(kSlot); }
    // A view of the record itself, not a copy: what a test writes here is what the window finds,
    // and what the window stores can be read here.
    FmView& Fm() { return Card().As<FmView>(); }
    std::vector<Bytes> Sent(int group) const {
        std::vector<Bytes> sent;
        for (const sim::Request& request : headEnd.log.Find({.slot = kSlot.slot, .group = group}))
            sent.push_back(request.GroupData());
        return sent;
    }
    // A card that has searched its tuners: services by tuner, with the firmware's groups.
    void ScriptSearch(const std::vector<std::pair<std::uint16_t, std::string>>& a,
                      const std::vector<std::pair<std::uint16_t, std::string>>& b) {
        // The reply holds the number of services on tuner A and on tuner B, then the two stream
        // IDs, 0x1234 for A and 0x5678 for B. Later checks on tsIdA, tsIdB and the selection
        // telegrams rely on these values.
        headEnd.ScriptGroup(0x06, {LowByte(a.size()), LowByte(b.size()), 0x12, 0x34, 0x56, 0x78});
        for (const auto& [group, services] : {std::pair{0x11, a}, std::pair{0x12, b}}) {
            // The services are captured by value because the script runs long after this function
            // has returned. A request for an index beyond the announced count makes at() throw
            // instead of getting an invented service.
            headEnd.Script({.group = group}, [services](const sim::Request& request) {
                const Byte index = request.GroupData().at(0);
                return sim::Reply::Group(
                    request, ServiceReply(index, services.at(index).first, services.at(index).second));
            });
        }
    }
};

TEST_F(EightProgramFm, ShowsTheRowsAndInputsOfItsType) {
    struct Case {
        CardTypeCode type;
        int rows;
        QStringList inputControls;
    };
    const Case kCases[] = {
        {128, 8, {"programPacketA", "inputA"}},
        {220, 2, {"programPacketA", "inputA"}},
        {130, 2, {"programNameA", "satIfFrequencyA", "inputA", "symbolRateA", "codeRateA"}},
        {131, 4, {"programNameA", "satIfFrequencyA", "inputA", "symbolRateA", "codeRateA"}},
        {132, 8, {"programPacketA", "channelA", "inputFrequencyA", "symbolRateA", "modulationA"}},
    };
    for (const Case& c : kCases) {
        Insert(c.type);
        const auto window = Open();
        // Checked while the first page is still in front; behind the program page these controls
        // would not count as visible.
        for (const QString& name : c.inputControls)
            EXPECT_TRUE(FindWidget(*window, name).isVisible()) << c.type << " " << name.toStdString();
        ToPrograms(*window);
        int rows = 0;
        // Counts the rows that exist, not those in view, and tries all eight numbers so that a row
        // too many is noticed as well.
        for (int row = 1; row <= 8; ++row)
            rows += window->findChild<QWidget*>(QString("frequency%1").arg(row)) != nullptr;
        EXPECT_EQ(rows, c.rows) << c.type;
        if (c.type == 128 || c.type == 132) {
            Snapshot(*window, QString("fm8_programs_%1").arg(c.type));
        }
    }
}

// The packet names share the record fields programNameA and programNameB with the program names of
// the other types. The input field only tells that the input is ASI and can't be edited.
TEST_F(EightProgramFm, AsiInputsShowTheirPacketNameAndAFixedInput) {
    Insert(128);
    const auto window = Open();
    EXPECT_EQ(TextOf(*window, "inputA"), "ASI");
    EXPECT_FALSE(Find<QLineEdit>(*window, "inputA").isEnabled());
    Type(*window, "programPacketA", "Stream west");
    Type(*window, "programPacketB", "Stream east");
    Click(*window, "close");
    EXPECT_EQ(Card().programNameA.View(), "Stream west");
    EXPECT_EQ(Card().programNameB.View(), "Stream east");
}

// The defaults are written to the record as soon as the window opens, without an edit or a close.
// Having a name is what marks a tuner as set up: B is named and keeps its zero symbol rate.
TEST_F(EightProgramFm, ANewCableTunerReceives6900kBdIn64Qam) {
    Insert(132);
    Card().programNameB.Set("Cable B");
    const auto window = Open();
    EXPECT_EQ(TextOf(*window, "symbolRateA"), "6900");
    EXPECT_EQ(TextOf(*window, "modulationA"), "64 QAM");
    EXPECT_EQ(Card().inputSymbolRateA, Bcd4(0x69, 0x00));
    EXPECT_EQ(Card().modulationA.Raw(), 3);
    EXPECT_EQ(Card().inputSymbolRateB, Bcd4()) << "a named tuner keeps what it has";
}

// The frequencies are BCD with one decimal: 05 05 is 050,5 MHz, which the plan knows as K 2, and
// 12 36 is 123,6 MHz, which it doesn't know. A channel from the plan locks the frequency field;
// "free" unlocks it and leaves the number standing. Choosing K 3 for tuner B stores 057,5.
TEST_F(EightProgramFm, ACableFrequencyOfThePlanSelectsItsChannel) {
    Insert(132);
    Card().inputFrequencyA = Bcd4(0x05, 0x05);
    Card().inputFrequencyB = Bcd4(0x12, 0x36);
    const auto window = Open();
    EXPECT_EQ(TextOf(*window, "channelA"), "K 2");
    EXPECT_EQ(TextOf(*window, "inputFrequencyA"), "050,5");
    EXPECT_FALSE(Find<QLineEdit>(*window, "inputFrequencyA").isEnabled());
    EXPECT_EQ(TextOf(*window, "channelB"), "free");
    EXPECT_TRUE(Find<QLineEdit>(*window, "inputFrequencyB").isEnabled());

    Choose(*window, "channelA", "free");
    EXPECT_TRUE(Find<QLineEdit>(*window, "inputFrequencyA").isEnabled());
    EXPECT_EQ(TextOf(*window, "inputFrequencyA"), "050,5");
    Choose(*window, "channelB", "K 3");
    Click(*window, "close");
    EXPECT_EQ(Card().inputFrequencyB, Bcd4(0x05, 0x75));
}

TEST_F(EightProgramFm, OfTwoChannelsOnTheCableFrequencyTheLaterIsShown) {
    Insert(132);
    auto& table = project.channelPlan.channelTable;
    const auto named = [&table](const char* name) {
        return std::ranges::find_if(
            table, [name](const ChannelTableEntry& entry) { return entry.altName.Text() == name; });
    };
    ASSERT_NE(named("K 3"), table.end());
    // Gives both channels one frequency, so the lookup has two matches and only their order in the
    // table decides.
    named("K 3")->frequency2Bcd = named("K 2")->frequency2Bcd;
    Card().inputFrequencyA = named("K 2")->frequency2Bcd;
    const auto window = Open();
    EXPECT_EQ(TextOf(*window, "channelA"), "K 3");
    EXPECT_FALSE(Find<QLineEdit>(*window, "inputFrequencyA").isEnabled());
}

// A list stores what it shows. A code rate that no item stands for shows "auto"; the modulation is read
// from the low three bits of its byte, and 6 or 7 there show no item and stay until an item is chosen.
TEST_F(EightProgramFm, TunerListsShowTheirItemOrNone) {
    struct Case {
        CardTypeCode type;
        const char* list;
        Byte stored;
        const char* shown;
        const char* chosen;  // then, if any
        Byte storedAfter;
    };
    // Closing rewrites the byte from the item shown. 0x13 has the low bits 3, shows 64 QAM and
    // comes back as 0x03, without its upper bits; 0x1E has the low bits 6, shows nothing and stays
    // whole. An unknown code rate such as 0x99 shows "auto" and therefore becomes 0x00.
    const Case kCases[] = {
        {221, "codeRateA", 0x34, "3/4", nullptr, 0x34},
        {221, "codeRateA", 0x00, "auto", nullptr, 0x00},
        {221, "codeRateA", 0x78, "7/8", nullptr, 0x78},
        {221, "codeRateA", 0x99, "auto", nullptr, 0x00},
        {221, "codeRateA", 0x99, "auto", "5/6", 0x56},
        {132, "modulationA", 0x03, "64 QAM", nullptr, 0x03},
        {132, "modulationA", 0x05, "256 QAM", nullptr, 0x05},
        {132, "modulationA", 0x07, "", nullptr, 0x07},
        {132, "modulationA", 0x13, "64 QAM", nullptr, 0x03},
        {132, "modulationA", 0x1E, "", nullptr, 0x1E},
        {132, "modulationA", 0x07, "", "16 QAM", 0x01},
        {132, "modulationA", 0x05, "256 QAM", "QPSK", 0x00},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << c.list << " " << int(c.stored) << " " << (c.chosen ? c.chosen : ""));
        Insert(c.type);
        Card().programNameA.Set("Named");  // no cable defaults
        Card().inputSymbolRateA = Bcd4(0x69, 0x00);
        // A reference into the record, with the modulation at byte 43 and the code rate at byte
        // 42. It is read again after the close, so it sees what the window stored.
        Byte& field = c.type == 132 ? WritableBytesOf(Card())[43] : WritableBytesOf(Card())[42];
        field = c.stored;
        const auto window = Open();
        EXPECT_EQ(TextOf(*window, c.list), c.shown);
        if (c.chosen)
            Choose(*window, c.list, c.chosen);
        Click(*window, "close");
        EXPECT_EQ(field, c.storedAfter);
    }
}

// Rows count from 1 and the arrays from 0, so programs[2] is row 3. The hub is 40 plus two steps
// per dB: 58 is +9 dB, 40 is 0 dB and 22 is -9 dB. The frequency has four digits and leaves out
// the leading 1 from 100 MHz on: 00 00 is 100,00, 08 00 is 108,00 and 87 50 stays 87,50.
TEST_F(EightProgramFm, ProgramRowsShowAndStoreTheirBlocks) {
    Insert(128);
    Fm().programs[2] = {{}, 58, Bcd4(0x00, 0x00)};
    Fm().programs[2].flags.SetRaw(0x04 | 0x02 | 0x40);
    Fm().programs[3] = {{}, 40, Bcd4(0x08, 0x00)};
    Fm().programs[4] = {{}, 22, Bcd4(0x87, 0x50)};
    for (int program : {2, 3, 4})
        Fm().names[program].Set("Named");  // no defaults
    const auto window = Open();
    ToPrograms(*window);
    EXPECT_EQ(TextOf(*window, "hub3"), "+ 9,0 dB");
    EXPECT_EQ(TextOf(*window, "audioMode3"), "Auto");
    EXPECT_EQ(TextOf(*window, "frequency3"), "100,00");
    EXPECT_EQ(TextOf(*window, "frequency4"), "108,00");
    EXPECT_EQ(TextOf(*window, "frequency5"), "87,50");
    EXPECT_EQ(TextOf(*window, "hub5"), "- 9,0 dB");

    // The program was on, so this click switches it off and adds 0x80. Storing the row keeps the
    // tuner and the mode but drops the 0x40 that was set above.
    Click(*window, "active3");
    Choose(*window, "hub4", "- 9,0 dB");
    Type(*window, "frequency5", "104,5");
    Click(*window, "close");
    EXPECT_EQ(Fm().programs[2].flags.Raw(), 0x80 | 0x04 | 0x02) << "off, on tuner B, in auto";
    EXPECT_EQ(Fm().programs[3].hub, 22);
    EXPECT_EQ(Fm().programs[4].outputFrequency, Bcd4(0x04, 0x50));
}

// Neither the mode bits 0x03 nor the hub 0 has an item in its list. Both lists stay blank, and a
// blank list must not overwrite its field: switching the program off turns 0x03 into 0x83 and
// changes nothing else.
TEST_F(EightProgramFm, AModeOrHubOffTheListsIsKept) {
    Insert(221);
    Fm().names[5].Set("Named");
    Fm().programs[5] = {{}, 0, Bcd4(0x90, 0x00)};
    Fm().programs[5].flags.SetRaw(0x03);
    const auto window = Open();
    ToPrograms(*window);
    EXPECT_EQ(TextOf(*window, "audioMode6"), "");
    EXPECT_EQ(TextOf(*window, "hub6"), "");
    Click(*window, "active6");
    Click(*window, "close");
    EXPECT_EQ(Fm().programs[5].flags.Raw(), 0x83);
    EXPECT_EQ(Fm().programs[5].hub, 0);
}

TEST_F(EightProgramFm, TheFirstTwoProgramsLiveAlsoInTheParameterBlock) {
    Insert(130);
    Fm().names[0].Set("One");
    Fm().names[1].Set("Two");
    // The first two programs are stored twice, and the window reads the copy in the parameter
    // block: hub 44 gives +2,0 dB and outputFrequencyA gives 92,10, although programs[0] has
    // neither. Closing writes both places, so they agree afterwards.
    Fm().mirrorA = {{}, 44};
    Card().outputFrequencyA = Bcd4(0x92, 0x10);
    Card().flagsA.Set(ChannelFlag::SwitchedOff);
    Card().flagsB.Set(ChannelFlag::SwitchedOff);
    const auto window = Open();
    ToPrograms(*window);
    EXPECT_EQ(TextOf(*window, "frequency1"), "92,10");
    EXPECT_EQ(TextOf(*window, "hub1"), "+ 2,0 dB");
    Type(*window, "frequency1", "95,00");
    Click(*window, "close");
    EXPECT_EQ(Card().outputFrequencyA, Bcd4(0x95, 0x00));
    EXPECT_EQ(Fm().programs[0].outputFrequency, Bcd4(0x95, 0x00));
    EXPECT_EQ(Fm().programs[0].hub, 44);
    // The row takes its switch from the mirror's flags, which are clear, and not from flagsA. It
    // was therefore shown as on, and closing stores that over the flag set above.
    EXPECT_FALSE(Card().flagsA.Has(ChannelFlag::SwitchedOff));
    EXPECT_FALSE(Card().flagsB.Has(ChannelFlag::SwitchedOff)) << "an unedited row is stored as shown too";
}

// Programs 1 and 2 are shown from their copies in the parameter block, whose tuner an unnamed program keeps.
TEST_F(EightProgramFm, AnUnnamedProgramKeepsTheTunerOfItsCopy) {
    // The two programs start with opposite conflicts: program 1 has tuner B only in its mirror,
    // program 2 only in its row. The mirror wins both times, so program 1 ends on tuner B in both
    // places and program 2 in neither.
    Insert(130);
    Fm().mirrorA.flags.Set(FmProgramFlag::FromTunerB);
    Fm().programs[1].flags.Set(FmProgramFlag::FromTunerB);
    Click(*Open(), "close");
    EXPECT_TRUE(Fm().programs[0].flags.Has(FmProgramFlag::FromTunerB));
    EXPECT_TRUE(Fm().mirrorA.flags.Has(FmProgramFlag::FromTunerB));
    EXPECT_FALSE(Fm().programs[1].flags.Has(FmProgramFlag::FromTunerB));
    EXPECT_FALSE(Fm().mirrorB.flags.Has(FmProgramFlag::FromTunerB));
}

// A refused frequency keeps the window open with every edit in it, and "Program card" stops with the same
// message.
TEST_F(EightProgramFm, ARefusedFrequencyKeepsTheWindowAndEveryEdit) {
    Insert(130);
    const auto window = Open();
    Type(*window, "satIfFrequencyA", "1420");
    ToPrograms(*window);
    Type(*window, "frequency1", "99,10");
    // The bad entry comes after two good ones. If fields were stored or reset one by one, the
    // edits before it would be lost or half applied.
    Type(*window, "frequency2", "FM");
    Click(*window, "close");
    EXPECT_EQ(prompter.Count("The entered frequency is invalid!"), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(TextOf(*window, "frequency1"), "99,10");
    EXPECT_EQ(TextOf(*window, "frequency2"), "FM");
    EXPECT_EQ(TextOf(*window, "satIfFrequencyA"), "1420");

    Click(*window, "program");
    EXPECT_EQ(prompter.Count("The entered frequency is invalid!"), 2);
    // No programming command may have gone out: the check of the entries comes before any write to
    // the card.
    EXPECT_EQ(headEnd.log.Count({.command = 3}), 0);
    // Digits without a comma are accepted and read with two decimals: 10450 is 104,50 MHz, stored
    // as 04 50.
    Type(*window, "frequency2", "10450");
    Click(*window, "close");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Fm().programs[0].outputFrequency, Bcd4(0x99, 0x10));
    EXPECT_EQ(Fm().programs[1].outputFrequency, Bcd4(0x04, 0x50));
    EXPECT_EQ(Card().inputFrequencyA.ToInt(), 1420);
}

TEST_F(EightProgramFm, UnassignedProgramsStartInStereoAtZeroDb) {
    Insert(130);
    Fm().names[1].Set("Assigned");
    const auto window = Open();
    ToPrograms(*window);
    EXPECT_EQ(TextOf(*window, "audioMode1"), "Stereo");
    EXPECT_EQ(TextOf(*window, "hub1"), "  0,0 dB");
    EXPECT_TRUE(Find<QCheckBox>(*window, "active1").isChecked());

    // Flags, hub and frequency of each of the eight rows, and the mirrors of the first two: stereo at 0 dB
    // for every program without a name, those beyond the card's two included.
    const auto bytes = [this](std::size_t at, std::size_t size) {
        return ToBytes(BytesOf(Card()).subspan(at, size));
    };
    // Six rows of four bytes: the flags 01 for stereo, the hub 0x28, which is 40 and so 0 dB, and
    // an empty frequency.
    const Bytes kUnnamedRows =
        Hex("01 28 00 00  01 28 00 00  01 28 00 00  01 28 00 00  01 28 00 00  01 28 00 00");
    // The rows start at byte 286. Row 1 has no name and gets the defaults, row 2 is named and
    // stays zero, and rows 3 to 8 follow from 294. The mirror of program 1 is at byte 34 and that
    // of program 2 far from it at 840; they follow the same rule.
    EXPECT_EQ(bytes(286, 8), Hex("01 28 00 00  00 00 00 00"));
    EXPECT_EQ(bytes(294, 24), kUnnamedRows);
    EXPECT_EQ(bytes(34, 2), Hex("01 28"));
    EXPECT_EQ(bytes(840, 2), Hex("00 00"));

    Click(*window, "close");
    EXPECT_EQ(bytes(294, 24), kUnnamedRows) << "the rows that the window doesn't show";
}

TEST_F(EightProgramFm, RdsDataNeedTheirServiceSwitchedOn) {
    Insert(128);
    const auto window = Open();
    ToPrograms(*window);
    Click(*window, "rds2");
    EXPECT_THAT(prompter.Shown(), ElementsAre("The data service RDS is disabled!\n\n(see dialog options)"));

    // The option is set while the window is open, so the button must look at the record on each
    // click and not at what was loaded on opening.
    Fm().options[1].flags.Set(FmOption::Rds);
    const NextDialog rds([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "RDS-Configuration of the 2. Programs");
        EXPECT_FALSE(Find<QPushButton>(dialog, "programRds").isVisible());
    });
    Click(*window, "rds2");
}

// Both functions are called directly, without a window. Status 0x08 has no text at all, which
// differs from "OK". In the service errors bit 0 stands for program 1: 0x05 names programs 1 and
// 3, while 0x30 would mean 5 and 6, which a type 130 card with its two programs doesn't have, so
// the list stays empty.
TEST_F(EightProgramFm, StatusTexts) {
    const std::pair<Byte, QString> kCases[] = {{0x00, "OK"},
                                               {0x06, "No Input-Signal!"},
                                               {0x05, "TS-Table errorl!"},
                                               {0x04, "Audio decoder error!"},
                                               {0x10, "Hardware error!"},
                                               {0xFF, "Hardware error!"}};
    for (const auto& [status, text] : kCases)
        EXPECT_EQ(DescribeQuarnelStatus(status), text) << int(status);
    EXPECT_EQ(DescribeQuarnelStatus(0x08), std::nullopt);
    EXPECT_EQ(DescribeServiceErrors(0x05, 131), "Service not available:\n\n1. Program\n3. Program\n");
    EXPECT_EQ(DescribeServiceErrors(0x30, 130), "Service not available:\n\n");
}

TEST_F(EightProgramFm, ErrorInfoListsTheMissingServices) {
    sim::Card& card = Insert(128);
    // The first two bytes are the status of tuner A and tuner B, the last two their missing
    // services. Tuner A reports a decoder error and 0x05, programs 1 and 3; tuner B reports
    // nothing.
    card.state = {0x04, 0x00, 0x05, 0x00};
    const auto window = Open();
    ToPrograms(*window);
    Click(*window, "read");
    auto& status = Find<QGroupBox>(*window, "statusA");
    EXPECT_EQ(Find<QLabel>(status, "message").text(), "Audio decoder error!");
    // Searched for within the group of tuner A, because both status groups have a button of this
    // name.
    Click(status, "errorInfo");
    EXPECT_EQ(prompter.messages.back().caption, "Error info (0x05)");
    EXPECT_EQ(prompter.messages.back().text, "Service not available:\n\n1. Program\n3. Program\n");
    EXPECT_TRUE(Find<QGroupBox>(*window, "statusB").findChild<QPushButton*>("errorInfo")->isHidden());
}

// Each of the three groups is asked for once per program, so two requests are right for this type;
// asking for all eight would mean programs that the card doesn't have.
TEST_F(EightProgramFm, ReadingATwoProgramCardAsksOnlyForItsPrograms) {
    Insert(130);
    const auto window = Open();
    Click(*window, "read");
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_EQ(Sent(0x04).size(), 2);
    EXPECT_EQ(Sent(0x26).size(), 2);
    EXPECT_EQ(Sent(0x22).size(), 2);
    EXPECT_THAT(Sent(0x00), IsEmpty());
    EXPECT_EQ(Card().parametersRead, 1);
}

// A read ends in a read of the card's state, whose failure fails no read. The frame before it, the group
// 0x22 read of program 2, is answered T + 1.3 s late (T = 5 s), after its repeat; the card's refusal of the
// repeat comes behind that old answer, and the state read asks about it ("Communication error! (0x05)").
// No fails the read, which leaves the project unmarked and reads no state; Yes sends the group again, reads
// the state, and the read is done.
TEST_F(EightProgramFm, NoToARefusalOfAnAnswerTakenInTheReadFailsTheRead) {
    constexpr int kReadState = 0xE8;
    Insert(130);
    const auto window = Open();
    Click(*window, "read");
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        // Resets the mark left by the read before, so that IsModified() tells only about this
        // round.
        project.MarkSaved();
        prompter.messages.clear();
        clock.Advance(30s);
        headEnd.log.Clear();
        const sim::Match program2{.slot = kSlot.slot, .group = 0x22};
        // After(1) lets the request for program 1 through and meets the one for program 2.
        headEnd.Inject(sim::Fault::LateReply).DelayMs(5000 + 1300).On(program2).After(1);
        headEnd.Inject(sim::Fault::Refuse).DelayMs(100).On(program2).After(1);
        prompter.answers = {answer};

        Click(*window, "read");
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
        // Three requests are program 1, program 2 and its repeat after the timeout. Yes adds a
        // fourth, the group sent again.
        EXPECT_EQ(Sent(0x22).size(), answer == Answer::Yes ? 4u : 3u);
        EXPECT_EQ(headEnd.log.Count({.command = kReadState}), answer == Answer::Yes ? 1 : 0);
        EXPECT_EQ(project.IsModified(), answer == Answer::Yes);
        headEnd.ClearFaults();
    }
}

TEST_F(EightProgramFm, LevelsThatNeverCameFromTheCardAreReadBeforeProgramming) {
    Insert(128);
    // The card never answers the request for its levels, so the read that has to precede
    // programming fails. Neither the programming command nor the group 0x27 may follow, or levels
    // that nobody has read would replace those on the card.
    headEnd.Inject(sim::Fault::Silence).On({.group = 0xA4}).Always();
    const auto window = Open();
    Click(*window, "program");
    EXPECT_EQ(headEnd.log.Count({.command = 3, .slot = kSlot.slot}), 0);
    EXPECT_THAT(Sent(0x27), IsEmpty());
}

TEST_F(EightProgramFm, AChangedFrequencyAndPsNameReachTheCardAndComeBack) {
    Insert(128);
    {
        const auto window = Open();
        Click(*window, "read");
        ToPrograms(*window);
        Type(*window, "frequency3", "101,80");
        // Without this option the button below shows a message instead of the dialog.
        Fm().options[2].flags.Set(FmOption::Rds);
        {
            const NextDialog rds([](QDialog& dialog) {
                Type(dialog, "ps", "KLASSIK");
                Click(dialog, "close");
            });
            Click(*window, "rds3");
        }
        Click(*window, "program");
        ASSERT_THAT(
            prompter.Shown(),
            ElementsAre("Please start the channel search in the program overview to select the programs!"));
    }
    // The first window is gone by now. Clearing the record leaves the simulated card as the only
    // source for the values checked below; the type has to be put back because the window depends
    // on it.
    Zero(Card());
    Card().cardType = 128;
    const auto window = Open();
    Click(*window, "read");
    ToPrograms(*window);
    EXPECT_EQ(TextOf(*window, "frequency3"), "101,80");
    EXPECT_EQ(Fm().rdsNames[2].View(), "KLASSIK ");
    EXPECT_TRUE(Fm().options[2].flags.Has(FmOption::Rds));
}

// Program 1 is in the search result, program 2 has an ID that neither tuner offers, and the others
// have no service at all. The three must look different afterwards: listed normally, marked with
// "!", and blank.
TEST_F(EightProgramFm, TheSearchFillsTheProgramListsAndMarksWhatIsMissing) {
    Insert(128);
    Fm().names[0].Set("Bayern 3");
    Fm().serviceIds[0] = 0x0103;
    Fm().names[1].Set("Gone");
    Fm().serviceIds[1] = 0x0999;
    Card().inputFrequencyA = Bcd4(0x12, 0x00);
    ScriptSearch({{0x0101, "Bayern 1"}, {0x0103, "Bayern 3"}}, {{0x0201, "Antenne Bayern Extra"}});
    const auto window = Open();
    ToPrograms(*window);
    // Before a search the list can't be opened and holds just the stored program.
    EXPECT_FALSE(Find<QComboBox>(*window, "service1").isEnabled());
    EXPECT_THAT(ItemsOf(*window, "service1"), ElementsAre("[A] Bayern 3"));

    Click(*window, "channelSearch");
    EXPECT_EQ(prompter.Count("nicht alle\neingestellten Programme vorhanden"), 1);
    EXPECT_THAT(ItemsOf(*window, "service1"),
                ElementsAre("[A] Bayern 1", "[A] Bayern 3", "[B] Antenne Bayern"));
    EXPECT_EQ(TextOf(*window, "service1"), "[A] Bayern 3");
    EXPECT_EQ(TextOf(*window, "service2"), "! [A] Gone");
    EXPECT_EQ(TextOf(*window, "service3"), "") << "a program without a service shows none";
    EXPECT_EQ(Card().tsIdA, 0x1234);
    EXPECT_EQ(Card().tsIdB, 0x5678);

    headEnd.log.Clear();
    Choose(*window, "service3", "[B] Antenne Bayern");
    // The first byte is the program number counted from 1, plus 0x80 for tuner B: 0x83 is program
    // 3 on B. The service ID 0201 and the stream ID 5678 of that tuner follow.
    EXPECT_THAT(Sent(0x03), ElementsAre(Hex("83 02 01 56 78")));
    EXPECT_EQ(Fm().names[2].View(), "Antenne Bayern") << "cut to 14 characters";
    EXPECT_EQ(Fm().serviceIds[2], 0x0201);
    EXPECT_EQ(Fm().streamWords[2], 0x5678);
    // The RDS name is taken from the service name too, cut to its eight characters.
    EXPECT_EQ(Fm().rdsNames[2].View(), "Antenne ");
    Click(*window, "close");
    EXPECT_TRUE(Fm().programs[2].flags.Has(FmProgramFlag::FromTunerB));
    EXPECT_EQ(Fm().names[1].View(), "Gone") << "a missing program keeps its name";
    EXPECT_EQ(Fm().names[3].View(), "") << "and one without a service gets none";
}

TEST_F(EightProgramFm, AProgramChosenFromTheSearchIsWhatTheCardReportsAfterwards) {
    sim::Card& card = Insert(131);
    // Here the simulated card answers the search from its own inputs, without scripts, so the same
    // card can later report the selection it was given.
    card.inputs[0].services = {sim::Service::Radio(0x0101, "Bayern 1", 0x100)};
    card.inputs[0].tsId = 0x1234;
    card.inputs[1].services = {sim::Service::Radio(0x0201, "Jazz FM", 0x200),
                               sim::Service::Radio(0x0202, "Klassik Radio", 0x300)};
    card.inputs[1].tsId = 0x4321;
    Card().inputFrequencyA = Bcd4(0x12, 0x00);
    Card().inputFrequencyB = Bcd4(0x11, 0x00);
    {
        const auto window = Open();
        ToPrograms(*window);
        Click(*window, "channelSearch");
        ASSERT_THAT(prompter.Shown(), IsEmpty());
        EXPECT_THAT(ItemsOf(*window, "service4"),
                    ElementsAre("[A] Bayern 1", "[B] Jazz FM", "[B] Klassik Radio"));
        Choose(*window, "service4", "[B] Klassik Radio");
        Click(*window, "program");
        ASSERT_THAT(prompter.Shown(), IsEmpty()) << "programs 1 to 3 have no service, but a search ran";
    }
    // Only the card still knows the selection now, so the name, service ID and stream ID below
    // must come from the read.
    Zero(Card());
    Card().cardType = 131;
    const auto window = Open();
    Click(*window, "read");
    EXPECT_EQ(Fm().names[3].View(), "Klassik Radio");
    EXPECT_EQ(Fm().serviceIds[3], 0x0202);
    EXPECT_EQ(Fm().streamWords[3], 0x4321);
}

TEST_F(EightProgramFm, ARefusedSelectionIsReportedAndChangesNothing) {
    Insert(128);
    Card().inputFrequencyA = Bcd4(0x12, 0x00);
    ScriptSearch({{0x0101, "Bayern 1"}, {0x0103, "Bayern 3"}}, {});
    const auto window = Open();
    ToPrograms(*window);
    Click(*window, "channelSearch");
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    headEnd.Inject(sim::Fault::Refuse).Status(0x85).On({.group = 0x03});
    // A copy by value, taken after the search because that writes to the record as well. Comparing
    // all bytes also catches a name or tuner flag stored before the card has agreed.
    const CardRecord before = Card();
    Choose(*window, "service1", "[A] Bayern 3");
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1);
    EXPECT_TRUE(SameBytes(before, Card()));
}

TEST_F(EightProgramFm, ASearchThatBreaksOffLeavesTheListsAsTheyWere) {
    Insert(128);
    Card().inputFrequencyA = Bcd4(0x12, 0x00);
    ScriptSearch({{0x0101, "Bayern 1"}, {0x0103, "Bayern 3"}}, {});
    const auto window = Open();
    ToPrograms(*window);
    Click(*window, "channelSearch");
    headEnd.ClearScripts();
    ScriptSearch({{0x0555, "Other"}, {0x0556, "Another"}}, {});
    // The first service of the second search still arrives and then the card falls silent. The
    // search thus breaks off with one new entry already received, which must not get into the
    // lists.
    headEnd.Inject(sim::Fault::Silence).On({.group = 0x11}).After(1).Always();
    Click(*window, "channelSearch");
    ASSERT_GE(prompter.Count("Retry?"), 1);
    headEnd.ClearFaults();
    headEnd.log.Clear();
    Choose(*window, "service2", "[A] Bayern 3");
    // Program 2 on tuner A with the service 0103 and the stream 1234: the entry still leads to the
    // service from the first search and not to 0x0555 or 0x0556.
    EXPECT_THAT(Sent(0x03), ElementsAre(Hex("02 01 03 12 34")));
    EXPECT_EQ(Fm().serviceIds[1], 0x0103);
}

TEST_F(EightProgramFm, OlderFirmwareNumbersTheServicesOfEachTuner) {
    Insert(128, {0x01, 0x28});
    Card().inputFrequencyA = Bcd4(0x12, 0x00);
    // This firmware reports only the two counts and no stream IDs. Its services are all fetched
    // through group 0x08, with tuner B numbered from 0x80, so two services on A and one on B are
    // asked for as 00, 01 and 80.
    headEnd.ScriptGroup(0x06, {2, 1});
    headEnd.Script({.group = 0x08}, [](const sim::Request& request) {
        const Byte index = request.GroupData().at(0);
        return sim::Reply::Group(request, ServiceReply(index, 0x0300 + index, "S" + std::to_string(index)));
    });
    const auto window = Open();
    ToPrograms(*window);
    Click(*window, "channelSearch");
    EXPECT_THAT(Sent(0x08), ElementsAre(Bytes{0x00}, Bytes{0x01}, Bytes{0x80}));
    EXPECT_THAT(ItemsOf(*window, "service4"), ElementsAre("[A] S0", "[A] S1", "[B] S128"));
    headEnd.log.Clear();
    Choose(*window, "service4", "[B] S128");
    // Without a stream ID the telegram ends in the service's number: program 4, service ID 0380,
    // number 80. Tuner B shows in that number, and the program byte stays 04 without the 0x80 that
    // newer firmware gets.
    EXPECT_THAT(Sent(0x03), ElementsAre(Hex("04 03 80 80")));
}

TEST_F(EightProgramFm, TheSearchStopsWhenNeitherTunerHasASignal) {
    sim::Card& card = Insert(131);
    // Both tuners report the status 0x02. The search has to give up on that before it sends group
    // 0x10.
    card.state = {0x02, 0x02, 0, 0};
    Card().inputFrequencyA = Bcd4(0x12, 0x00);
    Card().inputFrequencyB = Bcd4(0x11, 0x00);
    const auto window = Open();
    ToPrograms(*window);
    Click(*window, "channelSearch");
    EXPECT_THAT(prompter.Shown(), ElementsAre("The channel search stopped!"));
    EXPECT_THAT(Sent(0x10), IsEmpty());
}

TEST_F(EightProgramFm, ASearchThatFindsNothingSaysSo) {
    Insert(128);
    Card().inputFrequencyA = Bcd4(0x12, 0x00);
    Card().inputFrequencyB = Bcd4(0x12, 0x10);
    headEnd.ScriptGroup(0x06, {0, 0});
    const auto window = Open();
    ToPrograms(*window);
    Click(*window, "channelSearch");
    EXPECT_THAT(prompter.Shown(), ElementsAre("No program streams!\n\nPlease check the Input-Signal and the "
                                              "parameters of the transponder!"));
    // A count of zero is not taken as final at once: the window asks 26 times before it reports
    // that there are no streams. The suppression of status prompts must be lifted again
    // afterwards, or later errors would stay silent.
    EXPECT_EQ(Sent(0x06).size(), 26);
    EXPECT_FALSE(link.noStatusPrompt);
}

TEST_F(EightProgramFm, AfterProgrammingUnassignedProgramsAskForASearch) {
    Insert(130);
    const auto window = Open();
    Click(*window, "program");
    EXPECT_THAT(
        prompter.Shown(),
        ElementsAre("Please start the channel search in the program overview to select the programs!"));
    Click(*window, "program");
    // The prompter collects its messages, so a size of 1 after the second programming means that
    // no new one was added.
    EXPECT_EQ(prompter.Shown().size(), 1) << "once";
}

}  // namespace
}  // namespace nexo

namespace nexo {
namespace {

// Two cards of one type, where the card in the usual slot stands in for the failed one. The
// replacement state is linked in both directions and set before a window opens, since the window
// takes its title and its offer on closing from it.
class FmSpareCard : public EightProgramFm {
protected:
    static constexpr SlotId kFailed{0, 5};

    FmSpareCard() {
        Insert(128);
        AddCard(kFailed, 128);
        project.replacementsActive = true;
        project.Status(kSlot).replacement = {.spare = true, .partner = kFailed};
        project.Status(kFailed).replacement = {.failed = true, .partner = kSlot, .savedFlagsA = 0x01};
        Card().levels[0] = 7;
        Fm().names[0].Set("Running");
    }
};

TEST_F(FmSpareCard, NamesTheCardItStandsInFor) {
    const auto window = Open();
    // Both numbers count from 1: slot 3 is card 4, slot 5 is #6, and address 0 is Addr.1.
    EXPECT_EQ(window->windowTitle(), "4. Plug in card -> Aktive replace card for #6 in Addr.1!");
}

TEST_F(FmSpareCard, OffersItsSettingsToTheReplacedCardOnClosing) {
    prompter.answers = {Answer::Yes};
    Click(*Open(), "close");
    ASSERT_THAT(prompter.Shown(), ElementsAre("Transmit parameters to the replaced card?"));
    const CardRecord& failed = project.Card(kFailed);
    EXPECT_EQ(failed.As<FmView>().names[0].View(), "Running");
    // The 0x01 comes from the flags saved when the card was replaced and not from the spare. The
    // 0x10 keeps the card off, so that the two don't transmit at the same time.
    EXPECT_EQ(failed.flagsA.Raw(), 0x01 | 0x10) << "its own input, and off while it is replaced";
    EXPECT_TRUE(failed.As<FmView>().mirrorA.flags.Has(FmProgramFlag::SwitchedOff));
    EXPECT_TRUE(failed.As<FmView>().programs[7].flags.Has(FmProgramFlag::SwitchedOff));
    // The spare's level 7 is taken over three steps lower, at half a dB each.
    EXPECT_EQ(failed.levels[0], 4) << "without the spare's 1.5 dB";

    prompter.messages.clear();
    // The first transfer must be remembered, or each close would ask again although nothing has
    // changed.
    Click(*Open(), "close");
    EXPECT_THAT(prompter.Shown(), IsEmpty()) << "nothing left to transmit";
}

TEST_F(FmSpareCard, EscapeTransmitsNothing) {
    PressEscape(*Open());
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

TEST_F(EightProgramFm, ClosesWhenTheBusControllerFirstReportsReplacements) {
    Insert(128);
    // Switches the replacements on in the middle of the read, when the bus controller is asked,
    // and gives no reply of its own. The window was opened before that and so without knowing of
    // them.
    headEnd.Script({.command = 66}, [this](const sim::Request&) -> std::optional<sim::Reply> {
        project.replacementsActive = true;
        return std::nullopt;
    });
    const auto window = Open();
    Click(*window, "read");
    // Gives a close that is waiting in the event queue its turn before the window is checked.
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_THAT(prompter.Shown(), ElementsAre("The detail dialog has to be closed because first\nthe active "
                                              "replacements has to be set in the system view!"));
    // The read has to stop there: no request with command 0 reaches the card.
    EXPECT_EQ(headEnd.log.Count({.command = 0, .slot = kSlot.slot}), 0);
}

}  // namespace
}  // namespace nexo

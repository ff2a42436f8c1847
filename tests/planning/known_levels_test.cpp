#include "core/files/project_file.h"
#include "core/project/card_status_text.h"
#include "core/project/card_types.h"
#include "core/project/stream_channels.h"
#include "measurement/level_adjustment.h"
#include "planning/overview/base_unit_overview.h"
#include "planning/runs/unit_programming.h"
#include "planning_samples.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr sim::Version kFirmware{0x40, 0x30};
constexpr int kTableBlock = 0x04;
constexpr int kFirstReadBlock = 0x81;

// The project holds the card's output levels, and programming writes them back without reading them first,
// only while the card record's mark says so. These drive the windows and runs that read, write and program
// the levels, with cards whose levels were trimmed on site.
class KnownLevels : public UiFixture {
protected:
    KnownLevels() { settings.favoured.set(); }

    // Planned in the office on output channel `channel`, and installed as `installed`.
    sim::Card& Install(SlotId slot, CardTypeCode installed, CardTypeCode planned, const char* channel) {
        sim::Card& card = AddCard(slot, installed, kFirmware);
        PlanCard(project, slot, planned, channel).programNameA.Set("Packet");
        return card;
    }

    BaseUnitOverviewDlg& Overview() {
        if (!overview_) {
            overview_.emplace(context);
            overview_->ShowUnit(0);
            overview_->show();
        }
        return *overview_;
    }

    // "Details" of the slot opens its card window, which `drive` works in.
    void InCardWindow(SlotId slot, std::function<void(QDialog& window)> drive) {
        const NextDialog window(std::move(drive));
        Click(Overview(), QString("details%1").arg(slot.SlotNumber()));
    }

    // A read of this table refuses, as long as the test goes on or `times` times.
    void RefuseRead(SlotId slot, const char* table, int times = INT_MAX) {
        headEnd.Inject(sim::Fault::Refuse)
            .On({.command = kTableBlock, .slot = slot.slot, .where = IsRead(table)})
            .Times(times);
    }

    // How often a table was asked for.
    long TablesRead(SlotId slot, const char* table) const {
        return headEnd.log.Count({.command = kTableBlock, .slot = slot.slot, .where = IsRead(table)});
    }

    // The last byte of each output's record, as the card holds it.
    static Bytes LevelsOnCard(const sim::Card& installed, int tag, int outputs) {
        Bytes levels;
        for (int output = 1; output <= outputs; ++output) {
            const std::optional<Bytes> record = installed.tables.Record(tag, {LowByte(output)});
            levels.push_back(record && !record->empty() ? record->back() : 0xFF);
        }
        return levels;
    }

    Bytes LevelsInProject(SlotId slot, int outputs) {
        Bytes levels;
        for (int output = 0; output < outputs; ++output)
            levels.push_back(StreamOutput(project.Card(slot), project.Stream(slot), output).level);
        return levels;
    }

private:
    // Each read begins with one block: the control byte 0x81, the table, and two bytes of CRC.
    static std::function<bool(const sim::Request&)> IsRead(const char* table) {
        return [wanted = Hex(table)](const sim::Request& request) {
            return request.data.size() == wanted.size() + 4 && request.data[1] == kFirstReadBlock &&
                   std::equal(wanted.begin(), wanted.end(), request.data.begin() + 2);
        };
    }

    std::optional<BaseUnitOverviewDlg> overview_;
};

// The COFDM encoder, programmed with the bandwidth code 1 and the constellation 2 (byte 43 = 0x12), the guard
// interval 2 and the code rate 4 (byte 45 = 0x24) on 474.0 MHz, on and with the RF filter off as its window
// always sets it (flags 01), and trimmed on site to -4.2 dB. Its level window reads and writes the output in
// its COFDM record (class 3 or 4, tag 77 = 0x4D, output 1), and the QAM output record is never asked for.
TEST_F(KnownLevels, TheCofdmEncodersLevelWindowWorksOnItsOwnOutputRecord) {
    constexpr SlotId kSlot{0, 0};
    sim::Card& installed = Install(kSlot, 111, 111, "K 21");
    CardRecord& card = project.Card(kSlot);
    card.modulationA.SetRaw(0x12);
    card.outputSymbolRateA = {0x24, 0x00};
    project.Stream(kSlot).encoder.systemBitRate = 5000;
    installed.tables.Put(77, Hex("01 0000 0000 00 01 00073B90 01 02 44 02 2A"));

    InCardWindow(kSlot, [&](QDialog& window) {
        {
            const NextDialog levels([](QDialog& dialog) {
                Click(dialog, "read");
                EXPECT_EQ(TextOf(dialog, "level1"), "-4.2 dB");
                Click(dialog, "close");
            });
            Click(window, "level");
        }
        EXPECT_EQ(TablesRead(kSlot, "03 000003 4D 01 01"), 1);
        EXPECT_EQ(BytesOf(card)[43], 0x12);
        EXPECT_EQ(BytesOf(card)[45], 0x24);
        EXPECT_EQ(card.parametersRead, 1);

        Click(window, "program");
        EXPECT_EQ(installed.tables.Record(77, {1}), Hex("01 0000 0000 00 01 00073B90 01 02 44 02 2A"));

        const NextDialog levels([](QDialog& dialog) {
            Choose(dialog, "level1", "-4.5 dB");
            Click(dialog, "write");
            Click(dialog, "close");
        });
        Click(window, "level");
        EXPECT_EQ(installed.tables.written.back(),
                  Hex("04 000012 4D 10 01 0000 0000 00 01 00073B90 01 02 44 02 2D"));
        Click(window, "close");
    });

    // The level written from the window is the card's: "Program System" reads it back and keeps it. An
    // encoder takes no part in a NIT, so nothing asks what to program.
    Click(Overview(), "programSystem");
    EXPECT_EQ(installed.tables.Record(77, {1}), Hex("01 0000 0000 00 01 00073B90 01 02 44 02 2D"));
    EXPECT_EQ(LevelsInProject(kSlot, 1), Bytes{0x2D});
    EXPECT_EQ(TablesRead(kSlot, "03 000003 45 01 01"), 0);
    EXPECT_THAT(prompter.Shown(), IsEmpty());
}

// Two Quad-SF cards that the project never read, trimmed on site to 0x2A to 0x2D on their four outputs. The
// level window's read of the first breaks off at output 2, the card read of the second at output 3: neither
// makes the project's levels the cards', so "Program card" and "Program" of the unit read them first.
TEST_F(KnownLevels, OnlyARecordOfEveryOutputMakesTheLevelsTheCards) {
    constexpr SlotId kFirst{0, 0};
    constexpr SlotId kSecond{0, 1};
    const Bytes trimmed{0x2A, 0x2B, 0x2C, 0x2D};
    std::vector<sim::Card*> installed;
    for (const auto& [slot, channel] : {std::pair{kFirst, "K 21"}, std::pair{kSecond, "K 23"}}) {
        installed.push_back(&Install(slot, 149, 149, channel));
        for (Byte output = 1; output <= 4; ++output) {
            Bytes record = Hex("00 0437 0001 00 01 00071C50 1AF4 03 00");
            record.front() = output;
            record.back() = trimmed[output - 1];
            installed.back()->tables.Put(69, record);
        }
    }
    ASSERT_EQ(project.Card(kFirst).parametersRead, 0);

    RefuseRead(kFirst, "03 000003 45 01 02");
    InCardWindow(kFirst, [&](QDialog& window) {
        {
            const NextDialog levels([](QDialog& dialog) {
                Click(dialog, "read");
                Click(dialog, "close");
            });
            Find<QTabWidget>(window, "pages").setCurrentIndex(1);
            Click(window, "levelA1");
        }
        EXPECT_EQ(TablesRead(kFirst, "03 000003 45 01 02"), 1);
        EXPECT_EQ(project.Card(kFirst).parametersRead, 0);
        headEnd.ClearFaults();
        Click(window, "program");
        Click(window, "close");
    });
    EXPECT_EQ(LevelsOnCard(*installed[0], 69, 4), trimmed);
    EXPECT_EQ(LevelsInProject(kFirst, 4), trimmed);
    EXPECT_EQ(project.Card(kFirst).parametersRead, 1);

    RefuseRead(kSecond, "03 000003 45 01 03");
    InCardWindow(kSecond, [](QDialog& window) {
        Click(window, "read");
        Click(window, "close");
    });
    EXPECT_EQ(TablesRead(kSecond, "03 000003 45 01 03"), 1);
    EXPECT_EQ(project.Card(kSecond).parametersRead, 0);
    headEnd.ClearFaults();
    Click(Overview(), "program");
    EXPECT_EQ(LevelsOnCard(*installed[1], 69, 4), trimmed);
    EXPECT_EQ(LevelsInProject(kSecond, 4), trimmed);
    EXPECT_EQ(LevelsOnCard(*installed[0], 69, 4), trimmed);
}

// Planned as a Quad-SF whose levels were read (0x20), the slot holds a COFDM service filter trimmed on site
// to 0x2A and 0x2B. Once "Read card types" finds it, its first programming reads its levels, whichever way
// it programs.
TEST_F(KnownLevels, ACardFoundToBeOfAnotherTypeHasItsOwnLevels) {
    constexpr SlotId kSlot{0, 0};
    const Bytes trimmed{0x2A, 0x2B};
    for (const bool inItsWindow : {true, false}) {
        SCOPED_TRACE(inItsWindow ? "Program card" : "Program");
        sim::Card& installed = Install(kSlot, 251, 149, "K 21");
        installed.tables.Put(77, Hex("01 0437 0001 00 01 00071C50 02 01 22 10 2A"));
        installed.tables.Put(77, Hex("02 0437 0001 00 01 00071C50 02 01 22 10 2B"));
        CardRecord& card = project.Card(kSlot);
        for (int output = 0; output < 4; ++output)
            StreamOutput(card, project.Stream(kSlot), output).level = 0x20;
        card.parametersRead = 1;
        Overview().ShowUnit(0);

        Click(Overview(), "readCardTypes");
        ASSERT_EQ(project.TypeOf(kSlot), 251);
        EXPECT_EQ(card.parametersRead, 0);
        if (inItsWindow) {
            InCardWindow(kSlot, [](QDialog& window) {
                Click(window, "program");
                Click(window, "close");
            });
        } else {
            Click(Overview(), "program");
        }
        EXPECT_EQ(LevelsOnCard(installed, 77, 2), trimmed);
        EXPECT_EQ(LevelsInProject(kSlot, 2), trimmed);
    }
}

// A Quad-SF whose levels were read: 0x2A to 0x2D. In its level window the user picks -1.0 dB for output 1
// and presses "&Close", which stores 0x0A and sends nothing. "Program System" writes that level, each time,
// and keeps what the card has on the outputs the user left (output 2 trimmed to 0x30 on the device
// meanwhile). Once the window's own Read has put the card's level back, even a Read that breaks off at output
// 2, "Program System" keeps the card's again (output 1 trimmed to 0x32).
TEST_F(KnownLevels, ALevelChosenInTheLevelWindowIsWhatProgramSystemWrites) {
    constexpr SlotId kSlot{0, 0};
    sim::Card& installed = Install(kSlot, 149, 149, "K 21");
    // Output, TS-ID 0x0437, ON-ID 1, a byte 0, on and unfiltered, 466.0 MHz in kHz, symbol rate, modulation
    // code, and the level.
    const auto trim = [&](Byte output, Byte level) {
        Bytes record = Hex("00 0437 0001 00 01 00071C50 1AF4 03 00");
        record.front() = output;
        record.back() = level;
        installed.tables.Put(69, record);
    };
    for (Byte output = 1; output <= 4; ++output)
        trim(output, 0x29 + output);
    const auto inLevelWindow = [&](std::function<void(QDialog&)> drive) {
        const NextDialog levels(std::move(drive));
        OpenLevelAdjustment(context, kSlot, nullptr);
    };
    const auto programSystem = [&] {
        const NextDialog chooser([](QDialog& dialog) { Click(dialog, "everything"); });
        Click(Overview(), "programSystem");
    };

    inLevelWindow([](QDialog& dialog) {
        Click(dialog, "read");
        Click(dialog, "close");
    });
    ASSERT_EQ(LevelsInProject(kSlot, 4), Hex("2A 2B 2C 2D"));
    ASSERT_EQ(project.Card(kSlot).parametersRead, 1);

    const std::size_t written = installed.tables.written.size();
    inLevelWindow([](QDialog& dialog) {
        Choose(dialog, "level1", "-1.0 dB");
        Click(dialog, "close");
    });
    EXPECT_EQ(installed.tables.written.size(), written);
    EXPECT_EQ(LevelsInProject(kSlot, 4), Hex("0A 2B 2C 2D"));
    // The file keeps its card record as it always has: byte 395 says 1, the levels of outputs 1 and 2 follow.
    ASSERT_TRUE(WriteProjectFile(link, folder.Path("Chosen.ksx"), false));
    const std::string file = ReadFile("Chosen.ksx");
    const std::string heading = "[1. Einheit / 1. Karte]\r\n";
    const std::size_t record = file.find(heading);
    ASSERT_NE(record, std::string::npos);
    EXPECT_EQ(
        ToBytes(ByteView(reinterpret_cast<const Byte*>(file.data()) + record + heading.size() + 395, 3)),
        Hex("01 0A 2B"));

    trim(2, 0x30);
    programSystem();
    EXPECT_EQ(LevelsOnCard(installed, 69, 4), Hex("0A 30 2C 2D"));
    EXPECT_EQ(LevelsInProject(kSlot, 4), Hex("0A 30 2C 2D"));
    trim(1, 0x2A);
    programSystem();
    EXPECT_EQ(LevelsOnCard(installed, 69, 4), Hex("0A 30 2C 2D"));
    EXPECT_EQ(project.Card(kSlot).parametersRead, 1);

    EXPECT_THAT(prompter.Shown(), IsEmpty());

    trim(1, 0x31);
    headEnd.log.Clear();
    RefuseRead(kSlot, "03 000003 45 01 02", 1);
    inLevelWindow([](QDialog& dialog) {
        Click(dialog, "read");
        Click(dialog, "close");
    });
    ASSERT_EQ(TablesRead(kSlot, "03 000003 45 01 02"), 1);
    trim(1, 0x32);
    programSystem();
    EXPECT_EQ(LevelsOnCard(installed, 69, 4), Hex("32 30 2C 2D"));
    EXPECT_EQ(LevelsInProject(kSlot, 4), Hex("32 30 2C 2D"));
    EXPECT_EQ(prompter.Count("Not all plug-in cards"), 0);
}

// Two digital twins that the project never read, their level blocks `07 00 ..` and `07 05 00 ..` on the
// cards. For the second the user picks -1.0 dB in its level window (0x02) and presses "&Close". Either way of
// programming reads the blocks first, so that the first card keeps its own and the second gets the chosen
// level beside the byte it has.
class GroupLevelsNeverRead : public KnownLevels, public testing::WithParamInterface<const char*> {};

TEST_P(GroupLevelsNeverRead, StayTheCardsButTheLevelChosen) {
    constexpr SlotId kUntouched{0, 0};
    constexpr SlotId kChosen{0, 1};
    Install(kUntouched, 98, 98, "K 21").groups.Put(0xA5, Hex("07 00 00 00 00 00 00 00 00 00"));
    Install(kChosen, 98, 98, "K 23").groups.Put(0xA5, Hex("07 05 00 00 00 00 00 00 00 00"));
    {
        const NextDialog levels([](QDialog& dialog) {
            Choose(dialog, "level1", "-1.0 dB");
            Click(dialog, "close");
        });
        OpenLevelAdjustment(context, kChosen, nullptr);
    }
    ASSERT_EQ(project.Card(kChosen).levels.front(), 0x02);

    Click(Overview(), GetParam());
    EXPECT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_EQ(headEnd.log.Last({.slot = kUntouched.slot, .group = 0xA5}).GroupData(),
              Hex("07 00 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(headEnd.log.Last({.slot = kChosen.slot, .group = 0xA5}).GroupData(),
              Hex("02 05 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(ToBytes(project.Card(kUntouched).levels), Hex("07 00 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(ToBytes(project.Card(kChosen).levels), Hex("02 05 00 00 00 00 00 00 00 00"));
}

INSTANTIATE_TEST_SUITE_P(Button, GroupLevelsNeverRead, testing::Values("program", "programSystem"));

// A type chosen in the overview, taken over in a card window or found by the unit's read-back is another
// card: the mark goes. The same type found again keeps it.
TEST_F(KnownLevels, EveryChangeOfTheSlotsTypeForgetsTheLevels) {
    constexpr SlotId kSlot{0, 0};
    const auto known = [&](CardTypeCode installed, CardTypeCode planned) {
        Install(kSlot, installed, planned, "K 21");
        project.Card(kSlot).parametersRead = 1;
        Overview().ShowUnit(0);
    };

    known(149, 149);
    Click(Overview(), "readCardTypes");
    EXPECT_EQ(project.Card(kSlot).parametersRead, 1) << "the same type";

    Choose(Overview(), "type1", CardTypeName(150));
    ASSERT_EQ(project.TypeOf(kSlot), 150);
    EXPECT_EQ(project.Card(kSlot).parametersRead, 0) << "chosen";

    known(251, 149);
    project.SlotInfo(kSlot).cardType = 251;
    prompter.answers = {Answer::Yes};
    ASSERT_TRUE(AskTakeOverIdentifiedType(prompter, project, kSlot));
    ASSERT_EQ(project.TypeOf(kSlot), 251);
    EXPECT_EQ(project.Card(kSlot).parametersRead, 0) << "taken over";

    known(251, 149);
    prompter.answers = {Answer::Yes};
    ProgramBaseUnit({link, settings, progress}, 0);
    ASSERT_EQ(project.TypeOf(kSlot), 251);
    EXPECT_EQ(project.Card(kSlot).parametersRead, 0) << "read back";
}

}  // namespace
}  // namespace nexo

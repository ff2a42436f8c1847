// What an eight-program FM card and a Quad-TC card are programmed with when nothing was edited, from
// whichever page is in front: as planned, and as read from a card that reports settings no page shows. The
// bytes are worked out from the record, the card's reports and what the pages show, not by our encoders.

#include "cards/fm/eight_program_window.h"
#include "cards/quadtc/quad_tc_window.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

constexpr SlotId kSlot{0, 2};

class UneditedCardBytes : public UiFixture {
protected:
    UneditedCardBytes() { settings.serviceMode = true; }

    // A card of this type with nothing set but its type.
    sim::Card& Plan(CardTypeCode type) {
        sim::Card& installed = AddCard(kSlot, type);
        Zero(project.Card(kSlot));
        project.Card(kSlot).cardType = type;
        return installed;
    }

    std::vector<std::string> Sent(int group) const {
        std::vector<std::string> sent;
        for (const sim::Request& request : headEnd.log.Find({.slot = kSlot.slot, .group = group}))
            sent.push_back(sim::Hex(request.GroupData()));
        return sent;
    }
    static std::vector<std::string> Hexes(std::initializer_list<const char*> frames) {
        std::vector<std::string> hexes;
        for (const char* frame : frames)
            hexes.push_back(sim::Hex(Hex(frame)));
        return hexes;
    }

    // The one write of the parameter block.
    std::string ParameterFrame() const {
        const std::vector<sim::Request> writes =
            headEnd.log.Find({.command = sim::command::kWriteParameters, .slot = kSlot.slot});
        EXPECT_EQ(writes.size(), 1u);
        return writes.empty() ? std::string() : sim::Hex(writes[0].data);
    }
};

// Type 221: eight programs from two satellite tuners. The parameter frame is the slot, then card bytes 26 to
// 29; 40 to 42, 44 (the fifth digit of tuner A's symbol rate), 34 and 35 (program 1's flags and hub); 36 to
// 38 (program 1's frequency and tuner A's input); a zero; 833 to 835; 842 to 844, 846 (tuner B's fifth
// digit), 840 and 841 (program 2's flags and hub), 848 to 851. Group 0x27 carries per program the low byte of
// the RDS source word, the 16 bytes of the RDS name slot and the words at 754 and 752 high byte first; group
// 0x01 the rows of programs 3 to 8; group 0x03 the service id and stream word; group 0x23 the program's
// options and its RDS PID; 0xA3 the clock source; 0xA5 the eight levels.
TEST_F(UneditedCardBytes, AnEightProgramFmCard) {
    struct Groups {
        std::vector<std::string> rds, rows, services, options, clock, levels;
    };
    struct Case {
        const char* reported = nullptr;  // the parameter block; none for a card only planned
        std::vector<std::pair<int, const char*>>
            kept;              // groups the card keeps, by the code they are written with
        Byte clockSource = 0;  // set in its own dialog; the window does not read it
        const char* frame;
        Groups groups;
    };
    const std::vector<std::string> noRds = Hexes({
        "01 00 00000000000000000000000000000000 0000 0000",
        "02 00 00000000000000000000000000000000 0000 0000",
        "03 00 00000000000000000000000000000000 0000 0000",
        "04 00 00000000000000000000000000000000 0000 0000",
        "05 00 00000000000000000000000000000000 0000 0000",
        "06 00 00000000000000000000000000000000 0000 0000",
        "07 00 00000000000000000000000000000000 0000 0000",
        "08 00 00000000000000000000000000000000 0000 0000",
    });
    const Case cases[] = {
        // Programs without a name start in stereo at 0 dB, on and at 100,00 MHz, which stores 0000. The
        // tuners show SAT-IF 0, input 1, 00,000 MS/s and auto.
        {.frame = "03  DD 0000 00  0000 00 00 01 28  0000 00  00  0000 00  0000 00 00 01 28  0000 00 00",
         .groups = {.rds = noRds,
                    .rows = Hexes({"01 28 0000  01 28 0000  01 28 0000  01 28 0000  01 28 0000  01 28 0000"}),
                    .services = Hexes({"01 0000 0000", "02 0000 0000", "03 0000 0000", "04 0000 0000",
                                       "05 0000 0000", "06 0000 0000", "07 0000 0000", "08 0000 0000"}),
                    .options = Hexes({"01 0000000000 0000", "02 0000000000 0000", "03 0000000000 0000",
                                      "04 0000000000 0000", "05 0000000000 0000", "06 0000000000 0000",
                                      "07 0000000000 0000", "08 0000000000 0000"}),
                    .clock = Hexes({"00"}),
                    .levels = Hexes({"0000000000000000"})}},
        // Tuner A at 1236 MHz, 27,505 MS/s (the fifth digit in byte 44, which frame byte 14 carries), 5/6, on
        // input 3; tuner B at 1750 MHz, 22,003 MS/s, 3/4. Program 1 ("Jazz", tuner A) at 104,50 MHz in Auto
        // at +4 dB, with bit 6 set in its flags; program 2 ("Klas", tuner B) at 95,30 MHz switched off at
        // -7 dB. Program 3 is off in Auto at +2 dB, 101,80 MHz; program 4 stereo on tuner B at 87,50 MHz with
        // bits 3 to 6 set; program 8 holds audio mode 3 and hub 0x50, which the lists lack, at 108,00 MHz.
        // Flag bytes 29 and 835 hold bit 7 and the off bit 4; frame bytes 32 and 33 what no page shows.
        {.reported = "DD 3612 94 5027 56 50 42 30 5004 02 00  5017 90 0022 34 30 84 1A 3095 5A A5",
         .kept = {{0x27, "01 11 4A415A5A20202020 4558545241202020 D301 0540"},
                  {0x03, "01 0123 4567 00 4A617A7A"},
                  {0x03, "02 0456 89AB 00 4B6C6173"},
                  {0x01, "82 2C 8001  7D 28 5087  01 28 0000  01 28 0000  01 28 0000  03 50 0008"},
                  {0x23, "01 0102030405 E1FF"},
                  {0xA5, "05FB000000000000"}},
         .clockSource = 0xA4,
         // The rows are stored as shown: the flags keep the tuner bit, the mode and the off bit; the flag
         // bytes 29 and 835 lose the off bit. Program 8's mode and hub stay as the card had them.
         .frame = "03  DD 3612 84  5027 56 50 02 30  5004 02  00  5017 80  0022 34 30 84 1A  3095 5A A5",
         .groups = {.rds = Hexes({"01 11 4A415A5A20202020 4558545241202020 D301 0540",
                                  "02 00 00000000000000000000000000000000 0000 0000",
                                  "03 00 00000000000000000000000000000000 0000 0000",
                                  "04 00 00000000000000000000000000000000 0000 0000",
                                  "05 00 00000000000000000000000000000000 0000 0000",
                                  "06 00 00000000000000000000000000000000 0000 0000",
                                  "07 00 00000000000000000000000000000000 0000 0000",
                                  "08 00 00000000000000000000000000000000 0000 0000"}),
                    .rows = Hexes({"82 2C 8001  05 28 5087  01 28 0000  01 28 0000  01 28 0000  03 50 0008"}),
                    .services = Hexes({"01 0123 4567", "02 0456 89AB", "03 0000 0000", "04 0000 0000",
                                       "05 0000 0000", "06 0000 0000", "07 0000 0000", "08 0000 0000"}),
                    .options = Hexes({"01 0102030405 E1FF", "02 0000000000 0000", "03 0000000000 0000",
                                      "04 0000000000 0000", "05 0000000000 0000", "06 0000000000 0000",
                                      "07 0000000000 0000", "08 0000000000 0000"}),
                    .clock = Hexes({"A4"}),
                    .levels = Hexes({"05FB000000000000"})}},
    };
    for (const Case& c : cases) {
        for (int page = 0; page < 2; ++page) {
            SCOPED_TRACE(testing::Message() << (c.reported ? "read" : "planned") << ", page " << page);
            sim::Card& installed = Plan(221);
            if (c.reported)
                std::ranges::copy(Hex(c.reported), installed.parameters.begin());
            for (const auto& [code, data] : c.kept)
                installed.groups.Put(code, Hex(data));
            WritableBytesOf(project.Card(kSlot))[1162] = c.clockSource;
            prompter.messages.clear();
            const auto window = std::make_unique<Karte_Quarnel_Sheet>(context, kSlot);
            if (c.reported)
                Click(*window, "read");
            Find<QTabWidget>(*window, "pages").setCurrentIndex(page);
            headEnd.log.Clear();
            Click(*window, "program");
            // Programs without a service may ask for a search afterwards; nothing else is said.
            for (const QString& shown : prompter.Shown())
                EXPECT_TRUE(shown.startsWith("Please start the channel search")) << shown.toStdString();

            EXPECT_THAT(Sent(0x27), ElementsAreArray(c.groups.rds));
            EXPECT_THAT(Sent(0x01), ElementsAreArray(c.groups.rows));
            EXPECT_THAT(Sent(0x03), ElementsAreArray(c.groups.services));
            EXPECT_THAT(Sent(0x23), ElementsAreArray(c.groups.options));
            EXPECT_THAT(Sent(0xA3), ElementsAreArray(c.groups.clock));
            EXPECT_THAT(Sent(0xA5), ElementsAreArray(c.groups.levels));
            EXPECT_EQ(ParameterFrame(), sim::Hex(Hex(c.frame)));
        }
    }
}

// Type 200: four inputs, four outputs. The parameter frame is the slot, then card bytes 26 to 29, 40 to
// 45, 36 to 38, a zero, 833 to 835 and 842 to 851. The input page stores code rate 0 (auto) for inputs A1
// and A2 whatever the card held, and In1 and In2 as their SAT inputs less one (0xFF for "open"); the output
// page rewrites flag bytes 29 and 835 as the switch of outputs A1 and A2 alone (bit 4 for off).
TEST_F(UneditedCardBytes, AQuadTcCard) {
    struct Case {
        const char* reported;
        const char* frame;
    };
    const Case cases[] = {
        {nullptr, "03  C8 0000 00  0000 00 00 00 00  0000 FF  00  0000 00  0000 00 00 00 00  0000 FF 00"},
        // A1 at 1236 MHz and 27,50 MS/s, 3/4, on SAT input 5; output A1 at 471,2 MHz switched off, with
        // bits 7, 3 and 2 set beside it; A2 at 1750 MHz, 22,00 MS/s, 5/6, on SAT input 2; output A2 on at
        // 479,2 MHz with bit 6 set. Bytes 43 to 45, 845 to 847 and 851 are no page's. The card's settings
        // name no SAT input for In1 and In2, so both show "open" and store 0xFF whatever bytes 38 and 850
        // held.
        {"C8 3612 9C 5027 34 AA 55 12 1247 04 00  5017 40 0022 56 33 44 55 9247 01 77",
         "03  C8 3612 10  5027 00 AA 55 12  1247 FF  00  5017 00  0022 00 33 44 55  9247 FF 77"},
    };
    for (const Case& c : cases) {
        for (int page = 0;; ++page) {
            SCOPED_TRACE(testing::Message() << (c.reported ? "read" : "planned") << ", page " << page);
            sim::Card& installed = Plan(200);
            if (c.reported)
                std::ranges::copy(Hex(c.reported), installed.parameters.begin());
            prompter.messages.clear();
            const auto window = std::make_unique<Karte_Quad_TC_Sheet>(context, kSlot);
            if (c.reported)
                Click(*window, "read");
            auto& pages = Find<QTabWidget>(*window, "pages");
            if (page >= pages.count())
                break;
            pages.setCurrentIndex(page);
            ASSERT_EQ(pages.currentIndex(), page);
            headEnd.log.Clear();
            Click(*window, "program");
            EXPECT_THAT(prompter.Shown(), IsEmpty());
            EXPECT_EQ(ParameterFrame(), sim::Hex(Hex(c.frame)));
        }
    }
}

}  // namespace
}  // namespace nexo

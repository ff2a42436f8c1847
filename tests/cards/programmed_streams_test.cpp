// What programming sends, byte for byte, to the cards that keep their settings in configuration tables: a
// card only planned, and one read from a card that reports settings no page shows, programmed with
// nothing edited from whichever page is in front. The bytes are worked out from the records set up here,
// not by our own encoders.

#include "cards/qam/av_encoder_window.h"
#include "cards/quadsf/quad_sf_window.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

constexpr SlotId kSlot{0, 2};

// A record that the card keeps, its value beginning with the output or input it is about.
struct Reported {
    int tag;
    const char* value;
};

struct Case {
    const char* what;
    const char* parameters;  // the card's parameter block, in the order of the frame that writes it
    std::vector<Reported> records;
    bool read;
    const char* frame;  // the parameter frame, from the slot on
    std::vector<const char*> tables;
};

class ProgrammedStreams : public UiFixture {
protected:
    ProgrammedStreams() { settings.serviceMode = true; }

    template <typename Window>
    void Run(CardTypeCode type, const Case& c) {
        for (int page = 0;; ++page) {
            SCOPED_TRACE(testing::Message() << c.what << ", page " << page);
            sim::Card& installed = AddCard(kSlot, type);
            Zero(project.Card(kSlot));
            project.Card(kSlot).cardType = type;
            project.cardStreams.Clear(kSlot);
            std::ranges::copy(Hex(c.parameters), installed.parameters.begin());
            for (const Reported& record : c.records)
                installed.tables.Put(record.tag, Hex(record.value));
            prompter.messages.clear();

            const auto window = std::make_unique<Window>(context, kSlot);
            if (c.read)
                Click(*window, "read");
            auto& pages = Find<QTabWidget>(*window, "pages");
            if (page >= pages.count())
                break;
            pages.setCurrentIndex(page);
            ASSERT_EQ(pages.currentIndex(), page);
            headEnd.log.Clear();
            installed.tables.written.clear();
            Click(*window, "program");
            ASSERT_THAT(prompter.Shown(), IsEmpty());

            const std::vector<sim::Request> writes =
                headEnd.log.Find({.command = sim::command::kWriteParameters, .slot = kSlot.slot});
            ASSERT_EQ(writes.size(), 1u);
            EXPECT_EQ(sim::Hex(writes[0].data), sim::Hex(Hex(c.frame)));
            std::vector<std::string> written;
            for (const Bytes& table : installed.tables.written)
                written.push_back(sim::Hex(table));
            std::vector<std::string> expected;
            for (const char* table : c.tables)
                expected.push_back(sim::Hex(Hex(table)));
            EXPECT_THAT(written, ElementsAreArray(expected));
        }
    }
};

// Type 153: two receivers, outputs A and B with one RF filter, each table written on its own. Before the
// tables go out the card's stream record takes its defaults: the mode bytes 0, the identifiers of the
// outputs not inserted by hand, the SI words 1, 3, 7, 9, 13, 15, 18 and 20 0, words 14, 16, 19 and 21 0x12
// and word 17 the output's number, no Operator_IDs of another input. The SI/PSI page of these cards passes
// the whole stream, processed and buffered (0x11), with CAT processing as it shows it.
TEST_F(ProgrammedStreams, AQuadSfCardUneditedFromAnyPageGetsWhatItsPagesShow) {
    const Case cases[] = {
        // Nothing set: the outputs show 64 QAM at 6,900 MS/s, on, with their RF filter, and the grid class
        // 3 of a second output without frequency. The card's output levels are fetched first, and nothing
        // else of what it keeps.
        {"planned",
         "00 0000 00 0000 00 00 0000 0000 00 00  0000 00 0000 00 00 0000 0000 00 00",
         {{69, "01 0B0B 0C0C 7E 0D 00073B90 1AF4 05 1A"}, {69, "02 0D0D 0E0E 7F 0D 00075AD0 1ADB 05 1B"}},
         false,
         "03  99 0000 00  0000 00 33 0069  0000 00  00  0000 00  0000 00 30 0069  0000 00 00",
         {
             "03 000008  04 06  00 00 00 00 00 00",
             // Input, TS-ID, ON-ID, flags word, SAT-IF frequency, symbol rate in kS/s, code rate.
             "03 00000E  48 0C  01 0000 0000 0000 0000 0000 00",
             "03 00000E  48 0C  02 0000 0000 0000 0000 0000 00",
             // Output, TS-ID, ON-ID, a byte of the card's, switches (on, RF filter), frequency in kHz,
             // symbol rate in kS/s, modulation, level.
             "03 000011  45 0F  01 0000 0000 00 05 00000000 1AF4 03 1A",
             "03 000011  45 0F  02 0000 0000 00 05 00000000 1AF4 03 1B",
             "03 00002F  4C 2D  01 0011 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 "
             "0012 0000 0012 0001 0000 0012 0000 0012",
             "03 00002F  4C 2D  02 0011 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 "
             "0012 0000 0012 0002 0000 0012 0000 0012",
             // No PID remapping from any of the four inputs.
             "03 000010  83 02 01 01  83 02 01 02  83 02 01 03  83 02 01 04",
             "03 000010  83 02 02 01  83 02 02 02  83 02 02 03  83 02 02 04",
             // The network: no switches, ID 0, no name, no services listed.
             "03 000007  20 05  00 0000 00 00",
             "03 000014  86 03 01 01 00  86 03 01 02 00  86 03 01 03 00  86 03 01 04 00",
             "03 000014  86 03 02 01 00  86 03 02 02 00  86 03 02 03 00  86 03 02 04 00",
         }},
        // Inputs at SAT-IF 1236 and 1275 MHz, 27,50 and 22,00 MS/s, locked on 0x1234/0x0085 and
        // 0x0444/0x0101; the flags words hold DVB-S and DVB-S2 besides bits that these cards don't keep (the
        // lock switch, bit 4, the card input). The reported code rates show as auto and store 0. Output A
        // at 474,0 MHz in 256 QAM, 6,900 MS/s, spectrum inverted, the RF filter on; output B at 482,0 MHz in
        // 64 QAM, 6,875 MS/s, switched off, with an RF-filter bit that output A's filter choice overrules.
        // Bits 0 to 2 of the flags stay, bit 7 goes and bit 3 follows the base unit's LNC power, which is
        // off; 851 and the card's bytes 400, 401 and levels 396, 397 stay. The outputs' identifiers are
        // those of their inputs, as they are not inserted by hand.
        {"read",
         "99 3612 AE 5027 34 52 0069 4047 02 00  7512 5B 0022 56 31 7568 2048 01 5A",
         {{4, "35 12 81 44 66 77"},
          {72, "01 1234 0085 0317 0000 0000 00"},
          {72, "02 0444 0101 0009 0000 0000 00"},
          {69, "01 0B0B 0C0C 7E 05 00000000 0000 00 1C"},
          {69, "02 0D0D 0E0E 7F 05 00000000 0000 00 1D"},
          {76,
           "01 0008 0101 0102 0103 0104 0019 0106 0107 0108 0109 010A 010B 010C 010D 0000 010F 0110 0009 "
           "0112 0113 0114 0115"},
          {131, "01 01 01 0100 0200"},
          {131, "01 02 01 0300 0400"},
          {134, "01 01 01 0B00 1234"},
          {134, "01 02 01 0D00 5678"}},
         true,
         "03  99 3612 26  5027 00 53 0069  4047 02  00  7512 1B  0022 00 30 7568  2048 01 5A",
         {
             "03 000008  04 06  00 00 00 00 00 00",
             "03 00000E  48 0C  01 1234 0085 0005 04D4 6B6C 00",
             "03 00000E  48 0C  02 0444 0101 0009 04FB 55F0 00",
             "03 000011  45 0F  01 1234 0085 7E 07 00073B90 1AF4 05 1C",
             "03 000011  45 0F  02 0444 0101 7F 04 00075AD0 1ADB 03 1D",
             // CAT processing shown on; word 5 loses bits 3 and 4, as the project generates no NIT.
             "03 00002F  4C 2D  01 0019 0000 0102 0000 0104 0001 0106 0000 0108 0000 010A 010B 010C 0000 "
             "0012 0000 0012 0001 0000 0012 0000 0012",
             "03 00002F  4C 2D  02 0011 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 "
             "0012 0000 0012 0002 0000 0012 0000 0012",
             // Output A carries only its own input: input 2's remapping is emptied.
             "03 000015  83 07 01 01 01 0100 0200  83 02 01 02  83 02 01 03  83 02 01 04",
             "03 000010  83 02 02 01  83 02 02 02  83 02 02 03  83 02 02 04",
             "03 000007  20 05  00 0000 00 00",
             // The CA descriptor's parameters of output A, with CAT processing on.
             "03 000018  86 07 01 01 01 0B00 1234  86 03 01 02 00  86 03 01 03 00  86 03 01 04 00",
             "03 000014  86 03 02 01 00  86 03 02 02 00  86 03 02 03 00  86 03 02 04 00",
         }},
    };
    for (const Case& c : cases)
        Run<Karte_Quad_SF_Sheet>(153, c);
}

// Type 110, whose stream record keeps what it holds. The parameter frame is the slot, then card bytes 26 to
// 29, 40 to 45, 36 to 38 and a zero byte.
TEST_F(ProgrammedStreams, AnAvEncoderUneditedGetsWhatItsPageShows) {
    const Case cases[] = {
        // A new card shows and stores its defaults: HDMI, 5000 and 128 kbit/s, stereo, 0 dB, TS-ID 18 (unit
        // 1, slot index 2) and ON-ID 16, service 0x100 with PMT 0x101, video and PCR 0x102, audio 0x103;
        // 64 QAM at 6,900 MS/s, on, flags bit 6 set; the ASI output off at 10 Mbit/s. The output level is
        // fetched first, and nothing else of what the card keeps.
        {"planned",
         "00 0000 00 0000 00 00 0000 0000 00 00",
         {{69, "01 0B0B 0C0C 7E 05 00073B90 1AF4 03 1A"}},
         false,
         "03  6E 0000 40  0000 00 30 0069  0000 00  00",
         {
             "03 000008  04 06  00 00 00 00 00 00",
             "03 000007  20 05  00 0000 00 00",
             "03 00002F  4C 2D  01 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 "
             "0000 0000 0000 0000 0000 0000 0000 0000",
             // Output, TS-ID, ON-ID, 0, switches (on), frequency in kHz, symbol rate, modulation, level.
             "03 000011  45 0F  01 0012 0010 00 01 00000000 1AF4 03 1A",
             // ASI output: TS-ID, ON-ID, the word's high and low byte, the rate in kbit/s.
             "03 00000D  46 0B  01 0012 0010 00 00 00002710",
             // Audio flags, input, hub, system and audio bit rate, PMT, video, audio, PCR PID, service ID,
             // no provider name, no service name.
             "03 000017  50 15  01 0060 02 00 1388 0080 0101 0102 0103 0102 0100 00 00",
         }},
        // SAT-IF 1236 and input rate 27,50 with code rate 3/4 and input 3, which the page doesn't touch;
        // flags with bit 7, switched off, spectrum inverted, LNC power; 256 QAM with a low nibble; 7,500
        // MS/s; 474,0 MHz. The mode bytes lose the high nibble of a mode that isn't 5. The SI words stay as
        // the card gave them, but for bits 3 and 4 of word 5. The identifiers are inserted by hand. The ASI
        // output is on, continuous, 204 bytes at 38,5 Mbit/s; its word's high byte, which no control shows,
        // is cleared. The encoder: CVBS at -3 dB, 9000 and 192 kbit/s, stereo, scaled to SD, and a flag bit 8
        // that no control shows and that goes; provider "Prov", service "Serv".
        {"read",
         "6E 3612 BE 5027 34 52 0075 4047 02 9A",
         {{4, "35 34 81 44 66 77"},
          {69, "01 1267 0085 00 08 00000000 0000 00 1C"},
          {70, "01 1267 0085 80 0D 00009664"},
          {76,
           "01 0003 0101 0102 0103 0104 0019 0106 0107 0108 0109 010A 010B 010C 010D 0000 010F 0110 0009 "
           "0112 0113 0114 0115"},
          {80, "01 01A0 01 FD 2328 00C0 0201 0202 0203 0204 0200 04 50726F76 04 53657276"}},
         true,
         "03  6E 3612 70  5027 34 50 0075  4047 02  00",
         {
             "03 000008  04 06  35 04 81 44 66 77",
             "03 000007  20 05  00 0000 00 00",
             "03 00002F  4C 2D  01 0003 0101 0102 0103 0104 0001 0106 0107 0108 0109 010A 010B 010C 010D "
             "0000 010F 0110 0009 0112 0113 0114 0115",
             "03 000011  45 0F  01 1267 0085 00 0A 00073B90 1D4C 05 1C",
             "03 00000D  46 0B  01 1267 0085 00 0D 00009664",
             "03 00001F  50 1D  01 00E0 01 FD 2328 00C0 0201 0202 0203 0204 0200 04 50726F76 04 53657276",
         }},
    };
    for (const Case& c : cases)
        Run<Karte_AV_QAM_Dlg>(110, c);
}

}  // namespace
}  // namespace nexo

#include "nit/nit_analysis_dialog.h"
#include "nit/nit_exchange.h"
#include "nit/nit_sections.h"
#include "support/mutation.h"
#include "support/ui_fixture.h"

// These need each other in this order.
// clang-format off
#include <dvbpsi/dvbpsi.h>
#include <dvbpsi/psi.h>
#include <dvbpsi/descriptor.h>
#include <dvbpsi/nit.h>
// clang-format on

namespace nexo {
namespace {

using testing::ElementsAre;

constexpr int kStreams = 100;

// The symbol rate's first three bytes: seven digits of 100 Bd (the eighth nibble is the inner FEC).
using SymbolRateBytes = std::array<Byte, 3>;

// Network 0xA001, version 3, with streams from 306 MHz upwards, each at the next of `symbolRates`.
std::vector<Bytes> GenerateCableNit(const std::vector<SymbolRateBytes>& symbolRates = {{0x00, 0x69, 0x00}},
                                    int streams = kStreams) {
    constexpr Byte kActualNetwork = 0x40;
    dvbpsi_t* handle = dvbpsi_new(nullptr, DVBPSI_MSG_NONE);
    dvbpsi_nit_t* nit = dvbpsi_nit_new(kActualNetwork, 0xA001, 0xA001, 3, true);
    // This length fills the first section evenly: the generator drops a descriptor that straddles its end.
    Bytes name = ToBytes(AsBytes("Kabelnetz Seeblick"));
    dvbpsi_nit_descriptor_add(nit, 0x40, name.size(), name.data());
    for (int i = 0; i < streams; ++i) {
        dvbpsi_nit_ts_t* stream = dvbpsi_nit_ts_add(nit, 0x400 + i, 1);
        const Bcd4 megahertz = Bcd4::FromInt(306 + i);
        const SymbolRateBytes& rate = symbolRates[i % symbolRates.size()];
        Bytes cable{megahertz.High(), megahertz.Low(), 0x50,    0,   0xFF, 0xF2, 5,
                    rate[0],          rate[1],         rate[2], 0x0F};
        dvbpsi_nit_ts_descriptor_add(stream, 0x41, 3, cable.data());
        dvbpsi_nit_ts_descriptor_add(stream, 0x44, cable.size(), cable.data());
    }
    dvbpsi_psi_section_t* first = dvbpsi_nit_sections_generate(handle, nit, kActualNetwork);
    std::vector<Bytes> sections;
    for (const dvbpsi_psi_section_t* section = first; section; section = section->p_next)
        sections.emplace_back(section->p_data, section->p_data + 3 + section->i_length);
    dvbpsi_DeletePSISections(first);
    dvbpsi_nit_delete(nit);
    dvbpsi_delete(handle);
    return sections;
}

class NitAnalysis : public UiFixture {
protected:
    const std::vector<Bytes> sections = GenerateCableNit();
    sim::Controller& device = AddController(BusControllerType::Kobo3);
};

TEST_F(NitAnalysis, DecodesACableNitOfSeveralSectionsAndKeepsItAfterABadRead) {
    NIT_Analyse dialog(context);
    device.nitSections = sections;
    Click(dialog, "read");
    EXPECT_EQ(TextOf(dialog, "version"), "3   (3 sections)");
    EXPECT_EQ(TextOf(dialog, "networkId"), "A001 hex");
    EXPECT_EQ(TextOf(dialog, "networkName"), "Kabelnetz Seeblick");
    const QStringList rows = RowsOf(dialog, "nit");
    ASSERT_EQ(rows.size(), kStreams);
    EXPECT_EQ(rows.first(), "1||0400|0001|306,5|6,900|256 QAM");
    EXPECT_EQ(rows.last(), "100||0463|0001|405,5|6,900|256 QAM");
    Snapshot(dialog, "nit_analysis");

    Bytes damaged = sections[1];
    damaged[200] ^= 1;
    for (const std::vector<Bytes>& onAir : std::vector<std::vector<Bytes>>{
             {}, {sections[0], damaged}, {Hex("40 FF FF")}, std::vector(11, sections[2])}) {
        device.nitSections = onAir;
        Click(dialog, "read");
    }
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("Keine gültige NIT vorhanden!", "CRC-Fehler!",
                            "The device has sent invalid data!", "The device has sent invalid data!"));
    EXPECT_EQ(RowsOf(dialog, "nit"), rows);
}

TEST_F(NitAnalysis, ShowsEveryDigitOfTheSymbolRate) {
    NIT_Analyse dialog(context);
    device.nitSections = GenerateCableNit({{0x00, 0x52, 0x74}, {0x02, 0x20, 0x00}, {0x02, 0x75, 0x00}}, 3);
    Click(dialog, "read");
    EXPECT_THAT(RowsOf(dialog, "nit"),
                ElementsAre("1||0400|0001|306,5|5,274|256 QAM", "2||0401|0001|307,5|22,000|256 QAM",
                            "3||0402|0001|308,5|27,500|256 QAM"));
}

TEST_F(NitAnalysis, SurvivesEveryTruncationAndEveryOversizeLength) {
    for (const Bytes& section : sections) {
        const std::size_t streams = ParseNit({&section, 1}).streams.size();
        ASSERT_GT(streams, 0u);
        for (std::size_t size = 0; size < section.size(); ++size) {
            const Bytes cut(section.begin(), section.begin() + size);
            EXPECT_LT(ParseNit({&cut, 1}).streams.size(), streams) << size;
            Bytes garbled = section;
            garbled[size] = 0xFF;
            EXPECT_LE(ParseNit({&garbled, 1}).streams.size(), streams) << size;
        }
    }
}

TEST_F(NitAnalysis, ADamagedSectionIsRefusedOnTheLineAndHarmlessToTheParser) {
    NitTable table;
    ForEachDamaged(AsChars(sections[0]), 40, [&](const std::string& damaged) {
        device.nitSections = sections;
        device.nitSections[0] = ToBytes(AsBytes(damaged));
        prompter.messages.clear();
        if (const auto read = ReadNitSections(link))
            EXPECT_EQ(read->front(), sections[0]);
        else
            EXPECT_EQ(prompter.messages.size(), 1u);
        table.ShowServices(ParseNit(device.nitSections).streams);
    });
}

TEST_F(NitAnalysis, AnArbitraryConfigurationIsReadWholeOrNotAtAll) {
    Mutator mutator;
    for (int round = 0; round < Mutator::Rounds(20) && !HasFailure(); ++round) {
        mutator.Scramble(device.nitHeader);
        project.MarkSaved();
        prompter.messages.clear();
        if (!ReadNitConfiguration(link)) {
            EXPECT_FALSE(prompter.messages.empty() || project.IsModified()) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace nexo

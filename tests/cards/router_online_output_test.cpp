/*
 * Builds the picture of what one card output sends and checks its rows, rates, conflict texts and
 * names. A test marks entries on the live pages of input A (index 0) and input B (index 1), sets
 * up the stream record where the card's own tables matter, and calls Compute. That passes output
 * 0, so the SI settings that count are those in siConfig[0]. The tests compute again after
 * changing marks or settings, before they look at the new result.
 */
#include <gmock/gmock.h>

#include <memory>

#include "cards/routing/online_output_stream.h"

namespace nexo::routing {
namespace {

using testing::ElementsAre;

// The rate is in bit/s: 1'250'000 adds 1.250 to a service line that shows Mbit/s.
LivePidEntry Passed(std::uint16_t pid, std::uint16_t kind = 0, std::uint32_t rate = 0) {
    return {.kind = kind, .pid = pid, .passed = true, .rate = rate};
}

// Marks the service alone. Each component keeps the mark it came with, so a passed service can
// hold a dropped component.
LiveServiceEntry PassedService(std::uint16_t id, std::vector<LivePidEntry> components,
                               std::string name = "") {
    LiveServiceEntry service{.name = std::move(name), .serviceId = id, .pids = std::move(components)};
    service.passed = true;
    return service;
}

class OutputStreamTest : public testing::Test {
protected:
    OutputStream Compute() { return ComputeOutputStream(stream, 0, services, pids); }

    // Keeps the order of the rows, so a comparison with ElementsAre checks the sorting as well as
    // the text.
    std::vector<QString> Texts(const OutputStream& out) {
        std::vector<QString> texts;
        for (const OutputPidEntry& entry : out.pids)
            texts.push_back(OutputPidText(entry, false));
        return texts;
    }

    // Has to be declared before stream, which binds to *record: members are initialised in the
    // order of their declaration.
    std::unique_ptr<CardStreamRecord> record = std::make_unique<CardStreamRecord>();
    CardStreamRecord& stream = *record;
    LiveServicePage services;
    LivePidPage pids;
};

TEST_F(OutputStreamTest, TheSameServiceIdFromTwoInputsIsASidConflict) {
    services[0].services = {PassedService(0x10, {Passed(0x100)})};
    // The services are listed input by input, so the rows are A 0x10, B 0x10, B 0x11, and the
    // first two share their ID.
    services[1].services = {PassedService(0x10, {Passed(0x200)}), PassedService(0x11, {Passed(0x201)})};
    const OutputStream out = Compute();
    ASSERT_EQ(out.services.size(), 3u);
    EXPECT_TRUE(out.services[0].sidConflict);
    EXPECT_TRUE(out.services[1].sidConflict);
    EXPECT_FALSE(out.services[2].sidConflict);
    EXPECT_EQ(ConflictText(out, true), ">>> SID-Conflict! <<<");
    EXPECT_EQ(ConflictText(out, false), "") << "the PID view lists no services";

    pids[0].pids = {Passed(0x300)};
    pids[1].pids = {Passed(0x300)};
    EXPECT_EQ(ConflictText(Compute(), false), ">>> PID-Conflict! <<<");
}

TEST_F(OutputStreamTest, APidFromTwoInputsIsAConflictNamedWhereItShows) {
    struct Case {
        const char* name;
        bool inService;
        const char* serviceViewText;
    };
    // The service view can only point to the PID view when no passed service holds the PID; once
    // one does, it reports the conflict itself.
    for (const auto& [name, inService, serviceViewText] : {
             Case{"loose PIDs", false, ">>> PID-Conflict!! <<<\n(see PID-View)"},
             Case{"a component", true, ">>> PID-Conflict! <<<"},
         }) {
        SCOPED_TRACE(name);
        pids[0].pids = {Passed(0x300)};
        pids[1].pids = {Passed(0x300), Passed(0x301)};
        // The fixture lives through both cases, so the services are reset before each is set up.
        services[1].services.clear();
        if (inService)
            services[1].services = {PassedService(0x20, {Passed(0x300)})};
        const OutputStream out = Compute();
        EXPECT_EQ(ConflictText(out, true), serviceViewText);
        EXPECT_EQ(ConflictText(out, false), ">>> PID-Conflict! <<<");
        std::vector<bool> duplicates;
        for (const OutputPidEntry& entry : out.pids)
            duplicates.push_back(entry.duplicate);
        // Four rows in both cases: TDT, 0x300 twice and 0x301. The component 0x300 of input B adds
        // no row of its own to the one already passed there.
        EXPECT_THAT(duplicates, ElementsAre(false, true, true, false)) << "the TDT row comes first";
        EXPECT_FALSE(out.doubleTables);
    }
}

TEST_F(OutputStreamTest, TablesComeFromTheInputsOrTheCard) {
    pids[0].pids = {Passed(0x0000, 0, 7520), Passed(0x0001), Passed(0x0100)};
    pids[1].pids = {Passed(0x0000)};
    EXPECT_TRUE(Compute().doubleTables) << "two PATs without SI buffering";

    // From here on the card supplies PAT, CAT and SDT, so the PATs passed on both inputs no longer
    // meet in the output.
    stream.siConfig[0].switches.Set(SiSwitch::SiBuffering);
    // The source field counts inputs from 1, so 2 means input B, at index 1.
    stream.siConfig[0].cat.source.SetField(TableSource::Input, 2);
    stream.siConfig[0].cat.pid = 0x0021;
    services[0].passed = true;  // the stream of input A passes whole, so "auto" takes its rates
    const OutputStream out = Compute();
    EXPECT_FALSE(out.doubleTables);
    EXPECT_THAT(Texts(out), ElementsAre("[X] PID (0x0000)", "[B] PID (0x0001) - Original PID (0x0021)",
                                        "[X] PID (0x0011)", "[9] PID (0x0014)", "[A] PID (0x0100)"));
    // The card's PAT row still needs a rate and takes the 7520 that was read for the PAT of input
    // A.
    EXPECT_EQ(out.pids[0].rate, 7520u);
}

TEST_F(OutputStreamTest, TheTimeTableNamesItsSourceInput) {
    // The TDT row is there even when nothing is passed.
    EXPECT_THAT(Texts(Compute()), ElementsAre("[9] PID (0x0014)")) << "no source input";
    stream.siConfig[0].timeSource.SetField(TableSource::Input, 2);
    EXPECT_THAT(Texts(Compute()), ElementsAre("[B] PID (0x0014)"));
}

// Each position in turn takes every later entry with a lower PID: A 0300, B 0300, TDT 0014 becomes
// TDT, B, A.
TEST_F(OutputStreamTest, EqualPidsStayInTheOrderThatTheSwapsLeave) {
    // A stable sort would put A before B, so it can't replace the swaps without changing what is
    // shown.
    pids[0].pids = {Passed(0x300)};
    pids[1].pids = {Passed(0x300)};
    EXPECT_THAT(Texts(Compute()), ElementsAre("[9] PID (0x0014)", "[B] PID (0x0300)", "[A] PID (0x0300)"));
}

TEST_F(OutputStreamTest, AServiceLineShowsItsNewIdAndWhenAskedItsRate) {
    // The rates add up to 4000 + 1'250'000 + 250'000 = 1'504'000 bit/s, shown as 1.504 Mbs.
    services[0].services = {PassedService(
        0x10, {Passed(0x100, kKindPmt, 4000), Passed(0x101, 2, 1'250'000), Passed(0x102, 4, 250'000)},
        "Das Erste")};
    // Refers into the vector of input A, so nothing may be added to that vector while the
    // reference is in use.
    LiveServiceEntry& service = services[0].services[0];
    OutputStream out = Compute();
    EXPECT_EQ(OutputServiceText(out.services[0], service, true), "[A] - 0x0010 - 1.504 Mbs - Das Erste");
    service.remapped = true;
    service.newServiceId = 0x1800;
    out = Compute();
    EXPECT_EQ(OutputServiceText(out.services[0], service, true),
              "[A] - 0x0010 ==> 0x1800 - 1.504 Mbs - Das Erste");
    EXPECT_EQ(OutputServiceText(out.services[0], service, false), "[A] - 0x0010 ==> 0x1800 - Das Erste");
}

// Without a source input that gives them, PAT, CAT and SDT take the rate of the first one passed; every
// TDT passed sets the TDT's, so the last one stands.
TEST_F(OutputStreamTest, TheTdtRateIsTheLastPassedAndThePatRateTheFirst) {
    stream.siConfig[0].switches.Set(SiSwitch::SiBuffering);
    pids[0].pids = {Passed(0x0000, 0, 300), Passed(0x0014, 0, 100)};
    pids[1].pids = {Passed(0x0000, 0, 400), Passed(0x0014, 0, 200)};
    const OutputStream out = Compute();
    // Gives an empty optional when the PID has no row, so a missing row fails the comparison
    // instead of reading past the end.
    const auto rateOf = [&](std::uint16_t pid) {
        const auto row = std::ranges::find(out.pids, pid, &OutputPidEntry::pid);
        return row == out.pids.end() ? std::optional<std::uint32_t>() : std::optional(row->rate);
    };
    EXPECT_EQ(rateOf(0x0000), 300u);
    EXPECT_EQ(rateOf(0x0014), 200u);
}

TEST_F(OutputStreamTest, ServicesCountEachPidOnceAndNeverTheNullPid) {
    // Counted are 0x100 with 1000 and 0x101 once with 2000. The second 0x101, the null PID 0x1FFF
    // and the component 0x103, which isn't passed, add nothing.
    services[0].services = {PassedService(
        0x10, {Passed(0x100, kKindPmt, 1000), Passed(0x101, kKindPcr, 2000), Passed(0x101, 2, 2000),
               Passed(0x1FFF, 6, 500), LivePidEntry{.kind = 4, .pid = 0x103, .rate = 9000}})};
    const OutputStream out = Compute();
    ASSERT_EQ(out.services.size(), 1u);
    EXPECT_EQ(out.services[0].rate, 3000u);
    // The list holds positions in the service's PID list. It includes the repeated PID and the
    // null PID, which are left out of the rate only, but not position 4, which isn't passed.
    EXPECT_THAT(out.services[0].components, ElementsAre(0, 1, 2, 3));
}

TEST_F(OutputStreamTest, RoomLeftIsShownInColours) {
    CardRecord card{};
    card.outputSymbolRateA = Bcd4::FromInt(6900);
    card.modulationA.SetCode(static_cast<ModulationCode>(5));
    const double maximum = MaxValidDataRate(card, stream, 0);
    EXPECT_NEAR(maximum, 50.871, 0.001);

    // Output C takes its maximum from the stream record, in thousandths of a Mbit/s: 38'000 gives
    // 38.0.
    stream.output[2].dataRate = 38'000;
    EXPECT_NEAR(MaxValidDataRate(card, stream, 2), 38.0, 1e-6);

    struct Case {
        double rest;
        const char* text;
        QRgb color;
        bool overflow;
    };
    for (const auto& [rest, text, color, overflow] : {
             Case{-0.1, "Null packet rate:\n0.000 Mbps", qRgb(255, 0, 0), true},
             Case{0.3, "Null packet rate:\n< 0.500 Mbps", qRgb(255, 0, 0), false},
             Case{1.2, "Null packet rate:\n< 1.500 Mbps", qRgb(255, 127, 0), false},
             Case{2.25, "Null packet rate:\n2.250 Mbps", qRgb(0, 176, 80), false},
         }) {
        // The maximum is in Mbit/s and the rate in use in bit/s. A rest of -0.1 thus means
        // 10'100'000 bit/s against 10.0, which is an overflow shown as 0.000.
        const NullPacketRate shown =
            DescribeNullPacketRate(10.0, static_cast<std::uint32_t>((10.0 - rest) * 1e6));
        EXPECT_EQ(shown.text, text);
        EXPECT_EQ(shown.color.rgb(), color);
        EXPECT_EQ(shown.overflow, overflow);
    }
}

TEST_F(OutputStreamTest, OutputsAAndBNameTheirFirstNineServices) {
    CardRecord card{};
    card.streamNamesA[5].SetBytes("old");
    Compute();
    StoreOutputProgramNames(card, 0, services, Compute());
    EXPECT_EQ(card.streamNamesA[5].View(), "old") << "no named service: nothing changes";

    // Even IDs go to input A and odd ones to input B, so the order is 2, 4, 6, 8, 10, then 1, 3,
    // 5, 7, 9, 11.
    for (int id = 1; id <= 11; ++id)
        services[id % 2].services.push_back(
            PassedService(id, {}, id == 3 ? "" : "Service number " + std::to_string(id)));
    StoreOutputProgramNames(card, 0, services, Compute());
    EXPECT_EQ(card.streamNamesA[0].View(), "Service number 2");
    EXPECT_EQ(card.streamNamesA[5].View(), "Service number 1");
    // Service 3 has no name and takes no place; if it did, service 7 would stand here. Service 11
    // would be the tenth name and is left out.
    EXPECT_EQ(card.streamNamesA[8].View(), "Service number 9");
    EXPECT_EQ(card.streamNamesB[0].View(), "");
}

}  // namespace
}  // namespace nexo::routing

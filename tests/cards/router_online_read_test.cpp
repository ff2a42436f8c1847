/*
 * Runs the online reads against a simulated card, whose answers are set through device.
 * ReadStreamInformation fills the service and PID pages of the outputs, and
 * PollNewServiceInformation then asks whether another read is worthwhile. For data rates, the PIDs
 * to measure are collected from the marks, written to the card, read back with their counts and
 * assigned to the lists, in that order. OnlineReadState lasts from call to call, so what one read
 * or poll reports depends on those before it. The OnlineRates tests need no card and hand finished
 * lists to the last step.
 */
#include "cards/routing/online_stream_read.h"
#include "support/fixture.h"

namespace nexo::routing {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr SlotId kSlot{0, 0};

// Puts one card in the slot with services on inputs A and B and sets just these two active. The
// card is added before stream is bound, as device is declared first.
class OnlineRead : public Fixture {
protected:
    OnlineRead() : device(AddCard(kSlot, 248)) {
        device.inputs[0].services = {sim::Service::Tv(0x10, "One", 0x100),
                                     sim::Service::Radio(0x20, "Two", 0x200)};
        device.inputs[1].services = {sim::Service::Tv(0x30, "Three", 0x300)};
        for (const int input : {0, 1})
            stream.inputFlags[input].Set(InputFlag::Active);
    }

    bool Read() { return ReadStreamInformation(link, kSlot, progress, state); }

    // The arguments are input first, as most checks stay on output 0, while the array is indexed
    // by output first.
    const LiveServiceInfoRecord& Services(int input, int output = 0) const {
        return live.liveServiceInfo[output][input];
    }
    const LivePidInfoRecord& Pids(int input, int output = 0) const { return live.livePidInfo[output][input]; }

    sim::Card& device;
    CardStreamRecord& stream = project.Stream(kSlot);
    // Kept between the reads of a test: it remembers which lost signals were reported and how much
    // longer the next read may wait.
    OnlineReadState state;
};

TEST_F(OnlineRead, FillsEveryOutputPageAndMatchesPidsToServices) {
    // Input C is active without a signal and gets one message under its own caption; the read
    // still succeeds with the other inputs.
    stream.inputFlags[2].Set(InputFlag::Active);
    device.inputs[2].signal = false;
    device.inputs[3].signal = false;  // not in use: no word about it

    ASSERT_TRUE(Read());
    EXPECT_THAT(prompter.Shown(), ElementsAre("No Input signal!"));
    EXPECT_EQ(prompter.messages.at(0).caption, "Input C");
    EXPECT_TRUE(state.noSignalReported[2]);
    EXPECT_TRUE(state.streamInfoRead);
    EXPECT_TRUE(progress.Text().isEmpty());

    // The outputs share the inputs but each has its own page, since the marks on it differ from
    // output to output.
    for (int output = 0; output < kStreamOutputCount; ++output) {
        ASSERT_EQ(Services(0, output).services.size(), 2u);
        EXPECT_EQ(Services(1, output).services.at(0).serviceId, 0x30);
    }
    EXPECT_EQ(stream.receivedIds[0].tsId, device.inputs[0].tsId);
    // 0x100 is the PMT of service One. The PID list alone doesn't tell that: kind and referenced
    // come from matching it with the service's components.
    const auto pmt = std::ranges::find(Pids(0).pids, 0x100, &LivePidEntry::pid);
    ASSERT_NE(pmt, Pids(0).pids.end());
    EXPECT_TRUE(pmt->referenced);
    EXPECT_EQ(pmt->kind, kKindPmt);
    const auto pat = std::ranges::find(Pids(0).pids, 0x0000, &LivePidEntry::pid);
    ASSERT_NE(pat, Pids(0).pids.end());
    // No service lists the PAT as a component, so it stays unreferenced.
    EXPECT_FALSE(pat->referenced);
}

TEST_F(OnlineRead, MarksWhatIsNewSinceTheReadBefore) {
    ASSERT_TRUE(Read());
    // Service 0x10 gets one more component and service 0x40 is added whole, while 0x20 stays as it
    // was.
    device.inputs[0].services[0].components.push_back({sim::stream_type::kAudio, 0x1A0, "eng"});
    device.inputs[0].services.push_back(sim::Service::Tv(0x40, "Four", 0x400));
    ASSERT_TRUE(Read());

    const auto& services = Services(0, 3).services;
    ASSERT_EQ(services.size(), 3u);
    // A new component marks its service as well, but not the components that were there before.
    EXPECT_TRUE(services[0].isNew);
    EXPECT_TRUE(services[0].pids.back().isNew);
    EXPECT_FALSE(services[0].pids.front().isNew);
    EXPECT_FALSE(services[1].isNew);
    EXPECT_FALSE(services[2].isNew) << "a new service gets no marks";
    std::vector<int> newPids;
    for (const LivePidEntry& t : Pids(0).pids) {
        if (t.isNew)
            newPids.push_back(t.pid);
    }
    // A superset, because service 0x40 brings further new PIDs besides its PMT 0x400. In the PID
    // list they are marked, although the service itself isn't.
    EXPECT_THAT(newPids, testing::IsSupersetOf({0x1A0, 0x400}));
}

TEST_F(OnlineRead, InputsThatDoNotAnswerInTimeAreOfferedForARetry) {
    // Input B has a signal but delivers no tables, so this is a timeout and not the message about
    // a missing signal.
    device.inputs[1].ready = false;
    const Milliseconds start = clock.Now();
    ASSERT_TRUE(Read()) << "declining keeps what came and goes on";
    // Its PIDs are asked for once, and not offered again.
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("Reading of the service information\nof the following input channels failed:\n\n"
                            "Input channel B\n\nRetry?"));
    EXPECT_GE(clock.Now() - start, Milliseconds(5'000));
    EXPECT_EQ(Services(0).services.size(), 2u);

    // Yes tries the whole again.
    prompter.messages.clear();
    // Yes starts a second attempt, which fails in the same way and asks again; the No ends it.
    // That makes two messages.
    prompter.answers = {Answer::Yes, Answer::No};
    headEnd.log.Clear();
    ASSERT_TRUE(Read());
    EXPECT_EQ(prompter.messages.size(), 2u);
}

TEST_F(OnlineRead, AStreamWithTooManyServicesOrPidsIsListedAsFailed) {
    device.inputs[0].services.clear();
    // One service more than the 128 that a list holds. The first 128 are kept, and the input is
    // still reported as failed.
    for (int id = 1; id <= 129; ++id)
        device.inputs[0].services.push_back(sim::Service::Radio(id, "R", 0x100 + 2 * id));
    ASSERT_TRUE(Read());
    EXPECT_EQ(prompter.Count("Input channel A"), 1);
    EXPECT_EQ(Services(0).services.size(), 128u);

    prompter.messages.clear();
    // With 100 services input A is within both limits again, so the one message left is that about
    // the PIDs of input B.
    device.inputs[0].services.resize(100);
    device.inputs[1].otherPids.clear();
    // These 520 PIDs exceed the 512 that a list holds, even without those of service Three.
    for (int pid = 0x1000; pid < 0x1000 + 520; ++pid)
        device.inputs[1].otherPids.push_back(pid);
    ASSERT_TRUE(Read());
    EXPECT_EQ(prompter.Count("TS-PIDS\nof the following input channels failed:\n\nInput channel B\n"), 1);
    EXPECT_EQ(prompter.messages.size(), 1u);
    // Answered No, the router's read goes on with no PIDs for that input, on every output's page; the
    // Quad-R's with those that the list holds.
    for (const int output : {0, 1, 2, 3}) {
        EXPECT_TRUE(Pids(1, output).pids.empty());
        EXPECT_FALSE(Pids(0, output).pids.empty());
    }
    // With ThoseThatFit the same stream gives a full list of 512 in place of an empty one.
    ASSERT_TRUE(ReadStreamInformation(link, kSlot, progress, state, TooManyPids::ThoseThatFit));
    for (const int output : {0, 1, 2, 3})
        EXPECT_EQ(Pids(1, output).pids.size(), 512u);
}

TEST_F(OnlineRead, AfterARestartTheFirstReadWaitsAndAllowsLonger) {
    device.inputs[0].ready = false;
    // The 15 s come on top of the usual 5 s, and the read uses them up: it sets the allowance back
    // to 0, so the second read below is an ordinary one to compare with.
    state.restartAllowance = Milliseconds(15'000);
    Milliseconds start = clock.Now();
    Read();
    const Milliseconds longer = clock.Now() - start;
    EXPECT_EQ(state.restartAllowance, Milliseconds(0));
    start = clock.Now();
    Read();
    const Milliseconds usual = clock.Now() - start;
    // 20 s in place of 5 s, the first three of them without asking.
    EXPECT_GE(longer - usual, Milliseconds(14'000));
    EXPECT_LE(longer - usual, Milliseconds(16'000));
}

TEST_F(OnlineRead, AFailureEndsTheReadAndKeepsWhatCameBefore) {
    ASSERT_TRUE(Read());
    // Set on output C alone, so that a copy of another output's page over this one would erase it.
    live.liveServiceInfo[2][1].services.at(0).passed = true;  // a mark of output C
    device.inputs[0].services.pop_back();
    // The first table blocks still get through, which is enough for the services of input A; the
    // card falls silent before the read is complete.
    headEnd.Inject(sim::Fault::Silence).On({.command = sim::command::kTableBlock}).From(3);
    EXPECT_FALSE(Read());
    EXPECT_TRUE(progress.Text().isEmpty());
    EXPECT_EQ(Services(0, 0).services.size(), 1u) << "stored on every page as it came";
    EXPECT_EQ(Services(0, 2).services.size(), 1u);
    EXPECT_TRUE(Services(1, 2).services.at(0).passed) << "no copy of the first page";
}

TEST_F(OnlineRead, APollReportsNewsAndEachLossOfSignalOnce) {
    ASSERT_TRUE(Read());
    EXPECT_EQ(PollNewServiceInformation(link, kSlot, state), PollResult::Nothing);
    // A loss of signal counts as new information, but only once while it lasts.
    device.inputs[1].signal = false;
    EXPECT_EQ(PollNewServiceInformation(link, kSlot, state), PollResult::NewInformation);
    EXPECT_EQ(PollNewServiceInformation(link, kSlot, state), PollResult::Nothing);
    // The return of the signal is no news by itself, yet it makes the next loss count again.
    device.inputs[1].signal = true;
    EXPECT_EQ(PollNewServiceInformation(link, kSlot, state), PollResult::Nothing);
    device.inputs[1].signal = false;
    EXPECT_EQ(PollNewServiceInformation(link, kSlot, state), PollResult::NewInformation);

    device.inputs[1].signal = true;
    device.inputs[0].newServices = true;
    EXPECT_EQ(PollNewServiceInformation(link, kSlot, state), PollResult::NewInformation);
    device.inputs[2].newServices = true;
    // Cleared by hand, so that input C alone has something new, and C isn't active.
    device.inputs[0].newServices = false;
    EXPECT_EQ(PollNewServiceInformation(link, kSlot, state), PollResult::Nothing) << "input C is not in use";

    headEnd.Inject(sim::Fault::Silence).Always();
    // A card that doesn't answer must be told apart from one that has nothing new.
    EXPECT_EQ(PollNewServiceInformation(link, kSlot, state), PollResult::Failed);
}

TEST_F(OnlineRead, TheCardMeasuresWhatTheListsName) {
    ASSERT_TRUE(Read());
    LiveServicePage& services = live.liveServiceInfo[0];
    LivePidPage& pids = live.livePidInfo[0];
    // Input B passes one service to the output, and input A is the one shown.
    for (LivePidEntry& c : services[1].services[0].pids)
        c.passed = true;
    stream.siConfig[0].switches.Set(SiSwitch::SiBuffering);
    // The card builds its PAT from input B, so 0x0000 of that input is measured too, although
    // nobody passed it.
    stream.siConfig[0].pat.source.SetField(TableSource::Input, 2);
    ASSERT_TRUE(CollectOutputPids(stream, 0, 0, services, pids, live.dataRateLists));
    // The input on display has its whole PID list measured, passed or not.
    EXPECT_EQ(live.dataRateLists[0].pids.size(), pids[0].pids.size());
    EXPECT_THAT(live.dataRateLists[1].pids, ElementsAre(0x0000, 0x0300, 0x0301, 0x0302, 0x0303));
    EXPECT_THAT(live.dataRateLists[2].pids, IsEmpty());
    // False says that the lists are the same as before, so there is nothing new to write to the
    // card.
    EXPECT_FALSE(CollectOutputPids(stream, 0, 0, services, pids, live.dataRateLists));

    device.inputs[1].packets = {{0x0300, 10}, {0x0301, 100}};
    ASSERT_TRUE(WriteRateLists(link, kSlot));
    EXPECT_THAT(device.inputs[1].measuredPids, ElementsAre(0x0000, 0x0300, 0x0301, 0x0302, 0x0303));
    // The counts arrive in the lists here, so assigning them comes after.
    ASSERT_EQ(ReadMeasuredRates(link, kSlot), RateReading::Done);
    AssignMeasuredDataRates(live.dataRateLists, services, pids);
    const LiveServiceEntry& service = services[1].services[0];
    EXPECT_EQ(service.pids[0].rate, 10u * 752);
    // PCR and video share a PID, which counts once.
    EXPECT_EQ(service.rate, (10u + 100 + 40 + 40) * 752);

    headEnd.Inject(sim::Fault::Silence).Always();
    EXPECT_EQ(ReadMeasuredRates(link, kSlot), RateReading::FailedAtOnce);
}

TEST(OnlineRates, TheNullPidAndRepeatedPidsAddNothing) {
    PerInput<RateMeasurementList> lists;
    // Rates belong to PIDs by position and are packet counts; a count of 1 stands for 752 bit/s.
    lists[0] = {.pids = {0x100, 0x101, 0x1FFF}, .rates = {1, 2, 3}};
    LiveServicePage services;
    LivePidPage pids;
    LiveServiceEntry service;
    service.pids = {{.kind = kKindPmt, .pid = 0x100},
                    {.kind = kKindPcr, .pid = 0x101},
                    {.kind = kKindEcm, .pid = 0x101},
                    {.kind = 2, .pid = 0x1FFF},
                    {.kind = kKindServiceNotRunning, .pid = 0x100}};
    services[0].services = {service};
    pids[0].pids = {{.pid = 0x100}, {.pid = 0x101}, {.pid = 0x1FFF}, {.pid = 0x500}};
    AssignMeasuredDataRates(lists, services, pids);
    // 0x100 counts 1 and 0x101 counts 2, once for PCR and ECM together. The 3 of the null PID
    // would make it 6.
    EXPECT_EQ(services[0].services[0].rate, 3u * 752);
    EXPECT_EQ(services[0].services[0].pids[3].rate, 3u * 752) << "shown, not counted";
    // The totals of both pages follow the same rule as the service: 0x1FFF is in the list but not
    // in the sum.
    EXPECT_EQ(pids[0].rate, 3u * 752);
    EXPECT_EQ(services[0].rate, 3u * 752);
    // 0x500 wasn't measured, so it has no rate.
    EXPECT_EQ(pids[0].pids[3].rate, 0u);
}

// The component that says a service is not running gets no rate and is passed over: video 0x100 counts 1
// packet, audio 0x102 behind the marker 3, so the service has 4 x 752 = 3008 bit/s.
TEST(OnlineRates, TheNotRunningMarkerIsPassedOver) {
    PerInput<RateMeasurementList> lists;
    lists[0] = {.pids = {0x100, 0x101, 0x102}, .rates = {1, 2, 3}};
    LiveServicePage services;
    LivePidPage pids;
    LiveServiceEntry service;
    service.pids = {
        {.kind = 2, .pid = 0x100}, {.kind = kKindServiceNotRunning, .pid = 0x101}, {.kind = 3, .pid = 0x102}};
    services[0].services = {service};
    // The PID page is empty here; the rates of the services come from the measured lists alone.
    AssignMeasuredDataRates(lists, services, pids);
    EXPECT_EQ(services[0].services[0].rate, 3008u);
    // The list does hold a count of 2 for 0x101, but the marker doesn't take it.
    EXPECT_EQ(services[0].services[0].pids[1].rate, 0u);
    EXPECT_EQ(services[0].services[0].pids[2].rate, 2256u);
}

}  // namespace
}  // namespace nexo::routing

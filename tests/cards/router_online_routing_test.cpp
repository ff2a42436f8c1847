/*
 * Translates between the marks in the live lists and the filter and remap records of a card
 * stream, in both directions. Store writes the marks of the shown inputs into the records, and
 * Apply reads the records back into marks; several tests run one after the other to see what
 * survives. Services, their components and the PID rows carry separate marks, so Sync has to run
 * between changing components and storing wherever the PID rows matter. The fixture works on
 * output 0 and input A, with the services 0x10 and 0x20 and the PID 0x0300, which belongs to
 * neither.
 */
#include <gmock/gmock.h>

#include <memory>

#include "cards/routing/online_routing.h"

namespace nexo::routing {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint16_t kVideo = 2;
constexpr std::uint16_t kAudio = 4;

// The ordinal tells components of the same kind apart: the second audio stream is kAudio with
// ordinal 1. Filters name components by this pair and not by their PID.
LivePidEntry Component(std::uint16_t kind, std::uint16_t pid, Byte ordinal = 0,
                       std::uint16_t caSystemId = 0) {
    return {.kind = kind, .ordinal = ordinal, .pid = pid, .caSystemId = caSystemId};
}

// A service with PMT, PCR, video and two audio streams, and an ECM when given a CA system.
LiveServiceEntry Service(std::uint16_t id, std::uint16_t pmt, std::uint16_t caSystemId = 0) {
    LiveServiceEntry service{.serviceId = id};
    // The tests address these by position: 0 PMT, 1 PCR, 2 video, 3 and 4 audio, 5 the ECM. PCR
    // and video share a PID, so one PID row stands for two components.
    service.pids = {Component(kKindPmt, pmt), Component(kKindPcr, pmt + 1), Component(kVideo, pmt + 1),
                    Component(kAudio, pmt + 2), Component(kAudio, pmt + 3, 1)};
    if (caSystemId != 0)
        service.pids.push_back(Component(kKindEcm, pmt + 9, 0, caSystemId));
    return service;
}

// What a read leaves: each PID of the services once, marked as used, and the tables.
void FillPids(const LiveServiceInfoRecord& services, LivePidInfoRecord& pids,
              std::vector<std::uint16_t> extra = {}) {
    // The tables come first, and with the extra PIDs they are the rows that no service refers to.
    std::vector<std::uint16_t> all = {0x0000, 0x0001, 0x0011, 0x0014};
    all.insert(all.end(), extra.begin(), extra.end());
    for (const LiveServiceEntry& service : services.services)
        for (const LivePidEntry& c : service.pids)
            all.push_back(c.pid);
    // Sorting has to come first, as unique removes only neighbours that are equal.
    std::ranges::sort(all);
    all.erase(std::ranges::unique(all).begin(), all.end());
    // The rows are built anew, so marks and remaps set on the old ones are gone.
    pids.pids.clear();
    for (const std::uint16_t pid : all) {
        LivePidEntry t{.pid = pid};
        // When components share a PID, the one visited last decides the kind of the row.
        ForEachComponentWithPid(services, pid, [&](const LiveServiceEntry&, const LivePidEntry& c) {
            t.kind = c.kind;
            t.caSystemId = c.caSystemId;
            t.referenced = true;
        });
        pids.pids.push_back(t);
    }
}

// Leaves the PID rows as they are; Sync brings them into line.
void PassAll(LiveServiceEntry& service, bool passed) {
    service.passed = passed;
    for (LivePidEntry& c : service.pids)
        c.passed = passed;
}

std::vector<int> ServiceIds(const ServiceFilterRecord& filter) {
    std::vector<int> ids;
    for (const ServiceFilterEntry& entry : filter.InUse())
        ids.push_back(entry.serviceId);
    return ids;
}

std::vector<int> Pids(const PidFilterRecord& filter) {
    return {filter.InUse().begin(), filter.InUse().end()};
}

std::vector<std::pair<int, int>> Pairs(const auto& record) {
    std::vector<std::pair<int, int>> pairs;
    for (const RemapPair& pair : record.InUse())
        pairs.emplace_back(pair.from, pair.to);
    return pairs;
}

std::vector<std::pair<int, int>> Selectors(const ServiceFilterEntry& entry) {
    std::vector<std::pair<int, int>> pairs;
    for (const ComponentSelector& selector : entry.InUse())
        pairs.emplace_back(selector.kind, selector.ordinal);
    return pairs;
}

class OnlineRouting : public testing::Test {
protected:
    OnlineRouting() {
        // Only service 0x20 has an ECM, at PID 0x0209.
        services[0].services = {Service(0x10, 0x100), Service(0x20, 0x200, 0x0B00)};
        FillPids(services[0], pids[0], {0x0300});
    }

    // The ID has to be in the list, as the result of the search is used unchecked. The reference
    // ends when the list of services is replaced or grows; the same goes for Pid.
    LiveServiceEntry& ServiceOf(std::uint16_t id) {
        return *std::ranges::find(services[0].services, id, &LiveServiceEntry::serviceId);
    }
    LivePidEntry& Pid(std::uint16_t pid) { return *std::ranges::find(pids[0].pids, pid, &LivePidEntry::pid); }

    void Apply() { ApplyRoutingToStreamInfo(stream, 0, services, pids); }
    void Store() { StoreOnlineRouting(stream, 0, services, pids, shown); }

    // Marks as the views leave them: PIDs follow the components.
    void Sync() { SyncRoutingTables(RoutingSync::ComponentsToPids, services, pids); }

    // Sets the marks of input A on all levels, the input, its services, their components and the
    // PID rows, so no Sync is needed afterwards.
    void PassInput(bool passed) {
        services[0].passed = passed;
        for (LiveServiceEntry& service : services[0].services) {
            service.passed = passed;
            for (LivePidEntry& c : service.pids)
                c.passed = passed;
        }
        for (LivePidEntry& t : pids[0].pids)
            t.passed = passed;
    }

    std::unique_ptr<CardStreamRecord> record = std::make_unique<CardStreamRecord>();
    CardStreamRecord& stream = *record;
    // Indexed by output, then input: this is the filter of input A for output 0.
    ServiceFilterRecord& filter = stream.serviceFilter[0][0];
    LiveServicePage services;
    LivePidPage pids;
    // Only input A is shown, and Store writes the records of shown inputs only.
    ShownInputs shown{true, false, false, false};
};

TEST_F(OnlineRouting, AnInputPassedWholeIsADropFilterWithoutEntries) {
    PassInput(true);
    Store();
    // A Drop-Filter names what is left out, so without entries it lets the whole input through. A
    // Pass-Filter without entries would let nothing through.
    EXPECT_TRUE(filter.flags.Has(FilterFlag::Drop));
    EXPECT_THAT(ServiceIds(filter), IsEmpty());
    EXPECT_THAT(Pids(stream.pidFilter[0][0]), IsEmpty());
    EXPECT_TRUE(stream.pidFilter[0][0].flags.Has(FilterFlag::Drop));
}

TEST_F(OnlineRouting, DroppedPartsOfAPassedInputAreNamedByKindAndOrdinal) {
    PassInput(true);
    PassAll(ServiceOf(0x20), false);
    ServiceOf(0x10).pids[4].passed = false;  // the second audio stream
    Sync();
    Store();

    ASSERT_THAT(ServiceIds(filter), ElementsAre(0x10, 0x20));
    // An entry with selectors drops just those components, while one without them, as for 0x20,
    // drops the whole service.
    EXPECT_THAT(Selectors(filter.entry[0]), ElementsAre(std::pair(kAudio, 1)));
    EXPECT_TRUE(filter.entry[1].IsWholeService());
    // The PID of a dropped part of a passed service is dropped as well; those of the dropped service aren't
    // listed, as their service says it.
    EXPECT_THAT(Pids(stream.pidFilter[0][0]), ElementsAre(0x0103));

    // The stream moves to other PIDs; the same stream is dropped again.
    services[0].services = {Service(0x10, 0x700), Service(0x20, 0x200, 0x0B00)};
    FillPids(services[0], pids[0]);
    Apply();
    std::vector<bool> passed;
    for (const LivePidEntry& c : ServiceOf(0x10).pids)
        passed.push_back(c.passed);
    // The new components start without marks, so the four that pass were set by Apply.
    EXPECT_THAT(passed, ElementsAre(true, true, true, true, false));
    EXPECT_FALSE(ServiceOf(0x20).passed);
    // Apply takes the mark of the input from the Drop flag.
    EXPECT_TRUE(services[0].passed);
}

TEST_F(OnlineRouting, AServiceWithoutItsPcrHasOnlyThePcrBit) {
    PassInput(true);
    ServiceOf(0x10).pids[1].passed = false;
    Store();
    ASSERT_THAT(ServiceIds(filter), ElementsAre(0x10));
    // The PCR has a bit of its own and takes no selector, so the count in the same byte is 0.
    EXPECT_EQ(filter.entry[0].selection.Raw(), 0x80);
}

// A Pass-Filter entry with the PCR bit and the audio for a service that lists no PCR: its PMT passes, and its
// video, second in its list where a PCR would stand, stays dropped.
TEST_F(OnlineRouting, ThePcrBitTouchesNoOtherComponentOfAServiceWithoutAPcr) {
    LiveServiceEntry& service = ServiceOf(0x10);
    // Leaves PMT, video, first and second audio at positions 0 to 3.
    service.pids.erase(service.pids.begin() + 1);
    filter.count = 1;
    ServiceFilterEntry& entry = filter.entry[0];
    // The Drop flag isn't set, so this entry lists what passes.
    entry.serviceId = 0x10;
    entry.component[0] = {.kind = kAudio, .ordinal = 0};
    entry.selection.Set(ComponentSelection::Pcr);
    entry.selection.SetField(ComponentSelection::Count, 1);
    Apply();
    std::vector<bool> passed;
    for (const LivePidEntry& c : service.pids)
        passed.push_back(c.passed);
    EXPECT_TRUE(service.passed);
    EXPECT_THAT(passed, ElementsAre(true, false, true, false)) << "PMT, video, first and second audio";
}

TEST_F(OnlineRouting, APassFilterNamesThePassedComponentsButNotABlockedEcm) {
    PassInput(false);
    LiveServiceEntry& scrambled = ServiceOf(0x20);
    PassAll(scrambled, true);
    scrambled.pids[3].passed = false;  // first audio
    // The ECM keeps its passed mark and is blocked through caDropped only, so storing has to look
    // at both.
    scrambled.pids[5].caDropped = true;
    LiveServiceEntry& whole = ServiceOf(0x10);
    // Added to the components of one service, not to the list of services, so the reference
    // scrambled stays valid.
    whole.pids.push_back(Component(kKindEcm, 0x109, 0, 0x0C00));
    PassAll(whole, true);
    whole.pids.back().caDropped = true;
    Sync();
    Store();

    EXPECT_FALSE(filter.flags.Has(FilterFlag::Drop));
    ASSERT_THAT(ServiceIds(filter), ElementsAre(0x10, 0x20));
    // A blocked ECM alone doesn't turn a fully passed service into a partial one.
    EXPECT_TRUE(filter.entry[0].IsWholeService());
    EXPECT_TRUE(filter.entry[1].selection.Has(ComponentSelection::Pcr));
    // The PMT isn't named either: an entry for a service implies it, as the marks after Apply
    // show.
    EXPECT_THAT(Selectors(filter.entry[1]), ElementsAre(std::pair(kVideo, 0), std::pair(kAudio, 1)));

    // Applied, the filter passes exactly those and keeps the PMT.
    Apply();
    std::vector<bool> passed;
    for (const LivePidEntry& c : scrambled.pids)
        passed.push_back(c.passed);
    // The sixth component is the ECM. It was marked as passed before, and Apply takes the mark
    // away because the entry doesn't name it.
    EXPECT_THAT(passed, ElementsAre(true, true, true, false, true, false));
}

TEST_F(OnlineRouting, WhatIsNotInTheStreamNowSurvivesAStoreButServiceRemaps) {
    filter.count = 1;
    // Service 0x99, PID 0x0777 and PID 0x0888 aren't in the lists of input A, so there is no mark
    // that could stand for them.
    filter.entry[0] = {.serviceId = 0x99, .selection = {}};
    filter.entry[0].selection.SetField(ComponentSelection::Count, 1);
    filter.entry[0].component[0] = {.kind = kAudio, .ordinal = 0};
    PidFilterRecord& pidFilter = stream.pidFilter[0][0];
    pidFilter.count = 1;
    pidFilter.entry[0] = 0x0777;
    PidRemapRecord& pidRemap = stream.pidRemap[0][0];
    pidRemap.count = 1;
    pidRemap.entry[0] = {0x0888, 0x0889};
    ServiceRemapRecord& serviceRemap = stream.serviceRemap[0][0];
    serviceRemap.count = 1;
    serviceRemap.entry[0] = {0x99, 0x98};

    Apply();
    Store();
    EXPECT_THAT(ServiceIds(filter), ElementsAre(0x99));
    // The entry survives without its audio selector: what was a choice of one component now covers
    // the whole service.
    EXPECT_TRUE(filter.entry[0].IsWholeService());
    EXPECT_THAT(Pids(pidFilter), ElementsAre(0x0777));
    EXPECT_THAT(Pairs(pidRemap), ElementsAre(std::pair(0x0888, 0x0889)));
    EXPECT_THAT(Pairs(serviceRemap), IsEmpty());
}

// FFFF is the ID that a remapping drops: the router keeps such entries like any other, the Quad-R does not.
TEST_F(OnlineRouting, KeptEntriesOfDroppedIdsStayOnTheRouterButNotOnTheQuadR) {
    for (const AbsentEntries absent : {AbsentEntries::Kept, AbsentEntries::KeptButDropped}) {
        SCOPED_TRACE(static_cast<int>(absent));
        // Filled again for each case, because the store before has rewritten the records.
        filter.count = 2;
        filter.entry[0] = {.serviceId = 0xFFFF, .selection = {}};
        filter.entry[1] = {.serviceId = 0x99, .selection = {}};
        PidFilterRecord& pidFilter = stream.pidFilter[0][0];
        pidFilter.count = 2;
        pidFilter.entry[0] = 0xFFFF;
        pidFilter.entry[1] = 0x0777;
        PidRemapRecord& pidRemap = stream.pidRemap[0][0];
        pidRemap.count = 2;
        pidRemap.entry[0] = {0xFFFF, 0x0100};
        pidRemap.entry[1] = {0x0888, 0x0889};

        Apply();
        StoreOnlineRouting(stream, 0, services, pids, shown, absent);
        const bool kept = absent == AbsentEntries::Kept;
        const std::vector<int> serviceIds = kept ? std::vector<int>{0xFFFF, 0x99} : std::vector<int>{0x99};
        const std::vector<int> passed = kept ? std::vector<int>{0xFFFF, 0x0777} : std::vector<int>{0x0777};
        EXPECT_EQ(ServiceIds(filter), serviceIds);
        EXPECT_EQ(Pids(pidFilter), passed);
        // Without FFFF only the pair 0x0888 is left, which is the last one in both cases.
        EXPECT_EQ(Pairs(pidRemap).size(), kept ? 2u : 1u);
        EXPECT_EQ(Pairs(pidRemap).back(), std::pair(0x0888, 0x0889));
    }
}

TEST_F(OnlineRouting, RemapsRoundTripAndARemappedPidIsNoFilterEntry) {
    PassInput(false);
    Pid(0x0300).passed = true;
    Pid(0x0300).remapped = true;
    Pid(0x0300).newPid = 0x0301;
    ServiceOf(0x10).remapped = true;
    ServiceOf(0x10).newServiceId = 0x11;
    Store();
    // The PID is marked as passed, but appears in the remap record alone.
    EXPECT_THAT(Pids(stream.pidFilter[0][0]), IsEmpty());
    EXPECT_THAT(Pairs(stream.pidRemap[0][0]), ElementsAre(std::pair(0x0300, 0x0301)));
    EXPECT_THAT(Pairs(stream.serviceRemap[0][0]), ElementsAre(std::pair(0x10, 0x11)));

    // Clears the marks but not the records, so the remapped flags checked below can only come from
    // Apply.
    PassInput(false);
    Pid(0x0300).remapped = false;
    ServiceOf(0x10).remapped = false;
    Apply();
    EXPECT_TRUE(Pid(0x0300).remapped);
    EXPECT_EQ(Pid(0x0300).newPid, 0x0301);
    EXPECT_TRUE(ServiceOf(0x10).remapped);
    EXPECT_EQ(ServiceOf(0x10).newServiceId, 0x11);
}

TEST_F(OnlineRouting, ALoosePidIsNamedButTablesOfTheSiConfigurationNever) {
    struct Case {
        const char* name;
        bool siBuffering;
        std::vector<int> stored;
    };
    for (const auto& [name, siBuffering, stored] : {
             Case{"the card makes PAT, CAT and SDT", true, {0x0300}},
             Case{"they come from the inputs", false, {0x0000, 0x0001, 0x0011, 0x0300}},
         }) {
        SCOPED_TRACE(name);
        // With SI buffering the card builds PAT, CAT and SDT itself, so their PIDs stay out of the
        // filter even when marked. The TDT at 0x0014 stays out in both cases.
        stream.siConfig[0].switches.Set(SiSwitch::SiBuffering, siBuffering);
        stream.pidFilter[0][0] = {};
        PassInput(false);
        for (const std::uint16_t pid : {0x0000, 0x0001, 0x0011, 0x0014, 0x0300})
            Pid(pid).passed = true;
        Store();
        EXPECT_THAT(Pids(stream.pidFilter[0][0]), testing::ElementsAreArray(stored));

        // Applying leaves the card's tables as they are.
        Pid(0x0000).passed = true;
        Pid(0x0014).passed = true;
        // An empty Pass-Filter passes nothing, so after Apply a mark remains only on the tables
        // that the filter doesn't govern. For the PAT that depends on SI buffering, for the TDT it
        // doesn't.
        stream.pidFilter[0][0] = {};
        Apply();
        EXPECT_EQ(Pid(0x0000).passed, siBuffering);
        EXPECT_TRUE(Pid(0x0014).passed);
        EXPECT_FALSE(Pid(0x0300).passed);
    }
}

TEST_F(OnlineRouting, InputsNotShownOrWithoutPidsKeepTheirRecords) {
    stream.serviceFilter[0][1].count = 1;
    stream.serviceFilter[0][1].entry[0].serviceId = 0x55;
    // Input C has no PIDs at all, as if it had not been read; storing must not take that for an
    // input with everything dropped.
    stream.pidFilter[0][2].count = 1;
    stream.pidFilter[0][2].entry[0] = 0x0666;
    services[1].services = {Service(0x55, 0x500)};  // read, but not shown
    PassInput(true);
    Store();
    EXPECT_THAT(ServiceIds(stream.serviceFilter[0][1]), ElementsAre(0x55));
    EXPECT_THAT(Pids(stream.pidFilter[0][2]), ElementsAre(0x0666));
}

TEST_F(OnlineRouting, StoringAllEmptiesOutputsTheCardLacksAndKeepsBypassedOnes) {
    LiveReadings live;
    OnlineOutputs outputs;
    outputs.pageCreated = {true, true, true, true};
    // One entry on input D of each output serves as a trace: whether it is still there tells if
    // the output was emptied or left alone.
    for (int output = 0; output < kStreamOutputCount; ++output) {
        stream.serviceFilter[output][3].count = 1;
        stream.pidRemap[output][3].count = 1;
    }
    stream.mode.bypassC.SetField(BypassField::Input, 2);
    stream.mode.options.Set(HardwareOption::GlobalSiProcessing);  // no output D
    // The live lists are empty, so nothing that is kept can have been written again from marks.
    StoreOnlineRoutingAll(stream, live, outputs);
    EXPECT_EQ(stream.serviceFilter[2][3].count, 1) << "bypassed";
    EXPECT_EQ(stream.pidRemap[2][3].count, 1);
    EXPECT_EQ(stream.serviceFilter[3][3].count, 0) << "no output D";
    EXPECT_EQ(stream.pidRemap[3][3].count, 0);

    // Output C is no longer bypassed and still has its entries from above, so now the missing page
    // decides.
    stream.mode.bypassC.SetField(BypassField::Input, 0);
    outputs.pageCreated[2] = false;
    StoreOnlineRoutingAll(stream, live, outputs);
    EXPECT_EQ(stream.serviceFilter[2][3].count, 0) << "page never created";
}

TEST_F(OnlineRouting, AStoreNeverReachesPastARecord) {
    services[0].services.clear();
    for (int id = 1; id <= 200; ++id)
        services[0].services.push_back(Service(id, 0x100 + 4 * id));
    FillPids(services[0], pids[0]);
    // An input that isn't passed whole gets a Pass-Filter, in which each of the 200 passed
    // services asks for an entry.
    PassInput(false);
    for (LiveServiceEntry& service : services[0].services)
        service.passed = true;
    Store();
    EXPECT_EQ(filter.count, 128);
    // The first 128 in the order of the list are stored, and the services 129 to 200 are left out.
    EXPECT_EQ(ServiceIds(filter).back(), 128);
}

}  // namespace
}  // namespace nexo::routing

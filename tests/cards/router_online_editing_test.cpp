/*
 * Runs the pass list's editing functions against in-memory records and checks what they change.
 * Tests built on OnlineEditing set check boxes or a selection in FakeView, queue the user's
 * answers in ScriptedPrompter and call ToggleOnlineFilter or EditOnlineRemapping with the bundle
 * from Edit(). They then read the outcome from the service records, the PID list, the view's maps
 * and the recorded messages. View and records are separate copies of the pass state, so a test has
 * to bring them into line before it simulates a click. ResolveIdConflicts and ParseHexWord are
 * called directly, without a view.
 */
#include <gmock/gmock.h>

#include <map>
#include <memory>

#include "cards/routing/online_editing.h"
#include "support/scripted_prompter.h"

namespace nexo::routing {
namespace {

using testing::ElementsAre;
using Kind = PassListRow::Kind;

constexpr PassListRow kInputRow{Kind::Input};
PassListRow ServiceRow(int s) {
    return {Kind::Service, s};
}
PassListRow ComponentRow(int s, int c) {
    return {Kind::Component, s, c};
}
// The index is the position in the input's PID list, not the PID itself; PidIndex() converts one
// to the other. Service is -1 because the row belongs to no service.
PassListRow PidRow(int index) {
    return {Kind::Pid, -1, index};
}

// Key order for the fake view's maps. Kind, service and index all take part, so ComponentRow(0, 1)
// and ComponentRow(1, 1) stay separate entries.
struct RowOrder {
    bool operator()(const PassListRow& a, const PassListRow& b) const {
        return std::tuple(a.kind, a.service, a.index) < std::tuple(b.kind, b.service, b.index);
    }
};

// The check boxes as the user left them; rows never set are clear.
class FakeView : public PassListView {
public:
    bool ServiceView() const override { return serviceView; }
    // Looks the row up without inserting it: operator[] isn't available in a const method, and
    // at() alone would throw for a row never set.
    bool Checked(const PassListRow& row) const override { return checks.contains(row) && checks.at(row); }
    void SetChecked(const PassListRow& row, bool checked) override { checks[row] = checked; }
    void SetText(const PassListRow& row, const QString& text) override { texts[row] = text; }
    void SetStyle(const PassListRow& row, const TreeItemFlags& flags) override { styles[row] = flags; }
    std::optional<PassListRow> Selected() const override { return selected; }

    bool serviceView = true;
    std::optional<PassListRow> selected;
    std::map<PassListRow, bool, RowOrder> checks;
    std::map<PassListRow, QString, RowOrder> texts;
    std::map<PassListRow, TreeItemFlags, RowOrder> styles;
};

// Builds a service whose components sit at fixed positions that the tests index directly: 0 is the
// PMT, 1 and 2 are at pmt + 1 and pmt + 2, and 3 is the ECM if scrambled. Service(0x20, 0x200,
// true) thus has the PIDs 0x0200, 0x0201, 0x0202 and 0x0209.
LiveServiceEntry Service(std::uint16_t id, std::uint16_t pmt, bool scrambled = false) {
    LiveServiceEntry service{.name = "S", .serviceId = id};
    service.pids = {{.kind = kKindPmt, .pid = pmt},
                    {.kind = 2, .pid = static_cast<std::uint16_t>(pmt + 1)},
                    {.kind = 4, .pid = static_cast<std::uint16_t>(pmt + 2)}};
    if (scrambled)
        service.pids.push_back(
            {.kind = kKindEcm, .pid = static_cast<std::uint16_t>(pmt + 9), .caSystemId = 0x0B00});
    return service;
}

class OnlineEditing : public testing::Test {
protected:
    OnlineEditing() {
        record().tsId = 1101;
        record().onId = 1;
        record().services = {Service(0x10, 0x100), Service(0x20, 0x200, true)};
        // Shares CA system 0x0B00 with the second service's ECM, which is what ties this EMM PID
        // to a scrambled service.
        record().emms = {{.caSystemId = 0x0B00, .pid = 0x0050}};
        // Besides the components' PIDs the list holds four that no service has as a component:
        // 0x0000, 0x0014, 0x0050 and 0x0300. The tests use 0x0300 as the PID that is free to
        // change.
        for (const std::uint16_t pid :
             {0x0000, 0x0014, 0x0050, 0x0100, 0x0101, 0x0102, 0x0200, 0x0201, 0x0202, 0x0209, 0x0300}) {
            LivePidEntry t{.pid = pid};
            // Kind and reference mark come from the components using this PID, so the list agrees
            // with the services from the start. For a PID without a component the callback doesn't
            // run and both keep their defaults.
            ForEachComponentWithPid(record(), pid, [&](const LiveServiceEntry&, const LivePidEntry& c) {
                t.kind = c.kind;
                t.referenced = true;
            });
            pids[0].pids.push_back(t);
        }
    }

    LiveServiceInfoRecord& record() { return services[0]; }
    // The PID must be in input A's list, as the search result is dereferenced without a check for
    // the end. The reference goes stale if the list reallocates.
    LivePidEntry& Pid(std::uint16_t pid) { return *std::ranges::find(pids[0].pids, pid, &LivePidEntry::pid); }
    int PidIndex(std::uint16_t pid) { return static_cast<int>(&Pid(pid) - pids[0].pids.data()); }

    // The second number picks the input, 0 for input A. Changes made through the bundle land in
    // the fixture's own records, view and prompter, where the tests read them afterwards.
    OnlineEdit Edit() { return {stream, 0, 0, services, pids, shown, false, view, prompter}; }

    // As the pass list shows them after a read: every check from the records.
    void ShowChecks() {
        // A toggle reads the boxes as the user's wishes, so a box left over from an earlier state
        // would count as a click. Copying the records over the boxes first leaves the test's next
        // change as the sole difference.
        view.checks[kInputRow] = record().passed;
        for (int s = 0; s < std::ssize(record().services); ++s) {
            view.checks[ServiceRow(s)] = record().services[s].passed;
            for (int c = 0; c < std::ssize(record().services[s].pids); ++c)
                view.checks[ComponentRow(s, c)] = record().services[s].pids[c].passed;
        }
        for (int index = 0; index < std::ssize(pids[0].pids); ++index)
            view.checks[PidRow(index)] = pids[0].pids[index].passed;
    }

    // The user checks the input row in the service view: everything passes, and the list is shown anew.
    void PassEverything() {
        // Needs the service view, since that is where the input row is toggled. The first refresh
        // makes the input row the one changed box; the second brings the boxes into line with the
        // records the toggle has changed.
        ShowChecks();
        view.checks[kInputRow] = true;
        ToggleOnlineFilter(Edit());
        ShowChecks();
        // Lets a test count just the messages of its own steps.
        prompter.messages.clear();
    }

    // Has to be declared before the reference below, which binds to the object during
    // construction; members are initialized in declaration order.
    std::unique_ptr<CardStreamRecord> record_ = std::make_unique<CardStreamRecord>();
    CardStreamRecord& stream = *record_;
    LiveServicePage services;
    LivePidPage pids;
    ShownInputs shown{true, false, false, false};
    FakeView view;
    ScriptedPrompter prompter;
};

TEST_F(OnlineEditing, CheckingTheInputPassesAllAndTakesItsIds) {
    PassEverything();
    EXPECT_TRUE(record().passed);
    for (const LiveServiceEntry& service : record().services) {
        EXPECT_TRUE(service.passed);
        EXPECT_TRUE(std::ranges::all_of(service.pids, &LivePidEntry::passed));
    }
    EXPECT_TRUE(std::ranges::all_of(pids[0].pids, &LivePidEntry::passed));
    // The IDs set in the constructor, 1101 and 1, have been copied into the override.
    EXPECT_EQ(stream.idOverride[0].tsId, 1101);
    EXPECT_EQ(stream.idOverride[0].onId, 1);
    EXPECT_TRUE(prompter.messages.empty());

    // By hand, they stay.
    stream.idOverride[0] = {.on = 1, .tsId = 7, .onId = 8};
    // Clearing and checking again repeats the step that filled in the IDs above. This time the
    // override is already on, so 7 must survive instead of going back to 1101.
    view.checks[kInputRow] = false;
    ToggleOnlineFilter(Edit());
    view.checks[kInputRow] = true;
    ToggleOnlineFilter(Edit());
    EXPECT_EQ(stream.idOverride[0].tsId, 7);
}

TEST_F(OnlineEditing, UncheckingAServiceDropsItAndItsServiceIdRemapping) {
    PassEverything();
    record().services[0].remapped = true;
    record().services[0].newServiceId = 0x11;
    // The component boxes are still checked here. The service row takes precedence, and the toggle
    // clears them in the view as well as in the records.
    view.checks[ServiceRow(0)] = false;
    ToggleOnlineFilter(Edit());
    const LiveServiceEntry& service = record().services[0];
    EXPECT_FALSE(service.passed);
    EXPECT_FALSE(std::ranges::any_of(service.pids, &LivePidEntry::passed));
    EXPECT_FALSE(service.remapped);
    // The text is back to the service's own ID, without the new ID 0x0011.
    EXPECT_EQ(view.texts[ServiceRow(0)], "0x0010 - S");
    EXPECT_FALSE(view.checks[ComponentRow(0, 1)]);

    // The component boxes are clear by now, yet checking the service passes its components again.
    view.checks[ServiceRow(0)] = true;
    ToggleOnlineFilter(Edit());
    EXPECT_TRUE(std::ranges::all_of(record().services[0].pids, &LivePidEntry::passed));
}

TEST_F(OnlineEditing, APmtOrAnEcmOfAPassedServiceCannotBeChangedByHand) {
    struct Case {
        PassListRow row;
        const char* message;
    };
    for (const auto& [row, message] : {
             Case{ComponentRow(0, 0), "It is not possible to drop a PMT of a service!"},
             Case{ComponentRow(1, 3), "It is not possible to pass or drop a ECM-PID of a service manually!"},
         }) {
        // Each case starts from a fully passed input, so the first refusal can't influence the
        // second.
        PassEverything();
        view.checks[row] = false;
        ToggleOnlineFilter(Edit());
        ASSERT_EQ(prompter.messages.size(), 1u);
        // Compares just the beginning, because the message may go on with advice, as the ECM one
        // does.
        EXPECT_TRUE(prompter.messages[0].text.startsWith(message));
        // A refusal has to undo the click in the view too; otherwise the box would contradict the
        // record and be read as a new change by the next toggle.
        EXPECT_TRUE(view.checks[row]);
        EXPECT_TRUE(record().services[row.service].pids[row.index].passed);
    }
    // Other components go as they are checked; the service is then shown as partly passed.
    PassEverything();
    view.checks[ComponentRow(0, 2)] = false;
    ToggleOnlineFilter(Edit());
    EXPECT_FALSE(record().services[0].pids[2].passed);
    EXPECT_TRUE(view.styles[ServiceRow(0)].mixed);
}

TEST_F(OnlineEditing, ARefusedEcmLeavesTheServicesOtherEcmsAsTheyWere) {
    // The second service has two CA systems; its first ECM was not passed.
    record().services[1].pids.push_back({.kind = kKindEcm, .pid = 0x020A, .caSystemId = 0x0500});
    PassEverything();
    // Dropped in the record after everything was passed, then shown, so that checking the box
    // below is a real change from dropped to passed.
    record().services[1].pids[3].passed = false;
    ShowChecks();

    view.checks[ComponentRow(1, 3)] = true;
    ToggleOnlineFilter(Edit());
    EXPECT_EQ(prompter.Shown(), QStringList{"It is not possible to pass or drop a ECM-PID of a service "
                                            "manually!\n\nPlease use the CAT-Configuration for this!"});
    // Refusing means returning to the state before the click, which is dropped here, and not
    // simply to passed. The neighbouring ECM must not be pulled along.
    EXPECT_FALSE(record().services[1].pids[3].passed);
    EXPECT_FALSE(view.checks[ComponentRow(1, 3)]);
    EXPECT_TRUE(record().services[1].pids[4].passed) << "the second ECM still passes";
    EXPECT_TRUE(view.checks[ComponentRow(1, 4)]);
}

TEST_F(OnlineEditing, InThePidViewUsedPidsAreGuarded) {
    struct Case {
        const char* name;
        std::uint16_t pid;
        std::deque<Answer> answers;
        const char* message;
        bool staysPassed;
    };
    for (const auto& [name, pid, answers, message, staysPassed] : {
             Case{
                 "PMT", 0x0100, {}, "The PID (0x0100) is a PMT of a service und could not be dropped!", true},
             Case{
                 "ECM", 0x0209, {}, "The PID (0x0209) is a ECM of a service und could not be dropped!", true},
             Case{"kept",
                  0x0102,
                  {Answer::No},
                  "The PID (0x0102) is referenced by a service!\n\nSet Drop-Filter?",
                  true},
             Case{"dropped",
                  0x0102,
                  {Answer::Yes},
                  "The PID (0x0102) is referenced by a service!\n\nSet Drop-Filter?",
                  false},
         }) {
        SCOPED_TRACE(name);
        // The previous round ended in the PID view, but PassEverything() works through the service
        // view's input row.
        view.serviceView = true;
        PassEverything();
        view.serviceView = false;
        prompter.answers = answers;
        // The selection tells the toggle which row was clicked, and the guards apply to that row.
        view.selected = PidRow(PidIndex(pid));
        view.checks[*view.selected] = false;
        ToggleOnlineFilter(Edit());
        EXPECT_EQ(prompter.Shown(), QStringList{message});
        EXPECT_EQ(Pid(pid).passed, staysPassed);
        EXPECT_EQ(view.checks[*view.selected], staysPassed);
        // Component 2 of the first service carries 0x0102, so it must follow the PID list: it is
        // dropped in the "dropped" case and stays passed in the other three.
        EXPECT_EQ(record().services[0].pids[2].passed, pid != 0x0102 || staysPassed);
    }

    // A PID that no service uses toggles freely, and so does any that isn't the one clicked.
    prompter.messages.clear();
    // The selected PMT keeps its check, so there is nothing to refuse. 0x0201 belongs to the
    // second service, but as it isn't the selected row it is dropped without a question.
    view.selected = PidRow(PidIndex(0x0100));
    view.checks[PidRow(PidIndex(0x0300))] = false;
    view.checks[PidRow(PidIndex(0x0201))] = false;
    ToggleOnlineFilter(Edit());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(Pid(0x0300).passed);
    EXPECT_FALSE(Pid(0x0201).passed);
}

TEST_F(OnlineEditing, TheSiConfigurationForcesItsTables) {
    struct Case {
        const char* name;
        int patSource;
        int timeSource;
        bool pat;
        bool tdt;
    };
    stream.siConfig[0].switches.Set(SiSwitch::SiBuffering);
    view.serviceView = false;
    // With both sources at 0 input A passes its PAT (PID 0x0000) but not its time table (PID
    // 0x0014). With PAT source 2 and time source 1 it is the other way round.
    for (const auto& [name, patSource, timeSource, pat, tdt] : {
             Case{"auto", 0, 0, true, false},
             Case{"from input B", 2, 1, false, true},
         }) {
        SCOPED_TRACE(name);
        stream.siConfig[0].pat.source.SetField(TableSource::Input, patSource);
        stream.siConfig[0].timeSource.SetField(TableSource::Input, timeSource);
        // Both boxes start as the opposite of the expected result, so a toggle that merely copied
        // them would fail.
        view.checks[PidRow(PidIndex(0x0000))] = !pat;
        view.checks[PidRow(PidIndex(0x0014))] = !tdt;
        ToggleOnlineFilter(Edit());
        EXPECT_EQ(Pid(0x0000).passed, pat);
        EXPECT_EQ(view.checks[PidRow(PidIndex(0x0000))], pat);
        // Dimming marks a row whose state the configuration decides; 0x0300 is not affected and
        // stays normal.
        EXPECT_TRUE(view.styles[PidRow(PidIndex(0x0000))].dimmed);
        EXPECT_EQ(Pid(0x0014).passed, tdt);
        EXPECT_FALSE(view.styles[PidRow(PidIndex(0x0300))].dimmed);
    }
}

TEST_F(OnlineEditing, EmmsFollowTheScrambledServicesWhileTheCardMakesTheCat) {
    stream.siConfig[0].switches.Set(SiSwitch::SiBuffering);
    PassEverything();
    // No box has changed since the last refresh, so this toggle must leave the EMM passed.
    ToggleOnlineFilter(Edit());
    EXPECT_TRUE(Pid(0x0050).passed);
    // The constructor found no component with this PID and set no kind; the toggle derives it from
    // the record's EMM entry.
    EXPECT_EQ(Pid(0x0050).kind, kKindEmm);
    // This is the only scrambled service. Its removal must drop the EMM even though the EMM's own
    // box is still checked.
    view.checks[ServiceRow(1)] = false;
    ToggleOnlineFilter(Edit());
    EXPECT_FALSE(Pid(0x0050).passed) << "no scrambled service passes";

    // The CAT configuration holds back the CA system.
    stream.siConfig[0].switches.Set(SiSwitch::CatConfiguration);
    view.checks[ServiceRow(1)] = true;
    ToggleOnlineFilter(Edit());
    EXPECT_TRUE(Pid(0x0050).caDropped);
    EXPECT_FALSE(view.checks[ComponentRow(1, 3)]) << "its ECM is shown dropped";
}

TEST_F(OnlineEditing, InThePidViewAnEmmOfAScrambledServiceStays) {
    stream.siConfig[0].switches.Set(SiSwitch::SiBuffering);
    PassEverything();
    view.serviceView = false;
    const PassListRow emmRow = PidRow(PidIndex(0x0050));
    view.selected = emmRow;
    view.checks[emmRow] = false;
    ToggleOnlineFilter(Edit());
    EXPECT_EQ(prompter.Shown(),
              QStringList{"The PID (0x0050) is a EMM of a transport stream und could not be dropped!"});
    // The EMM survives the click because the second service, which uses the same CA system, still
    // passes.
    EXPECT_TRUE(Pid(0x0050).passed);
    EXPECT_EQ(Pid(0x0050).caSystemId, 0x0B00);

    // Held back by the CA selection, it is no longer the services' own, and may go.
    stream.siConfig[0].switches.Set(SiSwitch::CatConfiguration);
    prompter.messages.clear();
    view.checks[emmRow] = false;
    ToggleOnlineFilter(Edit());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(Pid(0x0050).passed);
    EXPECT_FALSE(Pid(0x0050).referenced);
}

// The cases run in order on the same two rows, so each starts from the remapping the one before it
// left. After "1FFF" has remapped the PID, the refused "-10" must leave it without a remapping,
// not with the old one.
TEST_F(OnlineEditing, RemappingTakesHexAndRefusesWhatIsNoPid) {
    PassEverything();
    struct Case {
        PassListRow row;
        QString text;
        bool remapped;
        int value;
        int warnings;
    };
    const int pidRow = PidIndex(0x0300);
    for (const auto& [row, text, remapped, value, warnings] : {
             // A new ID of 0 is a real value and doesn't mean "none"; 0xFFFF does, and empty input
             // reads as 0xFFFF. "-10" wraps to 0x10000 - 0x10 = 0xFFF0, which fits a 16-bit
             // Service-ID.
             Case{ServiceRow(0), "0", true, 0x0000, 0},
             Case{ServiceRow(0), "FFFF", false, 0, 0},
             Case{ServiceRow(0), "", false, 0, 0},
             Case{ServiceRow(0), "-10", true, 0xFFF0, 0},
             Case{PidRow(pidRow), "1FFF", true, 0x1FFF, 0},
             Case{PidRow(pidRow), "-10", false, 0, 1},
             Case{PidRow(pidRow), "2000", false, 0, 1},
             Case{PidRow(pidRow), "0x1234", true, 0x1234, 0},
             Case{PidRow(pidRow), "", false, 0, 0},
         }) {
        SCOPED_TRACE(text.toStdString());
        // The view has to match the kind of the selected row.
        view.serviceView = row.kind != Kind::Pid;
        view.selected = row;
        prompter.messages.clear();
        prompter.texts = {text};
        // The result is true for refused input as well; it is false below, where nothing is
        // selected.
        EXPECT_TRUE(EditOnlineRemapping(Edit()));
        EXPECT_EQ(prompter.messages.size(), static_cast<std::size_t>(warnings));
        if (row.kind == Kind::Service) {
            EXPECT_EQ(record().services[0].remapped, remapped);
            // The value column counts only when a remapping is expected; in the other cases it is
            // just a filler.
            if (remapped) {
                EXPECT_EQ(record().services[0].newServiceId, value);
            }
        } else {
            EXPECT_EQ(Pid(0x0300).remapped, remapped);
            if (remapped) {
                EXPECT_EQ(Pid(0x0300).newPid, value);
            }
        }
    }
    // The requests pile up over the whole loop, so the first belongs to the service row and the
    // last to the PID row.
    EXPECT_EQ(prompter.textRequests.front().caption, "Remapping for Service-ID (0x0010)");
    EXPECT_EQ(prompter.textRequests.back().caption, "Remapping for PID (0x0300)");

    view.selected.reset();
    prompter.messages.clear();
    EXPECT_FALSE(EditOnlineRemapping(Edit()));
    EXPECT_EQ(prompter.Shown(), QStringList{"Please select a PASS-PID!"});
}

TEST_F(OnlineEditing, ANewPidForAComponentGoesToEveryUserOfThePid) {
    PassEverything();
    record().services[1].pids.push_back({.kind = 6, .pid = 0x0102});  // shares the first service's audio
    // Dropped on purpose: the new PID must also set this second user of 0x0102 to passed.
    record().services[1].pids.back().passed = false;
    view.selected = ComponentRow(0, 2);
    prompter.texts = {"0777"};
    ASSERT_TRUE(EditOnlineRemapping(Edit()));
    for (const LivePidEntry* c :
         {&record().services[0].pids[2], &record().services[1].pids.back(), &Pid(0x0102)}) {
        EXPECT_TRUE(c->remapped);
        EXPECT_TRUE(c->passed);
        EXPECT_EQ(c->newPid, 0x0777);
    }
    // The row wasn't selected, but its text has to show the new PID too.
    EXPECT_THAT(view.texts[ComponentRow(1, 4)].toStdString(), testing::StartsWith("(0x0102 ==> 0x0777)"));
}

// A new PID on input B's page brings the passes of input B's PID list in line with its services, and leaves
// input A's list as it stands.
TEST_F(OnlineEditing, ANewPidForAComponentSyncsOnlyTheShownInput) {
    PassEverything();
    Pid(0x0101).passed = false;  // input A: a PID list that differs from its services
    LiveServiceEntry other = Service(0x30, 0x400);
    other.passed = true;
    for (LivePidEntry& c : other.pids)
        c.passed = true;
    services[1].services = {other};
    // Two of the three PIDs start dropped although the service passes them, so the list only
    // matches after a sync.
    for (const std::uint16_t pid : {0x0400, 0x0401, 0x0402})
        pids[1].pids.push_back({.pid = pid, .passed = pid == 0x0402});
    shown = {true, true, false, false};
    view.selected = ComponentRow(0, 2);
    prompter.texts = {"0777"};
    // The 1 selects input B, so component row (0, 2) means PID 0x0402 here and not input A's
    // 0x0102.
    ASSERT_TRUE(EditOnlineRemapping({stream, 0, 1, services, pids, shown, false, view, prompter}));
    EXPECT_TRUE(services[1].services[0].pids[2].remapped);
    EXPECT_TRUE(std::ranges::all_of(pids[1].pids, &LivePidEntry::passed));
    EXPECT_FALSE(Pid(0x0101).passed);
    EXPECT_FALSE(Pid(0x0102).remapped);
}

class ConflictResolution : public testing::Test {
protected:
    // Without a target the entry is a plain passed PID that keeps its own number, and newPid is 0.
    static LivePidEntry Passed(std::uint16_t pid, std::optional<std::uint16_t> remappedTo = {}) {
        return {
            .pid = pid, .passed = true, .remapped = remappedTo.has_value(), .newPid = remappedTo.value_or(0)};
    }

    LiveServicePage services;
    LivePidPage pids;
    ScriptedPrompter prompter;
};

TEST_F(ConflictResolution, TheLaterInputGivesWayFromItsOwnRange) {
    // Inputs A and B both pass Service-ID 0x10.
    for (const int input : {0, 1}) {
        LiveServiceEntry service{.serviceId = 0x10};
        service.passed = true;
        services[input].services = {service};
    }
    // Occupies 0x1800, the first ID of input B's range, so the search has to go on to 0x1801.
    LiveServiceEntry taken{.serviceId = 0x1800};
    taken.passed = true;
    services[2].services = {taken};
    ResolveIdConflicts(services, pids, prompter);
    EXPECT_FALSE(services[0].services[0].remapped);
    EXPECT_TRUE(services[1].services[0].remapped);
    EXPECT_EQ(services[1].services[0].newServiceId, 0x1801);
    EXPECT_TRUE(prompter.messages.empty());
}

// Two services of one input leave it with the Service-ID 0x0020: only the one that has it as its own moves.
TEST_F(ConflictResolution, AClashInsideOneInputMovesOnlyTheLaterService) {
    LiveServiceEntry moved{.serviceId = 0x10};
    moved.passed = true;
    moved.remapped = true;
    moved.newServiceId = 0x20;
    LiveServiceEntry own{.serviceId = 0x20};
    own.passed = true;
    services[0].services = {moved, own};
    ResolveIdConflicts(services, pids, prompter);
    EXPECT_EQ(services[0].services[0].newServiceId, 0x20);
    // Input A's replacements start at 0x1600, and that one is free.
    EXPECT_TRUE(services[0].services[1].remapped);
    EXPECT_EQ(services[0].services[1].newServiceId, 0x1600);
}

// Being remapped outweighs the input order: input A would normally keep its PID, but it is the
// plain one and moves to 0x1600, without a question.
TEST_F(ConflictResolution, APlainPidGivesWayToARemappedOne) {
    pids[0].pids = {Passed(0x0100)};
    pids[1].pids = {Passed(0x0200, 0x0100)};
    ResolveIdConflicts(services, pids, prompter);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(pids[0].pids[0].newPid, 0x1600);
    EXPECT_TRUE(pids[0].pids[0].remapped);
    EXPECT_EQ(pids[1].pids[0].newPid, 0x0100);
}

TEST_F(ConflictResolution, ARemappedPidIsRemappedAgainOnlyIfTheUserAgrees) {
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        // Rebuilt for each answer, since agreeing changes the entries.
        pids[0].pids = {Passed(0x0150, 0x0100)};
        pids[1].pids = {Passed(0x0200, 0x0100)};
        prompter.answers = {answer};
        prompter.messages.clear();
        ResolveIdConflicts(services, pids, prompter);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_THAT(prompter.messages[0].text.toStdString(),
                    testing::HasSubstr("PID (0x0200 == >0x0100) von Eingang B"));
        EXPECT_EQ(pids[0].pids[0].newPid, 0x0100);
        // Yes gives input B the first PID of its range, 0x1800; No leaves both inputs on 0x0100.
        EXPECT_EQ(pids[1].pids[0].newPid, answer == Answer::Yes ? 0x1800 : 0x0100);
    }
}

TEST(HexWords, ReadLikeTheInputDialogMeansThem) {
    EXPECT_EQ(ParseHexWord("1a2B"), 0x1A2B);
    EXPECT_EQ(ParseHexWord(" 0x10 "), 0x10);
    // Reading stops at the first character that isn't a hex digit; with no digit before it the
    // result is 0xFFFF, the value that removes a remapping.
    EXPECT_EQ(ParseHexWord("12zz"), 0x12);
    EXPECT_EQ(ParseHexWord("zz"), 0xFFFF);
    EXPECT_EQ(ParseHexWord(""), 0xFFFF);
    EXPECT_EQ(ParseHexWord("-10"), 0xFFF0);
    // Minus one wraps to 0xFFFF, so it can't be told apart from input without digits.
    EXPECT_EQ(ParseHexWord(" -0x1"), 0xFFFF);
    EXPECT_EQ(ParseHexWord("+1F"), 0x1F);
    EXPECT_EQ(ParseHexWord("-"), 0xFFFF);
}

}  // namespace
}  // namespace nexo::routing

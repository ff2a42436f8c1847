// A card's programming over a line that copies a reply, where the refusal of the last parameter write comes
// behind the copy that stood in for its answer and is asked about only at the frame after the card's
// restart. Times are from the run's first frame, on a line whose first look has ended.
#include "cards/qam/twin4_window.h"
#include "support/card_window_fixture.h"

namespace nexo {
namespace {

class HostileCardRuns : public CardWindowFixture {
protected:
    // A type-118 twin card that makes its own NIT: its programming writes the parameter block (03) twice,
    // 2.5 s apart.
    void OpenTwinWithNit() {
        AddCard(kSlot, 118);
        card.tsIdB = 1079;
        card.onIdB = 1;
        card.programNameA.Set("ARD Digital");
        project.projectData.nitFlags.Set(NitFlag::CableNit);
        OpenWindow<Karte_D_Twin4_Sheet>();
        Click(*window, "program");
        ASSERT_THAT(prompter.Shown(), testing::IsEmpty());
        clock.Advance(30s);
        project.MarkSaved();
        start = clock.Now();
        headEnd.log.Clear();
        prompter.onShow = [this](const Message&) { questions.push_back(clock.Now() - start); };
    }

    // From now on: when each parameter write goes out.
    void RecordWrites() {
        headEnd.Inject(sim::Fault::Silence)
            .On({.where =
                     [this](const sim::Request& request) {
                         if (request.command == kWriteBlock)
                             writes.push_back(clock.Now() - start);
                         return false;
                     }})
            .Always();
    }

    static constexpr int kWriteBlock = 0x03;
    Milliseconds start{};
    std::vector<Milliseconds> questions;
    std::vector<Milliseconds> writes;
};

// The first parameter write (0 ms) is answered at once and its answer comes again 2510 ms later; the second
// (2500 ms) takes that copy (2510 ms) for its answer, and the card refuses it 40 ms after it. The card is
// given 3 s and 4 s to restart; the read of its state that follows (9510 ms) finds the refusal on the line,
// which contradicts an answer that may have been a copy, and asks about it once the line is quiet (9530 ms).
// No fails the read, and with it the programming that the refused write belongs to: the run is not done, so
// it does not mark the project changed, as a refusal of any other frame of the run leaves it.
TEST_F(HostileCardRuns, NoToARefusedLastWriteFailsTheProgramming) {
    OpenTwinWithNit();
    RecordWrites();
    headEnd.Inject(sim::Fault::DoubledReply).DelayMs(2510).On({.command = kWriteBlock});
    headEnd.Inject(sim::Fault::Refuse).DelayMs(40).On({.command = kWriteBlock}).After(1);
    prompter.answers = {Answer::No};

    Click(*window, "program");
    EXPECT_EQ(writes, (std::vector{0ms, 2500ms}));
    EXPECT_EQ(questions, std::vector{9530ms});
    EXPECT_EQ(prompter.messages.at(0).caption, "Communication error! (0x05)");
    EXPECT_EQ(headEnd.log.Count({.command = 0xE8}), 0);
    EXPECT_FALSE(project.IsModified());
}

// The same refusal of another frame of the run, a parameter group (6D) refused at once: No fails the
// programming, and the project is not marked changed.
TEST_F(HostileCardRuns, NoToARefusedGroupFailsTheProgramming) {
    OpenTwinWithNit();
    headEnd.Inject(sim::Fault::Refuse).On({.command = 0xE7, .group = 0x6D});
    prompter.answers = {Answer::No};

    Click(*window, "program");
    EXPECT_EQ(questions, std::vector{0ms});
    EXPECT_EQ(headEnd.log.Count({.command = kWriteBlock}), 0);
    EXPECT_FALSE(project.IsModified());
}

}  // namespace
}  // namespace nexo

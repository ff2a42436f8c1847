// Devices that answer nonsense: on the wire, and inside frames and blocks whose sums are right.
#include "app/damage_fixture.h"
#include "core/exchange/sequences/whole_card.h"
#include "core/link/card_commands.h"
#include "core/project/card_stream_record.h"
#include "measurement/signal_quality_dialogs.h"
#include "planning/runs/unit_reading.h"
#include "supervision/logbook/logbook_transfer.h"
#include "supervision/status/status_details.h"
#include "supervision/status/status_poll.h"

namespace nexo {
namespace {

namespace command = sim::command;

// A line that damages every reply.
class NoisyLine : public sim::SerialEndpoint {
public:
    NoisyLine(sim::HeadEnd& headEnd, Mutator& mutator) : SerialEndpoint(headEnd), mutator_(mutator) {}

    sim::Chunks Write(sim::ByteSpan bytes) override {
        // The head end receives the request undamaged; only the way back is noisy, chunk by chunk,
        // and the number of chunks stays the same.
        sim::Chunks chunks = SerialEndpoint::Write(bytes);
        for (sim::Chunk& chunk : chunks)
            chunk.bytes = mutator_.Damaged(chunk.bytes);
        return chunks;
    }

private:
    Mutator& mutator_;
};

TEST_F(DamageFixture, AFrameThatIsNotTakenLeavesTheProjectAlone) {
    const SlotId slot{0, 0};
    Plan(slot, 112);
    ports.serialDevices["COM1"] = [&] { return std::make_unique<NoisyLine>(headEnd, mutator); };
    int failures = 0;
    for (int round = 0; round < Mutator::Rounds(100); ++round) {
        // Makes the project's copy differ from the card, so that a partly accepted frame would
        // show as a change.
        mutator.Scramble(WritableBytesOf(project.Card(slot)));
        const CardRecord before = project.Card(slot);
        if (ReadCardParameters(link, slot).Failed()) {
            ++failures;
            ASSERT_TRUE(SameBytes(project.Card(slot), before)) << "round " << round;
        }
    }
    // Without a single failed read the comparison above would never have run.
    EXPECT_GT(failures, 0);
}

TEST_F(DamageFixture, ARefusalThatTheLinkDoesNotAskAboutIsStillReported) {
    const SlotId slot{0, 2};
    Plan(slot, 209);
    headEnd.Inject(sim::Fault::Refuse).Status(sim::status::kUnknownCommand).On({.slot = slot.slot}).After(1);
    EXPECT_EQ(ReadWholeCard(link, slot, progress, settings), CardReadResult::Incomplete);

    // Only the simulated card is gone; the project still plans type 209 here, so the programming
    // goes out to an empty slot.
    headEnd.UnitAt(project.AddressOf(slot.unit)).Remove(slot.slot);
    EXPECT_FALSE(ProgramWholeCard(link, slot, progress, settings));
    // The texts count from 1, so slot {0, 2} appears as base unit 1, card 3. The first message
    // comes from the read, the second from the programming.
    EXPECT_THAT(prompter.Shown(),
                testing::ElementsAre("1. Base-unit, 3. Plug-in card:\n\nError during data communication!",
                                     "1. Base-unit, 3. Plug-in card:\n\nThe card is not addressable!"));
}

// One unit after the other, until every card type has had its turn.
class DamagedReplies : public DamageFixture, public testing::WithParamInterface<int> {
public:
    // Static, because the suite is instantiated before any fixture object exists.
    static int UnitCount() { return UnitsOfEveryCardType().size(); }

protected:
    DamagedReplies() {
        for (int slot = 0; const CardTypeCode type : types) {
            sim::Card& card = Plan({0, slot++}, type);
            // Tables and XML are spoiled in the card itself, so that their blocks still carry a
            // matching CRC. Damage done to the finished block in SpoiltReply would break the CRC,
            // and the contents would not be taken in.
            card.tables.spoilAnswer = card.xml.spoilAnswer = [this](Bytes& answer) { Spoil(answer, 4, 12); };
        }
        headEnd.Script({}, [this](const sim::Request& request) { return SpoiltReply(request); });
    }

    // Mostly behind the header and at the same length, so that the read goes on and takes the nonsense in.
    void Spoil(Bytes& data, std::size_t header, int oneIn) {
        // With oneIn 3, one answer in 30 is damaged anywhere, header included; a third of the
        // others is scrambled behind the header; and 3 / 4 + 1 is 1, so Below gives 0 and the
        // remainder gets an overwrite. With 12 the odds are 1 in 120, 1 in 12 and 1 in 4, which
        // leaves about two thirds as they were.
        if (mutator.Below(oneIn * 10) == 0)
            data = mutator.Damaged(data);
        else if (data.size() > header && mutator.Below(oneIn) == 0)
            mutator.Scramble(std::span(data).subspan(header));
        else if (data.size() > header && mutator.Below(oneIn / 4 + 1) == 0)
            mutator.Overwrite(std::span(data).subspan(header), 1);
    }

    std::optional<sim::Reply> SpoiltReply(const sim::Request& request) {
        std::optional<sim::Reply> reply = headEnd.Answer(request);
        const bool identifies = request.command == command::kIdentify;
        const bool hasCrc = request.command == command::kTableBlock || request.command == command::kXmlBlock;
        // Identification stays true, so that the cards are still recognised as the planned types.
        // Replies about a slot have 3 bytes treated as header, others none; where the head end
        // gives no reply, there is nothing to spoil.
        if (reply && !identifies && !hasCrc)
            Spoil(reply->data, request.Slot() ? 3 : 0, 3);
        return reply;
    }

    // Initialised before the constructor body, which needs it, and copied because the list it
    // comes from is a temporary.
    const std::vector<CardTypeCode> types = UnitsOfEveryCardType()[GetParam()];
};

TEST_P(DamagedReplies, ACardIsReadWholeOrNotAtAll) {
    for (int round = 0; round < Mutator::Rounds(1) && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        for (const SlotId slot : project.AllSlots()) {
            const CardRecord card = project.Card(slot);
            // A copy to compare with after the read; as_const picks the const accessor, so looking
            // does not go through the writable one.
            const auto stream = std::make_unique<CardStreamRecord>(std::as_const(project).Stream(slot));
            prompter.messages.clear();
            const CardReadResult result = ReadWholeCard(link, slot, progress, settings);
            if (result == CardReadResult::Done || result == CardReadResult::NoCard)
                continue;
            SCOPED_TRACE(int{headEnd.CardAt(project.AddressOf(0), slot.slot).type});
            EXPECT_FALSE(prompter.messages.empty()) << "last request: " << headEnd.log.Hex().back();
            EXPECT_TRUE(SameBytes(project.Card(slot), card));
            EXPECT_TRUE(SameBytes(std::as_const(project).Stream(slot), *stream));
        }
        ReadBaseUnit({link, settings, progress}, 0);
        List();
        SaveAndLoad();
        headEnd.log.Clear();
    }
    Show();
}

TEST_P(DamagedReplies, StatusLogbookAndSignalQualityAreShown) {
    for (int round = 0; round < Mutator::Rounds(1); ++round) {
        ReadUnitStatus(link, 0);
        ReadUnitTemperature(link, 0);
        KopfstellenstatusdetailDlg(project, 0).show();
        for (int index = 0; const CardTypeCode type : types) {
            const SlotId slot{0, index++};
            // A failed read still sends an empty logbook through the formatter.
            FormatLogbookFile(ReadCardLogbook(link, slot, progress).value_or(CardLogbook()), type);
            BitfehlermessungDlg(context, slot, round % 2).Tick();
            if (IsStreamCard(type))
                Bitfehler_Multi_Dlg(context, slot, round % 2).Tick();
        }
        headEnd.log.Clear();
    }
}

// Range leaves out its end: three units give the parameters 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(Unit, DamagedReplies, testing::Range(0, DamagedReplies::UnitCount()));

}  // namespace
}  // namespace nexo

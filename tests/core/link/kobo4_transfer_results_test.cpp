// What a file transfer with the network bus controller returns when a device's reply that contradicts an
// earlier answer is asked about before the controller's first frame: its own results (0, 1, 248, 257 to
// 265), never a card's status.
#include "core/link/kobo4_files.h"
#include "core/link/recorded_line.h"

namespace nexo {
namespace {

using sim::Fault;

class Kobo4TransferResults : public RecordedLine {};

// A quiet line starts to double, copies 20 ms late; the second of two like one-block tables to slot 2 takes
// the copy of the first's acknowledgement, and the card refuses it 20 ms after it (AA 55 04 01 04 05 F2).
// A second later the user exports x.dat (2500 bytes) or imports it. Before the open (D9) goes out, the user
// is asked "Communication error! (0x05)". No ends the transfer with 1; so does Yes where the table sent again
// is refused once more and the user then says No. No open goes out, and no file is written on either side.
TEST_P(Kobo4TransferResults, NoToAContradictionFailsTheTransferWithItsOwnResult) {
    const struct {
        bool exports;
        std::vector<Answer> answers;
        int refusals;
    } cases[] = {
        {true, {Answer::No}, 1},
        {false, {Answer::No}, 1},
        {true, {Answer::Yes, Answer::No}, 2},
    };
    for (const auto& [exports, answers, refusals] : cases) {
        SCOPED_TRACE(testing::Message() << (exports ? "export " : "import ") << answers.size());
        WriteFile("x.dat", std::string(2500, 'x'));
        sim::NetworkService& controller = headEnd.BusController().network;
        controller.files.erase("x.dat");
        if (!exports)
            controller.files["x.dat"] = sim::Bytes(2500, 'y');
        const Kobo4Import import{Kobo4Import::Folder::Top, "x.dat"};
        QFile::remove(ImportPath(folder, import));
        Quiet();
        headEnd.Inject(Fault::DoubledReply).DelayMs(20).Always();
        Record();
        headEnd.Inject(Fault::Refuse).DelayMs(20).On({.command = kTable}).After(1).Times(refusals);
        prompter.answers = {answers.begin(), answers.end()};

        ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
        ASSERT_TRUE(WriteShortTable(kTableSlot, 1).Ok());
        clock.Advance(1s);
        const CommandResult result = exports
                                         ? TransferKobo4File(link, {Kobo4TransferKind::DataFolder, "x.dat"})
                                         : TransferKobo4File(link, import);
        EXPECT_EQ(result.Number(), CommandResult::Failure);
        EXPECT_EQ(std::ranges::count(prompter.messages, "Communication error! (0x05)", &Message::caption),
                  refusals);
        EXPECT_EQ(headEnd.log.Count({.command = sim::command::kOpenFile}), 0);
        EXPECT_EQ(controller.files.contains("x.dat"), !exports);
        EXPECT_FALSE(QFile::exists(ImportPath(folder, import)));
    }
}

INSTANTIATE_TEST_SUITE_P(Network, Kobo4TransferResults, testing::Values(Transport::Tcp), NameOf);

}  // namespace
}  // namespace nexo

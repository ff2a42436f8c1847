// A head-end on every transport whose frames to the unit and questions to the user are recorded with their
// times, on a line that has shown nothing yet: for tests that script what a line does to replies.
#pragma once

#include "core/exchange/tables/table_transfer.h"
#include "core/exchange/xml/xml_transfer.h"
#include "core/link/card_commands.h"
#include "support/every_transport.h"

namespace nexo {

struct SentFrame {
    int command;
    Milliseconds at;

    bool operator==(const SentFrame&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const SentFrame& sent) {
        return out << std::hex << sent.command << std::dec << " at " << sent.at.count() << " ms";
    }
};

class RecordedLine : public OverEveryTransport {
protected:
    static constexpr SlotId kGroupSlot{0, 0};
    static constexpr SlotId kTableSlot{0, 1};
    static constexpr SlotId kXmlSlot{0, 2};
    static constexpr SlotId kOtherTableSlot{0, 3};
    static constexpr int kIdentity = sim::command::kReadCardIdentity;
    static constexpr int kGroup = sim::command::kParameterGroup;
    static constexpr int kTable = sim::command::kTableBlock;
    static constexpr int kXml = sim::command::kXmlBlock;
    static constexpr Milliseconds kQuiet = CopiedReplies::kQuietGap;

    RecordedLine() {
        AddCard(kGroupSlot, 112);
        AddCard(kTableSlot, 248);
        AddCard(kXmlSlot, 200);
        AddCard(kOtherTableSlot, 248);
        headEnd.ScriptGroup(0x10, {0x9F});
    }

    // A line that was read empty a while ago, and of which nothing is remembered.
    void Fresh() {
        clock.Advance(30s);
        headEnd.ClearFaults();
        ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
        clock.Advance(30s);
        link.line.copies = {};
        prompter.messages.clear();
        sends.clear();
        questions.clear();
    }

    // A fresh line whose first look has ended without a copy.
    void Quiet() {
        Fresh();
        ASSERT_TRUE(ReadCardIdentity(link, kGroupSlot).Ok());
        clock.Advance(10s);
    }

    Milliseconds Even() const { return GetParam() == Transport::Tcp ? 3100ms : 3000ms; }
    Milliseconds Odd() const { return GetParam() == Transport::Tcp ? 3100ms : 5000ms; }

    // From now on: when each frame to the unit goes out, and when each question is asked.
    void Record() {
        headEnd.log.Clear();
        start = clock.Now();
        headEnd.Inject(sim::Fault::Silence)
            .On({.where =
                     [this](const sim::Request& request) {
                         if (request.address != sim::kControllerAddress)
                             sends.push_back({request.command, clock.Now() - start});
                         return false;
                     }})
            .Always();
        prompter.onShow = [this](const Message&) { questions.push_back(clock.Now() - start); };
    }

    // A status table of one block, as like any other with as many PIDs.
    CommandResult WriteShortTable(SlotId slot, int pids) {
        live.dataRateLists[0].pids.assign(pids, 0x100);
        const TableItem items[] = {OfInput(TableTag::DataRates, 0)};
        return WriteTable(link, slot, TableClass::Status, items);
    }

    std::size_t TablesOn(SlotId slot) { return headEnd.UnitAt(1).CardAt(slot.slot).tables.written.size(); }
    sim::XmlMemory& XmlOn(SlotId slot) { return headEnd.UnitAt(1).CardAt(slot.slot).xml; }

    std::vector<SentFrame> sends;
    std::vector<Milliseconds> questions;
    Milliseconds start{};
};

// The same, for tests of XML documents: section "input 1" goes in three blocks (B1, B2, B3).
class RecordedXmlLine : public RecordedLine {
protected:
    static constexpr XmlSectionId kSection{XmlSection::Input, 0};

    // When a send without an answer goes again: 1.2 s after its time-out.
    Milliseconds Repeat() const { return Odd() + 1200ms; }

    // The text that a clean line leaves on the card.
    std::string CleanWrite() {
        EXPECT_TRUE(TransferCardXml(link, kXmlSlot, XmlDirection::Write, kSection).Ok());
        EXPECT_EQ(headEnd.log.Count({.command = kXml}), 3);
        return XmlOn(kXmlSlot).documents.back();
    }

    // The line loses every XML request that goes out from `from` until `until` (a poll only, where
    // `pollsOnly`).
    void LoseRequestsBetween(Milliseconds from, Milliseconds until, bool pollsOnly = false) {
        headEnd.Inject(sim::Fault::Silence)
            .On({.command = kXml,
                 .where =
                     [=, this](const sim::Request& request) {
                         const Milliseconds at = clock.Now() - start;
                         const bool poll = request.data.size() == 6 && request.data[1] == 0;
                         return at >= from && at < until && (poll || !pollsOnly);
                     }})
            .Always();
    }

    static std::vector<SentFrame> Xml(std::initializer_list<Milliseconds> times) {
        std::vector<SentFrame> frames;
        for (const Milliseconds at : times)
            frames.push_back({kXml, at});
        return frames;
    }
};

}  // namespace nexo

// What the link remembers of the line that it talks over, in one place: the facts that decide how long a
// frame waits before it goes out, how long an exchange listens after its answer, which replies that come
// unasked are asked about, and what a transfer without offsets must start again. docs/protocol.md ("What the
// link keeps about a line") says why each is kept. Exchanges write it; transfers ask it what happened.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/link/command_result.h"
#include "core/link/owed_replies.h"
#include "core/project/slot_id.h"

namespace nexo {

// A table or an XML document that went to a card whole, or a file exported to the network bus controller.
// The blocks of a table or a document carry no offset: where a reply that comes later contradicts the answer
// to one of them, only the transfer sent again from its start mends what the card holds (a table's CRCs go
// on from block to block; an XML block lands at the end of the card's text). An export's open empties the
// file that its blocks then fill: it goes again whole, or not at all.
struct SentTransfer {
    std::vector<Byte> commands;  // of its frames
    Byte address = 0;
    std::optional<Byte> slotNumber;  // none for the controller's own frames
    std::optional<SlotId> card;      // as the question names it
    QString section;                 // of an XML document, as the question names it; empty for a table
    // From its first block's send to its last block's answer.
    Milliseconds from{};
    Milliseconds to{};
    std::function<CommandResult()> sendAgain;
};

class LineMemory {
public:
    // The replies owed to sends that timed out, until they come or are overdue.
    OwedReplies owed;
    // The replies taken lately and whether their copies have come, what the line has shown of copies, and a
    // reply that contradicts an answer taken.
    CopiedReplies copies;
    // What the line delivered behind an answer, in the same read: the next exchange judges it before its
    // frame goes out.
    Bytes unread;
    // The tables, XML documents and exports that went lately, for as long as a contradicting reply may come.
    std::vector<SentTransfer> transfers;

    // Remembers a transfer that has ended at `transfer.to`, and forgets those whose frames no reply can
    // contradict any more: an answer stays open to contradiction for as long as a reply is owed to a send
    // (CopiedReplies::OpenUntil).
    void Ended(SentTransfer transfer) {
        std::erase_if(transfers, [&](const SentTransfer& sent) {
            return sent.to + OwedReplies::kOwedFor < transfer.to;
        });
        transfers.push_back(std::move(transfer));
    }

    // The exchanges go over this line now (see CopiedReplies::OnLine): what another line delivered and left
    // unread is forgotten with it, once it has been judged (UseLine); a reply that contradicts is kept.
    void OnLine(const QString& line, const void* opened) {
        if (copies.OnLine(line, opened)) {
            unread.clear();
            owed.OnAnotherLine();
        }
    }

    // What happens on the line that a transfer without offsets must know of, in one log: a transfer takes a
    // moment and later asks whether an event happened since.
    enum class Event {
        // A frame went out again after a send whose answer was missing or damaged, or may have been a copy:
        // the device may have carried it out twice. A transfer whose blocks carry no offset can't go on.
        SentAgainUnsure,
        // Blocks of another table went again to a card while one of its tables was between two blocks: the
        // chain of CRCs of that table is broken, and it starts again from its first block.
        TableChainBroken,
        // A whole XML document went again to a card while another was on its way to it: that one's blocks so
        // far are in the card's text before it, and it starts again from its start.
        XmlDocumentBroken,
        // An answer was taken that was like a reply taken before it whose copy may still have come: it may
        // have been that copy.
        TakenLikeAnEarlier,
        // The user's Yes to a refusal sent its frame again.
        RefusalSentAgain,
        // The user said No to a reply that contradicts an answer taken: a run that passes over the failure
        // of some of its commands fails all the same (see ContradictionWatch).
        ContradictionDeclined,
    };
    static constexpr std::size_t kEvents = 6;
    using Moment = std::array<int, kEvents>;

    void Happened(Event event) { ++log_[static_cast<std::size_t>(event)]; }
    [[nodiscard]] Moment Now() const { return log_; }
    [[nodiscard]] bool HappenedSince(Moment since, Event event) const {
        const auto at = static_cast<std::size_t>(event);
        return log_[at] != since[at];
    }

private:
    Moment log_{};
};

}  // namespace nexo

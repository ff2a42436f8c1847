// One simulated card, and the parameter groups that it was sent.
#pragma once

#include "support/fixture.h"

namespace nexo {

class GroupFixture : public Fixture {
protected:
    static constexpr SlotId kSlot{0, 2};

    // Gives the card another type and firmware, and forgets what was sent.
    void Become(CardTypeCode type, Byte minor = 0x40, Byte major = 0x40) {
        device.type = card.cardType = type;
        device.firmware = {major, minor};
        project.SlotInfo(kSlot) = {type, major, minor};
        headEnd.log.Clear();
    }

    // Each as its code and data, e.g. "35 01 00 12 34".
    std::vector<std::string> TakeSent() {
        std::vector<std::string> groups;
        for (const sim::Request& request : headEnd.log.Find()) {
            if (!request.Group())
                continue;
            QByteArray bytes(1, char(*request.Group()));
            bytes.append(AsChars(request.GroupData()));
            groups.push_back(bytes.toHex(' ').toUpper().toStdString());
        }
        headEnd.log.Clear();
        return groups;
    }

    // By position, so that the views are tested along with the groups.
    void Put(std::size_t offset, const char* hex) {
        std::ranges::copy(Hex(hex), WritableBytesOf(card).begin() + offset);
    }
    Bytes At(std::size_t offset, std::size_t size) const {
        return ToBytes(BytesOf(card).subspan(offset, size));
    }

    sim::Card& device = AddCard(kSlot, 112);
    CardRecord& card = project.Card(kSlot);
};

}  // namespace nexo

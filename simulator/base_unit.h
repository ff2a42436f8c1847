// A base unit with its slots.
#pragma once

#include <array>

#include "simulator/card.h"

namespace nexo::sim {

enum class UnitKind { Pikko, Karst, Lisse, Solis, Duett };

class BaseUnit : public Device {
public:
    BaseUnit(int address, UnitKind kind);

    // Slots count from 0. Both throw for a slot that the unit lacks, CardAt also for an empty one.
    Card& Insert(int slot, int cardType, Version firmware = kCurrentCardFirmware);
    Card& CardAt(int slot) { return cards_.at(slot); }
    void Remove(int slot) { cards_.erase(slot); }

    SatInputs satInputs;
    std::optional<std::string> description;
    Bytes settings = {0x28, 0x15};  // The switch bytes; bit 7 of the first: two power supplies.
    int statusByte = 0;             // Bits 0 and 1: power supplies; bit 3: fan.
    std::array<int, 2> temperatures = {38, 41};

    // The multiswitch box is addressed as slot 0, so it can be read only while that slot is empty.
    std::optional<Bytes> multiswitch;

private:
    Reply AnswerOwnCommand(const Request& request) override;
    Reply AnswerForSlot(int slot, const Request& request);
    Reply ReadDescription(const Request& request) const;
    void WriteSettings(int first, int second);
    Bytes StatusBytes() const;

    int slotCount_;
    std::map<int, Card> cards_;
};

}  // namespace nexo::sim

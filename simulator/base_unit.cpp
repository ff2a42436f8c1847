/*
 * Simulates the unit that carries the cards. Requests that Device does not answer itself arrive in
 * AnswerOwnCommand; those that name a slot go on to the card there, or get the reply of an empty
 * slot, and the rest concern the unit's own fields. These are public, so a value set directly
 * shows in the next reply.
 */
#include "simulator/base_unit.h"

#include <stdexcept>

namespace nexo::sim {
namespace {

struct Model {
    int idCode;
    int slotCount;
};

// The rows follow the order of UnitKind: Duett has the value 4 and so gets id 0x6006 and two
// slots. A new kind needs its row at the same position; at() throws for a kind without one.
Model ModelOf(UnitKind kind) {
    constexpr std::array<Model, 5> kModels = {
        {{0x6001, 5}, {0x6004, 8}, {0x6005, 8}, {0x6008, 1}, {0x6006, 2}}};
    return kModels.at(static_cast<int>(kind));
}

constexpr int kMostSlots = 8;
constexpr int kMultiswitchType = 0x30;
constexpr std::size_t kMultiswitchSize = 7;
constexpr std::size_t kDescriptionSize = 16;

// The first byte of a settings frame says what the frame sets; with neither bit it is a baud-rate code.
constexpr int kSetsSwitches = 0x08;
constexpr int kSetsPowerSupplies = 0x40;
constexpr int kTwoPowerSupplies = 0x80;

}  // namespace

BaseUnit::BaseUnit(int address, UnitKind kind)
    : Device(address, ModelOf(kind).idCode, {0x20, 0x40}), slotCount_(ModelOf(kind).slotCount) {}

Card& BaseUnit::Insert(int slot, int cardType, Version firmware) {
    if (slot < 0 || slot >= slotCount_)
        throw std::out_of_range("the base unit has no such slot");
    // Inserting into an occupied slot replaces the old card together with all it was programmed
    // with.
    return cards_.insert_or_assign(slot, Card(cardType, firmware, slot)).first->second;
}

Reply BaseUnit::AnswerOwnCommand(const Request& request) {
    if (const auto slot = request.Slot())
        return AnswerForSlot(*slot, request);
    switch (request.command) {
    case command::kReadSatInput: return ReadSatInput(satInputs, request);
    case command::kWriteSatInput: return WriteSatInput(satInputs, request);
    case command::kReadDescription: return ReadDescription(request);
    case command::kWriteDescription: description = TextOf(From(request.data, 1)); return {};
    case command::kReadSettings: return Reply::Data(settings);
    case command::kWriteSettings: WriteSettings(At(request.data, 0), At(request.data, 1)); return {};
    case command::kReadStatus: return Reply::Data(StatusBytes());
    case command::kReadMonitoring:
        return Reply::Data(Packer().Byte(temperatures[0]).Zeros(1).Byte(temperatures[1]).Zeros(1).Done());
    case command::kWriteCardTypes: return {};
    default: return Reply::Status(status::kUnknownCommand);
    }
}

Reply BaseUnit::AnswerForSlot(int slot, const Request& request) {
    // This comes before the card lookup, so such a write reaches the multiswitch even if a card
    // occupies the slot.
    if (request.command == command::kWriteParameters && At(request.data, 1) == kMultiswitchType) {
        multiswitch = Slice(request.data, 2, kMultiswitchSize);
        return {};
    }
    if (cards_.contains(slot))
        return cards_.at(slot).Answer(request);

    Packer data;
    data.Byte(slot + 1);
    if (request.command == command::kReadCardIdentity)
        return Reply::Data(data.Zeros(5).Done());
    if (request.command != command::kReadParameters)
        return Reply::Status(status::kNoCard);
    if (slot == 0 && multiswitch)
        data.Byte(kMultiswitchType).Add(*multiswitch);
    // With the box this is slot number 1, type 0x30, 7 bytes and 6 zeros; the reply has 15 bytes
    // in either case.
    return Reply::Data(Slice(data.Done(), 0, 15));
}

Reply BaseUnit::ReadDescription(const Request& request) const {
    const std::string text = description.value_or(std::string(kDescriptionSize, '\xFF'));
    return Reply::Data(Packer().Byte(At(request.data, 0)).Field(text, kDescriptionSize).Done());
}

void BaseUnit::WriteSettings(int first, int second) {
    // Bit 7 survives a switch write and is all that a power-supply write changes: from 0x28, a
    // write of 0xC0 gives 0xA8, and a following 0x08 gives 0x88.
    const int before = At(settings, 0);
    if (first & kSetsSwitches)
        settings = Packer().Byte(first | (before & kTwoPowerSupplies)).Byte(second).Done();
    else if (first & kSetsPowerSupplies)
        settings.at(0) = (before & ~kTwoPowerSupplies) | (first & kTwoPowerSupplies);
    else
        SwitchBaudRate(first, 6);
}

Bytes BaseUnit::StatusBytes() const {
    Packer bytes;
    // The reply has 17 bytes for every model: two for each of 8 slots, 0xFF where no card sits,
    // then the unit's own.
    for (int slot = 0; slot < kMostSlots; ++slot)
        bytes.Add(cards_.contains(slot) ? Slice(cards_.at(slot).StatusBytes(), 0, 2) : Bytes{0xFF, 0xFF});
    return bytes.Byte(statusByte).Done();
}

}  // namespace nexo::sim

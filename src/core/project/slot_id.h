// The size of a head-end, and how its parts are addressed. Indices count from 0; texts and frames from 1.
#pragma once

#include <array>
#include <compare>

#include "platform/bytes.h"

namespace nexo {

constexpr int kMaxUnits = 20;
constexpr int kSlotsPerUnit = 8;
constexpr int kMaxSplitters = 20;
constexpr int kSatInputsPerUnit = 16;
constexpr int kMaxCardChannels = 4;  // A, B and the two extension channels of the quad cards

struct SlotId {
    int unit = 0;
    int slot = 0;

    constexpr int UnitNumber() const { return unit + 1; }
    constexpr int SlotNumber() const { return slot + 1; }
    constexpr auto operator<=>(const SlotId&) const = default;
};

// All that a project has room for, whether their units are in use or not.
inline constexpr auto kEverySlot = [] {
    std::array<SlotId, kMaxUnits * kSlotsPerUnit> all;
    for (int i = 0; SlotId & id : all) {
        id = {i / kSlotsPerUnit, i % kSlotsPerUnit};
        ++i;
    }
    return all;
}();

// The two halves of a twin card.
enum class Channel { A, B };
inline constexpr std::array kBothChannels = {Channel::A, Channel::B};

constexpr int IndexOf(Channel channel) {
    return static_cast<int>(channel);
}

constexpr Channel OtherChannel(Channel channel) {
    return channel == Channel::A ? Channel::B : Channel::A;
}

using BusAddress = Byte;
constexpr BusAddress kOnlyDeviceAddress = 0;  // answered by whichever single device is connected
constexpr BusAddress kFirstUnitAddress = 1;
constexpr BusAddress kLastUnitAddress = 20;
constexpr BusAddress kFirstSplitterAddress = 31;
constexpr BusAddress kLastSplitterAddress = 50;
constexpr BusAddress kUnassignedAddress = 241;  // a base unit as delivered
constexpr BusAddress kControllerAddress = 242;

}  // namespace nexo

// The option bytes of the twin and twin-4 QAM modulators. The lists of the MTP function are in mtp_lists.h.
#pragma once

#include "core/project/card_record.h"
#include "core/project/stream_routing.h"

namespace nexo {

enum class CaProcessing : Byte {
    // Set on the wire, to say how many channels follow.
    OneChannelForm = 0x01,
    TwoChannelForm = 0x02,

    ChannelB = 0x20,
    ChannelA = 0x80,  // or both, on the cards with one descriptor
};

using TwinRemaps = std::array<RemapPair, 4>;  // 0 to 0 is no remapping

// The CA descriptor that a card processes, and the PID remapping of the twin cards. The remapping pairs are
// the first four of MtpLists::remaps, without its count.
struct TwinOptionsView {
    Reserved<261> common0;
    Flags<CaProcessing> caProcessing;
    OperatorIdPair caDescriptorA;
    Reserved<486> common266;
    TwinRemaps remapsA;
    Reserved<290> common768;
    OperatorIdPair caDescriptorB;
    Reserved<500> common1062;
    TwinRemaps remapsB;

    auto& CaDescriptor(Channel channel) { return channel == Channel::A ? caDescriptorA : caDescriptorB; }
    auto& CaDescriptor(Channel channel) const {
        return channel == Channel::A ? caDescriptorA : caDescriptorB;
    }
    TwinRemaps& Remaps(Channel channel) { return channel == Channel::A ? remapsA : remapsB; }
    const TwinRemaps& Remaps(Channel channel) const { return channel == Channel::A ? remapsA : remapsB; }
};

NEXO_FIELD_AT(TwinOptionsView, caDescriptorA, 262);
NEXO_FIELD_AT(TwinOptionsView, remapsA, 752);
NEXO_FIELD_AT(TwinOptionsView, caDescriptorB, 1058);
NEXO_FIELD_AT(TwinOptionsView, remapsB, 1562);

// The entries in use come first and carry kPidMarker; the others are 0.
using PidFilterList = std::array<Le16, 10>;

// The twin-4 card without the MTP function.
struct PidFilterView {
    Reserved<266> common0;
    PidFilterList dropA;
    Reserved<776> common286;
    PidFilterList passB;

    PidFilterList& operator[](Channel channel) { return channel == Channel::A ? dropA : passB; }
    const PidFilterList& operator[](Channel channel) const { return channel == Channel::A ? dropA : passB; }
};

NEXO_FIELD_AT(PidFilterView, passB, 1062);

}  // namespace nexo

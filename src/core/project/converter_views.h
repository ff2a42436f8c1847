// The settings of the cards with an analogue TV output: DVB-to-PAL converters and analogue twins. Most of
// them are read from a card and written back without being interpreted.
#pragma once

#include "core/project/card_record.h"

namespace nexo {

// The card's own description of what a channel converts.
struct ServiceSelection {
    std::array<Byte, 2> head;
    Reserved<6> details;

    bool IsSet() const { return head[0] != 0 && head[1] != 0; }
};

using SelectionExtension = Reserved<3>;  // only the newer twins have it

enum class PalOption : Byte { HasSecondBlock = 0x40 };

struct PalOptionBlock {
    Flags<PalOption> flags;
    Reserved<23> settings;
};

// In the flags of channel B.
inline constexpr auto kUsesStreamOfChannelA = static_cast<ChannelFlag>(0x20);

struct DvbPalView {
    template <bool kConst>
    struct BasicChannel {
        template <typename T>
        using Ref = std::conditional_t<kConst, const T, T>&;

        Ref<ProgramName> serviceName;
        Ref<Byte> serviceInfo;  // as the card last reported it
        Ref<Byte> channelSetting;
        Ref<ServiceSelection> selection;
        Ref<SelectionExtension> selectionExtension;
    };

    Reserved<32> common0;
    Byte serviceInfoA;
    Reserved<12> common33;
    Byte channelSettingA;
    Reserved<360> common46;
    ServiceSelection selectionA;
    SelectionExtension selectionExtensionA;
    Reserved<421> common417;
    Byte serviceInfoB;
    Reserved<8> common839;
    Byte channelSettingB;
    Reserved<4> common848;
    ProgramName serviceNameA;
    Reserved<63> common873;
    ProgramName serviceNameB;
    Reserved<125> common957;
    PalOptionBlock options;
    Reserved<1> spare1106;
    Reserved<24> secondOptions;
    Reserved<1> spare1131;
    ServiceSelection selectionB;
    Reserved<15> soundStandard;
    Reserved<5> spare1155;
    // A block that never came from a card is all zeros and must not be written to one.
    Byte soundStandardRead;
    Byte optionGroupsRead;
    Reserved<51> common1162;
    SelectionExtension selectionExtensionB;

    BasicChannel<false> operator[](Channel channel) { return Fields<false>(*this, channel); }
    BasicChannel<true> operator[](Channel channel) const { return Fields<true>(*this, channel); }

private:
    template <bool kConst>
    static BasicChannel<kConst> Fields(auto& v, Channel channel) {
        if (channel == Channel::A)
            return {v.serviceNameA, v.serviceInfoA, v.channelSettingA, v.selectionA, v.selectionExtensionA};
        return {v.serviceNameB, v.serviceInfoB, v.channelSettingB, v.selectionB, v.selectionExtensionB};
    }
};

NEXO_FIELD_AT(DvbPalView, channelSettingA, 45);
NEXO_FIELD_AT(DvbPalView, selectionA, 406);
NEXO_FIELD_AT(DvbPalView, serviceInfoB, 838);
NEXO_FIELD_AT(DvbPalView, channelSettingB, 847);
NEXO_FIELD_AT(DvbPalView, serviceNameA, 852);
NEXO_FIELD_AT(DvbPalView, serviceNameB, 936);
NEXO_FIELD_AT(DvbPalView, options, 1082);
NEXO_FIELD_AT(DvbPalView, secondOptions, 1107);
NEXO_FIELD_AT(DvbPalView, selectionB, 1132);
NEXO_FIELD_AT(DvbPalView, soundStandard, 1140);
NEXO_FIELD_AT(DvbPalView, soundStandardRead, 1160);
NEXO_FIELD_AT(DvbPalView, selectionExtensionB, 1213);

struct AnalogTwinOptions {
    Byte mode;
    std::array<Le16, 2> words;
    Reserved<2> settings;
};

struct AnalogTwinView {
    Reserved<254> common0;
    AnalogTwinOptions options;
};

static_assert(sizeof(AnalogTwinView) == 261);

}  // namespace nexo

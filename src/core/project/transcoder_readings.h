// What only the transcoder cards report. None of it is saved.
#pragma once

#include <vector>

#include "core/project/fields.h"

namespace nexo {

struct CardHardwareInfo {
    bool hasCableT2Tuner = false;
    bool hasCiInterface = false;
    bool hasAc3Decoder = false;
};

struct TcStreamAudio {
    FixedText<4> language;  // "???" when the card names none
    std::uint16_t pid = 0;
    FixedText<4> type;
};

struct TcStreamServiceEntry {
    static constexpr int kMaxAudios = 16;
    static constexpr int kMaxSubtitles = 16;

    std::uint16_t serviceId = 0;
    // 0 = A, counted from 0 in a whole number: counted from 1 in two bits, the fourth input would wrap to 0,
    // which a cleared entry holds as well.
    int input = 0;
    bool scrambled = false;
    bool radio = false;  // or data: anything but TV
    FixedText<21> name;
    std::vector<TcStreamAudio> audios;
    std::vector<FixedText<4>> subtitleLanguages;
};

// The services that one input receives, in the card's order.
struct TcStreamInfoRecord {
    static constexpr int kMaxServices = 128;

    std::uint16_t tsId = 0;
    std::uint16_t onId = 0;
    std::vector<TcStreamServiceEntry> services;
};

}  // namespace nexo

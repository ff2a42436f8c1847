// What a modulation and a code rate mean for the data rate.
#pragma once

#include "core/project/card_record.h"

namespace nexo {

// 0 for a code that is no modulation.
constexpr int BitsPerSymbol(ModulationCode modulation) {
    constexpr std::array kBits{2, 4, 5, 6, 7, 8};
    const auto index = static_cast<std::size_t>(modulation);
    return index < kBits.size() ? kBits[index] : 0;
}

// The share of the bits that is payload; 0 when the rate is left to the receiver.
constexpr double CodeRateFactor(CodeRateCode codeRate) {
    switch (codeRate) {
    case CodeRateCode::Rate1_2: return 1.0 / 2;
    case CodeRateCode::Rate2_3: return 2.0 / 3;
    case CodeRateCode::Rate3_4: return 3.0 / 4;
    case CodeRateCode::Rate5_6: return 5.0 / 6;
    case CodeRateCode::Rate7_8: return 7.0 / 8;
    default: return 0;
    }
}

}  // namespace nexo

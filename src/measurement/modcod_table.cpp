#include "measurement/modcod_table.h"

namespace nexo {
namespace {

// Numbers 1 to 28 and their thresholds are those of ETSI EN 302 307. The efficiency is computed as what it
// is, the modulation's bits a symbol times the code rate, so that it cannot contradict the name: QPSK 1/3
// carries 0.667 bits a symbol and QPSK 4/5 1.6, not 0.333 and 1.8.
constexpr std::array<ModcodEntry, 32> kModcodTable{{
    {"Unused", 0, 0},
    {"QPSK 1/4", -2.35, 2 * 1.0 / 4},
    {"QPSK 1/3", -1.24, 2 * 1.0 / 3},
    {"QPSK 2/5", -0.3, 2 * 2.0 / 5},
    {"QPSK 1/2", 1, 2 * 1.0 / 2},
    {"QPSK 3/5", 2.23, 2 * 3.0 / 5},
    {"QPSK 2/3", 3.1, 2 * 2.0 / 3},
    {"QPSK 3/4", 4.03, 2 * 3.0 / 4},
    {"QPSK 4/5", 4.68, 2 * 4.0 / 5},
    {"QPSK 5/6", 5.18, 2 * 5.0 / 6},
    {"QPSK 8/9", 6.2, 2 * 8.0 / 9},
    {"QPSK 9/10", 6.42, 2 * 9.0 / 10},
    {"8PSK 3/5", 5.5, 3 * 3.0 / 5},
    {"8PSK 2/3", 6.62, 3 * 2.0 / 3},
    {"8PSK 3/4", 7.91, 3 * 3.0 / 4},
    {"8PSK 5/6", 9.35, 3 * 5.0 / 6},
    {"8PSK 8/9", 10.69, 3 * 8.0 / 9},
    {"8PSK 9/10", 10.98, 3 * 9.0 / 10},
    {"16APSK 2/3", 8.97, 4 * 2.0 / 3},
    {"16APSK 3/4", 10.21, 4 * 3.0 / 4},
    {"16APSK 4/5", 11.03, 4 * 4.0 / 5},
    {"16APSK 5/6", 11.61, 4 * 5.0 / 6},
    {"16APSK 8/9", 12.89, 4 * 8.0 / 9},
    {"16APSK 9/10", 13.13, 4 * 9.0 / 10},
    {"32APSK 3/4", 12.73, 5 * 3.0 / 4},
    {"32APSK 4/5", 13.64, 5 * 4.0 / 5},
    {"32APSK 5/6", 14.28, 5 * 5.0 / 6},
    {"32APSK 8/9", 15.69, 5 * 8.0 / 9},
    {"32APSK 9/10", 16.05, 5 * 9.0 / 10},
    {"Unused", 0, 0},
    {"BPSK 1/3", 0, 1 * 1.0 / 3},
    {"BPSK 1/4", 0, 1 * 1.0 / 4},
}};

}  // namespace

const ModcodEntry& ModcodOf(Flags<SignalStatus> status) {
    return kModcodTable[status.Field(SignalStatus::Modcod)];
}

}  // namespace nexo

#include "core/exchange/stream_defaults.h"

#include <utility>

namespace nexo {
namespace {

constexpr CardTypeSet KeepsInputModes = IsServiceFilterCard | CardTypeSet{154, 155};
constexpr CardTypeSet KeepsExtensionInputs{{149, 151}, 192, 195};
constexpr CardTypeSet KeepsExtensionOutputs = KeepsExtensionInputs | CardTypeSet{196};
constexpr CardTypeSet KeepsExtensionIdOverrides{192, 195};
// Every service filter keeps the switches of overrides 0 and 1, the ASI one (196) too: its SI configuration
// page offers "manual insertion" of TS-ID and ON-ID for both outputs, as those of 249 to 252 do, and stores
// its switch there. Clearing it before each table, as the general rule for stream records would for a 196,
// would send the typed identifiers switched off and show the box unticked next time. The page's rule is
// followed.
constexpr CardTypeSet KeepsIdOverrides = KeepsExtensionIdOverrides | IsServiceFilterCard;

void ResetModeBlock(ModeBlock& mode, CardTypeCode type) {
    const ModeBlock before = std::exchange(mode, {});
    if (KeepsInputModes(type))
        mode.input = before.input;
    if (!IsServiceFilterCard(type))
        return;
    for (const auto option :
         {HardwareOption::TsSplitter, HardwareOption::CamCascade, HardwareOption::CiHardware})
        mode.options.Set(option, before.options.Has(option));
}

void ResetSwitches(CardStreamRecord& stream, CardTypeCode type) {
    for (int i = 0; i < kFirstExtensionChannel; ++i) {
        if (!KeepsIdOverrides(type))
            stream.idOverride[i].on = 0;
    }
    for (int i = kFirstExtensionChannel; i < kStreamOutputCount; ++i) {
        if (!KeepsExtensionInputs(type))
            stream.inputFlags[i] = {};
        if (!KeepsExtensionIdOverrides(type))
            stream.idOverride[i].on = 0;
        if (!KeepsExtensionOutputs(type))
            stream.output[i].flags = {};
    }
}

void ResetTableSources(SiConfigRecord& si, int output) {
    for (SiTableRoute* table : {&si.pat, &si.cat, &si.sdtActual, &si.sdtOther})
        table->source = {};
    for (SiTableRoute* table : {&si.eitActualPf, &si.eitOtherPf, &si.eitActualSchedule, &si.eitOtherSchedule})
        *table = {.source = {}, .pid = kEitPid};
    si.timeSource.SetRaw(output + 1);
}

// Each output takes all CA systems of its own input, and none of the others.
void ResetCaLists(CardStreamRecord& stream, int output) {
    for (int input = 0; input < kStreamInputCount; ++input) {
        stream.caSystemIds[output][input] = {};
        if (input == output)
            stream.caSystemIds[output][input].flags.Set(CaSelectFlag::AllSystems);
        else
            stream.operatorIds[output][input] = {};
    }
}

}  // namespace

void ResetCardStreamRecord(CardStreamRecord& stream, CardTypeCode type) {
    ResetModeBlock(stream.mode, type);
    ResetSwitches(stream, type);
    for (int output = 0; output < kStreamOutputCount; ++output) {
        stream.repetitionRates[output].mode = {};
        ResetTableSources(stream.siConfig[output], output);
        ResetCaLists(stream, output);
    }
}

void ApplyFixedStreamSettings(CardStreamRecord& stream, CardTypeCode type) {
    constexpr int kOutputC = 2;
    constexpr int kOutputD = 3;
    if (IsQuadSfCard(type) || IsServiceFilterCard(type))
        ResetCardStreamRecord(stream, type);
    if (IsRouterCard(type) && !stream.mode.HasOutputD())
        stream.siConfig[kOutputD].switches = {};
    if (IsRouterCard(type) && !stream.mode.HasOutputC())
        stream.siConfig[kOutputC].switches = {};
}

}  // namespace nexo

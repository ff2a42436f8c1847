#include "cards/servfilter/hardware_config.h"

#include "core/project/card_type_set.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasAsiInputs{196, 250, 252};

void SetInputMode(InputModeByte& input, InputMode mode) {
    if (mode != InputMode::MultiStandard)
        input = {};
    input.SetMode(mode);
}

}  // namespace

Choices ServiceFilterInputTypes(CardTypeCode type) {
    Choices types{{"DVB-S2", InputMode::Satellite}};
    if (HasAsiInputs(type))
        types.emplace_back("ASI", InputMode::Asi);
    types.emplace_back("DVB-CT2", InputMode::MultiStandard);
    return types;
}

InputMode ShownInputType(CardTypeCode type, const ModeBlock& mode) {
    const InputMode stored = mode.input[0].Mode();
    const Choices types = ServiceFilterInputTypes(type);
    const bool offered = std::ranges::any_of(
        types, [&](const Choice& choice) { return choice.value == static_cast<int>(stored); });
    return offered ? stored : InputMode::Satellite;
}

CiOptions ShownCiOptions(const ModeBlock& mode) {
    CiOptions shown{.ciHardware = mode.options.Has(HardwareOption::CiHardware)};
    if (!shown.ciHardware)
        return shown;
    shown.camCascade = mode.options.Has(HardwareOption::CamCascade);
    shown.tsSplitter = !shown.camCascade && mode.options.Has(HardwareOption::TsSplitter);
    return shown;
}

void StoreHardwareConfig(ModeBlock& mode, InputMode inputType, const CiOptions& options) {
    for (InputModeByte& input : mode.input)
        SetInputMode(input, inputType);
    mode.options = {};
    mode.options.Set(HardwareOption::CiHardware, options.ciHardware);
    mode.options.Set(HardwareOption::CamCascade, options.camCascade);
    mode.options.Set(HardwareOption::TsSplitter, options.tsSplitter);
}

}  // namespace nexo

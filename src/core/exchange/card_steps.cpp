#include "core/exchange/card_steps.h"

#include "core/exchange/firmware_advice.h"
#include "core/exchange/groups/network_groups.h"
#include "core/exchange/groups/parameter_groups.h"
#include "core/exchange/output_services.h"
#include "core/link/card_commands.h"
#include "core/project/card_views.h"

namespace nexo {
namespace {

constexpr CardTypeSet ReportsFourChannels{{149, 151}, 162, {192, 195}, {198, 201}, 206, 248};

DvbPalView& Pal(DeviceLink& link, SlotId slot) {
    return link.project.Card(slot).As<DvbPalView>();
}

}  // namespace

CommandResult ReadCardState(DeviceLink& link, SlotId slot, FirmwareAdvice advice) {
    const Received<CardStateBytes> state = ReadCardStateBytes(link, slot);
    if (state.Failed())
        return state;

    SlotStatus& status = link.project.Status(slot);
    const int channels = ReportsFourChannels(link.project.TypeOf(slot)) ? kMaxCardChannels : 2;
    std::fill_n(status.statusRead.begin(), channels, true);
    std::copy_n(state.value.begin(), channels, status.channelStatus.begin());
    std::copy(state.value.begin() + channels, state.value.end(), status.cardStateExtra.begin());
    if (advice == FirmwareAdvice::Show)
        ShowFirmwareUpdateAdvice(link.project, link.prompter, slot);
    return state;
}

bool ReadPalOptionBlocks(DeviceLink& link, SlotId slot) {
    if (!ExchangeParameterGroup(link, slot, ParameterGroup::ReadPalOptions) ||
        !ExchangeParameterGroup(link, slot, ParameterGroup::ReadSecondPalOptions))
        return false;
    Pal(link, slot).optionGroupsRead = 1;
    return true;
}

bool ReadSoundStandardBlock(DeviceLink& link, SlotId slot) {
    if (!ExchangeParameterGroup(link, slot, ParameterGroup::ReadSoundStandard))
        return false;
    Pal(link, slot).soundStandardRead = 1;
    return true;
}

bool ProgramPalOptionBlocks(DeviceLink& link, SlotId slot) {
    if (!Pal(link, slot).optionGroupsRead)
        return ReadPalOptionBlocks(link, slot);
    return ExchangeParameterGroup(link, slot, ParameterGroup::WritePalOptions) &&
           ExchangeParameterGroup(link, slot, ParameterGroup::WriteSecondPalOptions);
}

bool ProgramSoundStandardBlock(DeviceLink& link, SlotId slot) {
    return (Pal(link, slot).soundStandardRead || ReadSoundStandardBlock(link, slot)) &&
           ExchangeParameterGroup(link, slot, ParameterGroup::WriteSoundStandard);
}

bool ProgramPalChannel(DeviceLink& link, SlotId slot, Channel channel) {
    if (!ExchangeParameterGroup(link, slot, ParameterGroup::WriteChannelSetting, channel))
        return false;
    return !Pal(link, slot)[channel].selection.IsSet() ||
           ExchangeParameterGroup(link, slot, ParameterGroup::WriteServiceSelection, channel);
}

void TakeFmProgramsFromParameters(CardRecord& card) {
    FmView& fm = card.As<FmView>();
    for (int program = 0; program < kFmProgramsInParameterBlock; ++program) {
        const FmProgramFields parameters = FmProgramAt(card, program);
        fm.programs[program] = {parameters.flags, parameters.hub, parameters.outputFrequency};
    }
}

bool ProgramNetworkInformation(DeviceLink& link, SlotId slot, Progress& progress) {
    if (!WriteNetworkNameDescriptor(link, slot))
        return false;
    progress.StepProgressBelow();
    const std::optional<int> outputs =
        UsesStaticNit(link.project.projectData) ? WriteOutputServiceList(link, slot) : 0;
    if (!outputs)
        return false;
    progress.StepProgressBelow();
    if (!ExchangeParameterGroup(link, slot, ParameterGroup::WriteNetworkSettings, *outputs))
        return false;
    progress.StepProgressBelow();
    return true;
}

}  // namespace nexo

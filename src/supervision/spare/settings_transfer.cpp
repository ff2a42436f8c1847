#include "supervision/spare/settings_transfer.h"

#include "core/exchange/output_services.h"
#include "core/exchange/sequences/steps.h"
#include "core/project/converter_views.h"

namespace nexo {
namespace {

using namespace steps;

constexpr CardTypeSet IsFilteringModulator = IsGroupModulator - CardTypeSet{114};
constexpr CardTypeSet HasProgramFilter = IsFilteringModulator - IsTwin4Card;
constexpr CardTypeSet IsConverter = IsDvbtPalCard | IsDvbPalTwinCard;
constexpr CardTypeSet HasNoChannelSetting{129, {217, 219}, 222, 223};
constexpr CardTypeSet IsAudioTwinWithRds{81};
constexpr CardTypeSet GoesByItsVersion{118};

bool HasSecondOptions(const StepTarget& target) {
    return target.Card().As<DvbPalView>().options.flags.Has(PalOption::HasSecondBlock);
}

bool ReadSecondOptions(const StepTarget& target) {
    return !HasSecondOptions(target) || Exchange<ReadSecondPalOptions>(target);
}

bool WriteSecondOptions(const StepTarget& target) {
    return !HasSecondOptions(target) || InTurn<BarTo<60>, Exchange<WriteSecondPalOptions>, Wait<300>>(target);
}

template <int kStepSize, int kLimit>
bool StepsUpTo(const StepTarget& target) {
    target.progress.SetStepSize(kStepSize);
    target.progress.SetLimit(kLimit);
    return true;
}

// The bar moves on by one for each output sent and once for the network settings that follow them.
bool WriteNetwork(const StepTarget& target) {
    target.progress.SetStepSize(1);
    if (!WriteNetworkNameDescriptor(target.link, target.slot))
        return false;
    const std::optional<int> outputs =
        WriteOutputServiceList(target.link, target.slot, NitEntryForm::Short, &target.progress);
    if (!outputs)
        return false;
    target.progress.Step();
    return ExchangeParameterGroup(target.link, target.slot, WriteNetworkSettings, *outputs);
}

// A failed card may be too broken to hand over its tables: the switch goes on, and what it could not read the
// spare takes from the project.
template <bool (*kStep)(const StepTarget&)>
bool Attempt(const StepTarget& target) {
    std::ignore = kStep(target);
    return true;
}

// The parameter block that follows tells the card that the NIT is a dynamic one.
bool MarkDynamicNit(const StepTarget& target) {
    if (target.link.project.projectData.nitFlags.Has(NitFlag::Dynamic)) {
        for (const Channel channel : kBothChannels)
            target.Card()[channel].flags.Set(ChannelFlag::ReplacesCard);
    }
    return true;
}

constexpr CardStep kReadSteps[] = {
    {IsAudioTwinWithRds, InTurn<Identify, Exchange<ReadRds, A>, Exchange<ReadRds, B>>},
    {kEveryCard, Exchange<ReadAnalogOptions>},
    {GoesByItsVersion, Identify},
    {kEveryCard, Exchange<ReadCaDescriptor>},

    // The filters of channel A, then those of channel B.
    {IsFilteringModulator, BarTo<15>},
    {HasMtpFunction, InTurn<BeginAccess, ReadUsefulLists, Do<ReadMtpGroup4A>>},
    {HasPidFilter, Exchange<ReadPidFilter, A>},
    {HasProgramFilter, Exchange<ReadProgramFilter, A>},
    {IsFilteringModulator, BarTo<20>},
    {HasMtpFunction, InTurn<ReadBarkerLists, EndAccess>},
    {HasPidFilter, Exchange<ReadPidFilter, B>},
    {HasProgramFilter - HasOnlyFilterA, Exchange<ReadProgramFilter, B>},
    {IsFilteringModulator - HasPidFilter,
     InTurn<BarTo<25>, Exchange<ReadNetworkSettings>, BarTo<30>, Identify, BarTo<35>, Do<ReadCardGroup40>>},

    // The firmware version decides which of an FM card's settings travel, so the card is identified first:
    // read by the version the project last noted for the slot, none in a new project, a card could keep back
    // settings that the spare then never gets.
    {IsMultiProgramFmCard,
     InTurn<Identify, WithoutBar<ReadProgramNames>, WithoutBar<ReadProgramGroup26>, Do<ReadFmCardGroup00>,
            WithoutBar<ReadProgramGroup22>, WithoutBar<ReadCardGroupA2>, Do<ReadCardGroupA4>>},

    {IsConverter - HasNoChannelSetting, Exchange<ReadChannelSetting, A>},
    {IsConverter, InTurn<Exchange<ReadPalOptions>, ReadSecondOptions>},
    {HasSoundStandard, Exchange<ReadSoundStandard>},
    {IsConverter, Exchange<ReadServiceSelection, A>},
    {IsDvbPalTwinCard - HasNoChannelSetting, Exchange<ReadChannelSetting, B>},
    {IsDvbPalTwinCard, Exchange<ReadServiceSelection, B>},
    // Channel B's RDS stays as planned.
    {IsDvbFmTwinCard, Exchange<ReadRds, A>},

    {kEveryCard, InTurn<Do<ReadCardGroupA4>, StepsUpTo<1, 40>>},
    {IsConfiguredByTables, Attempt<WithBar<ReadTsCardTables>>},
    {IsQuadTcCard, Attempt<WithBar<ReadXmlCardConfiguration>>},
};

constexpr CardStep kWriteSteps[] = {
    {IsMultiProgramFmCard,
     InTurn<Identify, WithoutBar<WriteProgramGroup27>, Do<WriteFmCardGroup01>,
            WithoutBar<WriteProgramGroup23>, WithoutBar<WriteCardGroupA3>, WithoutBar<WriteProgramNames>>},
    {IsAudioTwinWithRds, InTurn<Identify, Exchange<WriteRds, A>, Exchange<WriteRds, B>>},
    {kEveryCard, Exchange<WriteAnalogOptions>},
    {GoesByItsVersion, Identify},
    {kEveryCard, Exchange<WriteCaDescriptor>},

    // The filters of channel A, then those of channel B.
    {IsFilteringModulator, BarTo<47>},
    {HasMtpFunction, InTurn<BeginAccess, WriteUsefulLists, Do<WriteMtpGroup49>>},
    {HasPidFilter, Exchange<WritePidFilter, A>},
    {HasProgramFilter, Exchange<WriteProgramFilter, A>},
    {IsFilteringModulator, BarTo<50>},
    {HasMtpFunction, WriteBarkerLists},
    {HasPidFilter, Exchange<WritePidFilter, B>},
    {HasProgramFilter - HasOnlyFilterA, Exchange<WriteProgramFilter, B>},
    {MakesNit, InTurn<BarTo<53>, WriteNetwork>},

    {IsConverter, BarTo<50>},
    {IsConverter - HasNoChannelSetting, Exchange<WriteChannelSetting, A>},
    {IsConverter, InTurn<BarTo<55>, Exchange<WritePalOptions>, Wait<500>, WriteSecondOptions>},
    {HasSoundStandard, InTurn<Exchange<WriteSoundStandard>, Wait<300>>},
    {IsConverter, InTurn<BarTo<70>, Exchange<WriteServiceSelection, A>, Wait<200>>},
    {IsDvbPalTwinCard - HasNoChannelSetting, InTurn<BarTo<75>, Exchange<WriteChannelSetting, B>>},
    {IsDvbPalTwinCard, InTurn<Exchange<WriteServiceSelection, B>, Wait<200>>},
    {IsDvbFmTwinCard, InTurn<BarTo<80>, Exchange<WriteRds, A>, Exchange<WriteRds, B>>},

    // Mend: levels that the project never had from the failed card (a switch from the project's data of a
    // card never read) are the plan's zeros, which the group write would put over the spare's own; the spare
    // keeps its own for those, as a card programmed from its window does. The tables read such levels
    // themselves.
    {kEveryCard, InTurn<BarTo<82>, Do<ReadLevelsUnlessKnown>, Do<WriteCardGroupA5>, BarTo<85>, MarkDynamicNit,
                        StepsUpTo<1, 85>>},
    // A spare that refuses its tables stops the switch, and the switch puts both slots back: going on would
    // clear the failed card's plan and report a spare activated that carries none of its streams.
    {IsConfiguredByTables, WithBar<WriteTsCardTables>},
    {IsQuadTcCard, WithBar<WriteXmlCardConfiguration>},
};

}  // namespace

bool ReadFailedCardSettings(const StepTarget& failed) {
    return RunCardSteps(kReadSteps, failed);
}

bool ProgramSpareCardSettings(const StepTarget& spare) {
    return RunCardSteps(kWriteSteps, spare);
}

}  // namespace nexo

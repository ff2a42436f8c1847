/*
 * Reads a card into its slot of the project and then derives channel and program names from what
 * was read. ReadWholeCard saves the slot, fetches the card parameters and hands kReadSteps to
 * RunCardSteps. Each row of that table ties a set of card types to a step, so most differences
 * between models live in the sets and not in the steps. The steps share the card record and the
 * slot's status through StepTarget. When the sequence fails the slot is put back, so names are
 * derived only after a complete read.
 */
#include "core/exchange/groups/stream_ids.h"
#include "core/exchange/sequences/steps.h"
#include "core/exchange/sequences/whole_card.h"
#include "core/project/channel_names.h"
#include "core/project/output_channels.h"
#include "core/project/program_lookup.h"
#include "core/project/slot_backup.h"

namespace nexo {
namespace {

using namespace steps;

constexpr CardTypeSet DecodesTwoServices = IsDvbToPalTwin | IsDvbFmTwinCard;
constexpr CardTypeSet DecodesServices = IsQpskPalCard | IsDvbtPalCard | DecodesTwoServices;
// These cards are taken out of the channel setting rows only. A DVB-FM twin still goes through
// ReadService for A and B, because DecodesTwoServices holds it.
constexpr CardTypeSet HasRadioOutput = CardTypeSet{102} | IsDvbFmTwinCard;

// A code that no model has yet is taken for a modulator.
constexpr CardTypeSet IsReadAsModulator = CardTypeSet{98, {112, 255}} - IsStreamCard -
                                          CardTypeSet{113, 116, 124, {128, 132}, {160, 162}, {209, 231}};
constexpr CardTypeSet HasProgramFilter = IsReadAsModulator - IsTwin4Card;

enum class QuadAvHardware : Byte { Oirt = 0x01 };

// Laid over the card record: the reserved length alone decides where the flag byte lies, so it
// must follow the record's layout.
struct QuadAvHardwareView {
    Reserved<320> common0;
    Flags<QuadAvHardware> hardware;
};

// The block's sub code is, on most cards, their status.
bool NoteStatus(const StepTarget& run) {
    // Runs first for every card, and once more for AV encoder cards after their parameters have
    // been read again, as the sub code may differ by then. It returns true in all cases and so
    // can't stop the sequence.
    SlotStatus& status = run.link.project.Status(run.slot);
    status.statusRead[0] = true;
    status.channelStatus[0] = run.Card().typeSubCode;
    return true;
}

bool NoteOirtHardware(const StepTarget& run) {
    constexpr Byte kFirstOirtHardware = 0x40;
    // Set also clears, so a flag left from before doesn't survive: firmware major 0x3F switches it
    // off, 0x40 switches it on.
    run.Card().As<QuadAvHardwareView>().hardware.Set(
        QuadAvHardware::Oirt, run.link.project.SlotInfo(run.slot).firmwareMajor >= kFirstOirtHardware);
    return true;
}

template <Channel kChannel>
bool ReadService(const StepTarget& run) {
    return InTurn<Exchange<ReadServiceName, kChannel>, Exchange<ReadServiceInfo, kChannel>,
                  Exchange<ReadServiceSelection, kChannel>>(run);
}

bool ReadFmPrograms(const StepTarget& run) {
    if (!InTurn<Identify, WithoutBar<ReadProgramNames>, WithoutBar<ReadProgramGroup26>,
                Do<ReadFmCardGroup00>>(run))
        return false;
    // Works on the card record, so it has to wait until the reads above have succeeded.
    TakeFmProgramsFromParameters(run.Card());
    return InTurn<WithoutBar<ReadProgramGroup22>, WithoutBar<ReadCardGroupA2>>(run);
}

template <Channel kChannel>
bool ForgetStreamIds(const StepTarget& run) {
    // The fields refer to the card record, so the zeros land there although the variable is const.
    // Ids from an earlier read are gone before ReadStreamIds runs. On cards with the MTP function
    // only those of A are cleared.
    const ChannelFields fields = run.Card()[kChannel];
    fields.tsId = fields.onId = 0;
    return true;
}

// The order of the rows matters: access is begun before the lists and tables that follow it and
// ended by the last row, and the stream ids are cleared before they are read.
constexpr CardStep kReadSteps[] = {
    {kEveryCard, NoteStatus},
    {ReportsState, InTurn<Do<ReadCardState, FirmwareAdvice::Skip>, StepBar, Identify>},
    {IsQuadAvModulator, NoteOirtHardware},
    {IsAnalogTwinWithOptions, Exchange<ReadAnalogOptions>},
    {kEveryCard, Exchange<ReadCaDescriptor>},

    {DecodesServices - HasRadioOutput, Exchange<ReadChannelSetting, A>},
    {DecodesServices, ReadService<A>},
    {HasPalOptions, Do<ReadPalOptionBlocks>},
    {DecodesTwoServices - HasRadioOutput, Exchange<ReadChannelSetting, B>},
    {DecodesTwoServices, ReadService<B>},
    {HasSoundStandard, Do<ReadSoundStandardBlock>},

    {kEveryCard, Do<ReadCardGroupA4>},
    {IsMultiProgramFmCard, ReadFmPrograms},
    {HasTwinRds, InTurn<Identify, Exchange<ReadRds, A>, Exchange<ReadRds, B>>},

    {IsReadAsModulator, ForgetStreamIds<A>},
    {IsReadAsModulator - HasMtpFunction, ForgetStreamIds<B>},
    {IsReadAsModulator, StepBar},
    {HasMtpFunction, InTurn<BeginAccess, ReadUsefulLists>},
    {HasPidFilter, Exchange<ReadPidFilter, A>},
    {HasProgramFilter, Exchange<ReadProgramFilter, A>},
    {HasRemapLists, Do<ReadMtpGroup6C, A>},
    {IsReadAsModulator, StepBar},
    {HasMtpFunction, ReadBarkerLists},
    {HasPidFilter, Exchange<ReadPidFilter, B>},
    {HasProgramFilter - HasOnlyFilterA, Exchange<ReadProgramFilter, B>},
    {HasRemapLists, Do<ReadMtpGroup6C, B>},
    {IsReadAsModulator,
     InTurn<StepBar, Exchange<ReadNetworkSettings>, Do<ReadCardGroup40>, Do<ReadStreamIds>>},

    {IsRouterCard, BeginAccess},
    {IsConfiguredByTables, WithBar<ReadTsCardTables>},
    {IsAvEncoderCard, InTurn<Do<ReadCardParameters>, NoteStatus>},
    {IsQuadTcCard, InTurn<WithBar<ReadXmlCardConfiguration>, Do<CheckAc3Support, Ac3Check::AfterReading>>},
    {HasAccessMode, EndAccess},
};

void NameOutputChannels(ProjectData& project, const Settings& settings, SlotId slot) {
    constexpr CardTypeSet NamesOnlyA = (DecodesServices - IsDvbFmTwinCard) - CardTypeSet{228, 229};
    constexpr CardTypeSet NamesFour = HasExtensionOutputs | IsQuadAvModulator;
    constexpr CardTypeSet GoesByVisionCarrier =
        CardTypeSet{{0, 95}, {128, 132}, 162, 196, {217, 223}} | DecodesServices | IsQuadTcCard;

    CardRecord& card = project.Card(slot);
    const CardTypeCode type = card.cardType;
    // The test for a single output comes first and wins over the set for four. Types 228 and 229
    // are taken out of NamesOnlyA and so get more than one name.
    const int outputs = NamesOnlyA(type) ? 1 : NamesFour(type) ? kMaxCardChannels : 2;
    const auto column = GoesByVisionCarrier(type) ? ChannelColumn::VisionCarrier : ChannelColumn::Centre;
    for (int output = 0; output < outputs; ++output) {
        FrequencyToChannelName(project, slot, output, column);
        // Has to follow the lookup, whose result it replaces on FM outputs.
        if (HasFmOutput(type))
            card[kBothChannels[output]].channelName.SetBytes(kFmChannel);
    }
    if (IsQuadSfCard(type))
        ClassifyChannelSpacing(project, settings, slot, OutputPair::First);
    if (IsQuadSfCard(type) && HasExtensionOutputs(type))
        ClassifyChannelSpacing(project, settings, slot, OutputPair::Second);
}

void NamePrograms(ProjectData& project, SlotId slot) {
    constexpr CardTypeSet IsDigital{{96, 255}};
    constexpr CardTypeSet ReceivesTwo{80, 81, 85, 87, {112, 255}};
    constexpr CardTypeSet ReceivesFour{{149, 151}, {192, 195}};

    const CardTypeCode type = project.TypeOf(slot);
    if (!HasProgramLookup(type))
        return;
    // ReceivesFour must be tested first, because its types also lie in the range 112 to 255 of
    // ReceivesTwo. Type 150 gets kMaxCardChannels lookups, type 152 gets two and type 96 one.
    const int channels = ReceivesFour(type) ? kMaxCardChannels : ReceivesTwo(type) ? 2 : 1;
    for (int channel = 0; channel < channels; ++channel)
        LookUpProgramName(project, slot, channel, IsDigital(type));
}

}  // namespace

CardReadResult ReadWholeCard(DeviceLink& link, SlotId slot, Progress& progress, const Settings& settings) {
    ProjectData& project = link.project;
    // Taken before the first request, since ReadCardParameters already works on this slot. The
    // status is copied separately and by value, to be put back by hand below.
    const SlotBackup backup(project, slot);
    const SlotStatus status = project.Status(slot);

    link.unreportedStatus.reset();
    const CommandResult parameters = ReadCardParameters(link, slot);
    // Tested before the general failure, so that an empty slot is not reported as a refusal.
    if (parameters.NoCard())
        return CardReadResult::NoCard;
    if (parameters.Failed()) {
        ReportRefusal(link, slot);
        return CardReadResult::Unreachable;
    }
    if (!RunCardSteps(kReadSteps, {link, slot, progress, settings})) {
        backup.Restore();
        // A login on the way may have brought news of a replacement.
        const WebReplacement replacement = project.Status(slot).replacement;
        // Overwrites the whole status, so the replacement has to be picked out before this line
        // and set again after it.
        project.Status(slot) = status;
        project.Status(slot).replacement = replacement;
        return CardReadResult::Incomplete;
    }
    NameOutputChannels(project, settings, slot);
    NamePrograms(project, slot);
    return CardReadResult::Done;
}

}  // namespace nexo

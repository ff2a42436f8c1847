/*
 * Writes a chosen output channel into the records of a slot and moves the outputs that depend on
 * it. A plan entry gives the chosen output its name and frequency; the frequencies of the
 * followers are then derived from it by rules that hang on the card type, and their names from
 * those frequencies. Hence the order throughout: read the old spacing, store the chosen output,
 * then place the followers. The choice "free" takes a separate path that clears names and, for
 * some outputs, frequencies.
 */
#include "planning/overview/channel_store.h"

#include "core/project/card_stream_record.h"
#include "core/project/channel_names.h"
#include "planning/overview/channel_map.h"

namespace nexo {
namespace {

// Frequencies are in 0.1 MHz.
constexpr int kQamStep = 80;
// 10 MHz. A wider distance between two outputs is not carried over to the new channel.
constexpr int kWidestKeptSpacing = 100;
// The channel after 294.2 MHz lies at 303.2 MHz, 9 MHz further up, whatever the spacing of the
// plan says.
constexpr int kLastChannelBeforeGap = 2942;
constexpr int kFirstChannelAfterGap = 3032;

constexpr int kThirdOutput = kFirstExtensionChannel;
constexpr int kFourthOutput = kFirstExtensionChannel + 1;

// These types take the plan's usual step even from 294.2 MHz, unlike those that follow the raster.
constexpr CardTypeSet StepsAcrossGap{80, 83, 91, 92};
constexpr CardTypeSet FollowsRaster{85, 87, {198, 206}, {209, 216}, {224, 231}};
constexpr CardTypeSet KeepsSpacing{113, {120, 123}, {144, 150}, {152, 156}, 192, 195, 208, 242, 245, 246};
constexpr CardTypeSet HasFixedSpacing{112, 115, 116, 124, 151, 247};
constexpr CardTypeSet HasNoFrequencyB{117, 118, 244};
// Types 122 and 156 keep their spacing but get no default modulation.
constexpr CardTypeSet GetsQamDefaultsForB = (KeepsSpacing | HasFixedSpacing) - CardTypeSet{122, 156};

Bcd4 Above(Bcd4 frequency, int distance) {
    return Bcd4::FromInt(frequency.ToInt() + distance);
}

// The step is the one that holds at the starting frequency, as the spacing may differ along the
// plan.
Bcd4 OneStepUp(const ChannelPlan& plan, Bcd4 frequency) {
    return Above(frequency, plan.channelSpacing.StepAt(frequency.ToInt()));
}

Bcd4 NextRasterChannel(const ChannelPlan& plan, Bcd4 frequency) {
    return frequency.ToInt() == kLastChannelBeforeGap ? Bcd4::FromInt(kFirstChannelAfterGap)
                                                      : OneStepUp(plan, frequency);
}

// Outputs at 474.0 and 481.0 MHz keep their 7 MHz. Equal frequencies, an upper one below the
// lower, or 10.1 MHz and more give the QAM step of 8 MHz instead.
int SpacingToKeep(Bcd4 lower, Bcd4 upper) {
    const int spacing = upper.ToInt() - lower.ToInt();
    return spacing >= 1 && spacing <= kWidestKeptSpacing ? spacing : kQamStep;
}

// A name that is too long for the record would read as another channel once it is cut.
void SetChannel(ChannelName& name, Bcd4& frequency, const ChannelTableEntry& entry, ChannelColumn column) {
    const std::string_view planName = entry.Name(column).View();
    name.SetBytes(std::ssize(planName) <= ChannelName::kMaxLength ? planName : kFreeChannel);
    // The frequency is stored even if the name did not fit, so such an output is tuned to the
    // chosen entry while it goes by "free".
    frequency = entry.Frequency(column);
}

void SetNoChannel(ChannelName& name, Bcd4& frequency) {
    name.SetBytes(kFreeChannel);
    frequency = {};
}

// Expects the first output's new frequency to be in the record already. If no vision carrier of
// the plan matches the result, the second output keeps that frequency under the name "free".
void PlaceSecondAvOutput(const ChannelPlan& plan, CardRecord& card, Channel channel) {
    QuadAvView::SecondOutput& second = card.As<QuadAvView>()[channel];
    second.outputFrequency = NextRasterChannel(plan, card[channel].outputFrequency);
    const ChannelTableEntry* entry =
        plan.FindByFrequency(second.outputFrequency, ChannelColumn::VisionCarrier);
    second.channelName.SetBytes(entry ? entry->name.View() : kFreeChannel);
}

// The first rule that fits holds. Sharing must be tested before the raster: types 209 to 216 and
// 224 to 231 are in both sets, and the raster would move a shared channel B one channel up. Types
// that no rule names get A's own frequency.
Bcd4 FrequencyOfB(const ChannelPlan& plan, const CardRecord& card, int oldSpacing) {
    const CardTypeCode type = card.cardType;
    const Bcd4 a = card.outputFrequencyA;
    if (StepsAcrossGap(type))
        return OneStepUp(plan, a);
    if (CanShareChannel(type) && card.flagsA.Has(ChannelFlag::SharesChannel))
        return a;
    if (FollowsRaster(type))
        return NextRasterChannel(plan, a);
    if (KeepsSpacing(type))
        return Above(a, oldSpacing);
    if (HasFixedSpacing(type))
        return Above(a, kQamStep);
    return HasNoFrequencyB(type) ? Bcd4{} : a;
}

void PlaceFollowersOfA(ProjectData& project, SlotId slot, int oldSpacing) {
    CardRecord& card = project.Card(slot);
    card.outputFrequencyB = FrequencyOfB(project.channelPlan, card, oldSpacing);
    // The name is looked up from the stored frequency, so the frequency has to be written first.
    FrequencyToChannelName(project, slot, IndexOf(Channel::B), NamingColumn(card, Channel::B));
    // An input frequency of 0 means that channel B is not tuned to a program. Once it is, its
    // modulation and symbol rate stay as they are.
    if (GetsQamDefaultsForB(card.cardType) && card.inputFrequencyB == Bcd4{}) {
        card.modulationB = {};
        card.modulationB.SetCode(ModulationCode::Qam64);
        card.outputSymbolRateB = Bcd4::FromInt(6900);
    }
    if (!HasFourAdjacentOutputs(card.cardType))
        return;
    for (const int output : {kThirdOutput, kFourthOutput}) {
        // Counting outputs from 0, the third lies 8 MHz above B and the fourth 16 MHz, so B must
        // be placed before them.
        project.Stream(slot).extensionOutput[output].frequency =
            Above(card.outputFrequencyB, (output - 1) * kQamStep);
        FrequencyToChannelName(project, slot, output, ChannelColumn::Centre);
    }
}

// The frequency is that of the entry chosen. A plan may hold one name twice: taking the frequency of the
// last entry of that name would tune the card elsewhere than the item chosen says.
void StoreOutputChannelA(ProjectData& project, SlotId slot, const ChannelTableEntry& entry) {
    CardRecord& card = project.Card(slot);
    // Must be read before the next step overwrites A's frequency, or the distance would be
    // measured from the new channel to the old B.
    const int oldSpacing = SpacingToKeep(card.outputFrequencyA, card.outputFrequencyB);
    SetChannel(card.channelNameA, card.outputFrequencyA, entry, NamingColumn(card));
    if (IsQuadAvModulator(card.cardType))
        PlaceSecondAvOutput(project.channelPlan, card, Channel::A);
    else if (HasSeveralOutputs(card.cardType) && !HasIndependentChannelB(card.cardType))
        PlaceFollowersOfA(project, slot, oldSpacing);
}

void FreeOutputChannelA(ProjectData& project, SlotId slot) {
    CardRecord& card = project.Card(slot);
    // Here only the name goes: both frequencies and the name of the second output stay.
    if (IsQuadAvModulator(card.cardType))
        return card.channelNameA.SetBytes(kFreeChannel);

    SetNoChannel(card.channelNameA, card.outputFrequencyA);
    // An independent channel B has its own list and outlives the freeing of A.
    if (!HasIndependentChannelB(card.cardType))
        SetNoChannel(card.channelNameB, card.outputFrequencyB);
    if (!HasFourAdjacentOutputs(card.cardType))
        return;
    CardStreamRecord& stream = project.Stream(slot);
    for (const int output : {kThirdOutput, kFourthOutput})
        SetNoChannel(stream.extensionNames[output].channelName, stream.extensionOutput[output].frequency);
}

void StoreSecondOutputPair(ProjectData& project, SlotId slot, const ChannelTableEntry& entry) {
    CardStreamRecord& stream = project.Stream(slot);
    const bool analog = IsQuadTcCard(project.TypeOf(slot));
    // Returns a reference into the record, so the assignments through third and fourth below write
    // straight to the card's data.
    const auto frequencyOf = [&](int output) -> Bcd4& {
        return analog ? stream.transcoder.outputs[output].pictureCarrier
                      : stream.extensionOutput[output].frequency;
    };
    Bcd4& third = frequencyOf(kThirdOutput);
    Bcd4& fourth = frequencyOf(kFourthOutput);
    const int oldSpacing = SpacingToKeep(third, fourth);
    const ChannelColumn column = NamingColumn(project.Card(slot));

    SetChannel(stream.extensionNames[kThirdOutput].channelName, third, entry, column);
    // Analog outputs go to the next channel of the raster; digital ones keep the distance they had
    // before.
    fourth = analog ? NextRasterChannel(project.channelPlan, third) : Above(third, oldSpacing);
    FrequencyToChannelName(project, slot, kFourthOutput, column);
}

void StoreOutputChannelB(ProjectData& project, SlotId slot, const ChannelTableEntry& entry) {
    CardRecord& card = project.Card(slot);
    if (HasSecondOutputPair(card.cardType))
        return StoreSecondOutputPair(project, slot, entry);
    SetChannel(card.channelNameB, card.outputFrequencyB, entry, NamingColumn(card, Channel::B));
    if (IsQuadAvModulator(card.cardType))
        PlaceSecondAvOutput(project.channelPlan, card, Channel::B);
}

// The frequency stays, for the card's own window to edit.
void FreeOutputChannelB(ProjectData& project, SlotId slot) {
    ChannelName& name = HasSecondOutputPair(project.TypeOf(slot))
                            ? project.Stream(slot).extensionNames[kThirdOutput].channelName
                            : project.Card(slot).channelNameB;
    name.SetBytes(kFreeChannel);
}

}  // namespace

void StoreOutputChannel(ProjectData& project, SlotId slot, Channel channel, const ChannelChoice& choice) {
    const bool isA = channel == Channel::A;
    if (choice.planIndex != kFreeChannelIndex) {
        // An index beyond the plan throws here rather than tuning the card to stray data.
        const ChannelTableEntry& entry = project.channelPlan.channelTable.at(choice.planIndex);
        isA ? StoreOutputChannelA(project, slot, entry) : StoreOutputChannelB(project, slot, entry);
    } else if (choice.text.trimmed().toStdString() == kFreeChannel) {
        // Any other text outside the plan merely shows what is stored. "FM " above all clears nothing: an FM
        // card keeps 100,00 MHz as 0, so clearing its frequency would tune it there without a word.
        isA ? FreeOutputChannelA(project, slot) : FreeOutputChannelB(project, slot);
    }
}

}  // namespace nexo

/*
 * Lists the card channels that can serve as time reference or be switched by time, and handles the
 * times of the switching patterns. Both lists go through the outputs of the channel plan and
 * collect, for each, the matching channels on the cards, so entries for one output stand together.
 * An entry carries the bus address and the card byte by which FindChannel finds a stored choice
 * again.
 */
#include "remote/controller/switching_patterns.h"

#include "core/project/converter_views.h"
#include "core/project/number_text.h"

namespace nexo {
namespace {

// Limits both lists.
constexpr std::size_t kLongestList = 130;
constexpr int kMinutesPerDay = 24 * 60;
// Closes the channel plan, and counts like one of its channels here.
constexpr std::string_view kEndOfPlan = "frei";

constexpr CardTypeSet IsSwitchableConverterTwin{{209, 216}, {224, 231}};
constexpr CardTypeSet ShowsServiceName = IsSwitchableConverterTwin | CardTypeSet{{104, 108}};
constexpr CardTypeSet HasDigitalChannelName{122, 242, 248};
// ChannelsOn lets only switchable types through, so a type added to either clock set must also
// belong to the switchable set of that channel, or it never appears as a time reference.
constexpr CardTypeSet HasClockOnA = IsSwitchableConverterTwin | CardTypeSet{107, 108};
constexpr CardTypeSet HasClockOnB{80, 85, 87};  // from teletext
constexpr CardTypeSet IsSwitchableOnB =
    IsSwitchableConverterTwin | HasClockOnB | HasDigitalChannelName | CardTypeSet{83, 88, 91, 92, 160, 161};
// Contains the whole set for channel B: a type added there becomes switchable on A as well.
constexpr CardTypeSet IsSwitchableOnA = IsSwitchableOnB | ShowsServiceName | CardTypeSet{76, 77, 109, 202};

struct CardChannel {
    SlotId slot;
    Channel channel;
};

// Works on a copy, so the additional entry never gets into the project's channel plan.
std::vector<ChannelTableEntry> OutputChannels(const ProjectData& project) {
    std::vector<ChannelTableEntry> outputs = project.channelPlan.channelTable;
    ChannelTableEntry& end = outputs.emplace_back();
    end.name.SetBytes(kEndOfPlan);
    end.altName = end.name;
    return outputs;
}

std::vector<CardChannel> ChannelsOn(const ProjectData& project, const ChannelTableEntry& output) {
    std::vector<CardChannel> channels;
    for (const SlotId slot : project.AllSlots()) {
        const CardRecord& card = project.Card(slot);
        for (const Channel channel : kBothChannels) {
            const std::string_view name = card[channel].channelName.View();
            const bool switchable =
                (channel == Channel::A ? IsSwitchableOnA : IsSwitchableOnB)(card.cardType);
            // The alternative name counts only for types with a digital channel name; the others
            // must match the main name.
            if (switchable &&
                (output.name == name || (HasDigitalChannelName(card.cardType) && output.altName == name)))
                channels.push_back({slot, channel});
        }
    }
    return channels;
}

// The reference points into the card's record and is valid only as long as that record.
const ProgramName& ServiceName(const CardRecord& card, Channel channel) {
    return card.As<DvbPalView>()[channel].serviceName;
}

ChannelListEntry MakeEntry(const ProjectData& project, CardChannel where, const ProgramName& name) {
    const QString output = project.Card(where.slot)[where.channel].channelName.Text();
    ChannelListEntry entry{output + " - " + name.Text(), where.slot, project.AddressOf(where.slot.unit)};
    // Only the slot number is set here. SwitchableEntry adds the channel; a time reference goes
    // without it, even when its clock is on channel B.
    entry.card.SetField(PatternCard::Number, where.slot.SlotNumber());
    return entry;
}

ChannelListEntry SwitchableEntry(const ProjectData& project, CardChannel where) {
    const CardRecord& card = project.Card(where.slot);
    const ProgramName& service = ServiceName(card, where.channel);
    // An empty service name falls back to the program name, so the entry still says what the
    // channel carries.
    const bool byService = ShowsServiceName(card.cardType) && !service.IsEmpty();
    ChannelListEntry entry = MakeEntry(project, where, byService ? service : card[where.channel].programName);
    entry.card.Set(PatternCard::ChannelB, where.channel == Channel::B);
    return entry;
}

// Bus address 7 and card 2 give "007 - 2. Card".
QString DescribeSlot(BusAddress busAddress, Flags<PatternCard> card) {
    return QString::asprintf("%.3d - %d. Card", busAddress, card.Field(PatternCard::Number));
}

}  // namespace

PatternChannels ListTimeReferences(const ProjectData& project) {
    PatternChannels list;
    for (const ChannelTableEntry& output : OutputChannels(project)) {
        for (const CardChannel where : ChannelsOn(project, output)) {
            const CardRecord& card = project.Card(where.slot);
            if (where.channel == Channel::A && HasClockOnA(card.cardType))
                list.push_back(MakeEntry(project, where, ServiceName(card, Channel::A)));
            if (where.channel == Channel::B && HasClockOnB(card.cardType))
                list.push_back(MakeEntry(project, where, card.programNameB));
        }
    }
    // The minimum keeps resize from padding a shorter list with empty entries.
    list.resize(std::min(list.size(), kLongestList));
    return list;
}

PatternChannels ListSwitchableChannels(const ProjectData& project) {
    PatternChannels list;
    for (const ChannelTableEntry& output : OutputChannels(project)) {
        const std::size_t before = list.size();
        for (const CardChannel where : ChannelsOn(project, output)) {
            if (list.size() < kLongestList && !project.Card(where.slot)[where.channel].programName.IsEmpty())
                list.push_back(SwitchableEntry(project, where));
        }
        // An output with a single candidate has nothing to switch between, so its entry is taken
        // out again. With 12 entries before, one match makes 13 and is dropped; two make 14 and
        // stay.
        if (list.size() == before + 1)
            list.pop_back();
    }
    return list;
}

// Compares the whole card byte, so slot number and channel bit must both agree. No value means
// that the stored channel isn't in the list.
std::optional<int> FindChannel(const PatternChannels& list, BusAddress busAddress, Byte card) {
    const auto found = std::ranges::find_if(list, [&](const ChannelListEntry& entry) {
        return entry.busAddress == busAddress && entry.card.Raw() == card;
    });
    return found == list.end() ? std::nullopt : std::optional<int>(found - list.begin());
}

QString DescribeCard(const ChannelListEntry& entry) {
    return DescribeSlot(entry.busAddress, entry.card);
}

QString DescribeCardChannel(BusAddress busAddress, Flags<PatternCard> card) {
    return DescribeSlot(busAddress, card) + " - " +
           (card.Has(PatternCard::ChannelB) ? "Channel B" : "Channel A");
}

// 485 minutes give "8:05": the hour isn't padded, the minute is.
QString FormatSwitchingTime(int minutes) {
    return QString::asprintf("%d:%.2d", minutes / 60, minutes % 60);
}

int ParseSwitchingTime(const QString& text) {
    QString digits = text.left(5).remove(':');
    // A one-digit hour leaves three digits, and the zero puts the hour back into the first two
    // places: "8:05" becomes "805", then "0805", which is 485 minutes.
    if (digits.size() < 4)
        digits.prepend('0');
    const int minutes = LeadingInt(digits.left(2)) * 60 + LeadingInt(digits.mid(2, 2));
    // A time outside the day becomes 0, as "24:00" with its 1440 minutes does. Callers can't tell
    // this from midnight.
    return minutes >= 0 && minutes < kMinutesPerDay ? minutes : 0;
}

// The first entry decides for the whole pattern, so used entries must start at the front; unit 0
// marks an empty one.
bool IsPatternInUse(const SwitchingPattern& pattern) {
    return pattern.front().unit != 0;
}

// No entry is earlier than an empty one, whose time is 0, so those stay where they are.
void SortByTime(SwitchingPattern& pattern) {
    for (auto place = pattern.begin(); place != pattern.end(); ++place) {
        for (auto later = place + 1; later != pattern.end(); ++later) {
            // Without the test of the unit, an empty entry's 0 would move ahead of the used times,
            // and IsPatternInUse would take the pattern for unused. In 600, 480, empty, only the
            // first two change places.
            if (later->unit != 0 && later->minutes < place->minutes)
                std::iter_swap(place, later);
        }
    }
}

// One pattern in use is enough to keep the reference. A Kobo 4 keeps its reference in any case.
void DropUnusedTimeReference(BusControllerRecord& controller) {
    if (!controller.IsKobo4() && std::ranges::none_of(controller.switchingPattern, IsPatternInUse))
        controller.timeReference = {};
}

}  // namespace nexo

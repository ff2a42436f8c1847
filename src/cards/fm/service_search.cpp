/*
 * Runs a card's channel search and sets a program to one of the services found. RunServiceSearch
 * reads the card's identity and state, starts the search, waits in AwaitSearch, then takes the
 * counts and asks for the services one by one. NumbersServices picks between two message forms by
 * firmware, for reading and selecting alike. On newer firmware a selection also needs the stream
 * words that ReadCounts puts into the card record.
 */
#include "cards/fm/service_search.h"

#include "core/exchange/card_steps.h"
#include "core/exchange/groups/group_frame.h"
#include "core/link/card_commands.h"
#include "core/project/project_data.h"

namespace nexo {
namespace {

enum Code : Byte {
    kSelectService = 0x03,
    kSearchState = 0x06,
    kNumberedService = 0x08,
    kStartSearch = 0x10,
    kServiceOfA = 0x11,
    kServiceOfB = 0x12,
};

constexpr Byte kLastNumberingFirmware = 0x28;
// A numbered service has seven bits for its index, 0 to 127, because bit 0x80 of the same byte
// names the tuner.
constexpr int kMaxNumberedServices = 128;
constexpr int kMaxServices = 256;
constexpr int kPolls = 26;
constexpr int kSearchBarLimit = 40;
constexpr int kNamesBarLimit = 95;
constexpr Byte kNoSignal = 0x02;
constexpr std::size_t kStreamWordsAfter = 6;  // data bytes of a state reply that carries them

bool NumbersServices(const DeviceLink& link, SlotId slot) {
    return link.project.SlotInfo(slot).firmwareMinor <= kLastNumberingFirmware;
}

// While the card searches it refuses questions, which are asked again without troubling the user.
class QuietRefusals {
public:
    // The destructor sets the flag to false whatever it was before, so a guard nested in another
    // would end the quiet for both.
    explicit QuietRefusals(DeviceLink& link) : link_(link) { link_.noStatusPrompt = true; }
    ~QuietRefusals() {
        link_.noStatusPrompt = false;
        link_.unreportedStatus.reset();  // expected while it searches, and no fault of the card
    }
    QuietRefusals(const QuietRefusals&) = delete;
    QuietRefusals& operator=(const QuietRefusals&) = delete;

private:
    DeviceLink& link_;
};

struct Tuner {
    bool used;
    bool noSignal;
};

// A tuner is used when the high byte of its BCD input frequency is not zero, so a value below 100
// reads as unused. The signal bit is the one held in the project at that moment.
Tuner TunerOf(const DeviceLink& link, SlotId slot, Channel channel) {
    const CardRecord& card = link.project.Card(slot);
    return {card[channel].inputFrequency.High() != 0,
            (link.project.Status(slot).channelStatus[IndexOf(channel)] & kNoSignal) != 0};
}

// Waits one second, then polls up to 26 times a second apart, and ends early once both tuners are
// finished. One finished tuner is enough for true.
bool AwaitSearch(DeviceLink& link, SlotId slot, Progress& progress) {
    const QuietRefusals quiet(link);
    progress.SetStepSize(1);
    link.clock.WaitMs(1s);
    std::array<bool, 2> finished{};
    for (int poll = 0; poll < kPolls && !(finished[0] && finished[1]); ++poll) {
        link.clock.WaitMs(1s);
        if (progress.Position() < kSearchBarLimit)
            progress.Step();
        const Reply reply = groups::Send(link, slot, kSearchState);
        if (!reply.Ok())
            continue;
        for (const Channel channel : kBothChannels) {
            const Tuner tuner = TunerOf(link, slot, channel);
            // Finished is latched over the polls. With a signal on A and B unused, the first good
            // reply finishes B, and polling goes on until A is finished too or the polls run out.
            finished[IndexOf(channel)] |= !tuner.used || tuner.noSignal || reply.At(IndexOf(channel)) > 0;
        }
    }
    return finished[0] || finished[1];
}

bool ReadCounts(DeviceLink& link, SlotId slot, ServiceList& list) {
    list.counts = {};
    const Reply reply = groups::Send(link, slot, kSearchState);
    if (!reply.Ok())
        return false;
    link.clock.WaitMs(1s);
    list.counts = {reply.At(0), reply.At(1)};
    // A shorter reply has no stream words, and those in the card record stay.
    if (reply.data && reply.data->size() >= kStreamWordsAfter) {
        CardRecord& card = link.project.Card(slot);
        card.tsIdA = MakeWord(reply.At(2), reply.At(3));
        card.tsIdB = MakeWord(reply.At(4), reply.At(5));
    }
    return true;
}

bool ReadServices(DeviceLink& link, SlotId slot, Progress& progress, Channel channel, ServiceList& list) {
    const bool numbered = NumbersServices(link, slot);
    const Byte tunerBit = channel == Channel::B ? QuarnelServiceEntry::kTunerB : 0;
    const Byte code = numbered ? kNumberedService : channel == Channel::A ? kServiceOfA : kServiceOfB;
    // With numbered services a reported 200 is cut to 128, as index 128 would equal the tuner bit.
    const int count = std::min(list.counts[IndexOf(channel)], numbered ? kMaxNumberedServices : kMaxServices);
    progress.SetStepSize(1);
    for (int i = 0; i < count && list.entries.size() < ServiceList::kMaxEntries; ++i) {
        // Index 5 of tuner B is asked for as 0x85 under kNumberedService, but as 0x05 under
        // kServiceOfB, where the code already names the tuner.
        const Byte index = numbered ? LowByte(i | tunerBit) : LowByte(i);
        const Reply reply = groups::Send(link, slot, code, Bytes{index});
        if (!reply.Ok())
            return false;
        const Bytes name = reply.From(4);
        const std::string_view text(reinterpret_cast<const char*>(name.data()), name.size());
        list.entries.push_back(
            {.name = FromCp1252(text.substr(0, text.find('\0'))).left(QuarnelServiceEntry::kMaxNameLength),
             .type = reply.At(3),
             .serviceId = MakeWord(reply.At(1), reply.At(2)),
             .tuner = numbered ? index : tunerBit});
        if (progress.Position() < kNamesBarLimit)
            progress.Step();
    }
    return true;
}

}  // namespace

SearchEnd RunServiceSearch(DeviceLink& link, SlotId slot, Progress& progress, ServiceList& list) {
    if (ReadCardIdentity(link, slot).Failed() || ReadCardState(link, slot).Failed())
        return SearchEnd::NotReached;
    const Tuner a = TunerOf(link, slot, Channel::A);
    const Tuner b = TunerOf(link, slot, Channel::B);
    if (a.used && a.noSignal && b.used && b.noSignal) {
        link.prompter.Warn("The channel search stopped!", "No Input-Signal!");
        return SearchEnd::NoSignal;
    }

    progress.SetText("Reading service information...");
    progress.SetPosition(10);
    if (!groups::Write(link, slot, kStartSearch, {}))
        return SearchEnd::Failed;
    if (!AwaitSearch(link, slot, progress)) {
        link.prompter.Warn(
            "No program streams!\n\nPlease check the Input-Signal and the parameters of the transponder!",
            "Channel search failed!");
        return SearchEnd::Failed;
    }
    progress.SetPosition(kSearchBarLimit);
    // The lists that the user chooses from stand for the old entries until they are filled anew: a search
    // that breaks off keeps the old list, as a list of the entries read so far, under lines that still
    // stand for the old ones, would have a choice send the card another service than the line names.
    ServiceList found;
    if (!ReadCounts(link, slot, found))
        return SearchEnd::Failed;
    for (const Channel channel : kBothChannels) {
        if (found.counts[IndexOf(channel)] == 0)
            continue;
        progress.SetText(channel == Channel::A ? "Reading of program names of tuner A..."
                                               : "Reading of program names of tuner B...");
        if (!ReadServices(link, slot, progress, channel, found))
            return SearchEnd::Failed;
    }
    list = std::move(found);
    return SearchEnd::Completed;
}

// Programs count from 0 here and from 1 in the message. For program 2 and index 5 of tuner B,
// numbering firmware gets 0x03, the service ID and 0x85; newer firmware gets 0x83, the service ID
// and B's stream word. The entry must come from a list read under the same numbering, as
// entry.tuner holds the index there only.
bool SendProgramSelection(DeviceLink& link, SlotId slot, int program, const QuarnelServiceEntry& entry) {
    ByteWriter out;
    if (NumbersServices(link, slot)) {
        out.U8(program + 1).Be16(entry.serviceId).U8(entry.tuner);
    } else {
        const CardRecord& card = link.project.Card(slot);
        out.U8((program + 1) | (entry.OnTunerB() ? QuarnelServiceEntry::kTunerB : 0)).Be16(entry.serviceId);
        out.Be16(entry.OnTunerB() ? card.tsIdB : card.tsIdA);
    }
    return groups::Write(link, slot, kSelectService, out.View());
}

}  // namespace nexo

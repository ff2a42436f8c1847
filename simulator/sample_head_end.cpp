/*
 * Builds the head-end that is served for trying things out: a controller, two units full of cards
 * and a splitter. Equip inserts each card, FillWithSamples gives it services and a logbook, and
 * the Allotment then tunes it. One Allotment serves both units, so its counters run on and the
 * cards of the second unit follow those of the first. The order in which units and cards are
 * listed therefore decides their transponders and channels.
 */
#include "simulator/sample_head_end.h"

#include "simulator/table_records.h"

namespace nexo::sim {
namespace {

// The lower-case letter goes with 9750 and the upper-case one with 10600, so the four inputs cover
// both polarisations in both bands.
SatInputs FourBandsOf(const std::string& satellite) {
    return {{0, {satellite, 'h', "9750"}},
            {1, {satellite, 'H', "10600"}},
            {2, {satellite, 'v', "9750"}},
            {3, {satellite, 'V', "10600"}}};
}

struct SampleCard {
    int type;
    int outputs;
};

bool IsEightProgramFm(int type) {
    return type == 128 || (type >= 130 && type <= 132) || type == 220 || type == 221;
}

// Gives each card the next two transponders, and output channels of its own.
class Allotment {
public:
    void Tune(Card& card, int slot, int outputs) {
        constexpr int kQuadAvModulator = 88;
        // The shift below takes two channels a slot as the factory's spacing. The first unit's
        // two-output cards have `channel_` equal to 2 * slot and stay put; the second unit starts
        // at channel 16, so its slot 0 moves by 16 * 80, that is 128 MHz.
        constexpr int kChannelWidth = 80;  // In 0.1 MHz.
        // The factory's channel for this slot, moved: so a vision carrier stays one.
        const int first = card.OutputFrequency(0) + kChannelWidth * (channel_ - 2 * slot);
        // Inputs 0 and 2 share one transponder, 1 and 3 the next. With `transponder_` at 2 these
        // are stream 1103 at 1178 and stream 1104 at 1217.
        for (int input = 0; input < 4; ++input) {
            card.inputs[input].tsId = 1101 + transponder_ + input % 2;
            card.inputs[input].frequency = 1100 + 39 * (transponder_ + input % 2);
        }
        card.tables.Put(table_tag::kConnections, {1, 1, 1, 1});
        // Stepped before the FM cards leave, since they use transponders too; `channel_` is
        // stepped only for the others.
        transponder_ += 2;
        if (IsEightProgramFm(card.type)) {
            TuneFmPrograms(card);
            return;
        }
        card.firstChannel = channel_;
        card.Tune(0, card.inputs[0].frequency, first);
        // The second tuner's outputs start halfway through the card's channels: 80 further on with
        // two outputs, 160 with four.
        card.Tune(1, card.inputs[1].frequency, first + kChannelWidth * outputs / 2);
        if (card.type == kQuadAvModulator) {  // The second output of each pair.
            // With four outputs the two calls of Tune set the first and third channel; these fill
            // in the second and fourth, at 80 and 240 from the first.
            card.SetBcd(13, first + kChannelWidth);
            card.SetBcd(26, first + 3 * kChannelWidth);
        }
        channel_ += outputs;
    }

private:
    // Its programs are FM carriers 400 kHz apart from 88.1 MHz; it takes no TV channel. They carry the
    // services of tuner A, then those of tuner B, and the rest are switched off. The first two programs are
    // in the parameter block, the others in the card block.
    static void TuneFmPrograms(Card& card) {
        constexpr int kFirstFm = 8810;  // In 10 kHz.
        constexpr int kFmSpacing = 40;
        constexpr int kPrograms = 8;
        constexpr int kWriteCardBlock = 0x01;
        constexpr std::uint8_t kAutoStereo = 0x02;
        constexpr std::uint8_t kFromTunerB = 0x04;
        constexpr std::uint8_t kNeutralHub = 40;
        constexpr int kWriteService = 0x03;
        constexpr std::uint8_t kSwitchedOff = 0x80;
        card.Tune(0, card.inputs[0].frequency, kFirstFm);
        card.Tune(1, card.inputs[1].frequency, kFirstFm + kFmSpacing);
        for (const int audio : {15, 28}) {  // The first two programs' audio mode and hub.
            card.Parameter(audio) = kAutoStereo;
            card.Parameter(audio + 1) = kNeutralHub;
        }
        Bytes block;
        // An entry has no program number, its place in the block gives it, so programs must be
        // added in rising order without gaps. Program 2 is at 8810 + 80 = 8890 and is stored as
        // 0x90, 0x88. The flags of programs 0 and 1 are not used, which is why input 0 must have
        // at least two services.
        const auto addToBlock = [&](int program, std::uint8_t flags) {
            if (program < 2)
                return;  // In the parameter block, on tuner A.
            const int frequency = kFirstFm + kFmSpacing * program;
            block.insert(block.end(), {flags, kNeutralHub, Bcd(frequency % 100), Bcd(frequency / 100)});
        };
        int program = 0;
        for (int tuner = 0; tuner < 2; ++tuner) {
            const Input& input = card.inputs[tuner];
            for (const Service& service : input.services) {
                // Leaves only the inner loop, but the test then stops the next tuner at its first
                // service as well.
                if (program == kPrograms)
                    break;
                // Program numbers on the card start at 1, and words go high byte first: service
                // 28101 is sent as 0x6D, 0xC5.
                card.groups.Put(kWriteService,
                                {static_cast<std::uint8_t>(program + 1), HighByte(service.id),
                                 LowByte(service.id), HighByte(input.tsId), LowByte(input.tsId)});
                addToBlock(program++, tuner == 1 ? kAutoStereo | kFromTunerB : kAutoStereo);
            }
        }
        // The sample services fill seven programs, 0 to 3 from tuner A and 4 to 6 from tuner B,
        // which leaves program 7 to be switched off.
        for (; program < kPrograms; ++program)
            addToBlock(program, kSwitchedOff | kAutoStereo);
        // Written once, after both loops: six entries of four bytes.
        card.groups.Put(kWriteCardBlock, block);
    }

    static std::uint8_t HighByte(int word) { return static_cast<std::uint8_t>(word >> 8); }
    static std::uint8_t LowByte(int word) { return static_cast<std::uint8_t>(word & 0xFF); }

    // Takes 0 to 99, one digit to each half of the byte: 88 becomes 8 * 16 + 8 = 0x88.
    static std::uint8_t Bcd(int twoDigits) {
        return static_cast<std::uint8_t>(twoDigits / 10 * 16 + twoDigits % 10);
    }

    int transponder_ = 0;
    int channel_ = 0;
};

void Equip(BaseUnit& unit, const std::string& description, Allotment& allotment,
           std::initializer_list<SampleCard> cards) {
    unit.description = description;
    unit.satInputs = FourBandsOf("Orbit 19E");
    for (int slot = 0; const auto& [type, outputs] : cards) {
        // The card must be filled before it is tuned: Tune replaces the stream ids set by
        // FillWithSamples, and for FM cards it reads the services.
        allotment.Tune(FillWithSamples(unit.Insert(slot, type)), slot, outputs);
        ++slot;
    }
}

}  // namespace

Card& FillWithSamples(Card& card) {
    Service cinema = Service::Tv(28103, "Cinema Plus", 0x300);
    cinema.ecms = {{0x1702, 0x30A}};
    card.inputs[0].services = {Service::Tv(28101, "Channel One", 0x100), Service::Tv(28102, "News 24", 0x200),
                               cinema, Service::Radio(28110, "Classic Radio", 0x400)};
    card.inputs[0].emms = {{0x1702, 0x1000}};
    card.inputs[1].tsId = 1102;
    card.inputs[1].services = {Service::Tv(28201, "Sport Live", 0x500), Service::Tv(28202, "Kids TV", 0x600),
                               Service::Radio(28210, "Jazz FM", 0x700)};

    enum Event {
        kRestarted = 1,
        kClockSet = 2,
        kStatusOk = 3,
        kConfigured = 5,
        kFaultOn = 21,
        kFaultOff = 22
    };
    constexpr std::uint32_t kStart = 1710410400;  // 14 March 2024, 10:00.
    // Oldest first, as the Logbook group hands them out. The fault begins 40,000 seconds after the
    // start, at 21:06:40, and lasts two minutes, so all entries fall on one day.
    card.logbook = {{kStart, kRestarted},        {kStart + 8, kClockSet},      {kStart + 600, kConfigured},
                    {kStart + 40'000, kFaultOn}, {kStart + 40'120, kFaultOff}, {kStart + 40'122, kStatusOk}};
    return card;
}

void BuildSampleHeadEnd(HeadEnd& headEnd, int controllerGeneration) {
    // The program reads the login and the identification code from this controller before it
    // serves, so there must be one.
    headEnd.AddController(controllerGeneration);
    Allotment allotment;
    Equip(headEnd.AddUnit(1, UnitKind::Lisse), "Digital", allotment,
          {{112, 2}, {113, 2}, {118, 2}, {244, 2}, {152, 2}, {193, 2}, {248, 2}, {196, 2}});
    Equip(headEnd.AddUnit(2, UnitKind::Karst), "Analogue", allotment,
          {{211, 2}, {200, 4}, {88, 4}, {120, 2}, {132, 8}, {192, 4}});
    headEnd.AddSplitter(31).satInputs = {{0, {"Orbit 19E", 'H', "10600"}}, {1, {"Orbit 19E", 'V', "10600"}}};
}

}  // namespace nexo::sim

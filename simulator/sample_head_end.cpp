#include "simulator/sample_head_end.h"

namespace nexo::sim {
namespace {

SatInputs FourBandsOf(const std::string& satellite) {
    return {{0, {satellite, 'h', "9750"}},
            {1, {satellite, 'H', "10600"}},
            {2, {satellite, 'v', "9750"}},
            {3, {satellite, 'V', "10600"}}};
}

void AddSampleUnit(HeadEnd& headEnd, int address, UnitKind kind, const std::string& description,
                   std::initializer_list<int> cardTypes) {
    constexpr int kUnitBandwidth = 1280;  // Sixteen channels, in 0.1 MHz.
    constexpr int kTranspondersPerUnit = 12;
    BaseUnit& unit = headEnd.AddUnit(address, kind);
    unit.description = description;
    unit.satInputs = FourBandsOf("Orbit 19E");
    int slot = 0;
    for (const int type : cardTypes) {
        Card& card = FillWithSamples(unit.Insert(slot, type));
        for (int channel = 0; channel < 2; ++channel) {
            const int transponder = kTranspondersPerUnit * (address - 1) + 2 * slot + channel;
            card.inputs[channel].tsId = 1101 + transponder;
            card.Tune(channel, 1100 + 39 * transponder,
                      card.OutputFrequency(channel) + kUnitBandwidth * (address - 1));
        }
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
    card.logbook = {{kStart, kRestarted},        {kStart + 8, kClockSet},      {kStart + 600, kConfigured},
                    {kStart + 40'000, kFaultOn}, {kStart + 40'120, kFaultOff}, {kStart + 40'122, kStatusOk}};
    return card;
}

void BuildSampleHeadEnd(HeadEnd& headEnd, int controllerGeneration) {
    headEnd.AddController(controllerGeneration);
    AddSampleUnit(headEnd, 1, UnitKind::Lisse, "Digital", {112, 113, 118, 244, 152, 193});
    AddSampleUnit(headEnd, 2, UnitKind::Karst, "Analogue", {211, 200, 88, 120});
    headEnd.AddSplitter(31).satInputs = {{0, {"Orbit 19E", 'H', "10600"}}, {1, {"Orbit 19E", 'V', "10600"}}};
}

}  // namespace nexo::sim

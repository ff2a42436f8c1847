/*
 * Builds the sample satellite's database in memory from a fixed table of bands and touches no
 * files. SampleDatabase starts with two analogue programs, then walks the table and turns each
 * packet name into a digital record. A packet's place in its band decides its frequency and its
 * services, so reordering names changes both.
 */
#include "demo/sample_database.h"

namespace nexo::demo {
namespace {

struct Band {
    BandCode code;
    int firstFrequency;  // MHz
    bool dvbS2;
    QStringList packets;
};

// Packets of a band lie this far apart: the third of the first band gets 10850 + 2 * 39 = 10928.
constexpr int kTransponderSpacing = 39;  // MHz
constexpr int kFirstTsId = 1101;

// The sample head-end's cards are tuned to the packets of the first band, in this order.
const Band kBands[] = {
    {BandCode::HorizontalLow,
     10850,
     false,
     {"Harbour Mix",    "Summit Sports",   "Meadow Family",   "Lantern Films",  "Compass News",
      "Pebble Junior",  "Willow Arts",     "Granite Docs",    "Coral Travel",   "Thistle Regions",
      "Maple Music",    "Heron Nature",    "Copper Classics", "Juniper Living", "Quarry History",
      "Breeze Weather", "Saffron Kitchen", "Anvil Motors",    "Tundra World",   "Clover Comedy"}},
    {BandCode::HorizontalHigh, 11720, true, {"Lantern Films HD", "Summit Sports HD", "Heron Nature HD"}},
    {BandCode::VerticalLow, 10870, false, {"Orchard Radio", "Fjord Nordic", "Olive South"}},
    {BandCode::VerticalHigh, 11740, true, {"Harbour Mix HD", "Granite Docs HD", "Maple Music HD"}},
};

// Simulated cards find the first of these on channel A, the second on B.
const QStringList kServices[] = {{"Channel One", "News 24", "Cinema Plus", "Classic Radio"},
                                 {"Sport Live", "Kids TV", "Jazz FM"}};

// The index must lie within the band's packets. Numbers are stored as text.
SatDigitalPacketRecord Packet(const Band& band, int index, int tsId) {
    SatDigitalPacketRecord packet{.band = band.code, .dvbS2 = band.dvbS2};
    packet.name.Set(band.packets[index]);
    packet.frequency.Set(QString::number(band.firstFrequency + kTransponderSpacing * index));
    packet.symbolRate.Set("27500");
    packet.viterbiRate.Set("auto");
    packet.tsId.Set(QString::number(tsId));
    packet.onId.Set("1");
    // Even places carry the first list of services and odd ones the second, so Harbour Mix has
    // Channel One and Summit Sports has Sport Live.
    for (int stream = 0; const QString& service : kServices[index % 2])
        packet.streamNames[stream++].Set(service);
    return packet;
}

SatAnalogProgramRecord AnalogProgram(const QString& name, int frequency) {
    SatAnalogProgramRecord program{.band = BandCode::VerticalLow};
    program.name.Set(name);
    program.frequency.Set(QString::number(frequency));
    program.sound.carriers[0].Set("7,020");
    program.sound.carriers[1].Set("7,200");
    return program;
}

}  // namespace

SatelliteDatabase SampleDatabase() {
    SatelliteDatabase database{
        .analog = {AnalogProgram("Gramophone TV", 11200), AnalogProgram("Test Card", 11240)}};
    // Runs on across the bands, which keeps every number unique: the first band takes 1101 to
    // 1120, and the next starts at 1121.
    int tsId = kFirstTsId;
    for (const Band& band : kBands) {
        for (int index = 0; index < band.packets.size(); ++index)
            database.digital.push_back(Packet(band, index, tsId++));
    }
    return database;
}

}  // namespace nexo::demo

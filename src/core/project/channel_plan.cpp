#include "core/project/channel_plan.h"

#include "core/project/number_text.h"

namespace nexo {
namespace {

// A run of evenly spaced channels; frequencies in 0.1 MHz.
struct Band {
    char letter;
    int firstNumber;
    int lastNumber;
    int firstCarrier;
    int step;
    int carrierToCentre;
};

constexpr Band kBuiltInBands[] = {
    {'K', 2, 4, 482, 70, 23},    {'D', 73, 73, 730, 0, 0},    {'S', 2, 2, 1122, 0, 8},
    {'S', 3, 3, 1192, 0, 18},    {'S', 4, 10, 1262, 70, 23},  {'K', 5, 12, 1752, 70, 23},
    {'S', 11, 20, 2312, 70, 23}, {'S', 21, 41, 3032, 80, 28}, {'K', 21, 69, 4712, 80, 28},
};

ChannelTableEntry MakeEntry(const Band& band, int number) {
    const int carrier = band.firstCarrier + band.step * (number - band.firstNumber);
    const int centre = carrier + band.carrierToCentre;

    ChannelTableEntry entry;
    entry.name.Set(QChar(band.letter) + (u' ' + QString::number(number)));
    entry.altName = entry.name;
    entry.frequency1Text.Set(FormatDecimal(carrier, 1));
    entry.frequency2Text.Set(FormatDecimal(centre, 1));
    entry.frequency1Bcd = Bcd4::FromInt(carrier);
    entry.frequency2Bcd = Bcd4::FromInt(centre);
    return entry;
}

const ChannelTableEntry* FindEntry(const std::vector<ChannelTableEntry>& table, auto matches) {
    const auto found = std::ranges::find_if(table, matches);
    return found == table.end() ? nullptr : &*found;
}

}  // namespace

// The 101 channels without an end record. Behind the last channel, a "frei" record at 000,0 would be offered
// as a channel by the lists that reach one entry past it (the UHF lists of two analogue SAT cards), and a
// card set to it would be programmed onto no frequency. The switching patterns, which count the end of the
// plan as a channel, add it themselves.
ChannelPlan ChannelPlan::BuiltIn() {
    // Each start asks for it twice, for the new project and for a missing raster file: it is made once.
    static const ChannelPlan builtIn = [] {
        ChannelPlan plan;
        for (const Band& band : kBuiltInBands) {
            for (int number = band.firstNumber; number <= band.lastNumber; ++number)
                plan.channelTable.push_back(MakeEntry(band, number));
        }
        return plan;
    }();
    return builtIn;
}

const ChannelTableEntry* ChannelPlan::FindByName(std::string_view name, ChannelColumn column) const {
    return FindEntry(channelTable,
                     [&](const ChannelTableEntry& entry) { return entry.Name(column) == name; });
}

const ChannelTableEntry* ChannelPlan::FindByFrequency(Bcd4 frequency, ChannelColumn column) const {
    return FindEntry(channelTable,
                     [&](const ChannelTableEntry& entry) { return entry.Frequency(column) == frequency; });
}

}  // namespace nexo

#include "cards/window/card_input_lists.h"

namespace nexo {
namespace {

// With a SAT-input switch the third and fourth card inputs reach only the first eight SAT inputs.
constexpr int kInputsBehindSwitch = 8;
// Only these may stand in for a later SAT input of the same satellite and band.
constexpr int kFirstSharedInput = 3;
constexpr int kLastSharedInput = 10;

bool Delivers(const std::array<int, kCardInputCount>& feeding, const SatProgramEntryRecord& entry) {
    return entry.IsDigital() && std::ranges::count(feeding, entry.input) > 0;
}

}  // namespace

QString SatBandSuffix(BandCode band) {
    switch (band) {
    case BandCode::HorizontalHigh: return " - horz./ High";
    case BandCode::VerticalHigh: return " - vert./ High";
    case BandCode::HorizontalLow: return " - horz./ Low";
    case BandCode::VerticalLow: return " - vert./ Low";
    default: return {};
    }
}

std::array<Choices, kCardInputCount> CardInputChoices(const BaseUnitRecord& unit,
                                                      RepeatedSharedInputs repeated) {
    const bool noSwitch = unit.configBits.Has(UnitConfig::NoSatInputSwitch);
    std::array<Choices, kCardInputCount> choices;
    for (Choices& list : choices)
        list.emplace_back("open", kOpenCardInput);
    for (int i = 1; i <= kSatInputsPerUnit; ++i) {
        const SatInputRecord& input = unit.satInput[i - 1];
        if (input.IsOpen())
            continue;
        const auto sameAsEarlier = [&](int j) {
            const SatInputRecord& earlier = unit.satInput[j - 1];
            return earlier.satelliteName == input.satelliteName.View() && earlier.bandCode == input.bandCode;
        };
        bool listed = false;
        for (int j = kFirstSharedInput;
             repeated == RepeatedSharedInputs::Skipped && j <= kLastSharedInput && j < i && !listed; ++j)
            listed = sameAsEarlier(j);
        if (listed)
            continue;
        const QString text = input.satelliteName.Text() + SatBandSuffix(input.bandCode);
        for (int k = 0; k < kCardInputCount; ++k) {
            if (k < 2 || noSwitch || i <= kInputsBehindSwitch)
                choices[k].emplace_back(text, i);
        }
    }
    return choices;
}

std::array<int, kCardInputCount> FeedingSatInputs(const CardStreamRecord& stream) {
    std::array<int, kCardInputCount> feeding{};
    for (int k = 0; k < kCardInputCount; ++k)
        feeding[k] = stream.tuning[k].source.Field(InputSourceField::SatInput) - 1;
    return feeding;
}

QStringList DeliveredProgramPackets(const SatProgramList& programs,
                                    const std::array<int, kCardInputCount>& feeding) {
    QStringList names;
    for (const SatProgramEntryRecord& entry : programs) {
        if (Delivers(feeding, entry))
            names << entry.name.Text();
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

const SatProgramEntryRecord* FindDeliveredProgramPacket(const SatProgramList& programs,
                                                        const std::array<int, kCardInputCount>& feeding,
                                                        const QString& name) {
    const auto entry = std::ranges::find_if(programs, [&](const SatProgramEntryRecord& program) {
        return Delivers(feeding, program) && program.name.Text() == name;
    });
    return entry == programs.end() ? nullptr : &*entry;
}

QString ProgramPacketSymbolRate(const SatProgramEntryRecord& entry) {
    return QString::asprintf("%.2f", entry.symbolRate / 1000.0).replace('.', ',');
}

}  // namespace nexo

/*
 * Answers the requests for one card. The parameter block lies in `parameters`, whose index 0 is
 * frame byte 7: the constructor and Tune set it through Parameter, a write request copies over it,
 * and ParameterBlock sends it back with the card's own type in front. Requests for groups, tables
 * and XML go to their own memories together with the card itself.
 */
#include "simulator/card.h"

#include <algorithm>

namespace nexo::sim {
namespace {

// The first QAM card reports its version where the others report their input.
constexpr int kCardWithVersionInBlock = 96;
constexpr std::size_t kVersionInBlock = 12;
constexpr std::uint8_t kVersion300 = 0xB0;

constexpr std::size_t kSingleBlockSize = 14;
constexpr std::size_t kTwinBlockSize = 27;

bool HasTwinBlock(int type) {
    return (type >= 80 && type <= 88) || type == 91 || type == 92 || type >= 112;
}

bool HasQamOutput(int type) {
    return (type >= 96 && type <= 98) || (type >= 112 && type <= 124) || (type >= 144 && type <= 148) ||
           type == 208 || (type >= 242 && type <= 247);
}

// Where a channel's settings lie in the frame.
struct ChannelLayout {
    int inputFrequency;
    int inputSymbolRate;
    int modulation;
    int outputSymbolRate;
    int outputFrequency;
};
// The second channel repeats the first 13 bytes later. Frequencies and symbol rates take two bytes
// each.
constexpr std::array<ChannelLayout, 2> kChannels = {{{8, 11, 14, 15, 17}, {21, 24, 27, 28, 30}}};

}  // namespace

// The block gets the twin size even for single-block types, since both channels are tuned below
// and Parameter throws beyond the end.
Card::Card(int cardType, Version cardFirmware, int slot)
    : CardState{.type = cardType, .firmware = cardFirmware}, parameters(kTwinBlockSize) {
    constexpr int k64Qam = 0x30;
    for (int channel = 0; channel < 2; ++channel) {
        const ChannelLayout& layout = kChannels[channel];
        // Channels lie 8 MHz apart, in units of 0.1 MHz: slot 1, channel 1 gives 4740 + 80 * 3 =
        // 4980, or 4952 without a QAM output.
        const int channelCentre = 4740 + 80 * (2 * slot + channel);
        Tune(channel, 1236 + 39 * channel, HasQamOutput(type) ? channelCentre : channelCentre - 28);
        if (type >= 96)
            SetBcd(layout.inputSymbolRate, 2750);
        if (HasQamOutput(type)) {
            Parameter(layout.modulation) = k64Qam;
            SetBcd(layout.outputSymbolRate, 6900);
        }
    }
}

Card& Card::Tune(int channel, int inputFrequency, int outputFrequency) {
    SetBcd(kChannels.at(channel).inputFrequency, inputFrequency);
    SetBcd(kChannels.at(channel).outputFrequency, outputFrequency);
    return *this;
}

int Card::OutputFrequency(int channel) {
    const int frameByte = kChannels.at(channel).outputFrequency;
    // The hex digits of BCD bytes are the decimal ones: 0x40, 0x47 read as "47" + "40", thus 4740.
    return std::stoi(Hex(Bytes{Parameter(frameByte + 1)}) + Hex(Bytes{Parameter(frameByte)}));
}

Reply Card::Answer(const Request& request) {
    Packer data;
    data.Byte(At(request.data, 0));
    switch (request.command) {
    case command::kReadParameters: data.Add(ParameterBlock()); break;
    case command::kWriteParameters:
        // A short write leaves the remaining bytes as they were, and a long one is cut.
        std::ranges::copy(From(request.data, 1, parameters.size()), parameters.begin());
        break;
    case command::kReadCardIdentity:
        data.Byte(type).Byte(firmware.major).Byte(firmware.minor).Byte(firmware.revision).Zeros(1);
        break;
    case command::kReadCardState: data.Add(StatusBytes()); break;
    case command::kRestartCard: ++restarts; break;
    case command::kParameterGroup: return groups.Answer(*this, request);
    case command::kTableBlock: return tables.Answer(*this, request);
    case command::kXmlBlock: return xml.Answer(*this, request);
    default: return Reply::Status(status::kUnknownCommand);
    }
    return Reply::Data(data.Done());
}

Bytes Card::ParameterBlock() const {
    const std::size_t size = HasTwinBlock(type) ? kTwinBlockSize : kSingleBlockSize;
    Bytes block = Packer().Byte(type).Add(Slice(parameters, 1, size - 1)).Done();
    // Only the reply gets this byte; the stored parameter stays.
    if (type == kCardWithVersionInBlock)
        block[kVersionInBlock] = kVersion300;
    return block;
}

// The lower two digits come first: 2750 is stored as 0x50, 0x27. Numbers must lie within 0 to
// 9999.
void Card::SetBcd(int frameByte, int number) {
    Parameter(frameByte) = Bcd(number % 100);
    Parameter(frameByte + 1) = Bcd(number / 100);
}

}  // namespace nexo::sim

/*
 * Answers the commands common to the devices, passes the others to the derived class, and stores
 * and reads SAT inputs by index.
 */
#include "simulator/device.h"

namespace nexo::sim {
namespace {

constexpr std::size_t kSatelliteSize = 15;
constexpr std::size_t kLncSize = 5;

}  // namespace

Reply Device::Answer(const Request& request) {
    switch (request.command) {
    case command::kReadAddress: return Reply::Data(Packer().Byte(address).Done());
    case command::kWriteAddress:
        address = At(request.data, 0);
        // The new address is already in force here; a device that answers from it names it in the
        // reply.
        return answersFromNewAddress ? Reply{.from = address} : Reply{};
    case command::kIdentify: return Reply::Data(Packer().Word(idCode).Done());
    case command::kReadVersion: return Reply::Data(Packer().Byte(firmware.major).Byte(firmware.minor).Done());
    default: return AnswerOwnCommand(request);
    }
}

void Device::SwitchBaudRate(int code, int fastestCode) {
    // Other codes fall back to 19200: code 2 means 115200 if fastestCode is 2, but 19200 if it is
    // 6.
    baudRate = code == fastestCode ? 115200 : code == 1 ? 57600 : 19200;
}

Reply ReadSatInput(const SatInputs& inputs, const Request& request) {
    const int index = At(request.data, 0);
    Packer data;
    data.Byte(index);
    if (!inputs.contains(index))
        return Reply::Data(data.Add(Bytes(kSatelliteSize + 1 + kLncSize, 0xFF)).Done());
    const SatInput& input = inputs.at(index);
    data.Field(input.satellite, kSatelliteSize).Byte(input.band).Field(input.lncFrequency, kLncSize);
    return Reply::Data(data.Done());
}

Reply WriteSatInput(SatInputs& inputs, const Request& request) {
    const Bytes& data = request.data;
    // Byte 0 is the index, 1 to 15 the satellite, 16 the band and 17 to 21 the LNC frequency; what
    // is missing reads as zero.
    inputs[At(data, 0)] = {TextOf(Slice(data, 1, kSatelliteSize)),
                           static_cast<char>(At(data, 1 + kSatelliteSize)),
                           TextOf(Slice(data, 2 + kSatelliteSize, kLncSize))};
    return {};
}

}  // namespace nexo::sim

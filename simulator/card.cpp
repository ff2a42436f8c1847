#include "simulator/card.h"

#include <algorithm>

namespace nexo::sim {
namespace {

constexpr std::size_t kSingleBlockSize = 14;
constexpr std::size_t kTwinBlockSize = 27;

bool HasTwinBlock(int type) {
    return (type >= 80 && type <= 88) || type == 91 || type == 92 || type >= 112;
}

}  // namespace

Card::Card(int type, Version firmware, int) : type(type), firmware(firmware), parameters(kTwinBlockSize) {}

Reply Card::Answer(const Request& request) {
    Packer data;
    data.Byte(At(request.data, 0));
    switch (request.command) {
    case command::kReadParameters: data.Add(ParameterBlock()); break;
    case command::kWriteParameters:
        std::ranges::copy(From(request.data, 1, parameters.size()), parameters.begin());
        break;
    case command::kReadCardIdentity:
        data.Byte(type).Byte(firmware.major).Byte(firmware.minor).Byte(firmware.revision).Zeros(1);
        break;
    case command::kReadCardState: data.Add(state); break;
    case command::kRestartCard: ++restarts; break;
    case command::kParameterGroup: return Reply::Group(request, Bytes(24));
    default: return Reply::Status(status::kUnknownCommand);
    }
    return Reply::Data(data.Done());
}

Bytes Card::ParameterBlock() const {
    const std::size_t size = HasTwinBlock(type) ? kTwinBlockSize : kSingleBlockSize;
    return Packer().Byte(type).Add(Slice(parameters, 1, size - 1)).Done();
}

}  // namespace nexo::sim

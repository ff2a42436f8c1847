/*
 * Answers a splitter's own commands straight from its public members, so a changed member shows in
 * the next reply.
 */
#include "simulator/splitter.h"

namespace nexo::sim {
namespace {

constexpr int kSecondModule = 0x04;

}  // namespace

Reply Splitter::AnswerOwnCommand(const Request& request) {
    switch (request.command) {
    case command::kReadParameters: return Reply::Data(settings);
    // Takes the first 14 bytes, as many as the default settings have.
    case command::kWriteParameters: settings = Slice(request.data, 0, 14); return {};
    case command::kReadSatInput: return ReadSatInput(satInputs, request);
    case command::kWriteSatInput: return WriteSatInput(satInputs, request);
    case command::kReadSettings: return Reply::Data(Packer().Byte(twoModules ? kSecondModule : 0).Done());
    case command::kReadStatus: return Reply::Data(Packer().Byte(statusByte).Done());
    case command::kReadMonitoring: return Reply::Data(OperatingValues());
    default: return Reply::Status(status::kUnknownCommand);
    }
}

// Lays out eleven bytes: temperatures at offsets 0 and 2, remote currents at 5 and 8, their
// maximum at 10, zeros between.
Bytes Splitter::OperatingValues() const {
    Packer values;
    values.Byte(temperatures[0]).Zeros(1).Byte(temperatures[1]).Zeros(2);
    values.Byte(remoteCurrents[0]).Zeros(2).Byte(remoteCurrents[1]).Zeros(1).Byte(maxRemoteCurrent);
    return values.Done();
}

}  // namespace nexo::sim

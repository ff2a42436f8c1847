// How an exchange with a device ended. The user has already been told of a failure and asked whether to
// retry, so callers only stop: if (ReadCardParameters(link, slot).Failed()) return false;
#pragma once

#include "platform/bytes.h"

namespace nexo {

class [[nodiscard]] CommandResult {
public:
    // A device's refusing status byte shares these numbers.
    enum Code : int {
        Success = 0,
        Failure = 1,    // unusable interface, checksum error, or a local fault
        Cancelled = 2,  // in single-step mode
        EmptySlot = 144,
        NoReply = 241,
        Echoed = 242,  // the network bus controller sent the request back: the device is switched off
        Fragmentary = 244,
        PortError = 247,
        NoConnection = 248,
        LoginCancelled = 257,
        ControllerTimeout = 258,
        LoginRefused = 259,
        UpdatesActive = 260,
        LoginDeclined = 261,
        FileRefused = 262,
        FileEmpty = 263,
        ProgramTooOld = 264,
        ControllerBusy = 265,
    };

    constexpr CommandResult(Code code = Success) : code_(code) {}
    static constexpr CommandResult FromStatus(Byte status) { return static_cast<Code>(status); }

    constexpr bool Ok() const { return code_ == Success; }
    constexpr bool Failed() const { return !Ok(); }
    constexpr bool NoCard() const { return code_ == EmptySlot; }
    constexpr bool Is(Code code) const { return code_ == code; }
    constexpr bool IsStatus(Byte status) const { return Number() == status; }
    constexpr int Number() const { return code_; }

private:
    Code code_;
};

// The result of a command that reads something. The value is empty, or zero, unless the result is Ok().
template <typename T>
struct [[nodiscard]] Received : CommandResult {
    Received(CommandResult result, T received = {}) : CommandResult(result), value(std::move(received)) {}

    T value;
};

}  // namespace nexo

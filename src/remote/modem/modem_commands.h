// The dial-up modem's AT commands. They share the link's modem line with the device frames of a call.
#pragma once

#include "core/link/device_link.h"

namespace nexo {

enum class ModemCommandCode {
    Attention,
    AnswerAfterTwoRings,
    IgnoreDtr,
    ResultCodesOn,
    ResultCodesOff,
    DialBlind,  // without waiting for the dial tone
    StoreProfile,
    EchoOn,
    Dial,    // the text is the call number
    Escape,  // from the data connection to command mode
    HangUp,
    FactorySettings,
    Raw,  // the text is the whole command
    BackOnline,
};

// False when the number holds anything that a modem could take for the end of the dial command.
bool IsDialString(const QString& number);

// Opens the line on the link's modem port where needed, sends the command and checks the answer, again for as
// long as the user wishes. Nothing after a failure; else the modem's report for a dial, and an empty text for
// the other commands.
std::optional<QString> SendModemCommand(DeviceLink& link, ModemCommandCode code, const QString& text = {});

}  // namespace nexo

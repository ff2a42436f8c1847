// Logging in to and out of a bus controller on the network: a Kobo 4, or a Kobo 3 behind its IP gateway.
#pragma once

#include "core/link/device_link.h"

namespace nexo {

// Whether the project's bus controller is one of these two.
bool NeedsLogin(const ProjectData& project);

// Asks for the login data, connects and logs in; succeeds at once while a session is open. After a failure
// the user has been told and the socket is closed.
CommandResult LoginToKobo4(DeviceLink& link);

// Undoes the web interface's replacements in the project and closes the socket. No frame is sent for it.
void LogoutFromKobo4(DeviceLink& link);

// When a project is closed: logs out and releases the COM port. The modem has to be hung up first.
void CloseConnections(DeviceLink& link);

// For the main window's timer: logs out when that was requested or the controller has hung up.
void CarryOutPendingLogout(DeviceLink& link);

}  // namespace nexo

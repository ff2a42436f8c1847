// The user's dealings with a Kobo 4: the menu commands, and saving followed by transmitting. Each holds the
// busy guard itself.
#pragma once

#include "ui/context.h"
#include "ui/project_commands.h"

namespace nexo {

// "Save current data and transmit project on Kobo 4?"
[[nodiscard]] bool AskToSaveAndTransmit(Prompter& prompter, Icon icon = Icon::Question);

enum class Kobo4Update { NotSaved, NotTransmitted, Done };

// The controller gets the project's files, so they are saved first, under a name that is asked for where
// needed. From then on the project counts as unmodified. `transmit` reports its own outcome.
Kobo4Update SaveThenTransmit(Context& context, ProjectCommands& commands,
                             const std::function<bool()>& transmit);

// Transmits the saved project once and tells the user how that went.
bool UpdateKobo4(Context& context);

void OnTransmitProjectToKobo4(Context& context, ProjectCommands& commands);
// Replaces the open project by the one that the controller holds.
bool OnImportKobo4Project(Context& context, ProjectCommands& commands);
// Also for a Kobo 3 behind its IP gateway.
void OnKobo4Login(Context& context);
// Only requests the logout; the main window's timer carries it out.
void OnKobo4Logout(Context& context, ProjectCommands& commands);

}  // namespace nexo

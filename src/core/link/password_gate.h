// The programming password: a project can protect the programming of the cards with the MTP function.
#pragma once

#include "core/project/project_data.h"
#include "core/prompter.h"

namespace nexo {

constexpr int kMtpPasswordLength = 6;

// Stores the password in its scrambled form and switches the protection on.
void StoreMtpPassword(ProjectData& project, const QString& password);

// Whether the text is the stored password; tells the user when it is not.
[[nodiscard]] bool CheckMtpPassword(const ProjectData& project, Prompter& prompter, const QString& typed);

// The gate in front of every protected write. Asks until the password has once been entered correctly.
[[nodiscard]] bool CheckProgrammingPassword(ProjectData& project, Prompter& prompter);

// Switches the protection on, asking for a new password, or off, asking for the present one. Nothing
// changes when the user cancels or is wrong.
void TogglePasswordProtection(ProjectData& project, Prompter& prompter);

}  // namespace nexo

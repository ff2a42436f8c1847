// Replacements made in the network bus controller's web interface: a spare card has taken over from a
// failed one. While a session is open the project shows the head-end as it runs; its file keeps the plan.
#pragma once

#include "core/link/device_link.h"

namespace nexo {

// Imports the controller's list. Ok only when a list that is not empty arrived.
CommandResult FetchReplaceStatus(DeviceLink& link);

// Tells the user what the fetched list holds.
void ShowActiveReplacements(const DataFolder& folder, Prompter& prompter);

// Applies the fetched list: each failed card is switched off and copied into its spare's slot. Call it
// while `replacementsActive` is set and `replaceStatusRead` is not, and after saving.
void ReadReplaceStatus(ProjectData& project, const DataFolder& folder);

// On leaving the window of a spare that stands in for a failed card: offers to give the failed card the
// settings that the spare now runs with, switched off as the failed card is while it is replaced.
void TransferToReplacedCard(ProjectData& project, Prompter& prompter, SlotId spare);

// Undoes that: failed cards get their on/off state back, spares are switched off. Call it before saving.
void ApplyPendingCardChanges(ProjectData& project);

}  // namespace nexo

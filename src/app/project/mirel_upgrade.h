// Turns a project's Mirel 4.1 cards into Mirel 4.2 cards, which have the MTP function.
#pragma once

#include "core/project/project_data.h"

namespace nexo {

// The cards keep their PID filters; SI processing starts switched off, and so does the static cable NIT.
void UpgradeMirelCards(ProjectData& project);

}  // namespace nexo

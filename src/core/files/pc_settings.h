// nexo_pc.cfg: the interface to the head-end and the recent projects.
#pragma once

#include "core/files/settings.h"

namespace nexo {

constexpr auto kPcSettingsFileName = "nexo_pc.cfg";

// A missing file changes nothing, and gives false.
bool ReadPcSettings(const DataFolder& folder, Settings& settings);
bool WritePcSettings(const DataFolder& folder, const Settings& settings);

// Moves the path to the top of the recent projects; the oldest drops out of a full list.
void NoteRecentProject(Settings& settings, const QString& path);

}  // namespace nexo

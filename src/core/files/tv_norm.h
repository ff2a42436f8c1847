// The selected TV norm (NORM_TV.CFG) and the raster file that holds its channel plan (<norm>.TVN).
#pragma once

#include <optional>

#include "core/project/project_data.h"
#include "platform/data_folder.h"
#include "platform/safe_file.h"

namespace nexo {

constexpr auto kRasterSuffix = ".TVN";

// The norm of NORM_TV.CFG; the default without the file, the current one when the file has no heading.
QString ReadTvNormConfig(const DataFolder& folder, const QString& current);
// A failure names the file and the reason.
WriteResult WriteTvNormConfig(const DataFolder& folder, const QString& tvNormName);

// Nothing when the file has no channels or is damaged before its first one. A file without spacing values
// gets withoutSpacing.
std::optional<ChannelPlan> ReadChannelRaster(ByteView contents, const ChannelSpacing& withoutSpacing);

// The raster file of the project's norm: its own if it was imported with one. Empty for an unusable name.
QString RasterPath(const DataFolder& folder, const ProjectData& project);

// Gives the project the channel plan of its tvNormName, or the built-in one.
void LoadTvNormAndRaster(const DataFolder& folder, ProjectData& project);

}  // namespace nexo

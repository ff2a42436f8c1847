// A transcoder card with a value of its own in every setting that its type carries.
#pragma once

#include "core/project/project_data.h"

namespace nexo {

void FillTranscoder(ProjectData& project, SlotId slot, CardTypeCode type);

}  // namespace nexo

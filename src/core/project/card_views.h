// All family views of the card record, for code that serves every card type.
#pragma once

#include "core/project/converter_views.h"
#include "core/project/fm_views.h"
#include "core/project/modulator_views.h"
#include "core/project/mtp_lists.h"

// What the hardware page of a service-filter card sets: the front end of both inputs and the CI options.
// The rules need no widgets.
#pragma once

#include "core/project/stream_settings.h"
#include "ui/controls.h"

namespace nexo {

// The input types that the card type can be fitted with; each choice carries its InputMode.
Choices ServiceFilterInputTypes(CardTypeCode type);

// The input type shown for a stored mode: one that the card type can't have shows as a satellite tuner.
InputMode ShownInputType(CardTypeCode type, const ModeBlock& mode);

struct CiOptions {
    bool ciHardware = false;
    bool camCascade = false;
    bool tsSplitter = false;

    bool operator==(const CiOptions&) const = default;
};

// Neither option shows without the CI hardware, and the cascade wins over the splitter.
CiOptions ShownCiOptions(const ModeBlock& mode);

// Input B always takes input A's type. A standard is kept only for a multi-standard tuner, and the option
// byte holds nothing but the three options.
void StoreHardwareConfig(ModeBlock& mode, InputMode inputType, const CiOptions& options);

}  // namespace nexo

// Asks a card for the programs that one of its tuners receives.
#pragma once

#include "databases/lcn/lcn_files.h"
#include "ui/context.h"

namespace nexo {

struct Transponder {
    ProgramName name;
    SlotId slot;
    int input = 0;
};

// The transponders of the output-service list and the further inputs of the router cards, by name.
std::vector<Transponder> ListTransponders(ProjectData& project);

bool ReportsServices(CardTypeCode type);

// Waits some seconds for the card to have a list. Nothing after a failure, which the user has been told of.
std::optional<std::vector<LcnProgram>> ReadTransponderLcnInformation(Context& context,
                                                                     const Transponder& transponder);

}  // namespace nexo

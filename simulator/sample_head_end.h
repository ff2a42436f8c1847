// A small head-end with something to read in every window.
#pragma once

#include "simulator/head_end.h"

namespace nexo::sim {

// Gives the card two transponders with TV and radio services, and a logbook.
Card& FillWithSamples(Card& card);

// A Kobo of that generation, a Lisse at address 1, a Karst at address 2 and a splitter at address 31.
void BuildSampleHeadEnd(HeadEnd& headEnd, int controllerGeneration = 4);

}  // namespace nexo::sim

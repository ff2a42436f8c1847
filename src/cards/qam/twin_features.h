// What each of the twin and twin-4 modulator cards has. The pages and the sequences go by these rows.
#pragma once

#include "core/project/card_families.h"

namespace nexo::twin {

enum class Layout {
    OneChannel,
    TwoChannels,
    TwoInputsOneOutput,  // twin-4: both streams leave through channel A's output
};

enum class Input {
    SatViterbi,  // DVB-S with a given code rate
    SatSearch,   // DVB-S or DVB-S2
    Asi,
    Terrestrial,
    Cable,
};

// How far output B lies above output A.
enum class Grid {
    None,
    Fixed,    // 8 MHz
    Stored,   // chosen, and told to the card
    Quarter,  // chosen in steps of 0.25 MHz
};

// The CA descriptors that the card rewrites in the CAT.
enum class Cat {
    None,
    PerChannel,
    ForCard,
    InternetService,  // one for the card, under other names; such a card has no filters and makes no NIT
};

enum Extra : unsigned {
    kOptions = 1 << 0,  // an options page for each channel
    kRfFilter = 1 << 1,
    kAdaptiveSymbolRate = 1 << 2,
    kLevelA = 1 << 3,
    kLevelB = 1 << 4,
    kRemapLists = 1 << 5,  // the remapping also travels as MTP lists
};

struct Features {
    bool Has(Extra extra) const { return (extras & extra) != 0; }
    bool HasSatInput() const { return input == Input::SatViterbi || input == Input::SatSearch; }
    bool HasOneCat() const { return cat == Cat::ForCard || cat == Cat::InternetService; }
    // The program filters and the network information.
    bool HasOptionGroups() const { return Has(kOptions) && cat != Cat::InternetService; }

    CardTypeCode type;
    Layout layout;
    Input input;
    Grid grid;
    int remapPairs;
    Cat cat;
    unsigned extras;
};

// For a twin or twin-4 card.
const Features& FeaturesOf(CardTypeCode type);

}  // namespace nexo::twin

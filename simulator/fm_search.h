// The service search of the eight-program FM cards: the card lists the services of its two tuners' streams.
#pragma once

#include "simulator/card_state.h"

namespace nexo::sim {

// Nothing for another card, or for a group that is not part of the search.
std::optional<Reply> AnswerFmSearch(const CardState& card, const Request& request);

}  // namespace nexo::sim

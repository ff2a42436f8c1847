// The XML sections that do not come from a card's memory: status sections and factory settings.
#pragma once

#include "simulator/card_state.h"

namespace nexo::sim {

// With a num attribute unless the number is 0.
std::string XmlElement(const std::string& name, const std::string& content, int number = 0);

// The content that a card gives for a section that it has not stored.
std::string OwnSection(const CardState& card, const std::string& name, int number);

}  // namespace nexo::sim

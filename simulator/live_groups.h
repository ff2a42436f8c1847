// The parameter groups with which a card reports its reception, its streams and its logbook.
#pragma once

#include "simulator/card_state.h"

namespace nexo::sim {

struct CalendarTime {
    int day;  // Modified Julian Date.
    int hour;
    int minute;
    int second;
};

CalendarTime ToCalendarTime(std::uint32_t secondsSince1970);

// Nothing for a group that is not one of these.
std::optional<Reply> AnswerLiveGroup(CardState& card, const Request& request);

}  // namespace nexo::sim

// Reading what a service-filter card receives on inputs A and B, and watching it for news. Output A works on
// the first page of the live service information, output B on a copy of it.
#pragma once

#include <functional>

#include "core/link/device_link.h"
#include "core/project/live_readings.h"
#include "core/project/project_data.h"

namespace nexo {

struct OnlineReadState {
    bool streamInfoRead = false;  // after the first read that was not ended by a failed exchange
    Milliseconds extraWait{0};    // for a card that was just programmed or restarted; used by the next read
    std::array<bool, 2> noSignalReported{};
};

struct OnlineReadTools {
    DeviceLink& link;
    ProjectData& project;
    LiveReadings& live;
    Clock& clock;
    Prompter& prompter;
    std::function<void(const QString&)> showProgress;  // an empty text ends it
};

// Waits for both inputs to report valid information, and offers to try again for those that didn't. False
// when an exchange failed: the information then holds what was read so far.
bool ReadStreamInformation(const OnlineReadTools& tools, SlotId slot, OnlineReadState& state);

enum class NewInformation { None, Present, Unknown };

// Whether a used input has new services, or lost its signal since that was last reported.
NewInformation CheckNewServiceInformation(const OnlineReadTools& tools, SlotId slot, OnlineReadState& state);

}  // namespace nexo

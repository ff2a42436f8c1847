// What the windows of the routing cards with two RF outputs (Quad-R and router) share: the wait for the
// inputs after programming, the restart on the card's own command, and the rule that every RF output drops
// something. Where the families differ, a RoutingCardRules says how.
#pragma once

#include "cards/window/card_run.h"
#include "ui/context.h"

namespace nexo {

struct RoutingCardRules {
    bool waitAfterLastStatusRead = false;   // the router waits once more after its last status read
    bool switchedOffOutputsExempt = false;  // the router asks no drop filter of an output that is off
    const char* dropFilterCaption = "";
};

// The online routing page waits this much longer for its first read after a restart.
constexpr Milliseconds kRoutingRestartAllowance = 15s;

// The end of programming: the routing tables, then the parameters, after which the card restarts and is
// waited for.
bool WriteTablesAndRestart(CardRun& run, const ProjectData& project, const RoutingCardRules& rules);

// A card that has just started takes a while to lock onto its inputs; the read clears the signal bits of
// the channels that are not in use.
bool AwaitInputSignals(CardRun& run, const ProjectData& project, const RoutingCardRules& rules);

// Each RF output must drop at least one input's services, unless it inserts its own identifiers.
bool CheckDropFilters(const Context& context, SlotId slot, const RoutingCardRules& rules);

// No pages stored, no identification: the card merely starts again with what it has. `commanded` runs once
// the card has taken the command, `restarted` once it is up again, before the user is told.
bool RestartRoutingCard(
    CardRun& run, const std::function<void()>& restarted, const std::function<void()>& commanded = [] {});

}  // namespace nexo

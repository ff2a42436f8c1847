// The rules of the Quad-SF card's online routing, without widgets. Each output channel k takes whole
// services of card input k only, on its own copy of the live service information; what it passes is kept as
// the service filter of (k, k), and the channel passes nothing of the other inputs.
#pragma once

#include "cards/routing/live_routing.h"
#include "cards/routing/service_check_tree.h"
#include "core/project/card_record.h"
#include "core/prompter.h"

namespace nexo::quadsf {

// The cards whose window has the online routing page and measures data rates.
inline constexpr CardTypeSet HasOnlineRouting{192, 195};

inline constexpr int kChannelCount = 4;  // A1, A2, B1, B2

// "A1" to "B2".
QString ChannelName(int channel);

bool IsDropFilterMode(const CardStreamRecord& stream, int channel);

// Marks channel k's own input in its copy after the stored filter and PID remapping of (k, k).
void ApplyRoutingToStreamInfo(const CardStreamRecord& stream, int channel, LiveServicePage& services);

// Writes the pass marks of channel k's own input into its service filter, and empties the channel's filters
// and service remappings of the other inputs. `listed` says whether the input's services are shown; an
// input that lists nothing leaves its filter as it is.
void StoreOnlineRouting(CardStreamRecord& stream, int channel, LiveServicePage& services, bool listed);

// Takes the check boxes into channel k's own input: the root passes or drops all, a service passes or drops
// whole, and a component that was set apart from its service is told off and follows it. Without an
// identifier override the channel's output takes the input's TS-ID and ON-ID.
void ApplyServiceSelection(CardStreamRecord& stream, int channel, LiveServiceInfoRecord& info,
                           LivePidInfoRecord& pids, const RoutingChecks& checks, Prompter& prompter);

// What the output tree of a channel shows.
struct OutputServiceRow {
    int input = 0;
    int service = 0;              // its index in the input's record
    std::vector<int> components;  // the indexes of those that are sent
    std::uint32_t rate = 0;       // bit/s
    bool duplicate = false;       // another row has its service ID
};

struct OutputStreamView {
    std::optional<int> bypassInput;  // 0 to 3: the channel sends that input unrouted, and nothing else
    std::vector<OutputServiceRow> services;
    std::uint32_t total = 0;  // bit/s of the components, each PID once
};

OutputStreamView ComputeOutputStream(const CardStreamRecord& stream, int channel,
                                     const LiveServicePage& services);

// The first nine named services that the channel passes become its program names; nothing changes when none
// has a name.
void StoreChannelProgramNames(CardRecord& card, CardStreamRecord& stream, int channel,
                              const LiveServicePage& services, const OutputStreamView& view);

// The root text of both trees, with a rate when one is given.
QString StreamRootText(std::uint16_t tsId, std::uint16_t onId, std::optional<std::uint32_t> rate = {});

// The data-rate measurement counts what CollectMeasurementPids lists, and ApplyMeasuredDataRates spreads it.

// Mbit/s that the channel's RF output carries.
double ChannelCapacity(CardRecord& card, CardStreamRecord& stream, int channel);

// The stream-information export: a block for each input that has services, with its TV, HDTV and radio
// services, in the code page that the names came in; lines end in CR LF.
Bytes StreamInfoExportText(CardRecord& card, CardStreamRecord& stream, const LiveServicePage& services);

}  // namespace nexo::quadsf

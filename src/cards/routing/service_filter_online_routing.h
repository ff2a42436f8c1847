// The services and components that an output of a service-filter card passes, chosen on the live stream
// information, and the filter records that the card is programmed with. Output A takes input A, output B
// input B; each output marks its own copy of the information.
//
// A choice is stored as an exception to the output's filter mode: a service by its ID, a component by its
// stream type and its position among the service's components of that type, so that it survives a change of
// PIDs in the broadcast.
#pragma once

#include "cards/routing/service_check_tree.h"
#include "core/project/card_record.h"
#include "core/project/card_stream_record.h"
#include "core/project/card_type_set.h"
#include "core/project/live_stream_info.h"
#include "core/prompter.h"

namespace nexo {

inline constexpr int kOnlineOutputCount = 2;

// Its outputs are two transport streams that four ASI outputs carry.
inline constexpr CardTypeSet IsAsiServiceFilterCard{196};

bool IsDropFilter(const CardStreamRecord& stream, int output);
QString FilterModeCaption(bool drop);

// Writes what `output` passes of its input, as marked in `info`, into its filter and the names of its
// programs. What the output took from the other input is cleared. Information that was never received
// leaves the output's own filter as it was.
void StoreOnlineRouting(int output, LiveServiceInfoRecord& info, CardStreamRecord& stream, CardRecord& card);

// Marks `info` as the stored filter, remappings and PID filter of `output` let it through.
void ApplyRoutingToStreamInfo(int output, const CardStreamRecord& stream, LiveServiceInfoRecord& info);

// Takes the check boxes that the user may have changed into the marks of `info`, under the rules of the
// card: a PMT follows its service, an ECM follows its service and the CA selection. Refusals are told to
// the user. `checks` comes back as the tree is to show it.
void ToggleOnlineFilter(int output, RoutingChecks& checks, LiveServiceInfoRecord& info,
                        LivePidInfoRecord& pids, CardStreamRecord& stream, Prompter& prompter);

// What the output carries: the passed services and their passed components.
struct OutputService {
    int service = 0;  // index in the information
    std::uint16_t shownId = 0;
    bool conflict = false;  // another service leaves the output under the same ID
};

std::vector<OutputService> OutputServiceTable(const LiveServiceInfoRecord& info);

// Writes the names of the first nine named services that the output carries into its program names. With
// no named service the names stay as they were.
void WriteProgramNames(const LiveServiceInfoRecord& info, const std::vector<int>& services,
                       StreamNames& names);

}  // namespace nexo

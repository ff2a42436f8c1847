// A routing card's live stream information: reading what its inputs carry, polling for news, and the
// data-rate measurement of what an output carries. The routines that talk to the card stop at the first
// failure, which the link has reported.
#pragma once

#include "cards/routing/live_routing.h"
#include "core/link/device_link.h"
#include "core/progress.h"

namespace nexo::routing {

// What tells the families' stream reads apart; each family says it once, beside its window.
struct StreamFamily {
    int inputs = kStreamInputCount;    // the inputs that the card reads and measures
    int outputs = kStreamOutputCount;  // each with its own copy of what was read
    // The rate lists go to the card, and its counts come back, in MTP mode.
    bool measuresInMtpMode = false;
    // A TS splitter feeds the inputs that are not in use, which are then read too.
    bool splitterFeedsUnusedInputs = false;
    // Each attempt of a read identifies the card again.
    bool identifiesEachAttempt = false;
    // An input as a warning names it, and as a line of the retry question.
    QString (*inputCaption)(int input) = nullptr;
    QString (*retryLine)(int input) = nullptr;
};

// "Input A" and "Input channel A": how the routing cards name their inputs.
QString InputCaption(int input);
QString InputChannelLine(int input);

// The router and the Quad-R.
inline const StreamFamily kRoutingCardStream{
    .measuresInMtpMode = true, .inputCaption = InputCaption, .retryLine = InputChannelLine};

struct OnlineReadState {
    bool streamInfoRead = false;      // a read has completed
    Milliseconds restartAllowance{};  // extra time for the next read, after the card restarted
    PerInput<bool> noSignalReported{};
};

// What a read keeps of an input that listed more PIDs than its list holds, should the user go on without
// another attempt: no PIDs, so that storing leaves the input's PID filters and remappings as they are (the
// router), or those that the list holds (the Quad-R).
enum class TooManyPids { NoneShown, ThoseThatFit };

// Reads the services and PIDs of every input in use into all output pages of the live readings, asking to
// retry those that don't come in time. Only a complete read matches PIDs to services, marks what is new
// against the read before, and copies the first page into the others; the result says whether it
// completed. The progress shows what is being read, and nothing once it ends.
bool ReadStreamInformation(DeviceLink& link, SlotId slot, Progress& progress, OnlineReadState& state,
                           TooManyPids tooManyPids = TooManyPids::NoneShown);

// Polls the card until every input in use has sent its services or has no signal, which is said once under
// the caption that the card's pages give that input, or until time is up; then the allowance after a restart
// is spent. The time counts from `startedAt` where the caller has said what is being read before an
// exchange of its own; else from now. Nothing when an exchange failed; else which inputs are done.
std::optional<PerInput<bool>> PollInputServices(DeviceLink& link, SlotId slot, Progress& progress,
                                                OnlineReadState& state, const StreamFamily& family,
                                                std::optional<Milliseconds> startedAt = std::nullopt);

// Identifies the card, then polls its inputs' services until every input is done or the user gives up on the
// rest, each of which the retry question names. False when an exchange failed: the inputs read so far keep
// what they got. The progress shows nothing once it ends.
bool ReadInputServices(DeviceLink& link, SlotId slot, Progress& progress, OnlineReadState& state,
                       const StreamFamily& family);

// The read of the cards that read no PID lists: the services of every input in use into the first page of
// the live readings, asking to retry those that don't come in time; then what is new is marked against the
// read before, and the first page is copied into the pages of the family's other outputs. False when an
// exchange failed: the inputs read so far keep what they got.
bool ReadServiceInformation(DeviceLink& link, SlotId slot, Progress& progress, OnlineReadState& state,
                            const StreamFamily& family);

// After a complete read: marks the components and PIDs that the read before didn't have, inside the services
// that it knew too.
void MarkNewStreamItems(LiveReadings& live);

enum class PollResult { Failed, Nothing, NewInformation };

// Whether the card has new service information, or an input lost its signal that wasn't reported yet.
// An input that is not in use, or has its signal, clears its loss mark, so that its next loss is told.
PollResult PollNewServiceInformation(DeviceLink& link, SlotId slot, OnlineReadState& state,
                                     int inputs = kStreamInputCount);

// The PIDs to measure for an output: all of the selected input's, and what reaches the output of the others.
// True when a list changed; a changed list replaces the old one, and its rates are gone.
bool CollectOutputPids(const CardStreamRecord& stream, int output, int selectedInput,
                       const LiveServicePage& services, const LivePidPage& pids,
                       PerInput<RateMeasurementList>& lists);

// Spreads the measured rates over services, components, PIDs and inputs.
void AssignMeasuredDataRates(const PerInput<RateMeasurementList>& lists, LiveServicePage& services,
                             LivePidPage& pids, NotRunningMarker marker = NotRunningMarker::PassedOver);

// The lists of the family's inputs in one table.
bool WriteRateLists(DeviceLink& link, SlotId slot, const StreamFamily& family = kRoutingCardStream);

enum class RateReading { FailedAtOnce, FailedLater, Done };
// The measured rates of the family's inputs, into the live lists.
RateReading ReadMeasuredRates(DeviceLink& link, SlotId slot, const StreamFamily& family = kRoutingCardStream);

}  // namespace nexo::routing

// What an MTP card receives, with the ticks that choose its filters: a tick drops a service or PID of the
// useful channel, and passes a PID of the Barker channel.
#pragma once

#include <vector>

#include "core/project/mtp_lists.h"

namespace nexo::mtp {

constexpr int kMaxServiceFilters = decltype(MtpLists::serviceIds)::kRoom;
constexpr int kMaxPidFilters = decltype(MtpLists::pids)::kRoom;
constexpr int kMaxRemaps = decltype(MtpLists::remaps)::kRoom;

struct StreamComponentEntry {
    std::uint16_t streamType = 0;
    std::uint16_t pid = 0;
    bool isNew = false;
    bool ticked = false;  // follows the service's tick only when the ticks are checked
};

struct StreamServiceEntry {
    std::uint16_t serviceId = 0;
    QString name;
    std::vector<StreamComponentEntry> components;
    bool ticked = false;
    bool isNew = false;
    bool hasNewComponents = false;
};

struct StreamPidEntry {
    std::uint16_t pid = 0;
    bool ticked = false;
    std::optional<std::uint16_t> newPid;  // only on the Barker channel
};

using ServiceList = std::vector<StreamServiceEntry>;
using PidList = std::vector<StreamPidEntry>;

struct StreamLists {
    void TakeTicks(const MtpView& filters);
    // Filters of services and PIDs that aren't listed here stay, as far as there is room.
    void StoreTicks(MtpView& filters) const;

    ServiceList services;
    PidList usefulPids;
    PidList barkerPids;
};

// Marks what `previous` didn't have. Nothing is new on a first read.
void MarkNewServices(ServiceList& services, const ServiceList& previous);

}  // namespace nexo::mtp

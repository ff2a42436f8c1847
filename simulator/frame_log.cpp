/*
 * Filters the recorded requests in order of arrival. The other queries go through Find, which
 * returns copies, so results outlast a Clear.
 */
#include "simulator/frame_log.h"

#include <stdexcept>

namespace nexo::sim {

// A given slot or group rejects requests that have none, since a number never equals an empty
// optional. The where function comes last and sees only requests that agree in the other fields.
bool Match::Accepts(const Request& request) const {
    return (!command || command == request.command) && (!address || address == request.address) &&
           (!slot || slot == request.Slot()) && (!group || group == request.Group()) &&
           (!where || where(request));
}

std::vector<Request> FrameLog::Find(const Match& match) const {
    std::vector<Request> found;
    for (const Request& request : requests_) {
        if (match.Accepts(request))
            found.push_back(request);
    }
    return found;
}

Request FrameLog::Last(const Match& match) const {
    const std::vector<Request> found = Find(match);
    if (found.empty())
        throw std::out_of_range("the head-end has received no such frame");
    return found.back();
}

int FrameLog::Count(const Match& match) const {
    return static_cast<int>(Find(match).size());
}

std::vector<int> FrameLog::Commands(const Match& match) const {
    std::vector<int> commands;
    for (const Request& request : Find(match))
        commands.push_back(request.command);
    return commands;
}

std::vector<int> FrameLog::Groups(const Match& match) const {
    std::vector<int> groups;
    for (const Request& request : Find(match)) {
        // Requests without a group are skipped, so the list can be shorter than Count for the same
        // match.
        if (const auto group = request.Group())
            groups.push_back(*group);
    }
    return groups;
}

std::vector<std::string> FrameLog::Hex(const Match& match) const {
    std::vector<std::string> lines;
    // The sim:: is needed because the member Hex hides the function of that name.
    for (const Request& request : Find(match))
        lines.push_back(sim::Hex(request.bytes));
    return lines;
}

}  // namespace nexo::sim

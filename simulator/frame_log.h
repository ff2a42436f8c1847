// The record of every request that reached the head-end, and the filter that selects among requests.
#pragma once

#include <functional>

#include "simulator/frame.h"

namespace nexo::sim {

// Selects the requests that agree in all the fields given: {.command = 0xE7, .slot = 2}.
struct Match {
    std::optional<int> command;
    std::optional<int> address;
    std::optional<int> slot;  // From 0.
    std::optional<int> group;
    std::function<bool(const Request&)> where;

    bool Accepts(const Request& request) const;
};

class FrameLog {
public:
    void Add(const Request& request) { requests_.push_back(request); }
    void Clear() { requests_.clear(); }

    std::vector<Request> Find(const Match& match = {}) const;
    Request Last(const Match& match = {}) const;  // Throws when there is none.
    int Count(const Match& match = {}) const;

    std::vector<int> Commands(const Match& match = {}) const;
    std::vector<int> Groups(const Match& match = {}) const;       // Of the parameter groups among them.
    std::vector<std::string> Hex(const Match& match = {}) const;  // "55 AA 03 01 42 BA"

private:
    std::vector<Request> requests_;
};

}  // namespace nexo::sim

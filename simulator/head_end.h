// The simulated head-end: the devices on one bus, the log of what they were sent, and injected faults.
//
//     HeadEnd headEnd;
//     headEnd.AddUnit(1, UnitKind::Lisse).Insert(0, 112);
//     headEnd.Inject(Fault::Silence).Times(3).On({.group = 0xA5});
//     SerialEndpoint line(headEnd);
//     ...
//     EXPECT_EQ(headEnd.log.Count({.command = command::kWriteParameters, .slot = 0}), 1);
#pragma once

#include <list>
#include <mutex>

#include "simulator/base_unit.h"
#include "simulator/controller.h"
#include "simulator/faults.h"
#include "simulator/splitter.h"

namespace nexo::sim {

// Answers a request, or leaves it to whoever is next.
using Responder = std::function<std::optional<Reply>(const Request&)>;

class HeadEnd {
public:
    BaseUnit& AddUnit(int address, UnitKind kind = UnitKind::Lisse);
    Splitter& AddSplitter(int address);
    Controller& AddController(int generation);  // 1 to 4; it replaces the one before.

    // By bus address. These throw when there is no such device.
    BaseUnit& UnitAt(int address);
    Card& CardAt(int address, int slot) { return UnitAt(address).CardAt(slot); }
    Splitter& SplitterAt(int address);
    Controller& BusController() { return controller_.value(); }
    bool HasController() const { return controller_.has_value(); }

    // Hits the next request, unless the rule is told otherwise. Of several faults the earliest takes it.
    Rule& Inject(Fault fault);

    // Answers in the device's place, always unless the rule is told otherwise. The latest script comes first.
    Rule& Script(Match match, Responder responder);
    Rule& Script(Match match, Reply reply);
    Rule& ScriptGroup(int group, Bytes data);  // The data that follow the group code.

    void ClearFaults() { faults_.clear(); }
    void ClearScripts() { scripts_.clear(); }

    // The device's own answer, past log, faults and scripts; nothing when no device listens.
    std::optional<Reply> Answer(const Request& request);

    // For endpoints: logs the request and applies faults and scripts to what `devices` answers.
    Chunks Exchange(const Request& request, const Responder& devices);

    // The speed at which a request to this address is understood on the PC's serial line.
    int LineBaudRate(int address);

    // While a server runs, hold this to touch the head-end from another thread.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(mutex_); }

    FrameLog log;

private:
    struct FaultRule {
        Fault fault;
        Rule rule;
    };
    struct ScriptRule {
        Responder responder;
        Rule rule;
    };

    Device* Find(int address);
    std::optional<Reply> Respond(const Request& request, const Responder& devices);
    Chunks DeviceExchange(const Request& request, const Responder& devices);
    Chunks ExchangeWithFault(const FaultRule& injected, const Request& request, const Responder& devices);

    std::list<BaseUnit> units_;
    std::list<Splitter> splitters_;
    std::optional<Controller> controller_;
    std::list<FaultRule> faults_;
    std::list<ScriptRule> scripts_;
    std::recursive_mutex mutex_;
};

}  // namespace nexo::sim

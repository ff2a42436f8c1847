/*
 * Takes a request from an endpoint to a simulated device and turns the answer into timed chunks of
 * bytes. Exchange logs the request and lets DeviceExchange get the chunks, then applies a line
 * fault to them. DeviceExchange looks for a device fault first; without one, Respond asks the
 * scripts and then the `devices` callback. Answer is the plain way to a device: it uses Find and
 * passes over log, faults and scripts.
 */
#include "simulator/head_end.h"

#include <algorithm>
#include <stdexcept>

namespace nexo::sim {
namespace {

template <typename Kind>
Kind& DeviceAt(std::list<Kind>& devices, int address) {
    // When two devices share an address, the one added first is found. The reference returned
    // outlives later additions, because a std::list does not move its elements.
    const auto found = std::ranges::find(devices, address, &Device::address);
    if (found == devices.end())
        throw std::out_of_range("no such device at bus address " + std::to_string(address));
    return *found;
}

Chunks AtOnce(const Request& request, const Reply& reply) {
    return {{0, EncodeReply(request, reply)}};
}

}  // namespace

BaseUnit& HeadEnd::AddUnit(int address, UnitKind kind) {
    return units_.emplace_back(address, kind);
}

Splitter& HeadEnd::AddSplitter(int address) {
    return splitters_.emplace_back(address);
}

// The earlier controller is destroyed here, so references to it must not be used after this call.
Controller& HeadEnd::AddController(int generation) {
    return controller_.emplace(generation);
}

BaseUnit& HeadEnd::UnitAt(int address) {
    return DeviceAt(units_, address);
}

Splitter& HeadEnd::SplitterAt(int address) {
    return DeviceAt(splitters_, address);
}

// Added at the back, while Script adds at the front: both lists are searched from the front, which
// makes the earliest fault and the latest script win.
Rule& HeadEnd::Inject(Fault fault) {
    return faults_.emplace_back(FaultRule{fault}).rule;
}

Rule& HeadEnd::Script(Match match, Responder responder) {
    return scripts_.emplace_front(ScriptRule{std::move(responder)}).rule.On(std::move(match)).Always();
}

// The reply is captured by value because the script outlives this call.
Rule& HeadEnd::Script(Match match, Reply reply) {
    return Script(std::move(match), [reply](const Request&) { return reply; });
}

Rule& HeadEnd::ScriptGroup(int group, Bytes data) {
    return Script({.group = group}, [data](const Request& request) { return Reply::Group(request, data); });
}

std::optional<Reply> HeadEnd::Answer(const Request& request) {
    Device* device = Find(request.address);
    if (!device)
        return std::nullopt;
    return device->Answer(request);
}

// A damaged request is logged too, but it gets no answer and reaches no fault, script or device.
Chunks HeadEnd::Exchange(const Request& request, const Responder& devices) {
    log.Add(request);
    if (!request.intact)
        return {};
    Chunks chunks = DeviceExchange(request, devices);
    for (FaultRule& injected : faults_) {
        // The kind is tested first, so a rule is not asked about requests that its loop does not
        // handle. A device fault and one line fault can both act on the same request; a second
        // line fault is not asked once the first has taken it.
        if (IsLineFault(injected.fault) && injected.rule.Takes(request))
            return Doubled(std::move(chunks), injected.rule.delayMs_,
                           injected.fault == Fault::NoisyCopy ? FromHex("AA 55 30") : Bytes{});
    }
    return chunks;
}

Chunks HeadEnd::DeviceExchange(const Request& request, const Responder& devices) {
    for (FaultRule& injected : faults_) {
        if (!IsLineFault(injected.fault) && injected.rule.Takes(request))
            return ExchangeWithFault(injected, request, devices);
    }
    const auto reply = Respond(request, devices);
    return reply ? AtOnce(request, *reply) : Chunks{};
}

// With a controller present its speed counts for whatever address is given. Otherwise it is that
// of the single device that listens, or 19200 when there is none.
int HeadEnd::LineBaudRate(int address) {
    const Device* device = controller_ ? &*controller_ : Find(address);
    return device ? device->baudRate : 19200;
}

// Devices that answer at once drown each other out, so only a single one is heard.
Device* HeadEnd::Find(int address) {
    std::vector<Device*> listeners;
    const auto ask = [&](Device& device) {
        if (device.powered && (address == device.address || address == kAnyDeviceAddress))
            listeners.push_back(&device);
    };
    std::ranges::for_each(units_, ask);
    std::ranges::for_each(splitters_, ask);
    // The controller is asked only when no unit or splitter listens, so it never drowns one out.
    // With units 1 and 2 powered, kAnyDeviceAddress finds two listeners and gives null, while
    // address 2 finds one.
    if (controller_ && listeners.empty())
        ask(*controller_);
    return listeners.size() == 1 ? listeners.front() : nullptr;
}

std::optional<Reply> HeadEnd::Respond(const Request& request, const Responder& devices) {
    for (auto& [responder, rule] : scripts_) {
        if (!rule.Takes(request))
            continue;
        // A script that declines leaves the request to the next matching script, and at last to
        // the devices.
        if (auto reply = responder(request))
            return reply;
    }
    return devices(request);
}

Chunks HeadEnd::ExchangeWithFault(const FaultRule& injected, const Request& request,
                                  const Responder& devices) {
    // The faults listed here replace the answer: neither scripts nor devices see the request.
    // Those that fall to the default let the request be carried out first and then spoil the
    // reply, so a write can take effect although the caller gets a bad answer.
    switch (injected.fault) {
    case Fault::Silence: return {};
    case Fault::Echo: return {{0, request.bytes}};
    case Fault::Disconnect: return {{.disconnect = true}};
    case Fault::Chatter: return Chatter(injected.rule.delayMs_);
    case Fault::Busy: return AtOnce(request, Reply::Status(status::kBusy));
    case Fault::NotReady: return AtOnce(request, Reply::Status(status::kNotReady));
    case Fault::Refuse:
        return {
            {injected.rule.delayMs_.value_or(0), EncodeReply(request, Reply::Status(injected.rule.status_))}};
    case Fault::GroupBusy:
        return AtOnce(request, Reply::Data(Packer().Byte(At(request.data, 0)).Word(0x01FF).Done()));
    default: break;
    }
    const auto reply = Respond(request, devices);
    const Spoiling spoiling{injected.fault, injected.rule.delayMs_, injected.rule.length_};
    return reply ? Spoil(spoiling, request, *reply) : Chunks{};
}

}  // namespace nexo::sim

/*
 * Builds typical services and derives from an input what a card reports about it: PIDs, packet
 * counts and signal status. The no-signal bit is merged in from the input's `signal` flag whenever
 * a status is asked for.
 */
#include "simulator/card_state.h"

#include <algorithm>
#include <set>

namespace nexo::sim {
namespace {

constexpr int kNoSignal = 0x02;

bool HasFourChannels(int type) {
    return (type >= 149 && type <= 151) || type == 162 || (type >= 192 && type <= 195) ||
           (type >= 198 && type <= 201) || type == 206 || type == 248;
}

}  // namespace

// A pmtPid of 100 gives video and PCR on 101, audio on 102 and teletext on 103.
Service Service::Tv(int id, std::string name, int pmtPid) {
    using namespace stream_type;
    const std::vector<Component> components = {
        {kVideo, pmtPid + 1}, {kAudio, pmtPid + 2, "eng"}, {kTeletext, pmtPid + 3, "eng"}};
    return {id, std::move(name), kTv, pmtPid, pmtPid + 1, components};
}

Service Service::Radio(int id, std::string name, int pmtPid) {
    return {id, std::move(name), kRadio, pmtPid, pmtPid + 1, {{stream_type::kAudio, pmtPid + 1, "eng"}}};
}

std::vector<int> Input::Pids() const {
    // The set sorts the PIDs and drops repeats, such as a PCR PID that is also the video PID.
    std::set<int> pids = {0x00, 0x01, 0x10, 0x11, 0x12, 0x14};
    pids.insert(otherPids.begin(), otherPids.end());
    for (const CaPid& emm : emms)
        pids.insert(emm.pid);
    for (const Service& service : services) {
        pids.insert({service.pmtPid, service.pcrPid});
        for (const Component& component : service.components)
            pids.insert(component.pid);
        for (const CaPid& ecm : service.ecms)
            pids.insert(ecm.pid);
    }
    return {pids.begin(), pids.end()};
}

int Input::PacketsOf(int pid) const {
    // An entry of 0 counts as zero packets, not as the default.
    return packets.contains(pid) ? packets.at(pid) : defaultPackets;
}

int Input::QualityStatus() const {
    return quality.status | (signal ? 0 : kNoSignal);
}

const Service* Input::FindService(int id) const {
    const auto found = std::ranges::find(services, id, &Service::id);
    return found == services.end() ? nullptr : &*found;
}

CardState::PerChannel CardState::StatusBytes() const {
    // Works on a copy, so `state` stays as it was set. On a two-channel card the last two bytes
    // are passed on unchanged.
    PerChannel bytes = state;
    for (int channel = 0; channel < (HasFourChannels(type) ? 4 : 2); ++channel)
        bytes[channel] |= inputs[channel].signal ? 0 : kNoSignal;
    return bytes;
}

}  // namespace nexo::sim

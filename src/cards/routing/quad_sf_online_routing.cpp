#include "cards/routing/quad_sf_online_routing.h"

#include "cards/routing/online_output_stream.h"
#include "cards/routing/online_routing.h"
#include "core/project/stream_channels.h"

namespace nexo::quadsf {
namespace {

bool HasKind(const LiveServiceEntry& service, std::initializer_list<std::uint16_t> kinds) {
    return std::ranges::any_of(service.pids, [&](const LivePidEntry& component) {
        return std::ranges::find(kinds, component.kind) != kinds.end();
    });
}

bool Contains(const std::vector<std::uint16_t>& pids, std::uint16_t pid) {
    return std::ranges::find(pids, pid) != pids.end();
}

void AppendLine(Bytes& out, std::string_view line) {
    out.insert(out.end(), line.begin(), line.end());
    out.push_back('\r');
    out.push_back('\n');
}

std::string Hex4(std::uint16_t value) {
    return QString::asprintf("0x%04X", value).toStdString();
}

}  // namespace

QString ChannelName(int channel) {
    return QString("%1%2").arg(QChar(channel < 2 ? 'A' : 'B')).arg(channel % 2 + 1);
}

bool IsDropFilterMode(const CardStreamRecord& stream, int channel) {
    return stream.serviceFilter[channel][channel].flags.Has(FilterFlag::Drop);
}

void ApplyRoutingToStreamInfo(const CardStreamRecord& stream, int channel, LiveServicePage& services) {
    LiveServiceInfoRecord& info = services[channel];
    const ServiceFilterRecord& filter = stream.serviceFilter[channel][channel];
    const PidRemapRecord& remaps = stream.pidRemap[channel][channel];
    const bool fallback = IsDropFilterMode(stream, channel);
    info.passed = fallback;
    for (LiveServiceEntry& service : info.services) {
        const bool listed = std::ranges::any_of(filter.InUse(), [&](const ServiceFilterEntry& entry) {
            return entry.serviceId == service.serviceId;
        });
        service.passed = listed ? !fallback : fallback;
        for (LivePidEntry& component : service.pids) {
            component.passed = service.passed;
            component.remapped = false;
            for (const RemapPair& pair : remaps.InUse()) {
                if (PidWithoutMarker(pair.from) == component.pid) {
                    component.remapped = true;
                    component.newPid = pair.to;
                }
            }
        }
    }
}

void StoreOnlineRouting(CardStreamRecord& stream, int channel, LiveServicePage& services, bool listed) {
    LiveServiceInfoRecord& info = services[channel];
    if (listed && !info.services.empty()) {
        ServiceFilterRecord& filter = stream.serviceFilter[channel][channel];
        const bool drop = IsDropFilterMode(stream, channel);
        info.passed = drop;  // the input as a whole passes by its filter's mode, whatever its box said
        filter.tsId = info.tsId;
        filter.onId = info.onId;
        filter.count = 0;
        for (const LiveServiceEntry& service : info.services) {
            if (service.passed == drop || filter.count >= filter.entry.size())
                continue;
            ServiceFilterEntry& entry = filter.entry[filter.count];
            entry = {};
            entry.serviceId = service.serviceId;
            filter.count = filter.count + 1;
        }
    }
    routing::ClearOtherInputsFilters(stream, channel, kStreamInputCount);
}

void ApplyServiceSelection(CardStreamRecord& stream, int channel, LiveServiceInfoRecord& info,
                           LivePidInfoRecord& pids, const RoutingChecks& checks, Prompter& prompter) {
    if (!info.IsFilled())
        return;
    OutputIdOverrideRecord& ids = stream.idOverride[channel];
    if (ids.on == 0) {
        ids.tsId = info.tsId;
        ids.onId = info.onId;
    }
    const bool rootChanged = checks.root != info.passed;
    info.passed = checks.root;
    for (std::size_t s = 0; s < info.services.size(); ++s) {
        LiveServiceEntry& service = info.services[s];
        bool serviceChanged = rootChanged;
        if (rootChanged) {
            service.passed = checks.root;
        } else {
            const bool check = s < checks.services.size() ? checks.services[s].service : service.passed;
            const bool remapped = std::ranges::any_of(service.pids, &LivePidEntry::remapped);
            if (service.passed && !check && remapped &&
                prompter.AskYesNo("Delete PID-Remappings set for this service?", "PID-Remapping")) {
                for (const LivePidEntry& component : service.pids) {
                    for (LivePidEntry& t : pids.pids) {
                        if (component.remapped && t.pid == component.pid)
                            t.remapped = false;
                    }
                }
            }
            serviceChanged = check != service.passed;
            service.passed = check;
        }
        for (std::size_t c = 0; c < service.pids.size(); ++c) {
            LivePidEntry& component = service.pids[c];
            if (serviceChanged) {
                component.passed = service.passed;
                MarkHeldBackEcm(stream, channel, service, component);
            } else {
                const bool shown = PassesComponent(component);
                const bool check = s < checks.services.size() && c < checks.services[s].components.size()
                                       ? checks.services[s].components[c]
                                       : shown;
                if (check != shown)
                    prompter.Inform("This card type cannot drop or pass parts of services!", "Information");
            }
            component.passed = service.passed;
            if (!component.passed) {
                component.remapped = false;
                continue;
            }
            const auto entry = std::ranges::find(pids.pids, component.pid, &LivePidEntry::pid);
            if (entry != pids.pids.end() && entry->remapped) {
                component.remapped = true;
                component.newPid = entry->newPid;
            }
        }
    }
    if (rootChanged) {
        for (LivePidEntry& t : pids.pids)
            t.passed = checks.root;
    }
}

OutputStreamView ComputeOutputStream(const CardStreamRecord& stream, int channel,
                                     const LiveServicePage& services) {
    OutputStreamView view;
    if (channel >= kFirstExtensionChannel) {
        const Flags<BypassField> bypass = channel == 2 ? stream.mode.bypassC : stream.mode.bypassD;
        if (const int input = bypass.Field(BypassField::Input); input != 0) {
            view.bypassInput = input - 1;
            return view;
        }
    }
    std::vector<std::uint16_t> sent;
    for (int input = 0; input < kStreamInputCount; ++input) {
        const LiveServiceInfoRecord& info = services[input];
        for (std::size_t s = 0; s < info.services.size(); ++s) {
            const LiveServiceEntry& service = info.services[s];
            if (!service.passed)
                continue;
            OutputServiceRow row{.input = input, .service = static_cast<int>(s)};
            std::vector<std::uint16_t> counted;
            for (std::size_t c = 0; c < service.pids.size(); ++c) {
                const LivePidEntry& component = service.pids[c];
                if (!PassesComponent(component))
                    continue;
                row.components.push_back(static_cast<int>(c));
                // Mend: null packets are never counted, not even as a service's first component; they are
                // stuffing and carry no data of the service or the output.
                const auto once = [&](std::vector<std::uint16_t>& seen) {
                    if (component.pid == kNullPid || Contains(seen, component.pid))
                        return false;
                    seen.push_back(component.pid);
                    return true;
                };
                if (once(counted))
                    row.rate += component.rate;
                if (once(sent))
                    view.total += component.rate;
            }
            view.services.push_back(std::move(row));
        }
    }
    for (OutputServiceRow& row : view.services) {
        const std::uint16_t id = services[row.input].services[row.service].serviceId;
        row.duplicate = std::ranges::count_if(view.services, [&](const OutputServiceRow& other) {
                            return services[other.input].services[other.service].serviceId == id;
                        }) > 1;
    }
    return view;
}

void StoreChannelProgramNames(CardRecord& card, CardStreamRecord& stream, int channel,
                              const LiveServicePage& services, const OutputStreamView& view) {
    routing::StoreCarriedServiceNames(StreamProgramNames(card, stream, channel), services, view.services);
}

QString StreamRootText(std::uint16_t tsId, std::uint16_t onId, std::optional<std::uint32_t> rate) {
    QString text = QString::asprintf("TS-ID:0x%.4X   ON-ID:0x%.4X", tsId, onId);
    if (rate)
        text += " - " + MegabitText(*rate) + " Mbps";
    return text;
}

double ChannelCapacity(CardRecord& card, CardStreamRecord& stream, int channel) {
    const StreamOutputFields output = StreamOutput(card, stream, channel);
    return routing::RfOutputCapacity(output.symbolRate.ToInt(), static_cast<int>(output.modulation.Code()));
}

Bytes StreamInfoExportText(CardRecord& card, CardStreamRecord& stream, const LiveServicePage& services) {
    Bytes out;
    for (int input = 0; input < kStreamInputCount; ++input) {
        const LiveServiceInfoRecord& info = services[input];
        if (info.services.empty())
            continue;
        const std::string name(StreamInput(card, stream, input).name.View());
        AppendLine(out, name + " - (TS-ID: " + Hex4(info.tsId) + " | ON-ID:  " + Hex4(info.onId) + ")");
        const auto list = [&](std::string_view label, const auto& belongs) {
            for (const LiveServiceEntry& service : info.services) {
                if (belongs(service))
                    AppendLine(out,
                               std::string(label) + " " + Hex4(service.serviceId) + " - " + service.name);
            }
        };
        list("(TV)", [](const LiveServiceEntry& s) { return HasKind(s, {0x01, 0x02}); });
        list("(HDTV)", [](const LiveServiceEntry& s) { return HasKind(s, {0x1A, 0x1B}); });
        list("(Radio)", [](const LiveServiceEntry& s) {
            return HasKind(s, {0x03, 0x04}) && !HasKind(s, {0x01, 0x02, 0x1A, 0x1B});
        });
        AppendLine(out, {});
    }
    return out;
}

}  // namespace nexo::quadsf

// The records that say what an output carries: its SI tables, filters, remapping and CAM lists.
#include "core/exchange/tables/codecs.h"

namespace nexo::codec {
namespace {

// Without a cable NIT, the SI configuration of these alone loses its NIT switches. The service filter 196 is
// not among them, though it is of their family: it keeps what its record holds.
constexpr CardTypeSet ClearsNitSwitchesWithoutCableNit{110, {149, 156}, 192, 195, {249, 252}};

// An output without identifiers of its own must take them from an input that it passes as a whole.
constexpr CardTypeSet NeedsOneDropFilter = IsQuadRCard | IsRouterCard;

// The record of one output and input, cleared when it is about to be read. A value that ends after the two
// numbers stands for an empty record: the result is then null.
template <typename List>
List* Route(RecordIo& io, PerRoute<List>& lists) {
    const int output = io.Output(kStreamOutputCount);
    List& list = lists[output][io.Input(kStreamInputCount)];
    if (io.Writing())
        return &list;
    Zero(list);
    return io.In().AtEnd() ? nullptr : &list;
}

// The same for the lists that are also sent in that short form.
template <typename List>
List* RouteUnlessEmpty(RecordIo& io, PerRoute<List>& lists) {
    List* list = Route(io, lists);
    return io.Writing() && list->count == 0 ? nullptr : list;
}

template <typename List>
void RemapList(RecordIo& io, PerRoute<List>& lists) {
    if (List* list = RouteUnlessEmpty(io, lists))
        io.Entries(*list, [&](RemapPair& pair) { io.Words(pair.from, pair.to); });
}

// Unlike the other lists, a CA list whose count is too high counts as empty: cards report such counts.
template <typename List>
void CaEntries(RecordIo& io, List& list, auto transferEntry) {
    const auto dropExcessiveCount = [&] {
        if (list.count > list.entry.size())
            list.count = 0;
    };
    dropExcessiveCount();
    io.Bytes8(list.count);
    dropExcessiveCount();
    for (auto& entry : std::span(list.entry).first(list.count))
        transferEntry(entry);
}

// The byte that counts a service's components, then each of them.
template <typename Service>
void Components(RecordIo& io, Service& service, auto transferComponent) {
    Flags<ComponentSelection> selection = service.selection;
    selection.SetField(ComponentSelection::Count, std::ssize(service.InUse()));
    io.Bytes8(selection);
    if (const int count = selection.Field(ComponentSelection::Count); count > std::ssize(service.component))
        io.Require(false, std::to_string(count) + " components");
    if (io.Reading())
        service.selection = selection;
    for (auto& component : std::span(service.component).first(service.InUse().size()))
        transferComponent(component);
}

void ServiceFilterFields(RecordIo& io, ServiceFilterRecord& filter) {
    io.Bytes8(filter.flags);
    io.Words(filter.tsId, filter.onId);
    io.Entries(filter, [&](ServiceFilterEntry& service) {
        io.Words(service.serviceId);
        Components(io, service,
                   [&](ComponentSelector& selector) { io.Bytes8(selector.kind, selector.ordinal); });
    });
}

// The card takes a component's kind as one byte, in which an ECM would read as the stream type of MPEG-2
// video: it would pass or drop a video stream in the ECM's place, and come back as one. ECMs pass as the
// output's CAT configuration says, so what leaves the project names none; the project keeps them for the
// online routing. A service whose choice named ECMs alone is left out with them, as an empty choice would
// stand for the whole service.
std::unique_ptr<ServiceFilterRecord> WithoutEcms(const ServiceFilterRecord& filter) {
    auto sent = std::make_unique<ServiceFilterRecord>();
    sent->flags = filter.flags;
    sent->tsId = filter.tsId;
    sent->onId = filter.onId;
    for (const ServiceFilterEntry& service : filter.InUse()) {
        ServiceFilterEntry& named = sent->entry[sent->count];
        named = {.serviceId = service.serviceId, .selection = service.selection};
        int count = 0;
        for (const ComponentSelector& component : service.InUse()) {
            if (component.kind != kKindEcm)
                named.component[count++] = component;
        }
        named.selection.SetField(ComponentSelection::Count, count);
        if (named.IsWholeService() && !service.IsWholeService())
            named = {};
        else
            ++sent->count;
    }
    return sent;
}

void CamComponent(RecordIo& io, CamComponentEntry& component) {
    io.Bytes8(component.streamType);
    io.Words(component.pid);
    io.Bytes8(component.ordinal);
    for (Byte& letter : component.language)
        io.Bytes8(letter);
}

// A CAM may report more than there is room for. What fits is kept.
CamServiceEntry ReportedCamService(RecordIo& io) {
    CamServiceEntry service{};
    io.Words(service.serviceId);
    io.Bytes8(service.selection);
    for (int i = 0; i < service.selection.Field(ComponentSelection::Count); ++i) {
        CamComponentEntry surplus{};
        CamComponent(io, i < std::ssize(service.component) ? service.component[i] : surplus);
    }
    service.selection.SetField(ComponentSelection::Count, std::ssize(service.InUse()));
    return service;
}

void EnsureOneDropFilter(CardStreamRecord& stream, int output) {
    if (output >= kFirstExtensionChannel || stream.idOverride[output].on != 0)
        return;
    PerInput<ServiceFilterRecord>& filters = stream.serviceFilter[output];
    if (std::ranges::none_of(filters, [](const auto& filter) { return filter.flags.Has(FilterFlag::Drop); }))
        filters[output].flags.Set(FilterFlag::Drop);
}

// The card's own codes for the head-end's cable NIT, which the SI configuration takes on before it is sent:
// 16 for a static NIT, built from the output service list that goes to the card with it, 8 for a dynamic
// one, with the channel (1 or 2) that carries the transponder whose NIT is taken alone. The TSR pages store
// 8 and 16 the other way round; they show the kind from the project, and a card table never goes out
// without these codes.
constexpr std::uint16_t kCardStaticNit = 0x0010;
constexpr std::uint16_t kCardDynamicNit = 0x0008;

Flags<TableSource> CableNitSource(const ProjectDataRecord& network) {
    Flags<TableSource> source;
    const bool dynamic = network.nitFlags.Has(NitFlag::Dynamic);
    source.SetRaw(dynamic ? kCardDynamicNit : kCardStaticNit);
    if (dynamic && network.nitFlags.Has(NitFlag::OneTransponder)) {
        constexpr Byte kSecondChannel = static_cast<Byte>(SlotCodeField::SecondChannel);
        source.SetField(TableSource::Input, (network.nitTransponder.card & kSecondChannel) != 0 ? 2 : 1);
    }
    return source;
}

void FollowProjectNit(SiConfigRecord& si, const ProjectDataRecord& network, CardTypeCode type) {
    const bool cableNit = network.nitFlags.Has(NitFlag::CableNit);
    if (cableNit || ClearsNitSwitchesWithoutCableNit(type)) {
        si.switches.Set(SiSwitch::NitProcessing, cableNit);
        si.switches.Set(SiSwitch::NitBuffering, cableNit);
    }
    if (cableNit) {
        si.nit.source = CableNitSource(network);
        si.nit.pid = network.nitFlags.Has(NitFlag::OneTransponder) ? network.nitPid : Le16(kNitPid);
    } else {
        si.nit.source.Clear(TableSource::DynamicNit);
        si.nit.source.Clear(TableSource::StaticNit);
    }
}

void SiConfigWords(RecordIo& io, SiConfigRecord& si) {
    io.Words(si.switches);
    for (SiTableRoute* table :
         {&si.pat, &si.cat, &si.nit, &si.sdtActual, &si.sdtOther, &si.bat, &si.eitActualPf, &si.eitOtherPf})
        io.Words(table->source, table->pid);
    io.Words(si.timeSource);
    for (SiTableRoute* table : {&si.eitActualSchedule, &si.eitOtherSchedule})
        io.Words(table->source, table->pid);
}

}  // namespace

void RepetitionRates(RecordIo& io, const Target& target) {
    RepetitionRateRecord& rates = target.stream.repetitionRates[io.Output(kStreamOutputCount)];
    io.Words(rates.mode, rates.pat, rates.pmt, rates.cat, rates.nit, rates.bat, rates.sdtActual,
             rates.sdtOther, rates.eitActualPf, rates.eitOtherPf, rates.eitActualSchedule,
             rates.eitOtherSchedule);
}

// One record holds one output or all four.
void SiConfig(RecordIo& io, const Target& target) {
    if (io.Reading()) {
        while (!io.In().AtEnd())
            SiConfigWords(io, target.stream.siConfig[io.Output(kStreamOutputCount)]);
        return;
    }
    for (Byte number = 1; number <= kStreamOutputCount; ++number) {
        if (io.Item().part != 0 && io.Item().part != number)
            continue;
        SiConfigRecord& si = target.stream.siConfig[io.Index(number, kStreamOutputCount)];
        FollowProjectNit(si, target.project.projectData, target.card.cardType);
        SiConfigWords(io, si);
    }
}

void ServiceFilter(RecordIo& io, const Target& target) {
    if (io.Writing() && NeedsOneDropFilter(target.card.cardType))
        EnsureOneDropFilter(target.stream, std::max(io.Item().part - 1, 0));
    ServiceFilterRecord* filter = Route(io, target.stream.serviceFilter);
    if (!filter)
        return;
    if (io.Reading()) {
        ServiceFilterFields(io, *filter);
        return;
    }
    const std::unique_ptr<ServiceFilterRecord> sent = WithoutEcms(*filter);
    ServiceFilterFields(io, *sent);
}

void PidFilter(RecordIo& io, const Target& target) {
    if (PidFilterRecord* filter = RouteUnlessEmpty(io, target.stream.pidFilter)) {
        io.Bytes8(filter->flags);
        io.Entries(*filter, [&](Le16& pid) { io.Words(pid); });
    }
}

void PidRemap(RecordIo& io, const Target& target) {
    RemapList(io, target.stream.pidRemap);
}

void PidRemapsInForce(RecordIo& io, const Target& target) {
    RemapList(io, target.live.livePidRemaps);
}

void ServiceRemap(RecordIo& io, const Target& target) {
    RemapList(io, target.stream.serviceRemap);
}

void CaSystemIds(RecordIo& io, const Target& target) {
    if (CaSystemIdSelectRecord* list = Route(io, target.stream.caSystemIds)) {
        io.Bytes8(list->flags);
        CaEntries(io, *list, [&](Le16& id) { io.Words(id); });
    }
}

void OperatorIds(RecordIo& io, const Target& target) {
    if (OperatorIdListRecord* list = Route(io, target.stream.operatorIds))
        CaEntries(io, *list, [&](OperatorIdPair& pair) { io.Words(pair.caSystemId, pair.operatorId); });
}

void CamRouting(RecordIo& io, const Target& target) {
    CamRoutingRecord* routing = Route(io, target.stream.camRouting);
    if (!routing)
        return;
    Flags<CamFlag> mode;
    mode.Set(CamFlag::CaMode2, routing->flags.Has(CamFlag::CaMode2));
    io.Bytes8(io.Reading() ? routing->flags : mode);
    io.Words(routing->tsId, routing->onId);
    io.Entries(*routing, [&](CamServiceEntry& service) {
        io.Words(service.serviceId);
        Components(io, service, [&](CamComponentEntry& component) { CamComponent(io, component); });
    });
}

void CamServices(RecordIo& io, const Target& target) {
    auto& cams = target.live.liveCamServices;
    CamRoutingRecord& cam = cams[io.Output(std::ssize(cams))];
    Zero(cam);
    io.Fixed(0);
    if (io.In().AtEnd())
        return;
    io.Bytes8(cam.flags);
    io.Words(cam.tsId, cam.onId);
    for (int left = io.In().U8(); left > 0; --left) {
        const CamServiceEntry service = ReportedCamService(io);
        if (cam.count < cam.entry.size())
            cam.entry[cam.count++] = service;
    }
}

void DataRateLimit(RecordIo& io, const Target& target) {
    DataRateLimitRecord& limit = target.stream.dataRateLimit[io.Output(kStreamOutputCount)];
    if (io.Reading())
        Zero(limit);
    io.Words(limit.parameter);
    io.Entries(limit, [&](DataRateLimitEntry& entry) {
        io.Words(entry.secondaryPid, entry.parameters[0], entry.parameters[1]);
    });
}

}  // namespace nexo::codec

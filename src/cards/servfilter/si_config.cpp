#include "cards/servfilter/si_config.h"

#include "cards/routing/offline_routing.h"
#include "cards/routing/online_routing.h"
#include "cards/window/value_fields.h"
#include "core/project/card_stream_record.h"
#include "core/project/number_text.h"

namespace nexo {
namespace {

// With SI/PSI processing the card also processes the EIT, and buffers both.
constexpr SiSwitch kProcessingSwitches[] = {SiSwitch::SiProcessing, SiSwitch::EitProcessing,
                                            SiSwitch::SiBuffering, SiSwitch::EitBuffering};

template <typename List, typename Values>
void Assign(List& list, const Values& values, std::size_t limit) {
    const std::size_t count = std::min({values.size(), list.entry.size(), limit});
    list.count = static_cast<Byte>(count);
    std::copy_n(values.begin(), count, list.entry.begin());
}

// As the ids of this page always show: hexadecimal, a minus wrapping as in the field ("-1" is FFFF). A text
// without a number keeps the stored value.
void ParseHexInto(const QString& text, Le16& field) {
    if (const std::optional<std::uint16_t> value = ParseId(text, IdBase::Hex))
        field = *value;
}

// The stream the listed services belong to: as the input last reported it, else as the input is set.
void NameStream(ServiceFilterRecord& filter, const ProjectData& project, SlotId slot, int input) {
    const ReceivedIdsRecord& received = project.Stream(slot).receivedIds[input];
    const ConstChannelFields fields = project.Card(slot)[kBothChannels[input]];
    const bool reported = received.tsId != 0 || received.onId != 0;
    filter.tsId = reported ? received.tsId : fields.tsId;
    filter.onId = reported ? received.onId : fields.onId;
}

}  // namespace

OutputSiSettings ReadOutputSiSettings(const CardStreamRecord& stream, int output) {
    const int input = output;
    const Flags<SiSwitch> switches = stream.siConfig[output].switches;
    const ServiceFilterRecord& filter = stream.serviceFilter[output][input];
    const OperatorIdPair& ca = stream.operatorIds[output][input].entry[0];
    const OutputIdOverrideRecord& ids = stream.idOverride[output];

    OutputSiSettings settings{
        .siPsiProcessing = switches.Has(SiSwitch::SiProcessing),
        .catProcessing = switches.Has(SiSwitch::CatConfiguration),
        .passUnreferencedPids = filter.flags.Has(FilterFlag::PassUnreferencedPids),
        .dropFilter = filter.flags.Has(FilterFlag::Drop),
        .caSystemId = FormatHex4(ca.caSystemId),
        .operatorId = FormatHex4(ca.operatorId),
        .manualIds = ids.on != 0,
        .tsId = FormatHex4(ids.tsId),
        .onId = FormatHex4(ids.onId),
    };
    for (const ServiceFilterEntry& entry : filter.InUse()) {
        if (entry.IsWholeService())
            settings.serviceIds.push_back(entry.serviceId);
    }
    for (const RemapPair& pair : stream.serviceRemap[output][input].InUse())
        settings.serviceRemaps.push_back(pair);
    for (const RemapPair& pair : stream.pidRemap[output][input].InUse())
        settings.pidRemaps.push_back({PidWithoutMarker(pair.from), PidWithoutMarker(pair.to)});
    return settings;
}

void StoreOutputSiSettings(ProjectData& project, SlotId slot, int output, const OutputSiSettings& settings) {
    CardStreamRecord& stream = project.Stream(slot);
    const int input = output;
    ServiceFilterRecord& filter = stream.serviceFilter[output][input];
    PidFilterRecord& pids = stream.pidFilter[output][input];
    const auto before = std::make_unique<ServiceFilterRecord>(filter);

    Flags<SiSwitch>& switches = stream.siConfig[output].switches;
    switches = {};
    for (const SiSwitch on : kProcessingSwitches)
        switches.Set(on, settings.siPsiProcessing);
    filter.flags.Set(FilterFlag::PassUnreferencedPids, settings.passUnreferencedPids);
    const bool drop = settings.dropFilter || !settings.siPsiProcessing;
    filter.flags.Set(FilterFlag::Drop, drop);
    pids.flags.Set(FilterFlag::Drop, drop);

    if (!settings.siPsiProcessing) {
        filter.count = 0;
    } else {
        // An empty list names no stream; the online choices are kept all the same.
        if (!settings.serviceIds.empty())
            NameStream(filter, project, slot, input);
        const std::vector<std::uint16_t> serviceIds(settings.serviceIds.begin(), settings.serviceIds.end());
        StoreListedServices(filter, *before, serviceIds);
        switches.Set(SiSwitch::CatConfiguration, settings.catProcessing);
    }

    OperatorIdListRecord& operatorIds = stream.operatorIds[output][input];
    operatorIds.count = switches.Has(SiSwitch::CatConfiguration) ? 1 : 0;
    ParseHexInto(settings.caSystemId, operatorIds.entry[0].caSystemId);
    ParseHexInto(settings.operatorId, operatorIds.entry[0].operatorId);

    Assign(stream.serviceRemap[output][input], settings.serviceRemaps,
           stream.serviceRemap[output][input].entry.size());
    Assign(stream.pidRemap[output][input], settings.pidRemaps, kMaxSiPidRemaps);
    routing::ClearOtherInputsRouting(stream, output);

    OutputIdOverrideRecord& ids = stream.idOverride[output];
    ids.on = settings.manualIds ? 1 : 0;
    if (!settings.manualIds) {
        ids.tsId = stream.tuning[output].tsId;
        ids.onId = stream.tuning[output].onId;
        return;
    }
    project.hexDisplay = true;
    ParseHexInto(settings.tsId, ids.tsId);
    ParseHexInto(settings.onId, ids.onId);
}

}  // namespace nexo

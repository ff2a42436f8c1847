#include "cards/quadsf/si_psi_rules.h"

#include "cards/routing/online_routing.h"
#include "core/project/number_text.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasNoServiceFilter{{149, 156}};
constexpr CardTypeSet HasTwoOutputs{{152, 156}};
constexpr CardTypeSet NamesOutputsA1ToA4{151};
constexpr CardTypeSet KeepsFourRemaps{156};

constexpr int kMostRemaps = 8;
constexpr int kMostRemapsOfFew = 4;
constexpr std::uint16_t kDroppedId = 0xFFFF;

const Flags<SiSwitch> kProcessingWithEit = [] {
    Flags<SiSwitch> word;
    for (const SiSwitch bit :
         {SiSwitch::SiProcessing, SiSwitch::EitProcessing, SiSwitch::SiBuffering, SiSwitch::EitBuffering})
        word.Set(bit);
    return word;
}();

const Flags<SiSwitch> kProcessingOnly = [] {
    Flags<SiSwitch> word;
    word.Set(SiSwitch::SiProcessing);
    word.Set(SiSwitch::SiBuffering);
    return word;
}();

void StoreHexText(const QString& text, Le16& field) {
    if (const std::optional<std::uint16_t> value = ParseHexWord(text.trimmed()))
        field = *value;
}

// Where the service filter of an output says its services come from.
std::pair<std::uint16_t, std::uint16_t> StreamIdentity(const CardStreamRecord& stream, const CardRecord& card,
                                                       int output) {
    const ReceivedIdsRecord& received = stream.receivedIds[output];
    if (received.tsId != 0 || received.onId != 0)
        return {received.tsId, received.onId};
    if (output < 2) {
        const ConstChannelFields channel = card[kBothChannels[output]];
        return {channel.tsId, channel.onId};
    }
    return {stream.tuning[output].tsId, stream.tuning[output].onId};
}

bool IsRemappedAway(std::span<const RemapPair> remaps, std::uint16_t id) {
    return std::ranges::any_of(remaps, [&](const RemapPair& pair) { return pair.from == id; });
}

// What an output carries of one kind: the passed IDs that no remapping replaces, and the remapped ones.
template <typename Filter>
std::vector<std::uint16_t> CarriedIds(const CardStreamRecord& stream, int output, const Filter& filterOf) {
    std::vector<std::uint16_t> ids;
    for (int input = 0; input < kStreamInputCount; ++input) {
        const auto [passed, remaps] = filterOf(stream, output, input);
        for (const std::uint16_t id : passed) {
            if (!IsRemappedAway(remaps, id))
                ids.push_back(id);
        }
        for (const RemapPair& pair : remaps)
            ids.push_back(pair.to);
    }
    std::erase(ids, kDroppedId);
    return ids;
}

struct CarriedKind {
    std::vector<std::uint16_t> passed;
    std::span<const RemapPair> remaps;
};

CarriedKind CarriedServices(const CardStreamRecord& stream, int output, int input) {
    const ServiceFilterRecord& filter = stream.serviceFilter[output][input];
    CarriedKind carried{{}, stream.serviceRemap[output][input].InUse()};
    if (!filter.flags.Has(FilterFlag::Drop)) {
        for (const ServiceFilterEntry& entry : filter.InUse())
            carried.passed.push_back(entry.serviceId);
    }
    return carried;
}

CarriedKind CarriedPids(const CardStreamRecord& stream, int output, int input) {
    const PidFilterRecord& filter = stream.pidFilter[output][input];
    CarriedKind carried{{}, stream.pidRemap[output][input].InUse()};
    if (!filter.flags.Has(FilterFlag::Drop)) {
        for (const std::uint16_t pid : filter.InUse())
            carried.passed.push_back(pid);
    }
    return carried;
}

}  // namespace

int SiPsiOutputCount(CardTypeCode type) {
    return HasTwoOutputs(type) ? 2 : 4;
}

QStringList SiPsiOutputTitles(CardTypeCode type) {
    if (HasTwoOutputs(type))
        return {"Output A", "Output B"};
    if (NamesOutputsA1ToA4(type))
        return {"Output A1", "Output A2", "Output A3", "Output A4"};
    return {"Output A1", "Output A2", "Output B1", "Output B2"};
}

bool PassesWholeStream(CardTypeCode type) {
    return HasNoServiceFilter(type);
}

SiPsiPageValues ShowOutputOnPage(CardStreamRecord& stream, CardTypeCode type, int output) {
    const int input = output;
    Flags<SiSwitch>& word = stream.siConfig[output].switches;
    if (PassesWholeStream(type)) {
        word.Set(SiSwitch::SiProcessing);
        word.Set(SiSwitch::SiBuffering);
    }
    const ServiceFilterRecord& services = stream.serviceFilter[output][input];
    const OperatorIdPair& operatorIds = stream.operatorIds[output][input].entry[0];
    const OutputIdOverrideRecord& override = stream.idOverride[output];

    SiPsiPageValues values{
        .siProcessing = word.Has(SiSwitch::SiProcessing),
        .passUnreferencedPids = services.flags.Has(FilterFlag::PassUnreferencedPids),
        .dropFilter = services.flags.Has(FilterFlag::Drop),
        .catProcessing = word.Has(SiSwitch::CatConfiguration),
        .caSystemId = FormatHex4(operatorIds.caSystemId),
        .operatorId = FormatHex4(operatorIds.operatorId),
        .manualInsertion = override.on != 0,
        .tsId = FormatHex4(override.tsId),
        .onId = FormatHex4(override.onId),
    };
    for (const ServiceFilterEntry& entry : services.InUse()) {
        if (entry.IsWholeService())
            values.serviceIds.push_back(entry.serviceId);
    }
    for (const RemapPair& pair : stream.pidRemap[output][input].InUse())
        values.pidRemaps.push_back({PidWithoutMarker(pair.from), PidWithoutMarker(pair.to)});
    return values;
}

void UpdateOutputFromPage(CardStreamRecord& stream, const CardRecord& card, int output,
                          const SiPsiPageValues& values, bool& hexDisplay) {
    const int input = output;
    const CardTypeCode type = card.cardType;
    ServiceFilterRecord& services = stream.serviceFilter[output][input];
    PidFilterRecord& pids = stream.pidFilter[output][input];

    Flags<SiSwitch> word;
    if (PassesWholeStream(type)) {
        word = kProcessingOnly;
        services.flags.Set(FilterFlag::PassUnreferencedPids);
        services.flags.Set(FilterFlag::Drop);
        pids.flags.Set(FilterFlag::Drop);
        services.count = 0;
    } else {
        if (values.siProcessing)
            word = kProcessingWithEit;
        services.flags.Set(FilterFlag::PassUnreferencedPids, values.passUnreferencedPids);
        services.flags.Set(FilterFlag::Drop, values.dropFilter);
        pids.flags.Set(FilterFlag::Drop, values.dropFilter);
        if (!values.siProcessing) {
            // Nothing is dropped: the input passes unchanged.
            services.flags.Set(FilterFlag::Drop);
            pids.flags.Set(FilterFlag::Drop);
            services.count = 0;
        } else if (values.serviceIds.empty()) {
            services.count = 0;
        } else {
            std::tie(services.tsId, services.onId) = StreamIdentity(stream, card, output);
            const std::size_t count = std::min(values.serviceIds.size(), services.entry.size());
            services.count = static_cast<Byte>(count);
            for (std::size_t k = 0; k < count; ++k) {
                services.entry[k].selection.SetRaw(0);
                services.entry[k].serviceId = values.serviceIds[k];
            }
        }
    }
    if (values.siProcessing)
        word.Set(SiSwitch::CatConfiguration, values.catProcessing);
    stream.siConfig[output].switches = word;

    OperatorIdListRecord& operatorIds = stream.operatorIds[output][input];
    operatorIds.count = word.Has(SiSwitch::CatConfiguration) ? 1 : 0;
    StoreHexText(values.caSystemId, operatorIds.entry[0].caSystemId);
    StoreHexText(values.operatorId, operatorIds.entry[0].operatorId);

    PidRemapRecord& remaps = stream.pidRemap[output][input];
    const int room = KeepsFourRemaps(type) ? kMostRemapsOfFew : kMostRemaps;
    const int count = std::min<int>(std::ssize(values.pidRemaps), room);
    remaps.count = static_cast<Byte>(count);
    // The list shows PIDs without the marker bit 15 that the card may set, and is stored as it shows.
    std::copy_n(values.pidRemaps.begin(), count, remaps.entry.begin());

    routing::ClearOtherInputsRouting(stream, output);

    OutputIdOverrideRecord& override = stream.idOverride[output];
    override.on = values.manualInsertion ? 1 : 0;
    if (values.manualInsertion) {
        hexDisplay = true;
        StoreHexText(values.tsId, override.tsId);
        StoreHexText(values.onId, override.onId);
    } else {
        override.tsId = stream.tuning[output].tsId;
        override.onId = stream.tuning[output].onId;
    }
}

std::vector<IdConflict> FindOutputIdConflicts(const CardStreamRecord& stream, int outputCount) {
    std::vector<IdConflict> conflicts;
    const auto addPairs = [&](const std::vector<std::uint16_t>& ids, IdConflict::Kind kind, int output,
                              bool firstOnly) {
        for (std::size_t first = 0; first < ids.size(); ++first) {
            for (std::size_t second = first + 1; second < ids.size(); ++second) {
                if (ids[first] != ids[second] || (kind == IdConflict::Kind::Pid && ids[first] == kNullPid))
                    continue;
                conflicts.push_back({kind, ids[first], output});
                if (firstOnly)
                    return;
            }
        }
    };
    for (int output = 0; output < outputCount; ++output) {
        addPairs(CarriedIds(stream, output, CarriedServices), IdConflict::Kind::Service, output, true);
        addPairs(CarriedIds(stream, output, CarriedPids), IdConflict::Kind::Pid, output, false);
    }
    return conflicts;
}

bool CheckOutputIdConflicts(const CardStreamRecord& stream, int outputCount, Prompter& prompter) {
    for (const IdConflict& conflict : FindOutputIdConflicts(stream, outputCount)) {
        const char* format = conflict.kind == IdConflict::Kind::Service
                                 ? "The Servic-ID (0x%.4X) is passed serveral times in output %X!"
                                 : "The PID (0x%.4X) is passed serveral times in output %X!";
        const QString text =
            QString::asprintf(format, unsigned{conflict.value}, unsigned(conflict.output + 10));
        if (!prompter.AskOkCancel(text, "PID-Conflict (Offline-Routing)", Icon::Warning))
            return false;
    }
    return true;
}

}  // namespace nexo

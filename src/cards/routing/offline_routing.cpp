/*
 * Reads, writes and checks the stored routing between outputs and inputs: for each pair a service
 * filter, a PID filter and a remapping list for either kind. ReadOfflineRoute condenses these four
 * records into one sorted OfflineRoute, and StoreOfflineRoute writes it back, keeping partial
 * service selections, which an OfflineRoute cannot hold, while the filter mode stays the same.
 * CheckOfflineDuplicates goes through the outputs and asks the user about the conflicts that
 * FindRoutingDuplicates finds.
 */
#include "cards/routing/offline_routing.h"

#include "core/project/number_text.h"

namespace nexo {
namespace {

template <typename List, typename Values>
void AssignEntries(List& list, const Values& values) {
    // Values beyond the record's room are dropped; entries past the new count keep their old
    // content.
    const std::size_t count = std::min(values.size(), list.entry.size());
    list.count = static_cast<Byte>(count);
    std::copy_n(values.begin(), count, list.entry.begin());
}

template <std::size_t kRoom>
std::vector<RemapPair> PairsOf(const PairList<RemapPair, kRoom>& list) {
    return {list.InUse().begin(), list.InUse().end()};
}

RemapPair WithoutMarker(const RemapPair& pair) {
    return {PidWithoutMarker(pair.from), PidWithoutMarker(pair.to)};
}

bool IsRemapped(std::span<const RemapPair> remaps, std::uint16_t value) {
    return std::ranges::any_of(remaps, [&](const RemapPair& pair) { return pair.from == value; });
}

// What a route passes of one kind: the listed values of a Pass-Filter that are not remapped, then the new
// values of all remappings.
template <typename Values>
void CollectPassed(std::vector<std::uint16_t>& passed, bool drop, const Values& listed,
                   std::span<const RemapPair> remaps) {
    // Take services 1 and 2 listed and 2 remapped to 5: a Pass-Filter gives 1 and 5, a Drop-Filter
    // only 5, since its list says what is held back and not what arrives.
    if (!drop) {
        for (const std::uint16_t value : listed) {
            if (!IsRemapped(remaps, value))
                passed.push_back(value);
        }
    }
    for (const RemapPair& pair : remaps)
        passed.push_back(pair.to);
}

void MakeEmptyPassFilter(CardStreamRecord& stream, int output, int input) {
    // The mode has to go back to Pass as well: a Drop filter with no entries holds nothing back,
    // so clearing the counts alone would open the route.
    stream.serviceFilter[output][input].flags.Set(FilterFlag::Drop, false);
    stream.serviceFilter[output][input].count = 0;
    stream.pidFilter[output][input].flags.Set(FilterFlag::Drop, false);
    stream.pidFilter[output][input].count = 0;
    stream.serviceRemap[output][input].count = 0;
    stream.pidRemap[output][input].count = 0;
}

bool SamePairs(std::span<const RemapPair> a, std::span<const RemapPair> b) {
    return std::ranges::equal(
        a, b, [](const RemapPair& x, const RemapPair& y) { return x.from == y.from && x.to == y.to; });
}

}  // namespace

// The lists are compared in order, so both routes must be sorted as ReadOfflineRoute sorts them;
// the same values in another order make them unequal.
bool OfflineRoute::operator==(const OfflineRoute& other) const {
    return drop == other.drop && serviceIds == other.serviceIds && pids == other.pids &&
           SamePairs(serviceRemaps, other.serviceRemaps) && SamePairs(pidRemaps, other.pidRemaps);
}

bool IsInputInUse(const CardStreamRecord& stream, int input) {
    return input >= 0 && input < kStreamInputCount && stream.inputFlags[input].Has(InputFlag::Active);
}

int ShownRoutingInput(const CardStreamRecord& stream, int chosen) {
    if (IsInputInUse(stream, chosen))
        return chosen;
    for (int input = 0; input < kStreamInputCount; ++input) {
        if (IsInputInUse(stream, input))
            return input;
    }
    return 0;
}

std::optional<int> BypassedInput(const CardStreamRecord& stream, int output) {
    // Bypass is read for outputs C and D only, numbers 2 and 3. The field counts inputs from 1 and
    // has 0 for no bypass: a 3 means input C, returned as 2.
    const int bypass = output == 2   ? stream.mode.bypassC.Field(BypassField::Input)
                       : output == 3 ? stream.mode.bypassD.Field(BypassField::Input)
                                     : 0;
    if (bypass == 0)
        return std::nullopt;
    return bypass - 1;
}

OfflineRoute ReadOfflineRoute(const CardStreamRecord& stream, int output, int input) {
    const ServiceFilterRecord& services = stream.serviceFilter[output][input];
    // The mode is taken from the service filter; a differing one in the PID filter is not seen
    // here, and StoreOfflineRoute sets both alike.
    OfflineRoute route{.drop = services.flags.Has(FilterFlag::Drop)};
    for (const ServiceFilterEntry& entry : services.InUse()) {
        // Entries with a partial selection are left out, as a route lists whole services only.
        // StoreListedServices carries them over on storing.
        if (entry.IsWholeService())
            route.serviceIds.push_back(entry.serviceId);
    }
    for (const std::uint16_t pid : stream.pidFilter[output][input].InUse())
        route.pids.push_back(PidWithoutMarker(pid));
    route.serviceRemaps = PairsOf(stream.serviceRemap[output][input]);
    for (const RemapPair& pair : stream.pidRemap[output][input].InUse())
        route.pidRemaps.push_back(WithoutMarker(pair));

    std::ranges::sort(route.serviceIds);
    std::ranges::sort(route.pids);
    // Sorting by old and then by new value gives equal sets of remappings the same order, which
    // operator== relies on.
    const auto byValues = [](const RemapPair& pair) { return std::pair<int, int>(pair.from, pair.to); };
    std::ranges::sort(route.serviceRemaps, {}, byValues);
    std::ranges::sort(route.pidRemaps, {}, byValues);
    return route;
}

void StoreOfflineRoute(CardStreamRecord& stream, int output, int input, const OfflineRoute& route) {
    ServiceFilterRecord& services = stream.serviceFilter[output][input];
    // Copied before the flags change, as StoreListedServices compares the old mode with the new
    // one and takes the partial entries from this copy.
    const auto before = std::make_unique<ServiceFilterRecord>(services);
    services.flags.Set(FilterFlag::Drop, route.drop);
    stream.pidFilter[output][input].flags.Set(FilterFlag::Drop, route.drop);

    // An empty list names no stream. It keeps the online choices all the same: emptied, they would be lost
    // to a filter that the page merely showed with "none", on opening the window too, and an output would
    // then pass nothing of an input that it passes in part.
    if (!route.serviceIds.empty()) {
        services.tsId = stream.receivedIds[input].tsId;
        services.onId = stream.receivedIds[input].onId;
    }
    StoreListedServices(services, *before, route.serviceIds);
    std::vector<Le16> pids(route.pids.begin(), route.pids.end());
    AssignEntries(stream.pidFilter[output][input], pids);
    AssignEntries(stream.serviceRemap[output][input], route.serviceRemaps);
    AssignEntries(stream.pidRemap[output][input], route.pidRemaps);
}

void StoreListedServices(ServiceFilterRecord& filter, const ServiceFilterRecord& before,
                         std::span<const std::uint16_t> serviceIds) {
    std::vector<ServiceFilterEntry> kept;
    // Partial entries survive only in an unchanged mode: what was picked to pass would otherwise
    // turn into something to drop. A service that is now listed whole loses its partial entry.
    if (filter.flags == before.flags) {
        for (const ServiceFilterEntry& entry : before.InUse()) {
            if (!entry.IsWholeService() &&
                std::ranges::find(serviceIds, std::uint16_t{entry.serviceId}) == serviceIds.end())
                kept.push_back(entry);
        }
    }
    // Whole services come first, and kept entries fill the room that is left. With 5 whole and 7
    // and 9 partial before, listing 7 and 8 gives 7 and 8 whole, then 9 partial, and a count of 3.
    const std::size_t listed = std::min(serviceIds.size(), filter.entry.size());
    for (std::size_t k = 0; k < listed; ++k) {
        filter.entry[k].serviceId = serviceIds[k];
        filter.entry[k].selection = {};
    }
    const std::size_t total = std::min(listed + kept.size(), filter.entry.size());
    std::copy_n(kept.begin(), total - listed, filter.entry.begin() + listed);
    filter.count = static_cast<Byte>(total);
}

void ClearRoutesOfUnusedInputs(CardStreamRecord& stream, int output) {
    for (int input = 0; input < kStreamInputCount; ++input) {
        if (!IsInputInUse(stream, input))
            MakeEmptyPassFilter(stream, output, input);
    }
}

bool HasRoutingEntries(const CardStreamRecord& stream, int input, int outputs) {
    for (int output = 0; output < outputs; ++output) {
        if (stream.serviceFilter[output][input].count != 0 || stream.pidFilter[output][input].count != 0 ||
            stream.pidRemap[output][input].count != 0 || stream.serviceRemap[output][input].count != 0)
            return true;
    }
    return false;
}

void ClearRoutesOfInput(CardStreamRecord& stream, int input, int outputs) {
    for (int output = 0; output < outputs; ++output)
        MakeEmptyPassFilter(stream, output, input);
}

RoutingDuplicates FindRoutingDuplicates(const CardStreamRecord& stream, int output) {
    std::vector<std::uint16_t> services;
    std::vector<std::uint16_t> pids;
    // Each filter passes by its own mode, which a card's or a file's records may set apart.
    for (int input = 0; input < kStreamInputCount; ++input) {
        const ServiceFilterRecord& serviceFilter = stream.serviceFilter[output][input];
        std::vector<std::uint16_t> serviceIds;
        // Entries with a partial selection are taken too, unlike in ReadOfflineRoute.
        for (const ServiceFilterEntry& entry : serviceFilter.InUse())
            serviceIds.push_back(entry.serviceId);
        CollectPassed(services, serviceFilter.flags.Has(FilterFlag::Drop), serviceIds,
                      stream.serviceRemap[output][input].InUse());
        const PidFilterRecord& pidFilter = stream.pidFilter[output][input];
        CollectPassed(pids, pidFilter.flags.Has(FilterFlag::Drop), pidFilter.InUse(),
                      stream.pidRemap[output][input].InUse());
    }

    RoutingDuplicates duplicates;
    // This search ends at the first service ID found twice, whereas the PIDs below are all
    // collected, one entry for each pair of equal values.
    for (auto p = services.begin(); p != services.end() && !duplicates.serviceId; ++p) {
        if (std::find(p + 1, services.end(), *p) != services.end())
            duplicates.serviceId = *p;
    }
    for (auto p = pids.begin(); p != pids.end(); ++p) {
        // Null packets may come from several inputs without a conflict.
        if (*p == kNullPid)
            continue;
        for (auto q = p + 1; q != pids.end(); ++q) {
            if (*q == *p)
                duplicates.pids.push_back(*p);
        }
    }
    return duplicates;
}

void StoreSecondaryPids(DataRateLimitRecord& limit, std::span<const Le16> pids) {
    const std::size_t count = std::min(pids.size(), limit.entry.size());
    // Only the secondary PID of an entry is written; its other fields keep what they held.
    for (std::size_t k = 0; k < count; ++k)
        limit.entry[k].secondaryPid = pids[k];
    limit.count = static_cast<std::uint32_t>(count);
}

bool CheckOfflineDuplicates(Prompter& prompter, const CardStreamRecord& stream, int outputs) {
    const auto warn = [&](const QString& text) {
        return prompter.Show({text, "PID-Conflict (Offline-Routing)", Icon::Warning, Buttons::OkCancel}) ==
               Answer::Ok;
    };
    for (int output = 0; output < std::min(outputs, kStreamOutputCount); ++output) {
        // A bypassed output is skipped whatever its stored filters hold, so they raise no
        // question.
        if (BypassedInput(stream, output))
            continue;
        const QChar letter('A' + output);
        const RoutingDuplicates duplicates = FindRoutingDuplicates(stream, output);
        // Cancel at any question ends the check with false and skips the rest; OK moves on to the
        // next conflict.
        if (duplicates.serviceId &&
            !warn(QString("The Servic-ID (0x%1) is passed serveral times in output %2!")
                      .arg(FormatHex4(*duplicates.serviceId), letter)))
            return false;
        for (const std::uint16_t pid : duplicates.pids) {
            if (!warn(QString("The PID (0x%1) is passed serveral times in output %2!")
                          .arg(FormatHex4(pid), letter)))
                return false;
        }
    }
    return true;
}

}  // namespace nexo

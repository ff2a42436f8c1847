/*
 * Works out what one output sends and words it for display. ComputeOutputStream takes a Builder
 * through fixed steps: the PIDs that get through are gathered from the inputs' live records, the
 * rows of the SI tables are laid over them, the list is sorted and searched for doubled PIDs, and
 * the passed services are then checked against those doubles. The steps share the Builder's result
 * and table rates, so their order matters. The functions after it turn such a result, or the
 * card's settings, into texts, rates and program names.
 */
#include "cards/routing/online_output_stream.h"

namespace nexo::routing {
namespace {

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kOrange = qRgb(255, 127, 0);
constexpr QRgb kGreen = qRgb(0, 176, 80);

// Decides in MarkDuplicates whether a doubled PID counts as a double table or as a PID conflict.
// The TDT's PID is not in the list, so a double on it is a PID conflict.
bool IsTablePid(std::uint16_t pid) {
    return pid == kPatPid || pid == kCatPid || pid == kNitPid || pid == kSdtPid || pid == kEitPid;
}

// Filled while the PIDs are gathered. An empty rate means that no input gave one; TableRow then
// shows 0.
struct TableRates {
    std::optional<std::uint32_t> pat, cat, sdt, nit, eit, tdt;
};

// The working state for one output. Members are initialised in the order they are declared: si
// needs stream and output, and w0 needs si, so they must not be moved ahead of these. It holds
// references, so the records must outlive it.
struct Builder {
    const CardStreamRecord& stream;
    int output;
    const LiveServicePage& services;
    const LivePidPage& pids;

    const SiConfigRecord& si = stream.siConfig[output];
    // The configuration of output 0. TableRows takes the NIT's switch, source and PID from here,
    // whichever output is being built.
    const SiConfigRecord& siA = stream.siConfig[0];
    const Flags<SiSwitch> w0 = si.switches;
    OutputStream result;
    TableRates rates;
    // Must be set before CollectPids runs. The initial -1 equals no input, so Names then finds no
    // automatic source.
    int wholeStreamInput = -1;

    // True when the table's source is this input. A source that names no input (negative) falls
    // back to the input passed as a whole, if the caller allows it: with no input named and
    // wholeStreamInput 2, only input 2 matches.
    bool Names(Flags<TableSource> source, int input, bool autoFromWholeStream) const {
        const int named = SourceInput(source);
        return named == input || (autoFromWholeStream && named < 0 && input == wholeStreamInput);
    }

    // Called for each live PID before CollectPids asks whether it passes, because the card can
    // read a table from an input whose own copy of it is not passed on. The local si hides the
    // member of that name, hence this->si.
    void NoteTableRates(int input, const LivePidEntry& t) {
        const bool si = w0.Has(SiSwitch::SiBuffering);
        if (si && t.pid == kPatPid && Names(this->si.pat.source, input, true))
            rates.pat = t.rate;
        if (si && t.pid == kCatPid && Names(this->si.cat.source, input, true))
            rates.cat = t.rate;
        if (si && t.pid == kSdtPid && Names(this->si.sdtActual.source, input, true))
            rates.sdt = t.rate;
        if (w0.Has(SiSwitch::NitBuffering) && t.pid == kNitPid && Names(this->si.nit.source, input, false))
            rates.nit = t.rate;
        if (w0.Has(SiSwitch::EitBuffering) && t.pid == kEitPid &&
            Names(this->si.eitActualPf.source, input, true))
            rates.eit = t.rate;
        if (t.pid == kTdtPid && Names(this->si.timeSource, input, false))
            rates.tdt = t.rate;
    }

    // A table that the card makes takes the rate of what it passes when the source gave none.
    static void TakeOnce(std::optional<std::uint32_t>& rate, std::uint32_t passed) {
        // The configured source wins whatever the order of the inputs: if it comes first, its rate
        // is already there and stays; if it comes later, NoteTableRates overwrites the rate taken
        // here.
        if (!rate)
            rate = passed;
    }

    void CollectPids() {
        for (int input = 0; input < kStreamInputCount; ++input) {
            for (const LivePidEntry& t : pids[input].pids) {
                NoteTableRates(input, t);
                // A remapped PID goes out even when its passed flag is off. Null packets are left
                // out of the list.
                if (!((t.passed && !t.caDropped) || t.remapped) || t.pid == kNullPid)
                    continue;
                if (t.pid == kTdtPid) {
                    rates.tdt = t.rate;  // each one counted, unlike the tables below
                    continue;
                }
                // With its switch on, a table adds only its rate here and gets its row from
                // TableRows. With the switch off it falls through and is listed like an ordinary
                // PID of its input.
                if (w0.Has(SiSwitch::SiBuffering) &&
                    (t.pid == kPatPid || t.pid == kCatPid || t.pid == kSdtPid)) {
                    TakeOnce(t.pid == kPatPid ? rates.pat : t.pid == kCatPid ? rates.cat : rates.sdt, t.rate);
                    continue;
                }
                if (w0.Has(SiSwitch::NitBuffering) && t.pid == kNitPid) {
                    TakeOnce(rates.nit, t.rate);
                    continue;
                }
                if (w0.Has(SiSwitch::EitBuffering) && t.pid == kEitPid) {
                    TakeOnce(rates.eit, t.rate);
                    continue;
                }
                OutputPidEntry entry{.pid = t.pid, .source = input, .rate = t.rate};
                // PID 0x0100 remapped to 0x0200 is listed under 0x0200, with 0x0100 as its second
                // PID, so that sorting and the search for doubles see what leaves the output.
                if (t.remapped) {
                    entry.pid = t.newPid;
                    entry.secondPid = t.pid;
                    entry.remapped = true;
                }
                result.pids.push_back(entry);
            }
        }
    }

    void TableRow(std::uint16_t pid, int source, std::optional<std::uint16_t> configuredPid,
                  std::optional<std::uint32_t> rate) {
        // The search runs from the back, so the table replaces the last entry on its PID. Earlier
        // entries on that PID stay, and MarkDuplicates then reports the table as doubled.
        auto found = std::ranges::find(result.pids.rbegin(), result.pids.rend(), pid, &OutputPidEntry::pid);
        OutputPidEntry& entry = found != result.pids.rend() ? *found : result.pids.emplace_back();
        entry = {.pid = pid, .source = source, .rate = rate.value_or(0)};
        // The row stays under the table's standard PID; a different configured PID is shown beside
        // it as the second one.
        if (configuredPid && *configuredPid != pid) {
            entry.remapped = true;
            entry.secondPid = *configuredPid;
        }
    }

    // A table that no input gives is the card's own.
    static int MadeByCardUnlessGiven(int source) { return source < 0 ? kSourceCard : source; }

    // The configured PID counts only when an input gives the table; a table made by the card is
    // shown without one.
    void RoutedTableRow(std::uint16_t pid, const SiTableRoute& route, std::optional<std::uint32_t> rate) {
        const int source = SourceInput(route.source);
        TableRow(pid, MadeByCardUnlessGiven(source),
                 source < 0 ? std::nullopt : std::optional<std::uint16_t>(route.pid), rate);
    }

    // Runs after CollectPids, whose rates it needs and whose entries it may replace, and before
    // the list is sorted.
    void TableRows() {
        if (w0.Has(SiSwitch::SiBuffering)) {
            TableRow(kPatPid, MadeByCardUnlessGiven(SourceInput(si.pat.source)), std::nullopt, rates.pat);
            RoutedTableRow(kCatPid, si.cat, rates.cat);
        }
        if (siA.switches.Has(SiSwitch::NitBuffering)) {
            const bool cardNit =
                siA.nit.source.Has(TableSource::DynamicNit) || siA.nit.source.Has(TableSource::StaticNit);
            TableRow(kNitPid, cardNit ? kSourceCard : SourceInput(siA.nit.source), std::uint16_t(siA.nit.pid),
                     rates.nit);
        }
        // This row is added whatever the switches say. Without a source input the source stays
        // negative instead of becoming the card.
        TableRow(kTdtPid, SourceInput(si.timeSource), std::nullopt, rates.tdt);
        if (w0.Has(SiSwitch::SiBuffering))
            RoutedTableRow(kSdtPid, si.sdtActual, rates.sdt);
        if (w0.Has(SiSwitch::EitBuffering))
            RoutedTableRow(kEitPid, si.eitActualPf, rates.eit);
    }

    // Each position takes, in turn, every later entry with a lower PID; equal PIDs end up in the order that
    // this leaves them, which is the order the card's users know.
    void SortByPid() {
        // For example, PID 5 from input A, PID 5 from input B and PID 3 become 3, 5 from B, 5 from
        // A. A stable sort would show the equal ones the other way round.
        auto& list = result.pids;
        for (std::size_t i = 0; i < list.size(); ++i) {
            for (std::size_t k = i + 1; k < list.size(); ++k) {
                if (list[k].pid < list[i].pid)
                    std::swap(list[i], list[k]);
            }
        }
    }

    // Sorting first puts equal PIDs side by side, so comparing neighbours is enough. Returns each
    // doubled PID once, for CollectServices, and adds up the total on the way.
    std::vector<std::uint16_t> MarkDuplicates() {
        SortByPid();
        std::vector<std::uint16_t> duplicated;
        const std::size_t count = result.pids.size();
        for (std::size_t k = 0; k < count; ++k) {
            OutputPidEntry& entry = result.pids[k];
            // CollectPids drops the null PID by its original number, but a PID remapped onto it
            // still arrives here. It counts neither in the total nor as a double.
            if (entry.pid == kNullPid)
                continue;
            result.total += entry.rate;
            entry.duplicate = (k > 0 && result.pids[k - 1].pid == entry.pid) ||
                              (k + 1 < count && result.pids[k + 1].pid == entry.pid);
            if (!entry.duplicate || std::ranges::find(duplicated, entry.pid) != duplicated.end())
                continue;
            duplicated.push_back(entry.pid);
            (IsTablePid(entry.pid) ? result.doubleTables : result.pidConflict) = true;
        }
        return duplicated;
    }

    // Needs the finished list of doubled PIDs. Conflicts are judged by the PID a component has at
    // the output, rates by its original PID.
    void CollectServices(const std::vector<std::uint16_t>& duplicated) {
        for (int input = 0; input < kStreamInputCount; ++input) {
            const auto& list = services[input].services;
            for (int s = 0; s < std::ssize(list); ++s) {
                const LiveServiceEntry& service = list[s];
                if (!service.passed)
                    continue;
                OutputStreamService entry{
                    .input = input,
                    .service = s,
                    .outputId = service.remapped ? service.newServiceId : service.serviceId};
                // Components that share a PID share its packets, so the rate is added once: video
                // and PCR both on 0x0100 at 4,000,000 bit/s give 4,000,000, not 8,000,000.
                std::vector<std::uint16_t> counted;
                for (int c = 0; c < std::ssize(service.pids); ++c) {
                    const LivePidEntry& component = service.pids[c];
                    if (!component.passed || component.caDropped)
                        continue;
                    // Null packets are the stream's stuffing, not the service's data: a component on the null
                    // PID would give the service the rate of all the stuffing, which the output's sum leaves
                    // out too.
                    if (component.pid != kNullPid &&
                        std::ranges::find(counted, component.pid) == counted.end()) {
                        counted.push_back(component.pid);
                        entry.rate += component.rate;
                    }
                    const std::uint16_t outputPid = component.remapped ? component.newPid : component.pid;
                    const bool conflict = std::ranges::find(duplicated, outputPid) != duplicated.end();
                    // The two lists grow together; position n in one belongs to position n in the
                    // other.
                    entry.components.push_back(c);
                    entry.componentConflict.push_back(conflict);
                    entry.pidConflict |= conflict;
                    result.serviceConflict |= conflict;
                }
                result.services.push_back(std::move(entry));
            }
        }
        // Waits until the services of all inputs are gathered, since two inputs can send the same
        // ID. Service 7 remapped to 1 clashes with an unremapped service 1, and both are marked.
        for (OutputStreamService& a : result.services) {
            for (const OutputStreamService& b : result.services) {
                if (&a != &b && a.outputId == b.outputId)
                    a.sidConflict = true;
            }
            result.sidConflict |= a.sidConflict;
        }
    }
};

// The source as the hexadecimal digit of source + 10: inputs A to D, "X" for the card, and "9" for a time
// table without a source input.
QString SourceLetter(int source) {
    return source == kSourceCard ? QString("X") : QString::number(source + 10, 16).toUpper();
}

}  // namespace

OutputStream ComputeOutputStream(const CardStreamRecord& stream, int output, const LiveServicePage& services,
                                 const LivePidPage& pids) {
    Builder builder{stream, output, services, pids};
    // If several inputs are passed as a whole, the last one is taken.
    for (int input = 0; input < kStreamInputCount; ++input) {
        if (services[input].passed)
            builder.wholeStreamInput = input;
    }
    builder.CollectPids();
    builder.TableRows();
    builder.CollectServices(builder.MarkDuplicates());
    // A member is not moved out by a plain return, so without std::move the lists would be copied.
    return std::move(builder.result);
}

QString OutputPidText(const OutputPidEntry& entry, bool ratesValid) {
    // The bracket opened here is closed in both returns, after the optional rate. Without rates a
    // remapped entry reads "[B] PID (0x0200) - Original PID (0x0100)".
    const QString head =
        QString("[%1] PID (").arg(SourceLetter(entry.source)) + QString::asprintf("0x%.4X", entry.pid);
    const QString rate = ratesValid ? " - " + MegabitText(entry.rate) + " Mbs" : QString();
    if (!entry.remapped)
        return head + rate + ")";
    return head + rate + ") - " + (ratesValid ? "Orig. PID " : "Original PID ") +
           QString::asprintf("(0x%.4X)", entry.secondPid);
}

// The service must be the one that the entry's input and index point to. Its original ID comes
// first, and a remapped one adds the new ID after the arrow.
QString OutputServiceText(const OutputStreamService& entry, const LiveServiceEntry& service, bool withRate) {
    QString text =
        QString("[%1] - ").arg(SourceLetter(entry.input)) + QString::asprintf("0x%.4X", service.serviceId);
    if (service.remapped)
        text += QString::asprintf(" ==> 0x%.4X", service.newServiceId);
    if (withRate)
        text += " - " + MegabitText(entry.rate) + " Mbs";
    return text + " - " + service.Name();
}

int RfBitsPerSymbol(int modulationCode) {
    return modulationCode == 0 ? 2 : modulationCode + 3;
}

double RfOutputCapacity(int symbolRate, int modulationCode) {
    const int bits = RfBitsPerSymbol(modulationCode);
    // At 6900 kBd and code 3, which gives 6 bits, this is 6900 * 188 / 204 * 6 / 1000, about
    // 38.153 Mbit/s.
    return static_cast<float>(symbolRate) * 188.0f / 204.0f * static_cast<float>(bits) / 1000.0f;
}

double MaxValidDataRate(const CardRecord& card, const CardStreamRecord& stream, int output) {
    // The set data rate is divided by 1000 to give Mbit/s: 38000 becomes 38.
    if (output >= kFirstExtensionChannel)
        return static_cast<float>(stream.output[output].dataRate) / 1000.0f;
    const auto channel = card[output == 0 ? Channel::A : Channel::B];
    return RfOutputCapacity(channel.outputSymbolRate.ToInt(), static_cast<int>(channel.modulation.Code()));
}

NullPacketRate DescribeNullPacketRate(double maximum, std::uint32_t total) {
    // The maximum is in Mbit/s and the total in bit/s. With 38.153 and 37,000,000 the rest is
    // 1.153, which gives the orange "< 1.500" text.
    const double rest = maximum - total / 1'000'000.0;
    const auto text = [](const char* form, double value) {
        return QString(form).arg(QString::number(value, 'f', 3));
    };
    // The tests rise, so each needs only its upper bound. A rest of exactly 0 is not an overflow;
    // it falls into the "< 0.500" step, which is red as well.
    if (rest < 0)
        return {text("Null packet rate:\n%1 Mbps", 0.0), kRed, true};
    if (rest < 0.5)
        return {text("Null packet rate:\n< %1 Mbps", 0.5), kRed};
    if (rest < 1.5)
        return {text("Null packet rate:\n< %1 Mbps", 1.5), kOrange};
    return {text("Null packet rate:\n%1 Mbps", rest), kGreen};
}

void StoreOutputProgramNames(CardRecord& card, int output, const LiveServicePage& services,
                             const OutputStream& outputStream) {
    // Only the channels A and B take program names here; for later outputs the card record stays
    // unchanged.
    if (output >= kFirstExtensionChannel)
        return;
    StoreCarriedServiceNames(card[output == 0 ? Channel::A : Channel::B].streamNames, services,
                             outputStream.services);
}

QString ConflictText(const OutputStream& outputStream, bool serviceView) {
    // The PID view lists no services, so it has no SID conflict to show.
    if (serviceView && outputStream.sidConflict)
        return ">>> SID-Conflict! <<<";
    // Doubled tables alone give no text here; they are flagged separately in doubleTables.
    if (!outputStream.pidConflict)
        return {};
    // The doubled PID belongs to no component of a passed service, so the service view has nothing
    // to mark and the text points to the other view.
    if (serviceView && !outputStream.serviceConflict)
        return ">>> PID-Conflict!! <<<\n(see PID-View)";
    return ">>> PID-Conflict! <<<";
}

}  // namespace nexo::routing

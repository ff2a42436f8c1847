/*
 * Applies the user's ticks and remappings in the live pass list to the records of one input, and
 * resolves IDs and PIDs that clash between inputs. ToggleOnlineFilter takes the ticks in the view
 * as the wanted state and the `passed` marks in the records as the previous one, and settles the
 * difference by the rules for tables, PMTs, ECMs and EMMs. EditOnlineRemapping asks for a new
 * number for the selected row. A PID can stand in several services and in the input's PID list at
 * once, so much of the code carries a change from one place to the others.
 */
#include "cards/routing/online_editing.h"

#include "core/exchange/service_texts.h"

namespace nexo::routing {
namespace {

using Row = PassListRow;
using Kind = PassListRow::Kind;

// ParseHexWord returns this for text without a hex digit. A typed FFFF gives the same value, so
// RemapService treats both as removal.
constexpr std::uint16_t kNoValue = 0xFFFF;
constexpr std::uint16_t kHighestPid = 0x1FFE;  // new PIDs stop below the null PID

Row InputRow() {
    return {Kind::Input};
}
Row ServiceRow(int service) {
    return {Kind::Service, service};
}
Row ComponentRow(int service, int component) {
    return {Kind::Component, service, component};
}
// A PID belongs to no service here, hence the -1; `index` counts in the input's PID list, not in a
// service's components.
Row PidRow(int index) {
    return {Kind::Pid, -1, index};
}

// Counts an ECM whether it passes or not: it tells that the service is scrambled, not that its ECM
// gets through.
bool HasEcm(const LiveServiceEntry& service) {
    return std::ranges::find(service.pids, kKindEcm, &LivePidEntry::kind) != service.pids.end();
}

bool SomePassedServiceHasEcm(const LiveServiceInfoRecord& record) {
    return std::ranges::any_of(record.services,
                               [](const LiveServiceEntry& s) { return s.passed && HasEcm(s); });
}

// One run over the ticks of one input for one output. The members refer straight into the caller's
// records, so each assignment changes those at once.
struct Toggle {
    const OnlineEdit& edit;
    LiveServiceInfoRecord& record = edit.services[edit.input];
    LivePidInfoRecord& pidRecord = edit.pids[edit.input];
    const SiConfigRecord& si = edit.stream.siConfig[edit.output];
    OutputIdOverrideRecord& ids = edit.stream.idOverride[edit.output];

    // InputRowChecks sets both and ServiceViewChecks reads them, so the input row has to be
    // handled first. They stay false when the input is not shown.
    bool inputChanged = false;
    bool inputChecked = false;

    bool ManualIds() const { return ids.on != 0; }
    // A negative source names no single input. Only then, and with SI buffering on, do the EMMs
    // follow the passed services by themselves.
    bool CatAuto() const { return SourceInput(si.cat.source) < 0; }
    bool EmmRule() const { return si.switches.Has(SiSwitch::SiBuffering) && CatAuto(); }

    void TakeIds(const LiveServiceInfoRecord& from) {
        ids.tsId = from.tsId;
        ids.onId = from.onId;
    }

    // The last shown input that passes wins: with inputs 0 and 2 passing, the output gets the IDs
    // of input 2. IDs set by hand are left alone.
    void OutputIds() {
        for (int k = 0; k < kStreamInputCount; ++k) {
            if (edit.shown[k] && !ManualIds() && edit.services[k].passed)
                TakeIds(edit.services[k]);
        }
    }

    void InputRowChecks(int othersPassed) {
        if (!edit.shown[edit.input])
            return;
        PassListView& view = edit.view;
        // In the PID view the input row is display only: its tick is put back to what the record
        // says.
        if (!view.ServiceView()) {
            view.SetChecked(InputRow(), record.passed);
            view.SetStyle(InputRow(), {.marked = record.passed, .underline = record.isNew, .dimmed = true});
            return;
        }
        inputChecked = view.Checked(InputRow());
        if (inputChecked && !ManualIds()) {
            // With no ON-ID yet, or no other input passing, the IDs are taken without a question.
            // Otherwise the user is asked, and only when the input row itself is selected, so that
            // clicks on services further down don't bring the question up.
            if (ids.onId == 0 || othersPassed == 0) {
                TakeIds(record);
            } else if ((ids.tsId != record.tsId || ids.onId != record.onId) &&
                       view.Selected() == InputRow() &&
                       edit.prompter.AskYesNo("Do you want to overtake the TS-ID and ON-ID of this input?",
                                              "Information")) {
                TakeIds(record);
            }
        }
        // Has to be compared before the next line overwrites the old state.
        inputChanged = record.passed != inputChecked;
        record.passed = inputChecked;
        view.SetStyle(InputRow(), {.marked = record.passed, .underline = record.isNew});
    }

    // Whether the card's own tables force the row, and how.
    std::optional<bool> ForcedTableCheck(std::uint16_t pid) const {
        // A source that names no single input lets the table through from each of them. With the
        // source set to input 1, the row is forced on for input 1 and off for input 0.
        const auto fromSource = [&](Flags<TableSource> source) {
            const int input = SourceInput(source);
            return input < 0 || input == edit.input;
        };
        // A table that the card buffers comes from its source alone.
        const auto buffered = [&](SiSwitch buffering, Flags<TableSource> source) -> std::optional<bool> {
            return si.switches.Has(buffering) ? std::optional(fromSource(source)) : std::nullopt;
        };
        // The NIT is judged by the configuration of the first output, whichever output is being
        // edited.
        const SiConfigRecord& siA = edit.stream.siConfig[0];
        switch (pid) {
        case kPatPid: return buffered(SiSwitch::SiBuffering, si.pat.source);
        case kCatPid: return buffered(SiSwitch::SiBuffering, si.cat.source);
        case kSdtPid: return buffered(SiSwitch::SiBuffering, si.sdtActual.source);
        case kEitPid: return buffered(SiSwitch::EitBuffering, si.eitActualPf.source);
        case kNitPid:
            if (!siA.switches.Has(SiSwitch::NitBuffering))
                return std::nullopt;
            // Off for the input that is the source, too, when its NIT is configured on a PID other
            // than the usual one.
            return SourceInput(siA.nit.source) == edit.input && siA.nit.pid == kNitPid;
        // Depends on no buffering switch. A time source that names no input forces the row off for
        // all of them.
        case kTdtPid: return SourceInput(si.timeSource) == edit.input;
        default: return std::nullopt;
        }
    }

    // A drop of a PID that services use; false when it is refused.
    bool MayDropReferenced(LivePidEntry& p) {
        bool referencedByPassed = false;
        ForEachComponentWithPid(record, p.pid, [&](const LiveServiceEntry& service, const LivePidEntry& c) {
            // The kind comes from the services' components, so the checks below also work when the
            // PID list's own entry doesn't carry it.
            p.kind = c.kind;
            referencedByPassed |= service.passed;
        });
        // Returns false so that a refusal can be reported and returned in one statement.
        const auto inform = [&](const char* what) {
            edit.prompter.Inform(QString::asprintf(what, p.pid), "Information");
            return false;
        };
        if (p.kind == kKindPmt)
            return inform("The PID (0x%04x) is a PMT of a service und could not be dropped!");
        if (p.kind == kKindEcm)
            return inform("The PID (0x%04x) is a ECM of a service und could not be dropped!");
        if (p.kind == kKindEmm && p.referenced && SomePassedServiceHasEcm(record))
            return inform("The PID (0x%04x) is a EMM of a transport stream und could not be dropped!");
        // Services that don't pass have no claim on the PID, so it may go without a question.
        if (!referencedByPassed)
            return true;
        if (!edit.prompter.AskYesNo(
                QString::asprintf("The PID (0x%04x) is referenced by a service!\n\nSet Drop-Filter?", p.pid),
                "Information"))
            return false;
        // After a Yes the PID is dropped from all services that list it, and its remapping there
        // goes too; otherwise the service view would still show it as passing.
        ForEachComponentWithPid(record, p.pid, [](LiveServiceEntry&, LivePidEntry& c) {
            c.passed = false;
            c.remapped = false;
        });
        return true;
    }

    // An EMM passes with the scrambled services, unless the CAT configuration holds its CA system back. It is
    // checked by the CAS ID of its own CAT entry: the PID list's entry has that of no component, as no
    // service lists an EMM, and checked with it every EMM would be held back, so that the output's
    // scrambled services could not be descrambled.
    void ApplyEmmRule(LivePidEntry& p, const LiveEmmEntry& emm, bool ecm) {
        if (ecm) {
            p.caSystemId = emm.caSystemId;
            MarkCaBlocked(edit.stream, edit.output, edit.input, p);
            // A held-back EMM counts as unreferenced, so PidViewChecks lets the user remove its
            // tick without a refusal.
            if (p.caDropped) {
                p.referenced = false;
                return;
            }
        }
        // Sets the state that the tick is compared with. With a scrambled service passing,
        // unticking the EMM then looks like dropping a passed, referenced PID, and
        // MayDropReferenced refuses it. Without one the EMM is unreferenced and the user's tick
        // decides.
        p.passed = ecm;
        p.referenced = ecm;
        p.kind = kKindEmm;
    }

    // Takes over the ticks of the PID view. For each row the EMM rule comes first, then the user's
    // change, then the tables that the card forces, so that a forced table overrides whatever was
    // clicked.
    void PidViewChecks() {
        PassListView& view = edit.view;
        const bool ecm = SomePassedServiceHasEcm(record);
        for (int index = 0; index < std::ssize(pidRecord.pids); ++index) {
            LivePidEntry& p = pidRecord.pids[index];
            if (p.pid == kNullPid)
                continue;
            const Row row = PidRow(index);
            if (EmmRule()) {
                for (const LiveEmmEntry& emm : record.emms) {
                    if (emm.pid == p.pid)
                        ApplyEmmRule(p, emm, ecm);
                }
            }
            bool checked = view.Checked(row);
            const bool selected = view.Selected() == row;
            // Only the selected row counts as the user's own change. Ticking it lets the PID pass
            // again in all services that list it; unticking it may be refused, and then the tick
            // is restored.
            if (p.referenced && selected && checked && !p.passed) {
                ForEachComponentWithPid(record, p.pid,
                                        [](LiveServiceEntry&, LivePidEntry& c) { c.passed = true; });
            } else if (p.referenced && selected && !checked && p.passed && !MayDropReferenced(p)) {
                checked = true;
                view.SetChecked(row, true);
            }
            const std::optional<bool> forced = ForcedTableCheck(p.pid);
            if (forced) {
                checked = *forced;
                view.SetChecked(row, checked);
            }
            // Written only now, as the conditions above need the previous state.
            p.passed = checked;
            // A dropped PID keeps no remapping, so the row's text loses its new number as well.
            if (!checked && p.remapped) {
                p.remapped = false;
                view.SetText(row, QString::asprintf("PID (0x%.4X)", p.pid));
            }
            view.SetStyle(
                row,
                {.marked = p.passed && !p.caDropped, .underline = p.isNew, .dimmed = forced.has_value()});
        }
    }

    void RetextComponent(int service, int index, const LivePidEntry& q) {
        edit.view.SetText(ComponentRow(service, index), DescribeStreamComponent(q, edit.ratesValid));
    }

    // Takes over the ticks of the service view from the top down. A change of the input row
    // carries to its services, and a change of a service to its components; only where nothing
    // above has changed are the components' own ticks looked at.
    void ServiceViewChecks() {
        PassListView& view = edit.view;
        bool ecmPassed = false;
        for (int s = 0; s < std::ssize(record.services); ++s) {
            LiveServiceEntry& x = record.services[s];
            bool v = inputChecked;
            if (inputChanged) {
                view.SetChecked(ServiceRow(s), inputChecked);
            } else {
                v = view.Checked(ServiceRow(s));
                const bool remappedParts = std::ranges::any_of(x.pids, &LivePidEntry::remapped);
                // Asks only when a passing service with remapped components is unticked. Yes
                // clears the remappings in the PID list. After No they stay there; the components
                // lose theirs further down either way, but take them back from the PID list when
                // they pass again.
                if (x.passed && !v && remappedParts &&
                    edit.prompter.AskYesNo("Delete PID-Remappings set for this service?", "PID-Remapping")) {
                    for (LivePidEntry& t : pidRecord.pids) {
                        if (std::ranges::any_of(
                                x.pids, [&](const LivePidEntry& c) { return c.remapped && c.pid == t.pid; }))
                            t.remapped = false;
                    }
                }
            }
            // Compared before the old state is overwritten; a changed service makes its components
            // follow.
            const bool serviceChanged = x.passed != v;
            x.passed = v;
            if (!v && x.remapped) {
                x.remapped = false;
                view.SetText(ServiceRow(s), ServiceRowText(x, false, false));
            }
            bool partial = false;
            for (int index = 0; index < std::ssize(x.pids); ++index) {
                LivePidEntry& q = x.pids[index];
                const Row row = ComponentRow(s, index);
                // Such a row only mirrors its service: it is neither styled nor counted towards a
                // partly passed service.
                if (q.kind == kKindServiceNotRunning) {
                    view.SetChecked(row, x.passed);
                    continue;
                }
                // A row that follows takes its service's state; a refused ECM keeps its own mark, and the
                // rows after it still follow the service. Were they to take the refused ECM's mark, a click
                // on one ECM would drop the service's next ECM, which the CAT configuration passes.
                bool state = x.passed;
                bool follow = inputChanged || serviceChanged;
                if (!follow) {
                    // Following sets the tick right again: on while the service passes, off while
                    // it doesn't. The message comes only when the user unticked the PMT of a
                    // passing service.
                    if (q.kind == kKindPmt) {
                        if (x.passed && !view.Checked(row))
                            edit.prompter.Inform("It is not possible to drop a PMT of a service!",
                                                 "Information");
                        follow = true;
                    } else if (q.kind == kKindEcm) {
                        // Compared with the tick as it was shown, not with `passed` alone. An ECM
                        // that passes but is held back by the CAT configuration is shown unticked;
                        // compared with `passed`, it would bring the message on each click
                        // elsewhere.
                        if (x.passed && view.Checked(row) != (q.passed && !q.caDropped)) {
                            edit.prompter.Inform(
                                "It is not possible to pass or drop a ECM-PID of a service "
                                "manually!\n\nPlease use the CAT-Configuration for this!",
                                "Information");
                            state = q.passed;
                        }
                        follow = true;
                    } else {
                        // Other components, such as audio or video, are the user's choice, even
                        // under a service that doesn't pass.
                        q.passed = view.Checked(row);
                    }
                }
                if (follow) {
                    q.passed = state;
                    view.SetChecked(row, state);
                    if (q.kind == kKindEcm && x.passed) {
                        // The block is worked out anew each time, so the tick shows the present
                        // CAT configuration. `passed` may stay true while the row is unticked.
                        MarkCaBlocked(edit.stream, edit.output, edit.input, q);
                        view.SetChecked(row, q.passed && !q.caDropped);
                    }
                }
                if (!q.passed && q.remapped) {
                    q.remapped = false;
                    RetextComponent(s, index, q);
                }
                const auto t = std::ranges::find(pidRecord.pids, q.pid, &LivePidEntry::pid);
                // Runs after the removal above, so only passing components take a remapping from
                // the PID list. A PID remapped to 0x0200 there gets 0x0200 in each passing
                // component that uses it.
                if (q.passed && t != pidRecord.pids.end() && t->remapped) {
                    q.remapped = true;
                    q.newPid = t->newPid;
                    RetextComponent(s, index, q);
                }
                const bool shownPassed = q.passed && !q.caDropped;
                view.SetStyle(row, {.marked = shownPassed, .underline = q.isNew});
                // A service is mixed when a component's state differs from its own or a component
                // is remapped. A passing service with one of three components unticked is mixed,
                // and so is an unticked one with a single component passing.
                partial |= x.passed != shownPassed || q.remapped;
            }
            view.SetStyle(ServiceRow(s), {.marked = x.passed, .underline = x.isNew, .mixed = partial});
            ecmPassed |= CatAuto() && x.passed && HasEcm(x);
        }
        // A change of the whole input sets the entire PID list and leaves out the EMM rule.
        if (inputChanged) {
            for (LivePidEntry& t : pidRecord.pids)
                t.passed = inputChecked;
            return;
        }
        if (!EmmRule())
            return;
        // EMMs are no component of a service, so this view has no row for them; their entries in
        // the PID list are set here to follow the scrambled services that pass.
        for (LivePidEntry& t : pidRecord.pids) {
            for (const LiveEmmEntry& emm : record.emms) {
                if (emm.pid != t.pid)
                    continue;
                t.passed = ecmPassed;
                t.referenced = ecmPassed;
                // MarkCaBlocked runs below for passing EMMs, so the entry needs the CAS ID of its
                // CAT entry by then.
                if (ecmPassed)
                    t.caSystemId = emm.caSystemId;
                t.kind = kKindEmm;
            }
            if (t.kind == kKindEmm && t.passed)
                MarkCaBlocked(edit.stream, edit.output, edit.input, t);
        }
    }
};

// The bypass of output C or D routes nothing.
bool Bypassed(const OnlineEdit& edit) {
    return IsBypassed(edit.stream, edit.output);
}

// Nothing means that the user cancelled, and `empty` is then left as it was. Text without a hex
// digit comes back as kNoValue; `empty` lets the caller tell a blank answer from a wrong one.
std::optional<std::uint16_t> AskHex(Prompter& prompter, const QString& caption, const QString& prompt,
                                    bool& empty) {
    const std::optional<QString> text = prompter.AskText({.caption = caption, .prompt = prompt});
    if (!text)
        return std::nullopt;
    empty = text->trimmed().isEmpty();
    return ParseHexWord(*text);
}

// Nothing for removal, after a warning when the value was given but is no PID.
std::optional<std::uint16_t> ValidPid(Prompter& prompter, std::uint16_t value, bool empty,
                                      const char* message) {
    // The null PID is accepted as a target here. An answer of 2000 is above it and brings the
    // warning; a blank answer fails the range too but stays silent.
    if (value >= 1 && value <= kNullPid)
        return value;
    if (!empty)
        prompter.Warn(QString::asprintf(message, value), "Information");
    return std::nullopt;
}

// What the user is asked when remapping a PID, as the card's window words it for a component and for a
// stream PID.
struct PidQuestion {
    const char* caption;  // with the PID
    const char* prompt;
    const char* invalid;  // with the value entered
};
constexpr PidQuestion kComponentPidQuestion{
    "Remapping for Service-PID (0x%.4X)", "New Service-PID (hex):",
    "The entered Service-PID (0x%.4X) is invalid!\n\nValid PID-Values: 0x0001 to 0x1FFF"};
constexpr PidQuestion kStreamPidQuestion{
    "Remapping for PID (0x%.4X)",
    "New PID (hex):", "The entered PID (0x%.4X) is invalid!\n\nValid PID-Values: 0x0001 to 0x1FFF"};

// Asks for the new PID of a remapping. Nothing when the user cancelled; else whether the entry is remapped,
// and to which PID: an empty or invalid answer, after a warning for an invalid one, removes the remapping.
std::optional<std::optional<std::uint16_t>> AskNewPid(Prompter& prompter, const PidQuestion& question,
                                                      std::uint16_t pid) {
    bool empty = false;
    const auto value = AskHex(prompter, QString::asprintf(question.caption, pid), question.prompt, empty);
    if (!value)
        return std::nullopt;
    // An empty result is wrapped, not passed through: the outer optional then has a value, which
    // means removal, while the bare nullopt above means cancelled.
    return ValidPid(prompter, *value, empty, question.invalid);
}

// Every entry of a PID, in the services and in the PID list, passes and is remapped alike.
void TakeRemapping(LivePidEntry& entry, const LivePidEntry& chosen) {
    entry.passed = chosen.passed;
    entry.remapped = chosen.remapped;
    entry.newPid = chosen.newPid;
}

bool RemapService(const OnlineEdit& edit, int s) {
    LiveServiceEntry& x = edit.services[edit.input].services[s];
    bool empty = false;
    const auto value =
        AskHex(edit.prompter, QString::asprintf("Remapping for Service-ID (0x%.4X)", x.serviceId),
               "New Service-ID (hex):", empty);
    if (!value)
        return false;
    // No range is checked for a service ID: 0 is taken as a new ID, and only kNoValue removes the
    // remapping.
    x.remapped = *value != kNoValue;
    if (x.remapped)
        x.newServiceId = *value;
    edit.view.SetText(ServiceRow(s), ServiceRowText(x, false, false));
    // A remapping ticks a row that was off; removing one doesn't untick a row. In this function
    // only the tick is set, not the service's `passed`.
    if (!edit.view.Checked(ServiceRow(s)))
        edit.view.SetChecked(ServiceRow(s), x.remapped);
    return true;
}

bool RemapComponent(const OnlineEdit& edit, int s, int index) {
    LiveServiceInfoRecord& record = edit.services[edit.input];
    LivePidEntry& q = record.services[s].pids[index];
    const auto answer = AskNewPid(edit.prompter, kComponentPidQuestion, q.pid);
    if (!answer)
        return false;
    q.remapped = answer->has_value();
    if (q.remapped) {
        q.newPid = **answer;
        // A new remapping makes the component pass; removing one leaves its passing as it was.
        q.passed = true;
    }
    // A copy, since the loop below reaches the chosen component too and writes to it.
    const LivePidEntry chosen = q;
    // One PID leaves the output under one number. If 0x0100 is used by two services and is
    // remapped to 0x0200 in one, the other service and the PID list get 0x0200 as well.
    for (int other = 0; other < std::ssize(record.services); ++other) {
        auto& components = record.services[other].pids;
        for (int k = 0; k < std::ssize(components); ++k) {
            LivePidEntry& c = components[k];
            if (c.pid != chosen.pid)
                continue;
            TakeRemapping(c, chosen);
            edit.view.SetText(ComponentRow(other, k), DescribeStreamComponent(c, edit.ratesValid));
        }
    }
    for (LivePidEntry& t : edit.pids[edit.input].pids) {
        if (t.pid == chosen.pid) {
            TakeRemapping(t, chosen);
        }
    }
    if (!edit.view.Checked(ComponentRow(s, index)))
        edit.view.SetChecked(ComponentRow(s, index), chosen.remapped);
    SyncRoutingTables(RoutingSync::ComponentsToPids, edit.services, edit.pids, edit.input);
    return true;
}

bool RemapPid(const OnlineEdit& edit, int index) {
    LiveServiceInfoRecord& record = edit.services[edit.input];
    LivePidEntry& p = edit.pids[edit.input].pids[index];
    bool usedByPassed = false;
    ForEachComponentWithPid(record, p.pid, [&](const LiveServiceEntry& service, const LivePidEntry&) {
        usedByPassed |= service.passed;
    });
    // Asks only before the first remapping of a PID that a passing service uses; changing or
    // removing an existing one needs no second consent.
    if (usedByPassed && !p.remapped &&
        !edit.prompter.AskYesNo(
            QString::asprintf("The PID (0x%04x) is referenced by a service!\n\nDo Remapping?", p.pid),
            "Information"))
        return false;
    const auto answer = AskNewPid(edit.prompter, kStreamPidQuestion, p.pid);
    if (!answer)
        return false;
    p.remapped = answer->has_value();
    if (p.remapped)
        p.newPid = **answer;
    edit.view.SetText(PidRow(index), p.remapped
                                         ? QString::asprintf("PID (0x%.4X ==> 0x%.4X)", p.pid, p.newPid)
                                         : QString::asprintf("PID (0x%.4X)", p.pid));
    if (!edit.view.Checked(PidRow(index)))
        edit.view.SetChecked(PidRow(index), p.remapped);
    // Comes last, once the entry has its final values, and hands them to each component with this
    // PID.
    ForEachComponentWithPid(record, p.pid, [&](LiveServiceEntry&, LivePidEntry& c) { TakeRemapping(c, p); });
    return true;
}

// Hands out values from the input's own range, never going back, and skipping those in use.
class IdDealer {
public:
    IdDealer(std::vector<std::uint16_t> inUse, std::uint16_t highest)
        : inUse_(std::move(inUse)), highest_(highest) {}

    std::optional<std::uint16_t> Next(int input) {
        // Each input starts in its own block of 512: input 0 at 0x1600, input 1 at 0x1800, input 3
        // at 0x1C00. The maximum keeps the counter from falling back below what was already dealt.
        next_ = std::max(next_, (input + 11) * 512);
        while (next_ <= highest_ && std::ranges::find(inUse_, next_) != inUse_.end())
            ++next_;
        // The counter stays above the limit, so further calls fail as well.
        if (next_ > highest_)
            return std::nullopt;
        // Stepping past the value keeps it from being dealt twice, as inUse_ is not extended.
        return static_cast<std::uint16_t>(next_++);
    }

private:
    std::vector<std::uint16_t> inUse_;
    std::uint16_t highest_;
    int next_ = 0;
};

// One service or PID that leaves the output. `conflict` marks it for a new number, `ask` says that
// the user must agree first, and `newId` counts only while `conflict` is still set after dealing.
struct IdEntry {
    std::uint16_t outputId = 0;
    std::uint16_t original = 0;
    bool remapped = false;
    int input = 0;
    bool conflict = false;
    bool ask = false;
    std::uint16_t newId = 0;
};

// Gives each conflicting entry's new ID to the service or PID of its input that it was made from, among those
// that `sent` says leave the output.
// Mend: only the entry's own item takes the new ID. Given to every item of the input with the clashing
// output ID, it would move both of two that clash inside one input, and keep the clash.
template <typename Item, typename ItemsOf, typename Sent>
void HandOutNewIds(const std::vector<IdEntry>& list, ItemsOf itemsOf, std::uint16_t Item::*id,
                   std::uint16_t Item::*newId, Sent sent) {
    for (const IdEntry& entry : list) {
        if (!entry.conflict)
            continue;
        for (Item& item : itemsOf(entry.input)) {
            const std::uint16_t outputId = item.remapped ? item.*newId : item.*id;
            // Both numbers must match. If input 0 sends service 0x0001 and also 0x0002 remapped to
            // 0x0001, the entry made from 0x0002 changes that service alone.
            if (sent(item) && outputId == entry.outputId && item.*id == entry.original) {
                item.*newId = entry.newId;
                item.remapped = true;
            }
        }
    }
}

std::vector<std::uint16_t> OutputIds(const std::vector<IdEntry>& entries) {
    std::vector<std::uint16_t> ids;
    for (const IdEntry& entry : entries)
        ids.push_back(entry.outputId);
    return ids;
}

// The first service with an ID keeps it and later ones move. With 0x0001 passing on inputs 0 and
// 1, the service of input 1 goes out as 0x1800 if that is free.
void ResolveServiceIds(LiveServicePage& services) {
    std::vector<IdEntry> list;
    for (int k = 0; k < kStreamInputCount; ++k) {
        for (const LiveServiceEntry& service : services[k].services) {
            if (service.passed)
                list.push_back({.outputId = service.remapped ? service.newServiceId : service.serviceId,
                                .original = service.serviceId,
                                .input = k});
        }
    }
    for (std::size_t a = 0; a < list.size(); ++a) {
        for (std::size_t b = a + 1; b < list.size(); ++b) {
            if (list[a].outputId == list[b].outputId)
                list[b].conflict = true;
        }
    }
    IdDealer dealer(OutputIds(list), 0xFFFE);
    for (IdEntry& entry : list) {
        if (!entry.conflict)
            continue;
        const auto id = dealer.Next(entry.input);
        // When no number is left, the mark is cleared and the service keeps its ID; otherwise it
        // would be remapped to 0.
        entry.conflict = id.has_value();
        entry.newId = id.value_or(0);
    }
    HandOutNewIds(
        list, [&](int input) -> auto& { return services[input].services; }, &LiveServiceEntry::serviceId,
        &LiveServiceEntry::newServiceId, [](const LiveServiceEntry& service) { return service.passed; });
}

// Inputs carry these tables under the same PIDs as a matter of course, so ResolvePids doesn't
// count them as clashes.
bool IsFixedTable(std::uint16_t pid) {
    return pid == kPatPid || pid == kCatPid || pid == kNitPid || pid == kSdtPid || pid == kEitPid ||
           pid == kTdtPid || pid == kNullPid;
}

void ResolvePids(LivePidPage& pids, Prompter& prompter) {
    std::vector<IdEntry> list;
    for (int k = 0; k < kStreamInputCount; ++k) {
        for (const LivePidEntry& t : pids[k].pids) {
            if (!IsFixedTable(t.pid) && t.passed && !t.caDropped)
                list.push_back({.outputId = t.remapped ? t.newPid : t.pid,
                                .original = t.pid,
                                .remapped = t.remapped,
                                .input = k});
        }
    }
    for (std::size_t a = 0; a < list.size(); ++a) {
        for (std::size_t b = a + 1; b < list.size(); ++b) {
            if (list[a].outputId != list[b].outputId)
                continue;
            // A PID that the user remapped is kept where possible. Of a plain 0x0100 and a 0x0200
            // remapped to 0x0100, the plain one moves, whichever comes first. The later one moves,
            // after a question, when both are remapped or the earlier one is already due to move.
            if (!list[b].remapped) {
                list[b].conflict = true;
            } else if (list[a].conflict || list[a].remapped) {
                list[b].conflict = true;
                list[b].ask = true;
            } else {
                list[a].conflict = true;
            }
        }
    }
    IdDealer dealer(OutputIds(list), kHighestPid);
    for (IdEntry& entry : list) {
        if (!entry.conflict)
            continue;
        if (entry.ask &&
            !prompter.AskYesNo(
                QString::asprintf("Zur Konfliktauflösung muß der bereits geremappten\nPID (0x%.4X == "
                                  ">0x%.4X) von Eingang %X ein neuer Wert zugewiesen werden!\n\n"
                                  "Diesen Konflikt automatisch auflösen?",
                                  entry.original, entry.outputId, entry.input + 10),
                "Information", Icon::None)) {
            // After a No the entry keeps its number, and none is taken from the dealer.
            entry.conflict = false;
            continue;
        }
        const auto pid = dealer.Next(entry.input);
        entry.conflict = pid.has_value();
        entry.newId = pid.value_or(0);
    }
    // The condition is the one by which the list was made, so dropped and held-back PIDs stay
    // untouched.
    HandOutNewIds(
        list, [&](int input) -> auto& { return pids[input].pids; }, &LivePidEntry::pid, &LivePidEntry::newPid,
        [](const LivePidEntry& t) { return t.passed && !t.caDropped; });
}

}  // namespace

// Under a bypass the remapping is left out of the text, since the input goes through unrouted.
QString ServiceRowText(const LiveServiceEntry& service, bool ratesValid, bool bypass) {
    const QString name = service.Name();
    const bool remapped = service.remapped && !bypass;
    QString text = QString::asprintf("0x%.4X", service.serviceId);
    if (remapped)
        text += QString::asprintf(" ==> 0x%.4X", service.newServiceId);
    if (ratesValid)
        text += " - " + MegabitText(service.rate) + " Mbps";
    return text + " - " + name;
}

QString PidRowText(const LivePidEntry& pid, const QString& suffix, bool ratesValid, bool bypass) {
    const QString number = QString::asprintf("0x%.4X", pid.pid);
    const QString rate = ratesValid ? " - " + MegabitText(pid.rate) + " Mbps" : QString();
    // Without a remapping the suffix follows the rate; with one it stands between the PID and the
    // rate, as in "PID (0x0100 ==> 0x0200)" when suffix and rate are both empty.
    if (!pid.remapped || bypass)
        return ratesValid ? "PID (" + number + rate + suffix + ")" : "PID (" + number + suffix + ")";
    return "PID (" + number + suffix + rate + QString::asprintf(" ==> 0x%.4X)", pid.newPid);
}

// Reads an optional sign, an optional 0x and then hex digits up to the first other character: "1G"
// gives 1. Negative numbers wrap to 16 bits, so "-2" gives 0xFFFE, and "-1" gives 0xFFFF, which
// equals kNoValue.
std::uint16_t ParseHexWord(const QString& text) {
    QString digits = text.trimmed();
    const bool negative = digits.startsWith('-');
    if (negative || digits.startsWith('+'))
        digits = digits.mid(1);
    if (digits.startsWith("0x", Qt::CaseInsensitive))
        digits = digits.mid(2);
    unsigned value = 0;
    int count = 0;
    for (const QChar c : digits) {
        bool isHex = false;
        const unsigned digit = QString(c).toUInt(&isHex, 16);
        if (!isHex)
            break;
        // Masked at each digit, so long input can't overflow: "12345" gives 0x2345.
        value = (value << 4 | digit) & 0xFFFF;
        ++count;
    }
    if (count == 0)
        return kNoValue;
    return static_cast<std::uint16_t>(negative ? (0x10000 - value) & 0xFFFF : value);
}

void ToggleOnlineFilter(const OnlineEdit& edit) {
    if (Bypassed(edit)) {
        // The bypassed input goes out whole, so a row the user unticked is ticked again. On the
        // other inputs the click changes no record.
        if (BypassedInput(edit.stream, edit.output) == edit.input) {
            if (const auto row = edit.view.Selected())
                edit.view.SetChecked(*row, true);
        }
        return;
    }
    Toggle toggle{edit};
    int othersPassed = 0;
    for (int k = 0; k < kStreamInputCount; ++k)
        othersPassed += k != edit.input && edit.services[k].passed;
    // The order matters: OutputIds still sees the passed states from before the click, and
    // InputRowChecks then finds out whether the input changed, which ServiceViewChecks relies on.
    toggle.OutputIds();
    toggle.InputRowChecks(othersPassed);
    if (edit.view.ServiceView())
        toggle.ServiceViewChecks();
    else
        toggle.PidViewChecks();
}

// True when the dialog was answered, which includes removing a remapping; false when nothing was
// selected, the row can't be remapped or the user cancelled.
bool EditOnlineRemapping(const OnlineEdit& edit) {
    if (Bypassed(edit))
        return false;
    const std::optional<Row> selected = edit.view.Selected();
    if (!selected) {
        edit.prompter.Inform(edit.view.ServiceView() ? "Please select a Service-ID or Service-PID!"
                                                     : "Please select a PASS-PID!",
                             "Information");
        return false;
    }
    LiveServiceInfoRecord& record = edit.services[edit.input];
    if (edit.view.ServiceView()) {
        if (selected->kind == Kind::Service && selected->service < std::ssize(record.services)) {
            return RemapService(edit, selected->service);
        }
        // A component can be remapped only while its service passes; a service needs no such
        // state. The bounds keep a selection that no longer fits the record from being used as an
        // index.
        if (selected->kind == Kind::Component && selected->service < std::ssize(record.services) &&
            record.services[selected->service].passed &&
            selected->index < std::ssize(record.services[selected->service].pids)) {
            return RemapComponent(edit, selected->service, selected->index);
        }
        return false;
    }
    if (selected->kind != Kind::Pid || selected->index >= std::ssize(edit.pids[edit.input].pids))
        return false;
    return RemapPid(edit, selected->index);
}

void ResolveIdConflicts(LiveServicePage& services, LivePidPage& pids, Prompter& prompter) {
    ResolveServiceIds(services);
    ResolvePids(pids, prompter);
    // ResolvePids changes the PID lists alone, so the new PIDs have to be carried to the services'
    // components afterwards.
    SyncRoutingTables(RoutingSync::PidsToComponents, services, pids);
}

}  // namespace nexo::routing

// What the user changes in an output's pass list: passing and dropping services, components and PIDs by their
// check boxes, new service IDs and PIDs, and the removal of ID conflicts. These work on the live records of
// one output; the project learns of them when the routing is stored.
#pragma once

#include "cards/routing/live_routing.h"
#include "cards/routing/online_routing.h"
#include "cards/routing/ts_page_helpers.h"
#include "core/prompter.h"

namespace nexo::routing {

// A row of the pass list: the input, one of its services, a component of a service, or a PID of the input.
struct PassListRow {
    enum class Kind { Input, Service, Component, Pid };

    Kind kind = Kind::Input;
    int service = -1;
    int index = -1;  // of the component, or of the PID

    bool operator==(const PassListRow&) const = default;
};

// The pass list as the rules see it: rows with check boxes, texts and looks.
class PassListView {
public:
    virtual ~PassListView() = default;

    virtual bool ServiceView() const = 0;
    virtual bool Checked(const PassListRow& row) const = 0;
    virtual void SetChecked(const PassListRow& row, bool checked) = 0;
    virtual void SetText(const PassListRow& row, const QString& text) = 0;
    virtual void SetStyle(const PassListRow& row, const TreeItemFlags& flags) = 0;
    // The row the user last pointed at, if any.
    virtual std::optional<PassListRow> Selected() const = 0;
};

// The output's routing as far as the rules need it.
struct OnlineEdit {
    CardStreamRecord& stream;
    int output;
    int input;  // the one the pass list shows
    LiveServicePage& services;
    LivePidPage& pids;
    const ShownInputs& shown;
    bool ratesValid = false;
    PassListView& view;
    Prompter& prompter;
};

// Takes the check boxes into the live records, refusing what may not be dropped by hand, and keeps the
// output's TS-ID and ON-ID with the inputs that pass as a whole unless they are set by hand.
void ToggleOnlineFilter(const OnlineEdit& edit);

// A new service ID or PID for the selected row. True when the checks are to be taken again.
bool EditOnlineRemapping(const OnlineEdit& edit);

// New IDs for every service ID and PID that the output would carry twice, each from its input's own range.
// Only a PID that was remapped already is asked about.
void ResolveIdConflicts(LiveServicePage& services, LivePidPage& pids, Prompter& prompter);

// The texts of the pass list's rows.
QString ServiceRowText(const LiveServiceEntry& service, bool ratesValid, bool bypass);
QString PidRowText(const LivePidEntry& pid, const QString& suffix, bool ratesValid, bool bypass);

// "%hx": hexadecimal digits after an optional sign and 0x, a minus counting down from 0x10000; 0xFFFF
// when there are none.
std::uint16_t ParseHexWord(const QString& text);

}  // namespace nexo::routing

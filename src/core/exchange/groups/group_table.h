// How one parameter group is described. Each card family has a table of these rows.
#pragma once

#include "core/exchange/groups/group_frame.h"
#include "core/exchange/groups/parameter_groups.h"
#include "core/project/project_data.h"

namespace nexo::groups {

struct Call {
    CardRecord& Card() const { return link.project.Card(slot); }
    CardTypeCode Type() const { return Card().cardType; }
    const SlotInfoEntry& Info() const { return link.project.SlotInfo(slot); }
    template <Record View>
    View& As() const {
        return Card().As<View>();
    }

    DeviceLink& link;
    SlotId slot;
    Channel channel;
    int value;
};

struct Row {
    ParameterGroup group;
    std::array<Byte, 2> codes;  // of channel A and, for a group that has a second code, of channel B

    // Each of these may be left out.
    bool (*applies)(const Call&) = nullptr;  // false: the next row of this group, if any, is tried
    bool (*accepts)(const Call&) = nullptr;  // false: the call fails; the user has been told why
    void (*request)(const Call&, ByteWriter&) = nullptr;
    void (*store)(const Call&, const Reply&) = nullptr;
};

std::span<const Row> ModulatorGroups();
std::span<const Row> ConverterGroups();
std::span<const Row> RdsGroups();
std::span<const Row> ReadingGroups();

}  // namespace nexo::groups

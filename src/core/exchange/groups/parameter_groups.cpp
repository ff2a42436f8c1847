#include "core/exchange/groups/parameter_groups.h"

#include "core/byte_reader.h"
#include "core/exchange/groups/group_table.h"

namespace nexo {
namespace {

using namespace groups;

const Row* FindRow(ParameterGroup group, const Call& call) {
    for (const auto table : {ModulatorGroups(), ConverterGroups(), RdsGroups(), ReadingGroups()}) {
        for (const Row& row : table) {
            if (row.group == group && (!row.applies || row.applies(call)))
                return &row;
        }
    }
    return nullptr;
}

bool Exchange(ParameterGroup group, const Call& call) {
    const Row* row = FindRow(group, call);
    if (!row)
        return true;
    if (row->accepts && !row->accepts(call))
        return false;

    ByteWriter request;
    if (row->request)
        row->request(call, request);
    const auto [codeA, codeB] = row->codes;
    const Byte code = call.channel == Channel::B && codeB != 0 ? codeB : codeA;
    return Read(call.link, call.slot, code, request.View(), [&](const Reply& reply) {
        if (row->store)
            row->store(call, reply);
    });
}

}  // namespace

bool ExchangeParameterGroup(DeviceLink& link, SlotId slot, ParameterGroup group, Channel channel) {
    return Exchange(group, {link, slot, channel, 0});
}

bool ExchangeParameterGroup(DeviceLink& link, SlotId slot, ParameterGroup group, int value) {
    return Exchange(group, {link, slot, Channel::A, value});
}

std::optional<FifoStatistics> ReadFifoStatistics(DeviceLink& link, SlotId slot) {
    constexpr Byte kReadFifo = 0x48;
    const Reply reply = Send(link, slot, kReadFifo);
    if (reply.Failed())
        return std::nullopt;
    const Bytes data = reply.From(0);
    ByteReader in(data);
    return FifoStatistics{int(in.Be24()), int(in.Be24()), int(in.Be24())};
}

}  // namespace nexo

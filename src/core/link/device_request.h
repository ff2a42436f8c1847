// The request and the reply of one exchange with a device, as every layer of the link knows them: the
// transports, the routine that runs an exchange, and the commands above it. It includes none of them.
#pragma once

#include <functional>
#include <optional>

#include "core/link/command_result.h"
#include "core/project/fields.h"
#include "core/project/slot_id.h"
#include "platform/bytes.h"

namespace nexo {

// The number is the frame's command byte, but for the few that share one with another device's command.
enum class DeviceCommand : Byte {
    ReadCardParameters = 0,
    WriteCardParameters = 3,
    ConfigTableBlock = 4,
    XmlBlock = 5,
    ReadBusAddress = 16,
    WriteBusAddress = 17,
    IdentifyDevice = 64,
    ReadBaseUnitInfo = 66,
    ReadSatInput = 80,
    WriteSatInput = 81,
    ReadBaseUnitText = 82,
    WriteBaseUnitText = 83,
    ReadControllerSettings = 144,
    WriteControllerSettings = 145,
    ModemIdentify = 146,
    ReadDiseqcSettings = 147,
    WriteDiseqcSettings = 148,
    ReadSwitchingPattern = 152,
    WriteSwitchingPattern = 153,
    ReadInfoTextPart = 154,
    WriteInfoTextPart = 155,
    ReadEmailServiceNumber = 156,
    WriteEmailServiceNumber = 157,
    ReadEmailAddress = 158,
    WriteEmailAddress = 159,
    ReadCardParametersToBuffer = 160,
    ReadControllerStatus = 162,
    WriteSplitterSettings = 176,
    ReadSplitterSettings = 177,
    WriteExternalQamList = 191,
    ReadNitSection = 205,
    ReadNitLcnEntries = 206,
    WriteNitLcnEntries = 207,
    ReadNitHeader = 208,
    WriteNitHeader = 209,
    ReadNitStaticEntries = 210,
    WriteNitStaticEntries = 211,
    ReadNetworkName = 212,
    WriteNetworkName = 213,
    WriteUnitCardTypes = 220,
    WriteUnitBusAddresses = 225,
    ReadSmsNumber = 226,
    WriteSmsNumber = 227,
    ReadInfoText = 228,
    WriteInfoText = 229,
    ReadCardIdentity = 230,
    ParameterGroup = 231,
    ReadCardState = 232,
    WriteSplitterBusAddresses = 233,
    RestartCard = 234,
    ReadUnitSettings = 240,
    WriteUnitSettings = 241,
    ReadStatus = 242,
    ReadMonitoring = 244,
};

// Where a request begins with a slot number or an index, so does the reply.
constexpr std::size_t kAfterIndex = 1;

// The number of data bytes, the slot or index included, that a successful reply must carry to be whole,
// judged by what it carries.
using ReplySize = std::size_t (*)(ByteView data);

// For the replies of a fixed size.
template <std::size_t kSize>
constexpr std::size_t DataOfSize(ByteView) {
    return kSize;
}

// For those that carry an entry after the slot or index, unless the byte `kNone` in its place says that
// there is none.
template <std::size_t kSize, Byte kNone>
constexpr std::size_t IndexAndEntry(ByteView data) {
    return data.size() > kAfterIndex && data[kAfterIndex] == kNone ? kAfterIndex + 1 : kAfterIndex + kSize;
}

// Whether a successful reply, given by its data, is the request's own where what it carries tells: the
// chained CRC of a table block, say. A line that sends every reply twice delivers the copy of one block's
// reply while the next block's is awaited, and taken, it would stand for that one: a refusal of the last
// block would end in success. A reply that is not its own is dropped, and the wait goes on.
using IsOwnReply = std::function<bool(ByteView data)>;

struct DeviceRequest {
    DeviceCommand command;
    BusAddress address = 0;
    Bytes data;
    // The card in this slot decides how long a busy device is waited for, whatever the command.
    SlotId slot{};
    // Where it is empty, any length will do: what is missing reads zero. Every reply of a fixed size has one,
    // since a reply cut short with a sum to match would otherwise be stored with zeros for what it lacks.
    ReplySize replySize = nullptr;
    // Where it is empty, any reply of the request's address, command, slot and group code is its own.
    IsOwnReply isOwn = {};
};

struct [[nodiscard]] Reply : CommandResult {
    Reply(CommandResult result, std::optional<Bytes> received = {})
        : CommandResult(result), data(std::move(received)) {}

    // `count` data bytes from `first` on. What is missing reads zero, for the commands whose devices leave
    // bytes out of shorter replies; a request with a ReplySize never succeeds with fewer.
    Bytes Slice(std::size_t first, std::size_t count) const;
    // All data bytes from `first` on.
    Bytes From(std::size_t first) const;
    Byte At(std::size_t index) const { return Slice(index, 1).front(); }

    template <Record T>
    T As(std::size_t first = 0) const {
        T record{};
        CopyInto(record, Slice(first, sizeof(T)));
        return record;
    }

    // Leaves the record alone when there are no data.
    template <Record T>
    CommandResult StoreIn(T& record, std::size_t first = 0) const {
        if (data)
            record = As<T>(first);
        return *this;
    }

    // Nothing after a failure, and when the user skipped the command in single-step mode.
    std::optional<Bytes> data;
};

}  // namespace nexo

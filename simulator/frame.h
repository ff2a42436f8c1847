// Request and reply frames as a device sees them.
#pragma once

#include <optional>

#include "simulator/bytes.h"

namespace nexo::sim {

constexpr int kAnyDeviceAddress = 0;
constexpr int kControllerAddress = 242;

// Command bytes on the wire. Some mean one thing to a base unit and another to the bus controller.
namespace command {
enum : int {
    kReadParameters = 0x00,
    kWriteParameters = 0x03,
    kTableBlock = 0x04,
    kXmlBlock = 0x05,
    kReadAddress = 0x10,
    kWriteAddress = 0x11,
    kIdentify = 0x40,
    kReadVersion = 0x42,
    kReadSatInput = 0x50,
    kWriteSatInput = 0x51,
    kReadDescription = 0x52,
    kWriteDescription = 0x53,
    kReadCardIdentity = 0xE6,
    kParameterGroup = 0xE7,
    kReadCardState = 0xE8,
    kRestartCard = 0xEA,
    kReadSettings = 0xF0,
    kWriteSettings = 0xF1,
    kReadStatus = 0xF2,
    kReadMonitoring = 0xF4,

    // Bus controller only.
    kWriteExternalQam = 0xBF,
    kReadNitSection = 0xCD,
    kReadLcn = 0xCE,
    kWriteLcn = 0xCF,
    kReadNitHeader = 0xD0,
    kWriteNitHeader = 0xD1,
    kReadStaticNit = 0xD2,
    kWriteStaticNit = 0xD3,
    kReadNetworkName = 0xD4,
    kWriteNetworkName = 0xD5,
    kSessionStatus = 0xD6,
    kLogin = 0xD7,
    kOpenFile = 0xD9,
    kImportBlock = 0xDA,
    kExportBlock = 0xDB,
    kWriteCardTypes = 0xDC,
    kIdentifyCaller = 0xE0,
    kWriteUnitAddresses = 0xE1,
    kReadSmsNumber = 0xE2,
    kWriteSmsNumber = 0xE3,
    kReadInfoText = 0xE4,
    kWriteInfoText = 0xE5,
    kReadPattern = 0xE6,
    kWritePattern = 0xE7,
    kWriteSplitterAddresses = 0xE9,
    kReadInfoTextPart = 0xEA,
    kWriteInfoTextPart = 0xEB,
    kReadEmailService = 0xEC,
    kWriteEmailService = 0xED,
    kReadEmailAddress = 0xEE,
    kWriteEmailAddress = 0xEF,
};
}  // namespace command

namespace status {
enum : int {
    kOk = 0,
    kBusy = 2,
    kNotReady = 4,
    kRefused = 5,
    kUnknownCommand = 0x81,
    kBadBlock = 0x82,
    kNoCard = 0x90,
    kWrongIdentCode = 0xE0,
};
}  // namespace status

struct Request {
    int address = 0;
    int command = 0;
    Bytes data;          // From frame byte 6 up to the sum.
    Bytes bytes;         // The whole frame.
    bool intact = true;  // Both sums are right. Devices ignore other frames.

    static Request Make(int address, int command, const Bytes& data = {});

    std::optional<int> Slot() const;   // From 0, for a command to a card.
    std::optional<int> Group() const;  // The code of a parameter group.
    Bytes GroupData() const;           // What follows that code.
};

struct Reply {
    int status = status::kOk;
    Bytes data;               // From frame byte 6 up to the sum.
    std::optional<int> from;  // The address that the reply carries, when it is not the request's.

    static Reply Data(Bytes data) { return {status::kOk, std::move(data)}; }
    static Reply Status(int status) { return {status, {}}; }
    static Reply Group(const Request& request, const Bytes& data);  // Slot, count and code, then the data.
};

Bytes EncodeReply(const Request& request, const Reply& reply);

// Finds the request frames in a byte stream, however it is cut up.
class FrameAssembler {
public:
    std::vector<Request> Feed(ByteSpan bytes);

private:
    Bytes pending_;
};

}  // namespace nexo::sim

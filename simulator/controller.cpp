/*
 * Simulates the bus controller, largely as a store that hands back what was written to it.
 * AnswerOwnCommand first offers a request to AnswerFromBlocks, which serves the indexed blocks
 * listed in kBlockCommands; what no row claims falls through to single fields such as the setup.
 * Blocks are kept as they were sent and brought to their fixed size only on reading.
 */
#include "simulator/controller.h"

#include <algorithm>

namespace nexo::sim {
namespace {

using namespace command;

constexpr std::size_t kSetupSize = 20;
constexpr std::size_t kIdentCodeSize = 8;
constexpr std::size_t kNumberSize = 20;
constexpr std::size_t kInfoTextSize = 30;
constexpr std::size_t kNitChunkSize = 64;

// One row serves one kind of block: `blocks` points to the Controller member that holds it, and
// `size` fits the replies, not what is stored. A row without `read` can only be written.
struct BlockCommands {
    std::optional<int> read;
    int write;
    Blocks Controller::*blocks;
    std::size_t size;
    bool overwritesStart = false;  // what the write leaves beyond its bytes stays as it was
};

constexpr BlockCommands kBlockCommands[] = {
    {kReadPattern, kWritePattern, &Controller::patterns, 24},
    {kReadSmsNumber, kWriteSmsNumber, &Controller::smsNumbers, kNumberSize},
    {kReadInfoTextPart, kWriteInfoTextPart, &Controller::infoTexts, kInfoTextSize},
    {kReadEmailAddress, kWriteEmailAddress, &Controller::emailAddresses, 33, true},
    {kReadStaticNit, kWriteStaticNit, &Controller::staticNit, 16},
    {kReadLcn, kWriteLcn, &Controller::lcn, 80},
    {kReadNetworkName, kWriteNetworkName, &Controller::networkName, 16},
    {std::nullopt, kWriteExternalQam, &Controller::externalQam, 90},
    {std::nullopt, kWriteCardTypes, &Controller::cardTypes, 8},
};

// An index that was never written reads as zeros.
Bytes BlockAt(const Blocks& blocks, int index, std::size_t size) {
    return blocks.contains(index) ? Slice(blocks.at(index), 0, size) : Bytes(size);
}

// A text field that the controller writes from its start: a shorter text leaves the end of a longer one.
void OverwriteStart(Bytes& field, const Bytes& data) {
    // Writing "XY" over "ABCDE" leaves "XYCDE". The field has to grow first because the copy does
    // not extend it.
    if (field.size() < data.size())
        field.resize(data.size());
    std::ranges::copy(data, field.begin());
}

}  // namespace

Controller::Controller(int generation) : Device(kControllerAddress, 0x1000 + generation, {0x01, 0x40}) {
    constexpr int kAnswerAfterTwoRings = 3;
    constexpr int kTemperatureLimit = 55;
    // 8 + 1 + 8 + 1 + 2 bytes make up the 20 of kSetupSize.
    setup =
        Packer().Text("12345678").Byte(kAnswerAfterTwoRings).Zeros(8).Byte(kTemperatureLimit).Zeros(2).Done();
}

std::string Controller::IdentCode() const {
    return TextOf(Slice(setup, 0, kIdentCodeSize));
}

void Controller::SetIdentCode(std::string_view code) {
    // Replaces only the code: a short one is filled with zeros, at which IdentCode stops, and a
    // long one is cut to 8 bytes.
    setup = Packer().Field(code, kIdentCodeSize).Add(From(setup, kIdentCodeSize)).Done();
}

Reply Controller::AnswerOwnCommand(const Request& request) {
    if (const auto reply = AnswerFromBlocks(request))
        return *reply;
    const Bytes& data = request.data;
    switch (request.command) {
    case kReadParameters: return Reply::Data(setup);
    // This is block 0 of the same texts that the part commands address by index, here without the
    // index byte.
    case kReadInfoText: return Reply::Data(BlockAt(infoTexts, 0, kInfoTextSize));
    case kReadEmailService: return Reply::Data(Slice(emailService, 0, kNumberSize));
    case kReadNitHeader: return Reply::Data(nitHeader);
    case kReadNitSection: return ReadNitSection(request);
    case kReadStatus: return Reply::Data({0});
    case kIdentifyCaller:
        return Reply::Status(TextOf(data) == IdentCode() ? status::kOk : status::kWrongIdentCode);
    // The ident code is part of the setup, so this write changes it too; data short of 20 bytes
    // leaves zeros at the end.
    case kWriteParameters: setup = Slice(data, 0, kSetupSize); break;
    case kWriteInfoText: OverwriteStart(infoTexts[0], data); break;
    case kWriteEmailService: emailService = data; break;
    case kWriteNitHeader: nitHeader = data; break;
    case kWriteUnitAddresses: unitAddresses = data; break;
    case kWriteSplitterAddresses: splitterAddresses = data; break;
    case kWriteSettings: SwitchBaudRate(At(data, 0), 2); break;
    default: return Reply::Status(status::kUnknownCommand);
    }
    return {};
}

std::optional<Reply> Controller::AnswerFromBlocks(const Request& request) {
    const int index = At(request.data, 0);
    for (const auto& [read, write, blocks, size, overwritesStart] : kBlockCommands) {
        // An empty `read` equals no command, so write-only rows are passed over here.
        if (request.command == read)
            return Reply::Data(Packer().Byte(index).Add(BlockAt(this->*blocks, index, size)).Done());
        if (request.command == write) {
            Bytes& block = (this->*blocks)[index];
            if (overwritesStart)
                OverwriteStart(block, From(request.data, 1));
            else
                block = From(request.data, 1);
            return Reply{};
        }
    }
    return std::nullopt;
}

Reply Controller::ReadNitSection(const Request& request) const {
    constexpr int kNoNit = 0xFF;
    constexpr int kMoreFollow = 0x80;
    const std::size_t number = At(request.data, 0);
    const int offset = WordAt(request.data, 1);
    if (number >= nitSections.size())
        return Reply::Data(Packer().Byte(kNoNit).Zeros(2 + kNitChunkSize).Done());
    Packer data;
    // With three sections the first byte is 0x80, 0x81 and finally 0x02: the top bit says that
    // another section follows. An offset past the end of a section yields zeros.
    data.Byte(number | (number + 1 < nitSections.size() ? kMoreFollow : 0)).Word(offset);
    return Reply::Data(data.Add(Slice(nitSections[number], offset, kNitChunkSize)).Done());
}

}  // namespace nexo::sim

/*
 * Carries requests to the head end over three kinds of link and shapes the replies to suit each.
 * The serial link assembles requests from bytes, the HID link packs the chunks of its line into
 * fixed-size reports, and the network link puts a login and file transfers in front of a
 * generation 4 controller. A transfer starts with OpenFile, which sets the file name and size that
 * the block methods rely on.
 */
#include "simulator/endpoint.h"

#include <algorithm>
#include <stdexcept>

namespace nexo::sim {
namespace {

constexpr std::size_t kLoginFieldSize = 15;
constexpr std::size_t kFileBlockSize = 1017;

std::size_t SizeAt(const Bytes& data, std::size_t position) {
    return At(data, position) << 16 | WordAt(data, position + 1);
}

Reply SessionStatus(const NetworkService& service) {
    Packer data;
    // Bit 0: updating; bit 1: a next channel is named; bit 2: initialising. Updating and
    // initialising together give 5.
    data.Byte(service.updating | !service.nextTimeSharedChannel.empty() << 1 | service.initialising << 2);
    data.Field(service.nextTimeSharedChannel, 12);
    // The stamp follows as eight hex digits; without one the reply ends after 13 bytes.
    if (service.projectStamp) {
        std::string digits = Hex(Packer().Long(*service.projectStamp).Done());
        std::erase(digits, ' ');
        data.Text(digits);
    }
    return Reply::Data(data.Done());
}

}  // namespace

Chunks SerialEndpoint::Write(ByteSpan bytes) {
    // Held until the last request of this write is answered.
    const auto lock = headEnd_.Lock();
    Chunks chunks;
    for (const Request& request : assembler_.Feed(bytes)) {
        const Chunks reply = headEnd_.Exchange(request, [this](const Request& each) { return Answer(each); });
        chunks.insert(chunks.end(), reply.begin(), reply.end());
    }
    return chunks;
}

std::optional<Reply> SerialEndpoint::Answer(const Request& request) {
    // At the wrong speed there is no reply at all, rather than an error status; an unset baudRate
    // skips the check.
    if (baudRate && baudRate != headEnd_.LineBaudRate(request.address))
        return std::nullopt;
    return headEnd_.Answer(request);
}

// The interface collects a whole reply before it passes it on, so the delays of a split reply add up. Each
// frame begins a report.
Chunks HidEndpoint::Write(ByteSpan report) {
    if (report.size() != kReportSize)
        throw std::invalid_argument("a report has 32 bytes");
    Chunks reports;
    Packer reply;
    int delayMs = 0;
    const auto passOn = [&] {
        // 40 bytes become two reports, the second filled up with 24 zeros; only the first carries
        // the summed delay.
        for (std::size_t start = 0; start < reply.Done().size(); start += kReportSize) {
            reports.push_back({start == 0 ? delayMs : 0, Slice(reply.Done(), start, kReportSize)});
        }
        reply = Packer();
        delayMs = 0;
    };
    for (const Chunk& chunk : line_.Write(report)) {
        // A disconnect drops the reports collected so far.
        if (chunk.disconnect)
            return {chunk};
        if (chunk.newFrame)
            passOn();
        reply.Add(chunk.bytes);
        delayMs += chunk.delayMs;
    }
    // The last frame has no following one to send it off.
    passOn();
    return reports;
}

std::optional<Reply> NetworkEndpoint::Answer(const Request& request) {
    if (!headEnd_.HasController() || headEnd_.BusController().Generation() != 4)
        return headEnd_.Answer(request);
    NetworkService& service = headEnd_.BusController().network;
    const bool toController = request.address == kControllerAddress;
    // Session status and login come before the login check, since otherwise no login could
    // succeed.
    if (toController && request.command == command::kSessionStatus)
        return SessionStatus(service);
    if (toController && request.command == command::kLogin)
        return LogIn(service, request.data);
    if (!loggedIn_)
        return std::nullopt;
    if (!toController)
        return headEnd_.Answer(request);
    switch (request.command) {
    case command::kOpenFile: return OpenFile(service, request.data);
    case command::kExportBlock: return TakeBlock(service, request.data);
    case command::kImportBlock: return GiveBlock(service, request.data);
    default: return headEnd_.Answer(request);
    }
}

Reply NetworkEndpoint::LogIn(const NetworkService& service, const Bytes& data) {
    // A failed attempt also ends an earlier login.
    loggedIn_ = TextOf(Slice(data, 0, kLoginFieldSize)) == service.user &&
                TextOf(Slice(data, kLoginFieldSize, kLoginFieldSize)) == service.password;
    if (!loggedIn_)
        return Reply::Status(status::kRefused);
    Packer version;
    for (const int number : service.lowestProgramVersion)
        version.Word(number);
    return Reply::Data(version.Done());
}

// A file that the controller lacks is announced with size 0.
Reply NetworkEndpoint::OpenFile(NetworkService& service, const Bytes& data) {
    const bool exporting = At(data, 0) == 1;
    fileName_ = TextOf(Slice(data, 5, At(data, 4)));
    // An import sets this to 0, so TakeBlock refuses every block until an export is opened.
    exportSize_ = exporting ? SizeAt(data, 1) : 0;
    if (exporting)
        service.files[fileName_].clear();
    const std::size_t size = service.files.contains(fileName_) ? service.files.at(fileName_).size() : 0;
    return Reply::Data(Packer().Byte(exporting).Number(exporting ? exportSize_ : size, 3).Done());
}

// The acknowledgement is the status alone.
Reply NetworkEndpoint::TakeBlock(NetworkService& service, const Bytes& data) {
    const std::size_t offset = SizeAt(data, 0);
    // An offset beyond the stored bytes would leave a gap and is refused; a smaller one repeats a
    // block, and the resize below drops what followed it. A size of 2000 comes as 1017 and 983
    // bytes.
    if (offset >= exportSize_ || offset > service.files[fileName_].size())
        return Reply::Status(status::kRefused);
    Bytes& file = service.files[fileName_];
    const Bytes block = Slice(data, 3, std::min(kFileBlockSize, exportSize_ - offset));
    file.resize(offset);
    file.insert(file.end(), block.begin(), block.end());
    return Reply::Status(status::kOk);
}

Reply NetworkEndpoint::GiveBlock(const NetworkService& service, const Bytes& data) const {
    const std::size_t offset = SizeAt(data, 0);
    const auto file = service.files.find(fileName_);
    if (file == service.files.end() || offset >= file->second.size())
        return Reply::Status(status::kRefused);
    // The last block is filled with zeros up to 1017 bytes, so the real end follows only from the
    // size that OpenFile announced.
    return Reply::Data(Packer().Number(offset, 3).Add(Slice(file->second, offset, kFileBlockSize)).Done());
}

}  // namespace nexo::sim

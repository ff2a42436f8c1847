// The places where a PC connects to the head-end. They need no thread and no real time: writing a request
// returns the pieces of the reply, each with its delay.
#pragma once

#include "simulator/head_end.h"

namespace nexo::sim {

class Endpoint {
public:
    virtual ~Endpoint() = default;

    // A request may come in any number of writes; the one that completes it returns the reply.
    virtual Chunks Write(ByteSpan bytes) = 0;
};

// A plain byte stream.
class SerialEndpoint : public Endpoint {
public:
    explicit SerialEndpoint(HeadEnd& headEnd) : headEnd_(headEnd) {}

    Chunks Write(ByteSpan bytes) override;

    // The PC's speed. Once it is set, devices at another speed understand nothing.
    std::optional<int> baudRate;

protected:
    virtual std::optional<Reply> Answer(const Request& request);

    HeadEnd& headEnd_;

private:
    FrameAssembler assembler_;
};

// The USB interface: each write is one report, and so is each chunk of the reply.
class HidEndpoint : public Endpoint {
public:
    static constexpr std::size_t kReportSize = 32;

    explicit HidEndpoint(HeadEnd& headEnd) : line_(headEnd) {}

    Chunks Write(ByteSpan report) override;  // Throws for any other size than a report's.

private:
    SerialEndpoint line_;
};

// One TCP connection. A Kobo 4 passes nothing on before the login; in front of any other controller this is
// the IP gateway, which passes everything on.
class NetworkEndpoint : public SerialEndpoint {
public:
    using SerialEndpoint::SerialEndpoint;

    bool LoggedIn() const { return loggedIn_; }

private:
    std::optional<Reply> Answer(const Request& request) override;
    Reply LogIn(const NetworkService& service, const Bytes& data);
    Reply OpenFile(NetworkService& service, const Bytes& data);
    Reply TakeBlock(NetworkService& service, const Bytes& data);
    Reply GiveBlock(const NetworkService& service, const Bytes& data) const;

    bool loggedIn_ = false;
    std::string fileName_;
    std::size_t exportSize_ = 0;
};

}  // namespace nexo::sim

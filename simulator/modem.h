// A Hayes modem at the PC, with the telephone line to the head-end's bus controller behind it.
#pragma once

#include "simulator/endpoint.h"

namespace nexo::sim {

// Once connected, the bus controller passes nothing on until the caller has sent its identification code.
// Fault::Disconnect drops the carrier.
class ModemEndpoint : public SerialEndpoint {
public:
    using SerialEndpoint::SerialEndpoint;

    Chunks Write(ByteSpan bytes) override;

    bool Connected() const { return mode_ != Mode::OnHook; }
    void SkipCallSetUp();  // Connected and identified at once.

    bool powered = true;
    bool echo = true;
    bool quiet = false;
    std::string dialResult = "CONNECT 19200";  // Or "BUSY", "NO CARRIER" and so on.
    int dialDelayMs = 200;
    std::map<std::string, std::string> results;  // By command, in place of the usual one; empty for none.
    std::vector<std::string> commands;           // Those received, "+++" too, without the line end.

private:
    enum class Mode { OnHook, Data, Escaped };

    std::optional<Reply> Answer(const Request& request) override;
    Chunks PassOn(ByteSpan bytes);
    Chunks TakeCommandText(std::string_view text);
    Chunk Execute(const std::string& command);
    Bytes ResultLine(std::string_view result) const;

    Mode mode_ = Mode::OnHook;
    bool identified_ = false;
    std::string line_;
};

}  // namespace nexo::sim

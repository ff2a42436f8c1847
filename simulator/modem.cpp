/*
 * Plays the modem between the PC's serial line and the head-end. Write sorts what arrives by
 * `mode_`: in data mode it goes to the serial endpoint, otherwise it is collected into command
 * lines for Execute, and a lone "+++" leads from data back to commands. Answer keeps the head-end
 * silent until the caller has identified itself. Dialling sets the mode and demands a new
 * identification.
 */
#include "simulator/modem.h"

#include <cctype>
#include <utility>

namespace nexo::sim {
namespace {

constexpr std::string_view kEscape = "+++";

std::string Lowered(std::string text) {
    for (char& letter : text)
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return text;
}

}  // namespace

// An escape sequence that comes as a write of its own has had its pauses before and after.
Chunks ModemEndpoint::Write(ByteSpan bytes) {
    const auto lock = headEnd_.Lock();
    const std::string text(bytes.begin(), bytes.end());
    if (!powered)
        return {};
    if (text != kEscape)
        return mode_ == Mode::Data ? PassOn(bytes) : TakeCommandText(text);
    commands.push_back(text);
    if (mode_ != Mode::Data)
        return {};
    // The call stays up in this mode, so "ATO" can go back to data without a new identification.
    mode_ = Mode::Escaped;
    return {{0, ResultLine("OK")}};
}

void ModemEndpoint::SkipCallSetUp() {
    mode_ = Mode::Data;
    identified_ = true;
}

std::optional<Reply> ModemEndpoint::Answer(const Request& request) {
    if (request.address != kControllerAddress || request.command != command::kIdentifyCaller)
        return identified_ ? headEnd_.Answer(request) : std::nullopt;
    const auto reply = headEnd_.Answer(request);
    // Each attempt sets the state anew: a refused code also shuts out a caller who was identified
    // before.
    identified_ = reply && reply->status == status::kOk;
    return reply;
}

Chunks ModemEndpoint::PassOn(ByteSpan bytes) {
    Chunks chunks = SerialEndpoint::Write(bytes);
    // The modem's own line to the PC stays open: the lost carrier becomes a result text with the
    // same delay.
    for (Chunk& chunk : chunks) {
        if (chunk.disconnect) {
            mode_ = Mode::OnHook;
            chunk = {chunk.delayMs, ResultLine("NO CARRIER")};
        }
    }
    return chunks;
}

Chunks ModemEndpoint::TakeCommandText(std::string_view text) {
    Chunks chunks;
    // Echoed before the commands run, so "ATE0" is itself still echoed.
    if (echo)
        chunks.push_back({0, BytesOf(text)});
    for (const char letter : text) {
        if (letter != '\r') {
            line_ += letter;
            continue;
        }
        // A command may be spread over several writes: "AT" and then "DT5\r" run as "ATDT5". What
        // stands before "at" is dropped, and a line without it is ignored.
        const std::string line = std::exchange(line_, {});
        if (const std::size_t start = Lowered(line).find("at"); start != std::string::npos)
            chunks.push_back(Execute(line.substr(start)));
    }
    std::erase_if(chunks, [](const Chunk& chunk) { return chunk.bytes.empty(); });
    return chunks;
}

Chunk ModemEndpoint::Execute(const std::string& command) {
    commands.push_back(command);
    // A result set by the test takes the command's place entirely: mode, echo and quiet stay as
    // they are. The command must match in upper and lower case.
    if (results.contains(command))
        return {0, ResultLine(results.at(command))};

    const std::string action = Lowered(command.substr(2));
    if (action.starts_with('d')) {
        // The mode changes at once, though the result is sent with the dial delay. "CONNECT 19200"
        // leads to data mode, "BUSY" to on-hook.
        mode_ = Lowered(dialResult).starts_with("connect") ? Mode::Data : Mode::OnHook;
        identified_ = false;
        return {dialDelayMs, ResultLine(dialResult)};
    }
    if (action == "o") {
        mode_ = Connected() ? Mode::Data : Mode::OnHook;
        return {0, ResultLine(Connected() ? "CONNECT" : "NO CARRIER")};
    }
    if (action.starts_with('h'))
        mode_ = Mode::OnHook;
    else if (action.starts_with('e'))
        echo = action == "e1";
    else if (action.starts_with('q'))
        quiet = action == "q1";
    return {0, ResultLine("OK")};
}

// An empty result stands for silence; TakeCommandText removes such chunks.
Bytes ModemEndpoint::ResultLine(std::string_view result) const {
    return quiet || result.empty() ? Bytes{} : Packer().Text("\r\n").Text(result).Text("\r\n").Done();
}

}  // namespace nexo::sim

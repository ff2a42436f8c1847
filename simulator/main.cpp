// nexo-sim: serves a small head-end, for trying the program without hardware.

#include <csignal>
#include <iostream>

#include "simulator/modem.h"
#include "simulator/sample_head_end.h"
#include "simulator/servers.h"

namespace nexo::sim {
namespace {

constexpr std::string_view kUsage = R"(Usage: nexo-sim [--address A.B.C.D] [--controller 1|2|3|4]

Serves a simulated head-end on a pty, behind a modem on a second pty, and on TCP port 2001,
until it is interrupted. Enter a pty under [ports] in nexo.ini to use it as a COM port.

  --address     where to listen (default: a free address of 127.x.y.z)
  --controller  the generation of the bus controller (default: 4)
)";

struct Options {
    std::string address;
    int controller = 4;
};

// Arguments are taken in pairs of name and value. A name at the end without a value gets an empty
// one and is refused; of a repeated option the last counts.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const std::string value = i + 1 < arguments.size() ? arguments[i + 1] : "";
        if (arguments[i] == "--address" && !value.empty())
            options.address = value;
        else if (arguments[i] == "--controller" && value.size() == 1 && value >= "1" && value <= "4")
            options.controller = std::stoi(value);
        else
            return std::nullopt;
    }
    return options;
}

void ServeUntilInterrupted(const Options& options) {
    // Blocked before the servers' threads start, the signals reach only the wait below.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    HeadEnd headEnd;
    BuildSampleHeadEnd(headEnd, options.controller);
    // Copied before any server runs, since from then on the head-end may be touched only under its
    // lock.
    const NetworkService login = headEnd.BusController().network;
    const std::string identCode = headEnd.BusController().IdentCode();

    SerialEndpoint line(headEnd);
    ModemEndpoint modem(headEnd);
    // The servers are declared after the head-end and the endpoints that they use, and so are
    // destroyed before them.
    const PtyServer linePty(line);
    const PtyServer modemPty(modem);
    const TcpServer network(headEnd, options.address);
    // The closing std::endl flushes, so a program that reads this output through a pipe gets the
    // addresses before the wait begins.
    std::cout << "pty: " << linePty.Path() << "\nmodem: " << modemPty.Path()
              << "\naddress: " << network.Address() << "\nport: " << TcpServer::kPort
              << "\nuser: " << login.user << "\npassword: " << login.password << "\ncode: " << identCode
              << std::endl;

    int signal = 0;
    // Returns normally on either signal, so the destructors above run and the exit code is 0.
    sigwait(&signals, &signal);
}

// Exit codes: 0 after help or an interruption, 2 for wrong arguments, 1 when serving fails with an
// exception. Help is recognised only as the sole argument.
int Run(const std::vector<std::string>& arguments) {
    if (arguments.size() == 1 && arguments[0] == "--help") {
        std::cout << kUsage;
        return 0;
    }
    const auto options = ParseOptions(arguments);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        ServeUntilInterrupted(*options);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "nexo-sim: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace
}  // namespace nexo::sim

int main(int argc, char** argv) {
    return nexo::sim::Run({argv + 1, argv + argc});
}

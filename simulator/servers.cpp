/*
 * Puts simulated endpoints behind a real descriptor, a pty or a TCP connection, with one thread
 * for each server. Both servers run Serve, which polls the line along with a stop descriptor,
 * hands what it reads to the endpoint and sends the returned chunks when they fall due. Setup
 * happens in the constructors in member order, so a failure there throws before the worker thread
 * exists. Worker is the last member, so its thread starts last and is joined before the
 * descriptors it uses are destroyed.
 */
#include "simulator/servers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <system_error>
#include <utility>

namespace nexo::sim {
namespace {

constexpr int kForever = -1;

[[noreturn]] void Fail(const std::string& origin) {
    throw std::system_error(errno, std::generic_category(), origin);
}

enum class Woken { ByEvent, ByTime, ToStop };

// A stop wins over an event on the line. A hang-up or error also counts as ByEvent, because poll
// reports these unasked; the read that follows finds out.
Woken Await(int descriptor, short events, int stop, int timeoutMs = kForever) {
    pollfd watched[] = {{descriptor, events, 0}, {stop, POLLIN, 0}};
    while (poll(watched, 2, timeoutMs) < 0 && errno == EINTR) {
    }
    return watched[1].revents ? Woken::ToStop : watched[0].revents ? Woken::ByEvent : Woken::ByTime;
}

bool WriteAll(int line, ByteSpan bytes, int stop) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a closed connection into an error instead of a fatal SIGPIPE. A pty
        // is no socket, so send fails there with ENOTSOCK and write takes over.
        ssize_t count = send(line, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (count < 0 && errno == ENOTSOCK)
            count = write(line, bytes.data(), bytes.size());
        if (count >= 0)
            bytes = bytes.subspan(count);
        else if (errno != EAGAIN || Await(line, POLLOUT, stop) == Woken::ToStop)
            return false;
    }
    return true;
}

// Returns when either side hangs up or the thread is to end. Requests are read while earlier replies are
// still on their way, so that a late reply can come after the next request, as on a real bus.
void Serve(int line, Endpoint& endpoint, int stop) {
    using Time = std::chrono::steady_clock;
    // Keyed by due time. Chunks due at the same moment keep their order of insertion, so the bytes
    // of a reply are not swapped.
    std::multimap<Time::time_point, Chunk> underway;
    std::array<std::uint8_t, 2048> buffer;
    while (true) {
        int timeoutMs = kForever;
        if (!underway.empty()) {
            // Rounded up, since 0.4 ms cut to 0 would make the loop spin until the chunk is due.
            // An overdue chunk must give 0, as a negative timeout would wait forever.
            const auto wait =
                std::chrono::ceil<std::chrono::milliseconds>(underway.begin()->first - Time::now());
            timeoutMs = static_cast<int>(std::max<std::int64_t>(wait.count(), 0));
        }
        const Woken woken = Await(line, POLLIN, stop, timeoutMs);
        if (woken == Woken::ToStop)
            return;
        if (woken == Woken::ByEvent) {
            const ssize_t count = read(line, buffer.data(), buffer.size());
            if (count == 0 || (count < 0 && errno != EAGAIN))
                return;
            // Delays add up within a reply: chunks with 10, 0 and 5 ms are due 10, 10 and 15 ms
            // after the read.
            Time::time_point due = Time::now();
            for (Chunk& chunk : endpoint.Write(ByteSpan(buffer).first(std::max<ssize_t>(count, 0)))) {
                due += std::chrono::milliseconds(chunk.delayMs);
                underway.emplace(due, std::move(chunk));
            }
        }
        while (!underway.empty() && underway.begin()->first <= Time::now()) {
            const Chunk chunk = std::move(underway.extract(underway.begin()).mapped());
            // The bytes of a disconnecting chunk still go out before the line is dropped.
            if (!WriteAll(line, chunk.bytes, stop) || chunk.disconnect)
                return;
        }
    }
}

std::string PreparePty(int master) {
    std::array<char, 64> path{};
    termios settings{};
    if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, path.data(), path.size()) != 0 ||
        tcgetattr(master, &settings) != 0)
        Fail("pty");
    // Raw mode switches off echo, line buffering and the translation of control characters, which
    // would alter binary frames.
    cfmakeraw(&settings);
    if (tcsetattr(master, TCSANOW, &settings) != 0)
        Fail("pty");
    return path.data();
}

void SwitchOn(int socket, int level, int option) {
    const int on = 1;
    setsockopt(socket, level, option, &on, sizeof on);
}

bool Bind(int socket, const std::string& address) {
    sockaddr_in place{.sin_family = AF_INET, .sin_port = htons(TcpServer::kPort)};
    if (inet_pton(AF_INET, address.c_str(), &place.sin_addr) != 1)
        throw std::invalid_argument(address + " is not an IPv4 address");
    return bind(socket, reinterpret_cast<const sockaddr*>(&place), sizeof place) == 0;
}

std::string RandomLoopbackAddress() {
    std::random_device random;
    std::string address = "127";
    for (int i = 0; i < 3; ++i)
        address += "." + std::to_string(1 + random() % 254);
    return address;
}

std::string Listen(int socket, const std::string& wanted) {
    constexpr int kTries = 10;
    SwitchOn(socket, SOL_SOCKET, SO_REUSEADDR);
    // A wanted address gets one try; random ones get up to ten, as another server may hold the
    // address.
    for (int i = 0; i < (wanted.empty() ? kTries : 1); ++i) {
        const std::string address = wanted.empty() ? RandomLoopbackAddress() : wanted;
        if (Bind(socket, address) && listen(socket, SOMAXCONN) == 0)
            return address;
    }
    Fail("cannot listen on " + wanted + ":" + std::to_string(TcpServer::kPort));
}

}  // namespace

Descriptor::Descriptor(int number, const char* origin) : number_(number) {
    if (number < 0)
        Fail(origin);
}

void Descriptor::Close() {
    // The number is set to -1 first, so a second Close does nothing and cannot hit a descriptor
    // that has since reused the number.
    if (number_ >= 0)
        close(std::exchange(number_, -1));
}

Worker::Worker(std::function<void(int)> work)
    : stop_(eventfd(0, EFD_CLOEXEC), "eventfd"), thread_(std::move(work), stop_.Number()) {}

Worker::~Worker() {
    // Nothing reads the eventfd, so it stays readable and stops nested waits too: first the one in
    // Serve, then the one in AcceptConnections.
    eventfd_write(stop_.Number(), 1);
    thread_.join();
}

PtyServer::PtyServer(Endpoint& endpoint)
    : master_(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC), "pty"),
      path_(PreparePty(master_.Number())),
      slave_(open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC), "pty"),
      worker_([this, &endpoint](int stop) {
          Serve(master_.Number(), endpoint, stop);
          // Closing the master hangs up the slave side. The destructor joins this thread before it
          // destroys master_, so the two closings cannot overlap.
          master_.Close();
      }) {}

TcpServer::TcpServer(HeadEnd& headEnd, const std::string& address)
    : listener_(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0), "socket"),
      address_(Listen(listener_.Number(), address)),
      worker_([this, &headEnd](int stop) { AcceptConnections(headEnd, stop); }) {}

void TcpServer::AcceptConnections(HeadEnd& headEnd, int stop) {
    while (Await(listener_.Number(), POLLIN, stop) == Woken::ByEvent) {
        const int number = accept4(listener_.Number(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        // The client may have gone between poll and accept; the listener does not block, so the
        // loop just waits again.
        if (number < 0)
            continue;
        const Descriptor connection(number, "accept");
        SwitchOn(number, IPPROTO_TCP, TCP_NODELAY);  // A split reply is to arrive split.
        NetworkEndpoint endpoint(headEnd);
        // Counted before connected_ is set, so whoever sees Connected() finds this connection in
        // the count.
        ++accepted_;
        connected_ = true;
        Serve(number, endpoint, stop);
        connected_ = false;
    }
}

}  // namespace nexo::sim

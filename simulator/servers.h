// Serve the head-end on a real pty or TCP port, in real time, each from a thread of its own. While one runs,
// hold HeadEnd::Lock() to touch the head-end or an endpoint. A server that cannot start throws.
#pragma once

#include <atomic>
#include <thread>

#include "simulator/endpoint.h"

namespace nexo::sim {

class Descriptor {
public:
    Descriptor(int number, const char* origin);  // Throws for the -1 of a failed call.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }

    int Number() const { return number_; }
    void Close();

private:
    int number_;
};

// A thread whose work is handed a descriptor that turns readable when it is to end.
class Worker {
public:
    explicit Worker(std::function<void(int stop)> work);
    ~Worker();

private:
    Descriptor stop_;
    std::thread thread_;
};

// Fault::Disconnect takes the pty away for good, like an adapter that is unplugged.
class PtyServer {
public:
    explicit PtyServer(Endpoint& endpoint);

    const std::string& Path() const { return path_; }

private:
    Descriptor master_;
    std::string path_;
    Descriptor slave_;  // Held open, so that the line outlasts the PC's closing it.
    Worker worker_;
};

// Like the controller it takes one connection at a time, each with a NetworkEndpoint of its own.
class TcpServer {
public:
    static constexpr int kPort = 2001;

    // Without an address it takes a free one of 127.x.y.z, so that several can run side by side.
    explicit TcpServer(HeadEnd& headEnd, const std::string& address = {});

    const std::string& Address() const { return address_; }
    int ConnectionsAccepted() const { return accepted_; }
    bool Connected() const { return connected_; }

private:
    void AcceptConnections(HeadEnd& headEnd, int stop);

    Descriptor listener_;
    std::string address_;
    std::atomic<int> accepted_ = 0;
    std::atomic<bool> connected_ = false;
    Worker worker_;
};

}  // namespace nexo::sim

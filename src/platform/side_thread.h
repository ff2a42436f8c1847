// Threads that do some of the work of the start beside the user-interface thread.
#pragma once

#include <functional>
#include <thread>

namespace nexo {

// Starts work on a thread of its own, on another processor than the calling thread's where there is one:
// Linux often places a new thread on the processor of the thread that starts it, where the two would only
// take turns. When no thread can be started, the work is not done and the thread is not joinable.
std::jthread StartBeside(std::function<void()> work);

}  // namespace nexo

// Threads that do some of the work of the start beside the user-interface thread.
#pragma once

#include <cstddef>
#include <functional>
#include <thread>

namespace nexo {

// Starts work on a thread of its own, on another processor than the calling thread's where there is one:
// Linux often places a new thread on the processor of the thread that starts it, where the two would only
// take turns. When no thread can be started, the work is not done and the thread is not joinable.
std::jthread StartBeside(std::function<void()> work);

// Has the kernel provide, beside the calling thread, the pages of memory that is about to be written for the
// first time, so that the writer does not wait for each in turn. What the memory holds stays as it is, and
// the calling thread may write it meanwhile. Where the kernel cannot, nothing is done.
std::jthread PopulateBeside(const void* memory, std::size_t bytes);

}  // namespace nexo

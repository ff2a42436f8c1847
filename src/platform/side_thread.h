// Threads that do some of the work of the start beside the user-interface thread.
#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>
#include <thread>

namespace nexo {

// Starts work on a thread of its own, on another processor than the calling thread's where there is one:
// Linux often places a new thread on the processor of the thread that starts it, where the two would only
// take turns. When no thread can be started, the work is not done and the thread is not joinable. Work that
// takes a stop token is asked to stop when the thread is destroyed.
std::jthread StartBeside(std::function<void()> work);
std::jthread StartBeside(std::function<void(std::stop_token)> work);

// Has the kernel provide, beside the calling thread, the pages of memory that is about to be written for the
// first time, so that the writer does not wait for each in turn. What the memory holds stays as it is, and
// the calling thread may write it meanwhile. Where the kernel cannot, nothing is done. Destroying the thread
// stops it within a megabyte, so that a program that ends at once need not wait for all of it.
std::jthread PopulateBeside(const void* memory, std::size_t bytes);

}  // namespace nexo

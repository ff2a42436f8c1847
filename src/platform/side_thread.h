// Threads that do some of the work of the start beside the user-interface thread.
#pragma once

#include <functional>
#include <thread>

class QThreadPool;

namespace nexo {

// Starts work on a thread of its own, on another processor than the calling thread's where there is one:
// Linux often places a new thread on the processor of the thread that starts it, where the two would only
// take turns. When no thread can be started, the work is not done and the thread is not joinable.
std::jthread StartBeside(std::function<void()> work);

// Has the pool start `count` of its threads, or as many as it may have, from a thread beside the caller's,
// so that work given to it later finds them waiting. They may run on every processor the caller may.
std::jthread StartPoolThreadsBeside(QThreadPool& pool, int count);

}  // namespace nexo

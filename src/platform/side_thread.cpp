#include "platform/side_thread.h"

#include <pthread.h>
#include <sched.h>

#include <system_error>

namespace nexo {

std::jthread StartBeside(std::function<void()> work) {
    std::jthread thread;
    try {
        thread = std::jthread(std::move(work));
    } catch (const std::system_error&) {
        return thread;  // the program does without
    }
    cpu_set_t others;
    const int current = sched_getcpu();
    if (current >= 0 && sched_getaffinity(0, sizeof others, &others) == 0 && CPU_COUNT(&others) > 1) {
        CPU_CLR(current, &others);
        pthread_setaffinity_np(thread.native_handle(), sizeof others, &others);
    }
    return thread;
}

}  // namespace nexo

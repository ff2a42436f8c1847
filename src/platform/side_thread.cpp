#include "platform/side_thread.h"

#include <pthread.h>
#include <sched.h>

namespace nexo {

std::jthread StartBeside(std::function<void()> work) {
    std::jthread thread(std::move(work));
    cpu_set_t others;
    const int current = sched_getcpu();
    if (current >= 0 && sched_getaffinity(0, sizeof others, &others) == 0 && CPU_COUNT(&others) > 1) {
        CPU_CLR(current, &others);
        pthread_setaffinity_np(thread.native_handle(), sizeof others, &others);
    }
    return thread;
}

}  // namespace nexo

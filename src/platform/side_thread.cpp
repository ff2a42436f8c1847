#include "platform/side_thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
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

std::jthread PopulateBeside(const void* memory, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first = start / page * page;
    const std::size_t length = start + bytes - first;
    // Populating maps the pages writable without writing them, so it does not race with the writer.
    return StartBeside(
        [first, length] { madvise(reinterpret_cast<void*>(first), length, MADV_POPULATE_WRITE); });
}

}  // namespace nexo

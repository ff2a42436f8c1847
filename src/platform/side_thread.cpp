#include "platform/side_thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace nexo {
namespace {

// How much memory each request populates: a stop waits for one at most.
constexpr std::uintptr_t kPopulationStep = 1 << 20;

template <typename Work>
std::jthread StartOnAnotherProcessor(Work work) {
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

}  // namespace

std::jthread StartBeside(std::function<void()> work) {
    return StartOnAnotherProcessor(std::move(work));
}

std::jthread StartBeside(std::function<void(std::stop_token)> work) {
    return StartOnAnotherProcessor(std::move(work));
}

std::jthread PopulateBeside(const void* memory, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t end = start + bytes;
    // Populating maps the pages writable without writing them, so it does not race with the writer.
    return StartBeside([first = start / page * page, end](const std::stop_token& stop) {
        for (std::uintptr_t at = first; at < end && !stop.stop_requested(); at += kPopulationStep) {
            if (madvise(reinterpret_cast<void*>(at), std::min(kPopulationStep, end - at),
                        MADV_POPULATE_WRITE) != 0)
                return;
        }
    });
}

}  // namespace nexo

#include "platform/side_thread.h"

#include <pthread.h>
#include <sched.h>

#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>

namespace nexo {
namespace {

// Holds back whoever arrives until all have, or for a while at most: a thread that can't be started must not
// keep the others waiting.
class Gathering {
public:
    explicit Gathering(int count) : missing_(count) {}

    void ArriveAndWait() {
        std::unique_lock lock(mutex_);
        if (--missing_ <= 0)
            complete_.notify_all();
        else
            complete_.wait_for(lock, kLongest, [this] { return missing_ <= 0; });
    }

private:
    static constexpr std::chrono::milliseconds kLongest{100};

    std::mutex mutex_;
    std::condition_variable complete_;
    int missing_;
};

}  // namespace

std::jthread StartBeside(std::function<void()> work) {
    cpu_set_t others;
    const int current = sched_getcpu();
    const bool beside =
        current >= 0 && sched_getaffinity(0, sizeof others, &others) == 0 && CPU_COUNT(&others) > 1;
    if (beside)
        CPU_CLR(current, &others);

    std::jthread thread;
    try {
        thread = std::jthread([work = std::move(work), others, beside] {
            if (beside)  // in case it ran before the caller could move it
                pthread_setaffinity_np(pthread_self(), sizeof others, &others);
            work();
        });
    } catch (const std::system_error&) {
        return thread;  // the program does without
    }
    if (beside)  // before it runs, where it is not yet running
        pthread_setaffinity_np(thread.native_handle(), sizeof others, &others);
    return thread;
}

std::jthread StartPoolThreadsBeside(QThreadPool& pool, int count) {
    count = std::min(count, pool.maxThreadCount());
    cpu_set_t callers;
    const bool known = sched_getaffinity(0, sizeof callers, &callers) == 0;
    return StartBeside([&pool, count, callers, known] {
        if (known)  // which new threads inherit
            pthread_setaffinity_np(pthread_self(), sizeof callers, &callers);
        // Work that waits for the rest keeps each thread busy, so the pool starts a new one for the next.
        const auto gathering = std::make_shared<Gathering>(count);
        for (int i = 0; i < count; ++i)
            pool.start([gathering] { gathering->ArriveAndWait(); });
    });
}

}  // namespace nexo

#include "platform/side_thread.h"

#include <gmock/gmock.h>
#include <sched.h>

#include <QDeadlineTimer>
#include <QThread>
#include <QThreadPool>

namespace nexo {
namespace {

bool SameProcessors(const cpu_set_t& a, const cpu_set_t& b) {
    return CPU_EQUAL(&a, &b);
}

TEST(StartBeside, RunsTheWorkOffTheCallersProcessor) {
    cpu_set_t callers;
    ASSERT_EQ(sched_getaffinity(0, sizeof callers, &callers), 0);
    if (CPU_COUNT(&callers) < 2)
        GTEST_SKIP() << "one processor";
    const int current = sched_getcpu();
    bool allowedThere = true;
    StartBeside([&] {
        cpu_set_t mine;
        sched_getaffinity(0, sizeof mine, &mine);
        allowedThere = CPU_ISSET(current, &mine);
    }).join();
    EXPECT_FALSE(allowedThere);
}

TEST(StartPoolThreadsBeside, LeavesThePoolsThreadsFreeToRunAnywhere) {
    cpu_set_t callers;
    ASSERT_EQ(sched_getaffinity(0, sizeof callers, &callers), 0);
    QThreadPool pool;
    pool.setMaxThreadCount(3);
    StartPoolThreadsBeside(pool, 8).join();  // more than it may have: must not hold its threads back
    const QDeadlineTimer deadline(5000);     // for its threads to be idle; waitForDone() would end them
    while (pool.activeThreadCount() > 0 && !deadline.hasExpired())
        QThread::msleep(1);
    ASSERT_EQ(pool.activeThreadCount(), 0);

    // The pool may have no other threads than those it has started.
    std::vector<cpu_set_t> allowed(6);
    for (cpu_set_t& mine : allowed)
        pool.start([&mine] { sched_getaffinity(0, sizeof mine, &mine); });
    ASSERT_TRUE(pool.waitForDone(5000));
    for (const cpu_set_t& mine : allowed)
        EXPECT_TRUE(SameProcessors(mine, callers));
}

}  // namespace
}  // namespace nexo

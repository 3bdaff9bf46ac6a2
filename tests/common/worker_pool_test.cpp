// The worker pool: every block once whatever the number of threads, the lowest failure carried
// back to the caller, blocks waited for in order while the caller helps, nesting without a
// deadlock.

#include "core/common/worker_pool.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace strikeout {
namespace {

TEST(WorkerPool, EveryBlockRunsOnceWhateverTheThreads) {
    constexpr std::size_t kBlocks = 1000;
    for (const std::size_t poolThreads : {1, 3}) {
        WorkerPool pool(poolThreads);
        for (const std::size_t threads : {0, 1, 2, 8}) {
            SCOPED_TRACE(std::to_string(poolThreads) + " pool threads, " + std::to_string(threads) +
                         " at work");
            std::vector<std::atomic<int>> runs(kBlocks);
            std::vector<long long> squares(kBlocks);
            pool.parallelFor(
                kBlocks,
                [&](std::size_t b) {
                    runs[b].fetch_add(1);
                    squares[b] = static_cast<long long>(b * b);
                },
                threads);
            for (std::size_t b = 0; b < kBlocks; ++b) {
                ASSERT_EQ(runs[b].load(), 1) << b;
                ASSERT_EQ(squares[b], static_cast<long long>(b * b));
            }
        }
    }
}

TEST(WorkerPool, TheLowestFailingBlockReachesTheCaller) {
    WorkerPool pool(3);
    for (int round = 0; round < 20; ++round) {
        try {
            pool.parallelFor(64, [](std::size_t b) {
                if (b == 17 || b == 40) {
                    throw std::runtime_error("block " + std::to_string(b));
                }
            });
            FAIL() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "block 17");
        }
    }
    // On the calling thread alone, nothing after the failure starts.
    std::vector<int> ran;
    EXPECT_THROW(pool.parallelFor(
                     10,
                     [&](std::size_t b) {
                         ran.push_back(static_cast<int>(b));
                         if (b == 3) {
                             throw std::logic_error("stop here");
                         }
                     },
                     1),
                 std::logic_error);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
}

TEST(WorkerPool, BlocksWaitedForInOrder) {
    WorkerPool pool(2);
    std::vector<int> values(50, -1);
    BlockRun run = pool.start(values.size(), [&](std::size_t b) {
        if (b == 30) {
            throw std::runtime_error("block 30");
        }
        values[b] = static_cast<int>(b) * 3;
    });
    for (std::size_t b = 0; b < 30; ++b) {
        ASSERT_TRUE(run.wait(b));
        EXPECT_EQ(values[b], static_cast<int>(b) * 3);
    }
    EXPECT_THROW(run.wait(30), std::runtime_error);
    EXPECT_THROW(run.wait(49), std::runtime_error);  // not started after the failure, or done

    // A stop: blocks not started by then are reported as not done.
    std::atomic<int> started{0};
    BlockRun stopped = pool.start(
        1000, [&](std::size_t) { started.fetch_add(1); }, 1);
    ASSERT_TRUE(stopped.wait(0));
    stopped.stop();
    EXPECT_FALSE(stopped.wait(999));
    EXPECT_EQ(started.load(), 1);
}

TEST(WorkerPool, NestedWorkAndSubmittedTasksFinish) {
    WorkerPool pool(1);
    std::atomic<int> inner{0};
    pool.parallelFor(
        4, [&](std::size_t) { pool.parallelFor(8, [&](std::size_t) { inner.fetch_add(1); }); });
    EXPECT_EQ(inner.load(), 32);

    std::future<void> fine = pool.submit([&] { inner.fetch_add(1); });
    std::future<void> failing = pool.submit([] { throw std::runtime_error("task"); });
    fine.get();
    EXPECT_EQ(inner.load(), 33);
    EXPECT_THROW(failing.get(), std::runtime_error);
}

}  // namespace
}  // namespace strikeout

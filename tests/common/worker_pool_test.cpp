// The worker pool: every block once whatever the number of threads, the lowest failure carried
// back to the caller, blocks waited for in order while the caller helps, nesting without a
// deadlock, and reductions whose sum does not depend on the threads.

#include "core/common/worker_pool.h"

#include <atomic>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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

// A reduction's slot state: what its blocks add up to, and where it was made and worked.
struct SumSlot {
    std::size_t slot = 0;
    std::thread::id madeOn;
    long long sum = 0;
    long long blocks = 0;
    std::set<std::thread::id> workedOn;
};

TEST(WorkerPool, AReductionAddsUpTheSameWhateverTheThreads) {
    constexpr std::size_t kBlocks = 500;
    for (const std::size_t poolThreads : {1, 3}) {
        WorkerPool pool(poolThreads);
        for (const std::size_t threads : {0, 1, 2, 3, 8}) {
            SCOPED_TRACE(std::to_string(poolThreads) + " pool threads, " + std::to_string(threads) +
                         " at work");
            std::vector<std::size_t> combined;
            std::set<std::thread::id> workers;
            long long total = 0;
            long long blocks = 0;
            const bool completed = pool.reduce(
                kBlocks,
                [](std::size_t slot) {
                    return SumSlot{slot, std::this_thread::get_id(), 0, 0, {}};
                },
                [](SumSlot& state, std::size_t block) {
                    EXPECT_EQ(state.madeOn, std::this_thread::get_id());
                    state.sum += static_cast<long long>(block * block);
                    ++state.blocks;
                    state.workedOn.insert(std::this_thread::get_id());
                    return true;
                },
                [&](SumSlot& state) {
                    combined.push_back(state.slot);
                    total += state.sum;
                    blocks += state.blocks;
                    workers.insert(state.workedOn.begin(), state.workedOn.end());
                },
                threads);
            EXPECT_TRUE(completed);
            EXPECT_EQ(total, 41541750);  // the squares of 0..499
            EXPECT_EQ(blocks, static_cast<long long>(kBlocks));
            // Every slot once, in slot order; no more slots, nor threads, than asked for.
            const std::size_t slots = pool.threadsAtWork(threads);
            ASSERT_EQ(combined.size(), slots);
            for (std::size_t s = 0; s < combined.size(); ++s) {
                EXPECT_EQ(combined[s], s);
            }
            EXPECT_LE(workers.size(), slots);
            if (threads == 1) {
                // One thread at work: the calling thread, alone.
                EXPECT_EQ(workers, std::set<std::thread::id>{std::this_thread::get_id()});
            }
        }
    }
}

TEST(WorkerPool, AReductionStopsAndCarriesAFailureBack) {
    WorkerPool pool(3);
    // A block that asks to stop: no block is taken after it on the calling thread alone.
    std::vector<std::size_t> worked;
    EXPECT_FALSE(pool.reduce(
        100, [](std::size_t) { return 0; },
        [&](int&, std::size_t block) {
            worked.push_back(block);
            return block < 4;
        },
        [](int&) {}, 1));
    EXPECT_EQ(worked, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    // On several threads, the blocks taken before the stop finish, and far from all are taken.
    std::atomic<int> taken{0};
    EXPECT_FALSE(pool.reduce(
        100000, [](std::size_t) { return 0; },
        [&](int&, std::size_t block) {
            taken.fetch_add(1);
            return block != 10;
        },
        [](int&) {}, 3));
    EXPECT_LT(taken.load(), 100000);
    // A failing block reaches the caller; nothing is combined.
    bool anyCombined = false;
    EXPECT_THROW(pool.reduce(
                     64, [](std::size_t) { return 0; },
                     [](int&, std::size_t block) {
                         if (block == 17) {
                             throw std::runtime_error("block 17");
                         }
                         return true;
                     },
                     [&](int&) { anyCombined = true; }, 3),
                 std::runtime_error);
    EXPECT_FALSE(anyCombined);
    // No blocks: one slot made, nothing worked.
    int made = 0;
    EXPECT_TRUE(pool.reduce(
        0, [&](std::size_t) { return ++made; }, [](int&, std::size_t) { return false; },
        [](int&) {}));
    EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace strikeout

#pragma once
// WorkerPool: a fixed set of threads for work split into numbered blocks.
//
// The calling thread takes blocks too while it waits (any block not yet taken), so the work
// gets done even when every pool thread is busy with someone else's blocks (or none could be
// started), and a block may itself use the pool. An exception thrown by a block reaches the caller;
// no block is started after one has failed. Each block writes only what is its own (slot i of a
// result vector, say), so what the work gives never depends on how many threads did it.
//
// Work that adds up what many blocks give (counts, sums, timings) is a reduction: each thread at
// work keeps a state of its own, works the blocks it takes into it, and the states are combined
// in slot order once every block is done (reduce); no block waits on a lock or an atomic
// counter of its own.
//
// `threads`, wherever a function here or a caller's option takes it, is the number of threads at
// work at once, the calling thread included; 0 is one per core (the pool's threads).

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace strikeout {

class WorkerPool;

// Blocks 0..n-1 being worked off in the background, taken in order; see WorkerPool::start.
class BlockRun {
public:
    BlockRun(BlockRun&&) noexcept = default;
    BlockRun& operator=(BlockRun&&) = delete;
    BlockRun(const BlockRun&) = delete;
    BlockRun& operator=(const BlockRun&) = delete;
    // Stops and waits for the blocks already started.
    ~BlockRun();

    // Waits until `block` is done, working meanwhile on the blocks no pool thread has taken yet
    // (those up to it, or later ones while a pool thread works on it). False when
    // the run was stopped before the block was started; rethrows the exception of a block that
    // failed at or before `block`, or that stopped the run before `block` was started.
    bool wait(std::size_t block);
    // Waits for every block (working on them too); rethrows the first block's exception.
    void finish();
    // No block is started after this; blocks already started run to their end.
    void stop();

    struct State;

private:
    friend class WorkerPool;
    explicit BlockRun(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

class WorkerPool {
public:
    // `threads` worker threads; 0: one per core. When the system gives fewer, the pool works
    // with those (possibly none: the calling thread then does all the work).
    explicit WorkerPool(std::size_t threads = 0);
    ~WorkerPool();  // runs what was submitted, then ends its threads
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The pool the core's long jobs share, one thread per core. Never destroyed, so a job still
    // running when the program ends finds it there.
    static WorkerPool& shared();

    std::size_t size() const { return threads_.size(); }

    // The threads at work for a request of `threads` (0: one per core), the calling thread
    // included: at least 1.
    std::size_t threadsAtWork(std::size_t threads) const {
        return threads > 0 ? threads : std::max<std::size_t>(1, size());
    }

    // Runs `task` on a pool thread (on this one when the pool has none); the future carries its
    // end or its exception.
    std::future<void> submit(std::function<void()> task);

    // Runs body(b) for every b in [0, blocks) and returns when all are done, rethrowing the
    // exception of the lowest block that failed. `threads`: the most threads at work at once,
    // this one included; 0: as many as the pool has threads (at least this one).
    void parallelFor(std::size_t blocks, std::function<void(std::size_t)> body,
                     std::size_t threads = 0);

    // Starts body(b) for b in [0, blocks) on the pool and returns at once; the caller then
    // waits for the blocks it needs, in any order, and is free to do other work meanwhile (write
    // the results of the blocks done, say). `threads` as for parallelFor: with 1 every block runs
    // on the thread that waits.
    BlockRun start(std::size_t blocks, std::function<void(std::size_t)> body,
                   std::size_t threads = 0);

    // A reduction over blocks 0..blocks-1 on `threads` threads at work (0: one per core), each
    // with a state of its own in a slot 0..slots-1 (no more slots than blocks, at least one):
    //   local(slot) makes a slot's state, on the thread that then works with it;
    //   work(state, block) works one block into it and returns false to stop: no block is
    //     taken after that, by any slot;
    //   combine(state) is called on the calling thread once every block taken is done, for each
    //     slot in slot order, with that slot's state (finalize what they add up to afterwards).
    // Which blocks a slot takes depends on the threads' timing: what the slots add up must not
    // depend on which slot worked a block (sums and counts do not). The calling thread works
    // slot 0, so a slot-0 state may report progress on that thread. Returns false when a block
    // stopped the work. A block's exception reaches the caller (no state is combined then).
    template <class Local, class Work, class Combine>
    bool reduce(std::size_t blocks, Local&& local, Work&& work, Combine&& combine,
                std::size_t threads = 0);

private:
    void post(std::function<void()> task);
    void workerLoop();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

template <class Local, class Work, class Combine>
bool WorkerPool::reduce(std::size_t blocks, Local&& local, Work&& work, Combine&& combine,
                        std::size_t threads) {
    using State = decltype(local(std::size_t{0}));
    const std::size_t slots = std::max<std::size_t>(1, std::min(threadsAtWork(threads), blocks));
    std::vector<std::optional<State>> states(slots);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    auto runSlot = [&](std::size_t slot) {
        State& state = states[slot].emplace(local(slot));
        while (!stopped.load(std::memory_order_relaxed)) {
            const std::size_t block = next.fetch_add(1, std::memory_order_relaxed);
            if (block >= blocks) {
                break;
            }
            if (!work(state, block)) {
                stopped.store(true, std::memory_order_relaxed);
            }
        }
    };
    {
        // Slots 1.. on the pool; a slot no pool thread has taken when this thread is done with
        // slot 0 runs here (and finds the blocks gone).
        BlockRun helpers = start(
            slots - 1, [&](std::size_t s) { runSlot(s + 1); }, slots);
        runSlot(0);
        helpers.finish();
    }
    for (std::optional<State>& state : states) {
        if (state) {
            combine(*state);
        }
    }
    return !stopped.load();
}

}  // namespace strikeout

#pragma once
// WorkerPool: a fixed set of threads for work split into numbered blocks.
//
// The calling thread takes blocks too while it waits (for a block not yet taken), so the work
// gets done even when every pool thread is busy with someone else's blocks (or none could be
// started), and a block may itself use the pool. An exception thrown by a block reaches the caller;
// no block is started after one has failed. Each block writes only what is its own (slot i of a
// result vector, say), so what the work gives never depends on how many threads did it.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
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

    // Waits until `block` is done, taking the blocks up to it when no pool thread has. False when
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

private:
    void post(std::function<void()> task);
    void workerLoop();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace strikeout

#include "core/common/worker_pool.h"

#include <algorithm>
#include <system_error>

namespace strikeout {

// What the waiting thread and the pool threads share about one run. Held by every pool task
// of the run, so a task that starts after the run is over finds it, and finds nothing to do.
struct BlockRun::State {
    State(std::size_t count, std::function<void(std::size_t)> work)
        : body(std::move(work)), blocks(count), done(count, 0) {}

    // Takes the next block and runs it; false when no block is left to take.
    bool runOne() {
        std::unique_lock lock(mutex);
        if (stopped || next >= blocks) {
            return false;
        }
        const std::size_t block = next++;
        ++running;
        lock.unlock();
        std::exception_ptr error;
        try {
            body(block);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        --running;
        done[block] = 1;
        if (error && (!failure || block < failedBlock)) {
            failure = std::move(error);  // so the exception is let go of by one thread only
            failedBlock = block;
            stopped = true;
        }
        lock.unlock();
        changed.notify_all();
        return true;
    }

    bool wait(std::size_t block) {
        for (;;) {
            std::unique_lock lock(mutex);
            if (failure && failedBlock <= block) {
                std::rethrow_exception(failure);
            }
            if (done[block] != 0) {
                return true;
            }
            if (block >= next && stopped) {
                if (failure) {
                    std::rethrow_exception(failure);
                }
                return false;
            }
            // Not done yet: this thread works meanwhile. When no pool thread has taken the block
            // (the pool is busy elsewhere, or has no threads) it takes the blocks up to it; when
            // a pool thread is at work on it, it takes a later block, waited for soon after.
            // With nothing left to take, it waits.
            if (!stopped && next < blocks) {
                lock.unlock();
                runOne();
                continue;
            }
            changed.wait(lock);
        }
    }

    void finish() {
        while (runOne()) {
        }
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return running == 0; });
        if (failure) {
            std::rethrow_exception(failure);
        }
    }

    // Stops, waits for the blocks at work, and lets go of the failure here, on the thread that
    // was given it, not on whichever pool thread happens to let go of the run last.
    void stopAndDrain() {
        std::exception_ptr keep;
        std::unique_lock lock(mutex);
        stopped = true;
        changed.wait(lock, [&] { return running == 0; });
        keep = std::move(failure);
    }

    const std::function<void(std::size_t)> body;
    const std::size_t blocks;
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;     // the first block not taken yet
    std::size_t running = 0;  // blocks taken and not done yet
    std::vector<char> done;
    bool stopped = false;
    std::exception_ptr failure;  // of the lowest block that failed
    std::size_t failedBlock = 0;
};

BlockRun::~BlockRun() {
    if (state_) {
        state_->stopAndDrain();
    }
}

bool BlockRun::wait(std::size_t block) {
    return state_->wait(block);
}

void BlockRun::finish() {
    state_->finish();
}

void BlockRun::stop() {
    std::lock_guard lock(state_->mutex);
    state_->stopped = true;
}

WorkerPool::WorkerPool(std::size_t threads) {
    const std::size_t wanted =
        threads > 0 ? threads : std::max<std::size_t>(1, std::thread::hardware_concurrency());
    try {
        for (std::size_t t = 0; t < wanted; ++t) {
            threads_.emplace_back([this] { workerLoop(); });
        }
    } catch (const std::system_error&) {
        // No more threads to be had: the pool works with those started.
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    ready_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

WorkerPool& WorkerPool::shared() {
    static WorkerPool* const pool = new WorkerPool();
    return *pool;
}

void WorkerPool::workerLoop() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return ending_ || !tasks_.empty(); });
            if (tasks_.empty()) {
                return;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

void WorkerPool::post(std::function<void()> task) {
    if (threads_.empty()) {
        task();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
}

std::future<void> WorkerPool::submit(std::function<void()> task) {
    auto packaged = std::make_shared<std::packaged_task<void()>>(std::move(task));
    std::future<void> future = packaged->get_future();
    post([packaged] { (*packaged)(); });
    return future;
}

BlockRun WorkerPool::start(std::size_t blocks, std::function<void(std::size_t)> body,
                           std::size_t threads) {
    auto state = std::make_shared<BlockRun::State>(blocks, std::move(body));
    const std::size_t atWork = threads > 0 ? threads : std::max<std::size_t>(1, size());
    // The waiting thread is one of those at work.
    const std::size_t helpers = std::min({atWork - 1, size(), blocks});
    for (std::size_t h = 0; h < helpers; ++h) {
        post([state] {
            while (state->runOne()) {
            }
        });
    }
    return BlockRun(std::move(state));
}

void WorkerPool::parallelFor(std::size_t blocks, std::function<void(std::size_t)> body,
                             std::size_t threads) {
    BlockRun run = start(blocks, std::move(body), threads);
    run.finish();
}

}  // namespace strikeout

#pragma once
// A stop request shared between the thread that asks and the job that checks it.

#include <atomic>
#include <functional>

namespace strikeout {

class CancelFlag {
public:
    void request() { requested_.store(true, std::memory_order_relaxed); }
    void clear() { requested_.store(false, std::memory_order_relaxed); }
    bool isCancelled() const { return requested_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> requested_{false};
};

// Called by long work with (done, total); may be empty.
using ProgressFn = std::function<void(long long done, long long total)>;

}  // namespace strikeout

#pragma once
// Progress from a long job reaches the window at most every 50 ms, however many steps it
// reports: due() says whether this report is one to send.

#include <chrono>

namespace strikeout {

class ProgressThrottle {
public:
    // The first report, and then one at most every 50 ms.
    bool due() {
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::milliseconds(50)) {
            return false;
        }
        last_ = now;
        return true;
    }

    // The same for a report of `done` steps of `total`, except that the last one (done reaches
    // total) is always sent, so the window ends on the true count.
    bool due(long long done, long long total) {
        if (done >= total) {
            last_ = std::chrono::steady_clock::now();
            return true;
        }
        return due();
    }

private:
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace strikeout

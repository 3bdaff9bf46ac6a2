#pragma once
// Progress from a long job reaches the window at most every 50 ms: due() says whether this
// report is one to send.

#include <chrono>

namespace strikeout {

class ProgressThrottle {
public:
    bool due() {
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::milliseconds(50)) {
            return false;
        }
        last_ = now;
        return true;
    }

private:
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace strikeout

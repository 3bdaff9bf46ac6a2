#pragma once
// Where the issues that stored statistics were verified through stand in a history, remembering
// the last one looked up: a library is mostly verified through one issue.

#include <cstddef>
#include <optional>
#include <string>

#include "core/history/draw_history.h"

namespace strikeout {

class IssueFinder {
public:
    explicit IssueFinder(const DrawHistory& history) : history_(history) {}

    // The index of `issue` in the history; nullopt when it is empty or not there.
    std::optional<std::size_t> find(const std::string& issue) {
        if (issue.empty()) {
            return std::nullopt;
        }
        if (issue != last_) {
            last_ = issue;
            index_ = history_.indexOf(issue);
        }
        return index_;
    }

private:
    const DrawHistory& history_;
    std::string last_;
    std::optional<std::size_t> index_;
};

}  // namespace strikeout

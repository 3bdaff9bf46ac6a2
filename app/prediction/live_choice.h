#pragma once
// The issue and the blue mode as the page shows them at this moment. The UI thread writes them
// whenever the lists change; a computation on the worker thread reads them again at each row,
// so a change during a run applies to the rows that follow it.

#include <mutex>
#include <optional>
#include <string>

#include "core/calls/call_rule.h"

namespace strikeout {

class LiveChoice {
public:
    struct Snapshot {
        std::string issue;
        std::optional<BlueMode> blueMode;  // none on the red page
    };

    void setIssue(std::string issue) {
        std::lock_guard lock(mutex_);
        now_.issue = std::move(issue);
    }
    void setBlueMode(std::optional<BlueMode> mode) {
        std::lock_guard lock(mutex_);
        now_.blueMode = mode;
    }
    Snapshot read() const {
        std::lock_guard lock(mutex_);
        return now_;
    }

private:
    mutable std::mutex mutex_;
    Snapshot now_;
};

}  // namespace strikeout

#pragma once
// The proof of a wheel: every case its guarantee speaks of is checked, one by one, against the
// tickets. No wheel is shown or saved unless this check holds. It shares nothing with the search
// that built the wheel but the ranks of subsets: it starts from the tickets alone.
//
// Any thread. A wheel of 20 numbers is checked in well under a tenth of a second; with filters
// every one of the 1,107,568 sets of drawn reds is looked at once.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/tickets/wheel_task.h"

namespace strikeout {

struct WheelCheck {
    bool holds = false;
    std::int64_t cases = 0;        // the m-subsets of the pool the guarantee speaks of
    std::int64_t missed = 0;       // of them, those that no ticket holds t of
    std::vector<int> firstMissed;  // the reds of the first one missed; empty when none
    // Why the tickets are no wheel of this task at all (a ticket that is not six numbers of the
    // pool, or that the filters do not keep); empty otherwise.
    std::string problem;
};

// Checks the tickets (bit n for red n) against the task, case by case; each must hold the
// task's bankers and the rest of its reds from the pool.
WheelCheck checkWheel(const WheelTask& task, std::span<const NumberSet> tickets);

// "已逐一验证全部 210 种情况" or why the check failed ("有 8 种情况没有保住，如 01 02 03 04 05
// 06").
std::string checkText(const WheelCheck& check);

}  // namespace strikeout

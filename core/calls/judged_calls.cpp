#include "core/calls/judged_calls.h"

#include <bit>

#include "core/calls/call_judge.h"

namespace strikeout {

void addJudgedCall(RunStatistics& runs, CallCounts& counts, bool wrong) {
    extendRuns(runs, counts.judged, wrong);
    counts.add(wrong);
}

void JudgedCalls::judge(const CallRule& rule, const std::uint8_t* calls, const DrawHistory& history,
                        std::size_t first, std::size_t count) {
    size_ = count > 0 ? count - 1 : 0;
    bits_.assign((size_ + 63) / 64 + 1, 0);
    if (size_ == 0) {
        return;
    }
    // Call k + 1 against draw first + k.
    if (rule.ball == Ball::Red) {
        const std::uint8_t* following[6];
        for (int k = 0; k < 6; ++k) {
            following[k] = history.ballBytes(k).data() + first;
        }
        judgeRedCalls(calls + 1, following, size_, bits_.data());
    } else if (rule.byClass()) {
        judgeBlueClassCalls(rule.blueMode, calls + 1, history.ballBytes(6).data() + first, size_,
                            bits_.data());
    } else {
        judgeBlueCalls(calls + 1, history.ballBytes(6).data() + first, size_, bits_.data());
    }
}

std::size_t JudgedCalls::wrongCount(std::size_t newest) const {
    newest = std::min(newest, size_);
    std::size_t count = 0;
    for (std::size_t w = 0; w < newest / 64; ++w) {
        count += static_cast<std::size_t>(std::popcount(bits_[w]));
    }
    if (newest % 64 != 0) {
        count += static_cast<std::size_t>(
            std::popcount(bits_[newest / 64] & ((std::uint64_t{1} << (newest % 64)) - 1)));
    }
    return count;
}

CallCounts JudgedCalls::counts(std::size_t newest) const {
    newest = std::min(newest, size_);
    return {static_cast<int>(newest), static_cast<int>(newest - wrongCount(newest))};
}

RunStatistics JudgedCalls::statistics(std::size_t drawsRead, bool wholeAccuracy,
                                      std::size_t* wrongCalls) const {
    return runStatistics(bits_.data(), size_, drawsRead, wholeAccuracy, wrongCalls);
}

namespace {

template <class CallOf>
std::size_t runFromNewest(const std::optional<CallRule>& rule, const DrawHistory& history,
                          std::size_t first, std::size_t count, bool wantRight, CallOf callOf) {
    std::size_t run = 0;
    for (std::size_t k = 1; k < count; ++k) {
        const bool wrong = !rule || callIsWrong(*rule, callOf(k), history, first + k);
        if (wrong == wantRight) {
            break;
        }
        ++run;
    }
    return run;
}

}  // namespace

std::size_t recentRun(const std::optional<CallRule>& rule, const std::uint8_t* calls,
                      const DrawHistory& history, std::size_t first, std::size_t count,
                      bool wantRight) {
    return runFromNewest(rule, history, first, count, wantRight,
                         [calls](std::size_t k) { return static_cast<int>(calls[k]); });
}

std::size_t recentRun(const std::optional<CallRule>& rule, const double* values,
                      const DrawHistory& history, std::size_t first, std::size_t count,
                      bool wantRight) {
    const Ball ball = rule ? rule->ball : Ball::Red;
    return runFromNewest(rule, history, first, count, wantRight,
                         [values, ball](std::size_t k) { return calledNumber(ball, values[k]); });
}

}  // namespace strikeout

#include "core/calls/judged_calls.h"

#include <algorithm>
#include <bit>

#include "core/calls/call_judge.h"

namespace strikeout {

void addJudgedCall(RunStatistics& runs, CallCounts& counts, bool wrong) {
    extendRuns(runs, counts.judged, wrong);
    counts.add(wrong);
}

void JudgedCalls::judge(const CallRule& rule, const std::uint8_t* calls, const DrawHistory& history,
                        std::size_t first, std::size_t count, const std::uint8_t* noCall) {
    judgedAt_.clear();
    drawsWithCall_ = count;
    // The calls judged and the draws they are judged against: call k + 1 against draw
    // first + k, or (with draws that make no call) only the calls made, side by side.
    const std::uint8_t* made = calls + 1;
    std::array<const std::uint8_t*, 7> following{};
    for (std::size_t b = 0; b < 7; ++b) {
        following[b] = history.ballBytes(static_cast<int>(b)).data() + first;
    }
    size_ = count > 0 ? count - 1 : 0;
    if (noCall != nullptr) {
        drawsWithCall_ = 0;
        for (std::size_t k = 0; k < count; ++k) {
            drawsWithCall_ += noCall[k] != 0 ? 0 : 1;
        }
        madeCalls_.clear();
        for (auto& column : following_) {
            column.clear();
        }
        for (std::size_t k = 1; k < count; ++k) {
            if (noCall[k] != 0) {
                continue;
            }
            judgedAt_.push_back(static_cast<std::uint32_t>(k - 1));
            madeCalls_.push_back(calls[k]);
            for (std::size_t b = 0; b < 7; ++b) {
                following_[b].push_back(following[b][k - 1]);
            }
        }
        size_ = judgedAt_.size();
        made = madeCalls_.data();
        for (std::size_t b = 0; b < 7; ++b) {
            following[b] = following_[b].data();
        }
    }
    bits_.assign((size_ + 63) / 64 + 1, 0);
    if (size_ == 0) {
        return;
    }
    if (rule.ball == Ball::Red) {
        const std::uint8_t* reds[6];
        std::copy_n(following.begin(), 6, reds);
        judgeRedCalls(made, reds, size_, bits_.data());
    } else if (rule.byClass()) {
        judgeBlueClassCalls(rule.blueMode, made, following[6], size_, bits_.data());
    } else {
        judgeBlueCalls(made, following[6], size_, bits_.data());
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

CallCounts JudgedCalls::counts(std::size_t newestDraws) const {
    std::size_t newest = std::min(newestDraws, size_);
    if (!judgedAt_.empty()) {
        // The calls judged against draws first .. first + newestDraws - 1.
        newest = static_cast<std::size_t>(
            std::lower_bound(judgedAt_.begin(), judgedAt_.end(), newestDraws) - judgedAt_.begin());
    }
    return {static_cast<int>(newest), static_cast<int>(newest - wrongCount(newest))};
}

RunStatistics JudgedCalls::statistics(bool wholeAccuracy, std::size_t* wrongCalls) const {
    if (drawsWithCall_ == 0) {
        // No draw of the column makes a call: nothing right, nothing wrong, no accuracy.
        if (wrongCalls != nullptr) {
            *wrongCalls = 0;
        }
        return {};
    }
    return runStatistics(bits_.data(), size_, drawsWithCall_, wholeAccuracy, wrongCalls);
}

namespace {

template <class CallOf>
std::size_t runFromNewest(const std::optional<CallRule>& rule, const DrawHistory& history,
                          std::size_t first, std::size_t count, bool wantRight,
                          const std::uint8_t* noCall, CallOf callOf) {
    std::size_t run = 0;
    for (std::size_t k = 1; k < count; ++k) {
        if (noCall != nullptr && noCall[k] != 0) {
            continue;  // no call: the run passes over the draw
        }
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
                      bool wantRight, const std::uint8_t* noCall) {
    return runFromNewest(rule, history, first, count, wantRight, noCall,
                         [calls](std::size_t k) { return static_cast<int>(calls[k]); });
}

std::size_t recentRun(const std::optional<CallRule>& rule, const double* values,
                      const DrawHistory& history, std::size_t first, std::size_t count,
                      bool wantRight, const std::uint8_t* noCall) {
    const Ball ball = rule ? rule->ball : Ball::Red;
    return runFromNewest(rule, history, first, count, wantRight, noCall,
                         [values, ball](std::size_t k) { return calledNumber(ball, values[k]); });
}

}  // namespace strikeout

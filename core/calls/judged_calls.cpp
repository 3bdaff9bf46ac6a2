#include "core/calls/judged_calls.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "core/calls/call_judge.h"
#include "core/common/cpu_versions.h"

namespace strikeout {

void addJudgedCall(RunStatistics& runs, CallCounts& counts, bool wrong, bool broadTail) {
    extendRuns(runs, counts.judged, wrong);
    counts.add(wrong, broadTail);
}

namespace {

// 64 bits of `bits` from bit `from` on (the word after the last one read must exist).
std::uint64_t bitsFrom(const std::uint64_t* bits, std::size_t from) {
    const std::size_t word = from / 64;
    const std::size_t shift = from % 64;
    return shift == 0 ? bits[word] : (bits[word] >> shift) | (bits[word + 1] << (64 - shift));
}

// Bits [from, to) of `in` to `out` from bit `at` on (out clear there, with a word to spare).
void copyBits(const std::uint64_t* in, std::size_t from, std::size_t to, std::uint64_t* out,
              std::size_t at) {
    while (from < to) {
        const std::size_t n = std::min<std::size_t>(64, to - from);
        std::uint64_t value = bitsFrom(in, from);
        if (n < 64) {
            value &= (std::uint64_t{1} << n) - 1;
        }
        const std::size_t shift = at % 64;
        out[at / 64] |= value << shift;
        if (shift != 0 && shift + n > 64) {
            out[at / 64 + 1] |= value >> (64 - shift);
        }
        from += n;
        at += n;
    }
}

}  // namespace

void JudgedCalls::judge(const CallRule& rule, const std::uint8_t* calls, const DrawHistory& history,
                        std::size_t first, std::size_t count, const std::uint8_t* noCall) {
    size_ = count > 0 ? count - 1 : 0;
    drawsWithCall_ = count;
    skipped_.clear();
    bits_.assign((size_ + 63) / 64 + 1, 0);
    broadBits_.clear();
    // No draw makes a call: nothing is judged (every bit would be squeezed out).
    if (noCall != nullptr && count > 0 &&
        std::all_of(noCall, noCall + count, [](std::uint8_t none) { return none != 0; })) {
        drawsWithCall_ = 0;
        skipped_.resize(size_);
        std::iota(skipped_.begin(), skipped_.end(), std::uint32_t{0});
        if (rule.killsClass() && size_ > 0) {
            broadBits_.assign(bits_.size(), 0);
        }
        size_ = 0;
        return;
    }
    if (size_ > 0) {
        // Call k + 1 against draw first + k. A tail call is judged as a number against the
        // balls' last digits, a residue or block call against the balls' classes; a pick is
        // right where a kill of the same call would be wrong.
        const bool classes = rule.killsClass() && !rule.byTail();
        if (classes) {
            ballClasses(rule, history, first);
        }
        const auto& drawn = [&](int ball) -> const std::uint8_t* {
            if (classes) {
                return classBytes_[static_cast<std::size_t>(ball)].data();
            }
            return (rule.byTail() ? history.tailBytes(ball) : history.ballBytes(ball)).data() +
                   first;
        };
        const Game& game = history.game();
        if (rule.byClass() && !rule.killsClass()) {
            judgeBlueClassCalls(rule.blueMode, calls + 1, drawn(kFirstBackBall), size_,
                                bits_.data());
        } else {
            // The game's drawn front numbers (红1..) or back numbers (蓝, 蓝2).
            const bool red = rule.ball == Ball::Red;
            const int count = red ? game.redsDrawn : game.bluesDrawn;
            std::array<const std::uint8_t*, kMostRedsDrawn> following{};
            for (int k = 0; k < count; ++k) {
                following[static_cast<std::size_t>(k)] = drawn((red ? 0 : kFirstBackBall) + k);
            }
            judgeCallsAmong(calls + 1, following.data(), count, size_, bits_.data());
        }
        if (rule.picks()) {
            flipBits(bits_.data(), size_);
        }
        if (rule.byTail()) {
            broadBits_.assign(bits_.size(), 0);
            markBroadTails(rule.ball, calls + 1, size_, broadBits_.data(), game);
        } else if (classes) {
            broadBits_.assign(bits_.size(), 0);
            std::array<bool, 256> broad{};
            for (int key = firstClassKey(rule); key < firstClassKey(rule) + classCount(rule);
                 ++key) {
                broad[static_cast<std::size_t>(key)] = isBroadCall(rule, key);
            }
            for (std::size_t j = 0; j < size_; ++j) {
                if (broad[calls[j + 1]]) {
                    broadBits_[j / 64] |= std::uint64_t{1} << (j % 64);
                }
            }
        }
    }
    if (noCall == nullptr) {
        return;
    }
    // The draws that make no call: their judged calls are squeezed out of the bits, so that
    // the counts and runs are over the calls made.
    for (std::size_t k = 0; k < count; ++k) {
        if (noCall[k] != 0) {
            --drawsWithCall_;
            if (k >= 1) {
                skipped_.push_back(static_cast<std::uint32_t>(k - 1));
            }
        }
    }
    if (skipped_.empty()) {
        return;
    }
    if (!broadBits_.empty()) {
        squeeze(broadBits_);
    }
    squeeze(bits_);
    size_ -= skipped_.size();
}

void JudgedCalls::ballClasses(const CallRule& rule, const DrawHistory& history, std::size_t first) {
    const bool red = rule.ball == Ball::Red;
    const int drawn = red ? history.game().redsDrawn : history.game().bluesDrawn;
    for (int k = 0; k < drawn; ++k) {
        const int ball = (red ? 0 : kFirstBackBall) + k;
        const std::uint8_t* balls = history.ballBytes(ball).data() + first;
        std::vector<std::uint8_t>& classes = classBytes_[static_cast<std::size_t>(ball)];
        classes.resize(size_);
        for (std::size_t j = 0; j < size_; ++j) {
            classes[j] = static_cast<std::uint8_t>(classOfBall(rule, balls[j]));
        }
    }
}

void JudgedCalls::squeeze(std::vector<std::uint64_t>& bits) {
    squeezed_.assign(bits.size(), 0);
    std::size_t from = 0;
    std::size_t at = 0;
    for (std::size_t k = 0; k <= skipped_.size(); ++k) {
        const std::size_t to = k < skipped_.size() ? skipped_[k] : size_;
        copyBits(bits.data(), from, to, squeezed_.data(), at);
        at += to - from;
        from = to + 1;
    }
    bits.swap(squeezed_);
}

namespace {

// Bits set among the first n. Built also for CPUs with the popcnt instruction: the plain build
// calls a library routine for each word.
STRIKEOUT_CLONES_V3_V4 std::size_t countSet(const std::uint64_t* bits, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t w = 0; w < n / 64; ++w) {
        count += static_cast<std::size_t>(std::popcount(bits[w]));
    }
    if (n % 64 != 0) {
        count += static_cast<std::size_t>(
            std::popcount(bits[n / 64] & ((std::uint64_t{1} << (n % 64)) - 1)));
    }
    return count;
}

}  // namespace

std::size_t JudgedCalls::wrongCount(std::size_t newest) const {
    return countSet(bits_.data(), std::min(newest, size_));
}

CallCounts JudgedCalls::counts(std::size_t newestDraws) const {
    // The calls judged against draws first .. first + newestDraws - 1, less those not made.
    const std::size_t judgedThere = std::min(newestDraws, size_ + skipped_.size());
    const auto skipped = static_cast<std::size_t>(
        std::lower_bound(skipped_.begin(), skipped_.end(), judgedThere) - skipped_.begin());
    const std::size_t newest = judgedThere - skipped;
    const std::size_t broad = broadBits_.empty() ? 0 : countSet(broadBits_.data(), newest);
    return {static_cast<int>(newest), static_cast<int>(newest - wrongCount(newest)),
            static_cast<int>(broad)};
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
    const CallRule any = rule.value_or(CallRule::red().of(history.game()));
    return runFromNewest(rule, history, first, count, wantRight, noCall,
                         [values, any](std::size_t k) { return callOf(any, values[k]); });
}

}  // namespace strikeout

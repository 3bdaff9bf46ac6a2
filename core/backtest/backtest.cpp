#include "core/backtest/backtest.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/backtest/backtest_messages.h"
#include "core/backtest/call_judge.h"
#include "core/backtest/statistics_writer.h"
#include "core/db/transaction.h"
#include "core/formula/fold_columns.h"
#include "core/formula/formula.h"
#include "core/formula/formula_messages.h"
#include "core/formula/program.h"

namespace strikeout {
namespace {

// Per-thread working columns, reused from formula to formula.
struct CallColumns {
    std::vector<std::uint8_t> red;
    std::vector<std::uint8_t> blue;
    std::vector<std::uint64_t> wrongRed;
    std::vector<std::uint64_t> wrongBlue;
};

// A reading error points at a character of the text that was read, where each "%" the player
// typed stands as " mod ": the position is counted again over the typed text.
std::string errorInTypedText(std::string_view typed, const std::string& error) {
    // Read by hand, not by sscanf: its matching of the Chinese text follows the C locale.
    static const std::string kBefore = "第 ";
    static const std::string kAfter = " 个字符处：";
    if (error.compare(0, kBefore.size(), kBefore) != 0) {
        return error;
    }
    std::size_t digitsEnd = kBefore.size();
    int position = 0;
    while (digitsEnd < error.size() && digitsEnd < kBefore.size() + 6 && error[digitsEnd] >= '0' &&
           error[digitsEnd] <= '9') {
        position = position * 10 + (error[digitsEnd] - '0');
        ++digitsEnd;
    }
    if (digitsEnd == kBefore.size() || error.compare(digitsEnd, kAfter.size(), kAfter) != 0) {
        return error;
    }
    const std::size_t consumed = digitsEnd + kAfter.size();
    int read = 1;   // position in the text that was read
    int shown = 1;  // position in the typed text
    std::size_t at = 0;
    for (; at < typed.size(); ++shown) {
        const unsigned char lead = static_cast<unsigned char>(typed[at]);
        const int width = typed[at] == '%' ? 5 : 1;
        if (position < read + width) {
            break;
        }
        read += width;
        at += lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    }
    if (at >= typed.size()) {
        shown += position - read;  // past the end: as far past the typed end
    }
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, formula_messages::kAtPosition, shown,
                  error.c_str() + consumed);
    return buffer;
}

CallColumns& callColumns() {
    thread_local CallColumns columns;
    return columns;
}

// The statistics of the calls already folded into `calls`, one for each of the n newest draws
// (the older ones make no call).
BacktestResult judgeCalls(std::string formula, CallColumns& calls, const DrawHistory& history,
                          std::size_t n) {
    // The call of draw j is judged against draw j - 1, the one that follows it; the newest
    // draw's call is the call for the coming draw and is not judged.
    const std::size_t judged = n - 1;
    calls.wrongRed.assign((judged + 63) / 64 + 1, 0);
    calls.wrongBlue.assign((judged + 63) / 64 + 1, 0);
    const std::uint8_t* followingReds[6];
    for (int k = 0; k < 6; ++k) {
        followingReds[k] = history.ballBytes(k).data();
    }
    judgeRedCalls(calls.red.data() + 1, followingReds, judged, calls.wrongRed.data());
    judgeBlueCalls(calls.blue.data() + 1, history.ballBytes(6).data(), judged,
                   calls.wrongBlue.data());
    BacktestResult result;
    result.formula = std::move(formula);
    result.red = runStatistics(calls.wrongRed.data(), judged, n, false);
    result.blue = runStatistics(calls.wrongBlue.data(), judged, n, true);
    return result;
}

Result<BacktestResult> backtestProgram(std::string formula, const Program& program,
                                       const DrawHistory& history) {
    if (history.size() == 0) {
        return Error{backtest_messages::kEmptyHistory};
    }
    const std::size_t n = program.drawsWithValue(history);
    if (n == 0) {
        return Error{backtest_messages::kTooFewDrawsForLag};
    }
    CallColumns& calls = callColumns();
    calls.red.resize(n);
    calls.blue.resize(n);
    const Status ran = program.run(
        history, 0, n, [&](const double* values, std::size_t offset, std::size_t count) {
            foldCalls(values, count, calls.red.data() + offset, calls.blue.data() + offset);
        });
    if (!ran) {
        return Error{ran.error()};
    }
    return judgeCalls(std::move(formula), calls, history, n);
}

Result<BacktestResult> backtestText(std::string_view formula, const DrawHistory& history) {
    std::string rewritten = modRewrite(formula);
    if (history.size() == 0) {
        return Error{backtest_messages::kEmptyHistory};
    }
    auto program = compileFormula(rewritten);
    if (!program) {
        return Error{errorInTypedText(formula, program.error())};
    }
    return backtestProgram(std::move(rewritten), **program, history);
}

// Formulas handed to the workers in chunks, finished chunks announced to the writer.
class ChunkBoard {
public:
    static constexpr std::size_t kChunk = 128;

    explicit ChunkBoard(std::size_t total) : done_((total + kChunk - 1) / kChunk, 0) {}

    std::size_t chunks() const { return done_.size(); }

    // The next chunk to work on, or chunks() when none is left.
    std::size_t take() { return std::min(next_.fetch_add(1), chunks()); }

    void finish(std::size_t chunk) {
        {
            std::lock_guard lock(mutex_);
            done_[chunk] = 1;
        }
        changed_.notify_all();
    }

    void waitFor(std::size_t chunk) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return done_[chunk] != 0 || stopped_; });
    }

    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        next_.store(chunks());
        changed_.notify_all();
    }

    bool stopped() {
        std::lock_guard lock(mutex_);
        return stopped_;
    }

private:
    std::atomic<std::size_t> next_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<char> done_;
    bool stopped_ = false;
};

}  // namespace

Result<BacktestResult> backtestFormula(std::string_view formula, const DrawHistory& history) {
    return backtestText(formula, history);
}

Result<BacktestResult> backtestValues(std::string formula, const std::vector<double>& values,
                                      const DrawHistory& history) {
    const std::size_t n = history.size();
    if (n == 0) {
        return Error{backtest_messages::kEmptyHistory};
    }
    if (values.size() != n) {
        return Error{backtest_messages::kValuesDoNotFit};
    }
    CallColumns& calls = callColumns();
    calls.red.resize(n);
    calls.blue.resize(n);
    foldCalls(values.data(), n, calls.red.data(), calls.blue.data());
    return judgeCalls(std::move(formula), calls, history, n);
}

Status writeStatistics(Database& db, const BacktestResult& result) {
    return StatisticsWriter(db).write(result);
}

Result<std::vector<Result<BacktestResult>>> verifyAll(Database& db,
                                                      const std::vector<std::string>& formulas,
                                                      const DrawHistory& history,
                                                      const VerifyAllOptions& options) {
    const std::size_t total = formulas.size();
    std::vector<Result<BacktestResult>> results(total, Error{});
    Transaction transaction(db);
    if (!transaction.active()) {
        return Error{db.lastError()};
    }
    StatisticsWriter writer(db);

    ChunkBoard board(total);
    auto work = [&] {
        for (std::size_t chunk = board.take(); chunk < board.chunks(); chunk = board.take()) {
            const std::size_t end = std::min(total, (chunk + 1) * ChunkBoard::kChunk);
            for (std::size_t i = chunk * ChunkBoard::kChunk; i < end; ++i) {
                if (options.cancel != nullptr && options.cancel->isCancelled()) {
                    board.stop();
                    return;
                }
                results[i] = backtestText(formulas[i], history);
            }
            board.finish(chunk);
        }
    };
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t threadCount = std::min<std::size_t>(
        options.threads > 0 ? static_cast<std::size_t>(options.threads) : cores,
        std::max<std::size_t>(1, board.chunks()));
    std::vector<std::jthread> workers;
    try {
        for (std::size_t t = 0; t < threadCount; ++t) {
            workers.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started share the work.
    }
    if (workers.empty()) {
        work();
    }

    // This thread writes each chunk as soon as it is done, in library order, while the
    // workers go on with the next ones.
    Status written = success();
    for (std::size_t chunk = 0; chunk < board.chunks() && written; ++chunk) {
        board.waitFor(chunk);
        if (board.stopped()) {
            written = Error{backtest_messages::kStopped};
            break;
        }
        const std::size_t end = std::min(total, (chunk + 1) * ChunkBoard::kChunk);
        for (std::size_t i = chunk * ChunkBoard::kChunk; i < end && written; ++i) {
            if (results[i]) {
                written = writer.write(*results[i]);
            }
            if (options.progress) {
                options.progress(static_cast<long long>(i + 1), static_cast<long long>(total));
            }
        }
    }
    if (!written) {
        board.stop();
    }
    workers.clear();
    if (!written) {
        return Error{written.error()};
    }
    if (options.cancel != nullptr && options.cancel->isCancelled()) {
        return Error{backtest_messages::kStopped};
    }
    if (!transaction.commit()) {
        return Error{db.lastError()};
    }
    return results;
}

}  // namespace strikeout

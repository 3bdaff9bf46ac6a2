#include "core/backtest/backtest.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "core/backtest/backtest_messages.h"
#include "core/backtest/issue_finder.h"
#include "core/backtest/library_pages.h"
#include "core/backtest/statistics_writer.h"
#include "core/calls/call_judge.h"
#include "core/calls/call_rule.h"
#include "core/calls/judged_calls.h"
#include "core/common/worker_pool.h"
#include "core/db/transaction.h"
#include "core/formula/fold_columns.h"
#include "core/formula/formula.h"
#include "core/formula/game_names.h"
#include "core/formula/newest_draws.h"
#include "core/formula/program.h"
#include "core/formula/typed_formula.h"

namespace strikeout {
namespace {

// Per-thread working columns, reused from formula to formula: each draw's red and blue call
// (for a tail kill, `red` holds the tail call, which is the same for both colours), the draws
// that make no call (when some do), and both colours judged.
struct CallColumns {
    std::vector<std::uint8_t> red;
    std::vector<std::uint8_t> blue;
    std::vector<std::uint8_t> noCall;
    JudgedCalls judgedRed;
    JudgedCalls judgedBlue;
};

CallColumns& callColumns() {
    thread_local CallColumns columns;
    return columns;
}

// The statistics of the calls already folded into `calls`, one for each of the n newest draws
// (the older ones make no call), leaving out the draws marked in `noCall` (null: none).
// The blue calls of the columns: a tail kill's are the red ones.
const std::uint8_t* blueCalls(FormulaKind kind, const CallColumns& calls) {
    return kind == FormulaKind::Tail ? calls.red.data() : calls.blue.data();
}

// The red and blue calls of a residue or block kill from the values of draws [0, n).
void classCallsInto(CallColumns& calls, const double* values, std::size_t n,
                    const DrawHistory& history, FormulaKind kind) {
    calls.red.resize(n);
    calls.blue.resize(n);
    classCalls(CallRule::red(kind).of(history.game()), values, n, calls.red.data());
    classCalls(CallRule::blue(BlueMode::SingleNumber, kind).of(history.game()), values, n,
               calls.blue.data());
}

// Works out the calls of draws [0, n) into the columns, as the kind calls them.
Status callsInto(CallColumns& calls, const Program& program, const DrawHistory& history,
                 std::size_t n, FormulaKind kind) {
    calls.red.resize(n);
    if (kind == FormulaKind::Tail) {
        return program.tailsOf(history, 0, n, calls.red.data());
    }
    if (namesClass(kind)) {
        calls.blue.resize(n);
        return program.run(
            history, 0, n, [&](const double* values, std::size_t offset, std::size_t count) {
                const Game& game = history.game();
                classCalls(CallRule::red(kind).of(game), values, count, calls.red.data() + offset);
                classCalls(CallRule::blue(BlueMode::SingleNumber, kind).of(game), values, count,
                           calls.blue.data() + offset);
            });
    }
    calls.blue.resize(n);
    return program.callsOf(history, 0, n, calls.red.data(), calls.blue.data());
}

BacktestResult judgeCalls(std::string formula, FormulaKind kind, CallColumns& calls,
                          const DrawHistory& history, std::size_t n, std::string_view addedAt,
                          const std::uint8_t* noCall) {
    // The newest draw's call is the call for the coming draw and is not judged.
    const Game& game = history.game();
    calls.judgedRed.judge(CallRule::red(kind).of(game), calls.red.data(), history, 0, n, noCall);
    calls.judgedBlue.judge(CallRule::blue(BlueMode::SingleNumber, kind).of(game),
                           blueCalls(kind, calls), history, 0, n, noCall);
    BacktestResult result;
    result.kind = kind;
    result.game = &game;
    result.formula = std::move(formula);
    result.red = calls.judgedRed.statistics(wholeAccuracy(Ball::Red));
    result.blue = calls.judgedBlue.statistics(wholeAccuracy(Ball::Blue));
    constexpr std::size_t kEveryDraw = static_cast<std::size_t>(-1);
    result.redCalls = calls.judgedRed.counts(kEveryDraw);
    result.blueCalls = calls.judgedBlue.counts(kEveryDraw);
    result.verifiedThrough = history.issue(0);
    if (!addedAt.empty()) {
        // The forward calls are those judged against the draws newer than addedAt.
        const std::size_t forward = drawsNewerThan(history, addedAt);
        result.forward.since = std::string(addedAt);
        result.forward.red = calls.judgedRed.counts(forward);
        result.forward.blue = calls.judgedBlue.counts(forward);
    }
    return result;
}

Result<BacktestResult> backtestProgram(std::string formula, const Program& program,
                                       const DrawHistory& history, std::string_view addedAt,
                                       FormulaKind kind) {
    if (history.size() == 0) {
        return Error{backtest_messages::kEmptyHistory};
    }
    const std::size_t n = program.drawsWithValue(history);
    if (n == 0) {
        return Error{backtest_messages::kTooFewDrawsForLag};
    }
    CallColumns& calls = callColumns();
    const bool someNoCall = program.noCallDraws(history, 0, n, calls.noCall);
    // A formula reading a drawn order that no draw holds (大乐透's bundled history has none)
    // makes no call at all, and a draw without a call cannot fail it: its calls need not be
    // worked out.
    if (someNoCall && std::all_of(calls.noCall.begin(), calls.noCall.begin() + n,
                                  [](std::uint8_t none) { return none != 0; })) {
        calls.red.assign(n, 0);
        calls.blue.assign(n, 0);
    } else if (const Status ran = callsInto(calls, program, history, n, kind); !ran) {
        return Error{ran.error()};
    }
    return judgeCalls(std::move(formula), kind, calls, history, n, addedAt,
                      someNoCall ? calls.noCall.data() : nullptr);
}

Result<BacktestResult> backtestText(std::string_view formula, const DrawHistory& history,
                                    std::string_view addedAt, FormulaKind kind) {
    if (history.size() == 0) {
        return Error{backtest_messages::kEmptyHistory};
    }
    // A name of a number the game does not draw would make no call on any draw.
    if (const Status named = checkGameNames(formula, history.game()); !named) {
        return Error{named.error()};
    }
    auto typed = compileTypedFormula(formula);
    if (!typed) {
        return Error{typed.error()};
    }
    return backtestProgram(std::move(typed->text), *typed->program, history, addedAt, kind);
}

}  // namespace

std::size_t drawsNewerThan(const DrawHistory& history, std::string_view since) {
    return history.indexAtOrBefore(since).value_or(history.size());
}

Result<BacktestResult> backtestFormula(std::string_view formula, const DrawHistory& history,
                                       std::string_view addedAt, FormulaKind kind) {
    return backtestText(formula, history, addedAt, kind);
}

Result<BacktestResult> backtestValues(std::string formula, const std::vector<double>& values,
                                      const DrawHistory& history, FormulaKind kind) {
    const std::size_t n = history.size();
    if (n == 0) {
        return Error{backtest_messages::kEmptyHistory};
    }
    if (values.size() != n) {
        return Error{backtest_messages::kValuesDoNotFit};
    }
    CallColumns& calls = callColumns();
    calls.red.resize(n);
    if (kind == FormulaKind::Tail) {
        foldTails(values.data(), n, calls.red.data());
    } else if (namesClass(kind)) {
        classCallsInto(calls, values.data(), n, history, kind);
    } else {
        calls.blue.resize(n);
        foldCalls(values.data(), n, calls.red.data(), calls.blue.data(), history.game());
    }
    return judgeCalls(std::move(formula), kind, calls, history, n, {}, nullptr);
}

Status writeStatistics(Database& db, const BacktestResult& result) {
    return StatisticsWriter(db).write(result);
}

Status writeStatistics(Database& db, BacktestResult& result, const DrawHistory& history) {
    auto addedAt = formulaAddedAt(db, result.formula, result.kind);
    if (!addedAt) {
        return Error{addedAt.error()};
    }
    if (!addedAt->empty()) {
        auto again = backtestText(result.formula, history, *addedAt, result.kind);
        if (!again) {
            return Error{again.error()};
        }
        result.forward = std::move(again->forward);
    }
    return StatisticsWriter(db).write(result);
}

namespace {

// One page of formulas verified on the shared worker pool, a chunk at a time: `job(i)` works
// out result i (and, with options.appendText, its text, into its chunk's text); this thread
// writes each result in order as soon as its chunk is done and hands it to `use`. Results live
// only for the page; the chunks' texts keep their storage from page to page.
class PageRunner {
public:
    static constexpr std::size_t kChunk = 128;

    PageRunner(const VerifyAllOptions& options, std::size_t total)
        : options_(options), total_(total) {}

    // `formula(i)`: the formula of result i as the caller reports it; `store(i, result)` writes
    // result i; `meanwhile()` runs on this thread once the workers have started (the next page
    // is read there).
    Status run(std::size_t count, const std::function<const std::string&(std::size_t)>& formula,
               const std::function<Result<BacktestResult>(std::size_t)>& job,
               const std::function<Status(std::size_t, const Result<BacktestResult>&)>& store,
               const std::function<void(std::size_t, Result<BacktestResult>&)>& use,
               const std::function<void()>& meanwhile = {}) {
        results_.assign(count, Error{});
        const std::size_t chunks = (count + kChunk - 1) / kChunk;
        const bool texts = options_.appendText && options_.onText;
        if (texts && texts_.size() < chunks) {
            texts_.resize(chunks);
        }
        const auto stopped = [&] {
            return options_.cancel != nullptr && options_.cancel->isCancelled();
        };
        Status written = success();
        {
            // options.threads at work, this one included: it writes, and works the chunks no
            // other thread has taken when it waits for them (0: one per core).
            WorkerPool& pool = WorkerPool::shared();
            BlockRun run = pool.start(
                chunks,
                [&](std::size_t chunk) {
                    const std::size_t end = std::min(count, (chunk + 1) * kChunk);
                    if (texts) {
                        texts_[chunk].clear();
                    }
                    for (std::size_t i = chunk * kChunk; i < end && !stopped(); ++i) {
                        results_[i] = job(i);
                        if (texts) {
                            options_.appendText(texts_[chunk], formula(i), results_[i]);
                        }
                    }
                },
                static_cast<std::size_t>(std::max(0, options_.threads)));
            if (meanwhile) {
                meanwhile();
            }
            for (std::size_t chunk = 0; chunk < chunks && written; ++chunk) {
                if (!run.wait(chunk) || stopped()) {
                    written = Error{backtest_messages::kStopped};
                    break;
                }
                const std::size_t end = std::min(count, (chunk + 1) * kChunk);
                for (std::size_t i = chunk * kChunk; i < end && written; ++i) {
                    written = store(i, results_[i]);
                    ++done_;
                    if (options_.onResult) {
                        options_.onResult(formula(i), results_[i]);
                    }
                    use(i, results_[i]);  // may take the result away
                    if (options_.progress) {
                        options_.progress(static_cast<long long>(done_),
                                          static_cast<long long>(total_));
                    }
                }
                if (texts && written) {
                    options_.onText(texts_[chunk]);
                }
            }
        }  // the chunks still at work end here
        results_.clear();
        return written;
    }

private:
    const VerifyAllOptions& options_;
    std::size_t total_;
    std::size_t done_ = 0;
    std::vector<Result<BacktestResult>> results_;
    std::vector<std::string> texts_;  // a chunk's texts
};

// Stopped, or the transaction could not be committed: nothing is written.
Status finish(Database&, Transaction& transaction, const VerifyAllOptions& options) {
    if (options.cancel != nullptr && options.cancel->isCancelled()) {
        return Error{backtest_messages::kStopped};
    }
    if (auto committed = transaction.commit(); !committed) {
        return Error{committed.error()};
    }
    return success();
}

// The stored statistics can be brought forward from draw `p` of the history (where their
// issue is, found by the caller): the counts fit the draws up to that issue.
// `drawsRead`: the draws of the history that give the formula a value (fewer than the history
// holds for a formula over earlier draws).
bool canCarry(const BacktestResult& stored, std::optional<std::size_t> p, std::size_t drawsRead) {
    if (!p || *p == 0 || *p >= drawsRead) {
        return false;
    }
    const auto judged = static_cast<int>(drawsRead - *p - 1);
    return stored.redCalls.judged == judged && stored.blueCalls.judged == judged &&
           stored.redCalls.right >= 0 && stored.redCalls.right <= judged &&
           stored.blueCalls.right >= 0 && stored.blueCalls.right <= judged;
}

Result<BacktestResult> bringForwardFrom(const Program& program, const BacktestResult& before,
                                        const DrawHistory& history, std::optional<std::size_t> p);

}  // namespace

Result<BacktestResult> bringForward(const Program& program, const BacktestResult& before,
                                    const DrawHistory& history) {
    auto result =
        bringForwardFrom(program, before, history, history.indexOf(before.verifiedThrough));
    if (result) {
        result->formula = before.formula;
    }
    return result;
}

namespace {

// The stored state carried over draws p-1..0, given the calls made from draws 0..p.
BacktestResult carryCalls(const BacktestResult& before, const DrawHistory& history, std::size_t p,
                          const std::uint8_t* red, const std::uint8_t* blue,
                          std::size_t drawsRead) {
    // The stored state without its texts (the caller names the formula).
    BacktestResult result;
    result.kind = before.kind;
    result.red = before.red;
    result.blue = before.blue;
    result.redCalls = before.redCalls;
    result.blueCalls = before.blueCalls;
    result.forward = before.forward;
    // The draws 0..newer-1 are newer than the issue the formula was added at.
    const std::size_t newer =
        result.forward.known() ? drawsNewerThan(history, result.forward.since) : 0;
    const Game& game = history.game();
    const CallRule redRule = CallRule::red(before.kind).of(game);
    const CallRule blueRule = CallRule::blue(BlueMode::SingleNumber, before.kind).of(game);
    // Oldest first: the call of draw j is newer than every call judged so far.
    for (std::size_t j = p; j >= 1; --j) {
        const bool redWrong = callIsWrong(redRule, red[j], history, j);
        const bool blueWrong = callIsWrong(blueRule, blue[j], history, j);
        const bool redBroad = isBroadCall(redRule, red[j]);
        const bool blueBroad = isBroadCall(blueRule, blue[j]);
        addJudgedCall(result.red, result.redCalls, redWrong, redBroad);
        addJudgedCall(result.blue, result.blueCalls, blueWrong, blueBroad);
        if (j - 1 < newer) {  // judged against a draw newer than the issue it was added at
            result.forward.red.add(redWrong, redBroad);
            result.forward.blue.add(blueWrong, blueBroad);
        }
    }
    result.red.accuracy =
        accuracyOf(static_cast<std::size_t>(result.redCalls.judged - result.redCalls.right),
                   drawsRead, wholeAccuracy(Ball::Red));
    result.blue.accuracy =
        accuracyOf(static_cast<std::size_t>(result.blueCalls.judged - result.blueCalls.right),
                   drawsRead, wholeAccuracy(Ball::Blue));
    result.verifiedThrough = history.issue(0);
    result.game = &game;
    return result;
}

Result<BacktestResult> bringForwardFrom(const Program& program, const BacktestResult& before,
                                        const DrawHistory& history, std::optional<std::size_t> p) {
    if (!p || *p == 0) {
        return Error{backtest_messages::kValuesDoNotFit};
    }
    if (program.lacksValuesIn(history)) {
        // Some draw makes no call: the counts are those of a back-test over the whole history.
        return backtestProgram(before.formula, program, history, before.forward.since, before.kind);
    }
    CallColumns& calls = callColumns();
    const Status ran = callsInto(calls, program, history, *p + 1, before.kind);
    if (!ran) {
        return Error{ran.error()};
    }
    // A formula over earlier draws reads fewer draws than the history holds.
    return carryCalls(before, history, *p, calls.red.data(), blueCalls(before.kind, calls),
                      program.drawsWithValue(history));
}

// The same for a few new draws, worked out straight from the formula's text with no program
// built; empty when that way does not serve (the formula fails there, say) and the usual way
// must be taken.
std::optional<BacktestResult> bringForwardByText(const std::string& formula,
                                                 const BacktestResult& before,
                                                 const DrawHistory& history, std::size_t p) {
    if (p == 0 || p >= kMostNewestDraws ||
        (history.drawsWithoutDrawnOrder() > 0 && mayReadDrawnOrder(formula)) ||
        mayMakeOwnNoCalls(formula)) {
        return std::nullopt;
    }
    const auto values = newestDrawValues(formula, history, p + 1);
    if (!values) {
        return std::nullopt;
    }
    const auto lag = static_cast<std::size_t>(values->lag);
    const std::size_t drawsRead = history.size() > lag ? history.size() - lag : 0;
    if (!canCarry(before, p, drawsRead)) {
        return std::nullopt;
    }
    std::array<std::uint8_t, kMostNewestDraws> red{};
    std::array<std::uint8_t, kMostNewestDraws> blue{};
    if (before.kind == FormulaKind::Tail) {
        foldTails(values->values.data(), p + 1, red.data());
        return carryCalls(before, history, p, red.data(), red.data(), drawsRead);
    }
    if (namesClass(before.kind)) {
        const Game& game = history.game();
        classCalls(CallRule::red(before.kind).of(game), values->values.data(), p + 1, red.data());
        classCalls(CallRule::blue(BlueMode::SingleNumber, before.kind).of(game),
                   values->values.data(), p + 1, blue.data());
        return carryCalls(before, history, p, red.data(), blue.data(), drawsRead);
    }
    foldCalls(values->values.data(), p + 1, red.data(), blue.data(), history.game());
    return carryCalls(before, history, p, red.data(), blue.data(), drawsRead);
}

// A stored formula verified through draw p of the history: brought forward over the newer
// draws when its state allows (`carried` says so), otherwise back-tested in full.
Result<BacktestResult> verifyStoredFrom(const BacktestResult& stored, const DrawHistory& history,
                                        std::size_t p, bool& carried) {
    std::string rewritten = typedFormula(stored.formula);
    carried = true;
    if (auto quick = bringForwardByText(rewritten, stored, history, p)) {
        quick->formula = std::move(rewritten);
        return std::move(*quick);
    }
    auto program = compileFormula(rewritten);
    // A formula with draws that make no call is back-tested over the whole history.
    if (!program || (*program)->lacksValuesIn(history) ||
        !canCarry(stored, p, (*program)->drawsWithValue(history))) {
        carried = false;
        return backtestText(stored.formula, history, stored.forward.since, stored.kind);
    }
    auto result = bringForwardFrom(**program, stored, history, p);
    if (result) {
        result->formula = std::move(rewritten);
    }
    return result;
}

}  // namespace

Result<std::vector<Result<BacktestResult>>> verifyAll(Database& db,
                                                      const std::vector<std::string>& formulas,
                                                      const DrawHistory& history,
                                                      const VerifyAllOptions& options) {
    std::vector<LibraryFormula> numberKills;
    numberKills.reserve(formulas.size());
    for (const std::string& formula : formulas) {
        numberKills.push_back({formula, FormulaKind::Number});
    }
    return verifyAll(db, numberKills, history, options);
}

Result<std::vector<Result<BacktestResult>>> verifyAll(Database& db,
                                                      std::initializer_list<std::string> formulas,
                                                      const DrawHistory& history,
                                                      const VerifyAllOptions& options) {
    return verifyAll(db, std::vector<std::string>(formulas), history, options);
}

namespace {

// A formula's key among the library's: its text and kind.
std::string libraryKey(std::string_view text, FormulaKind kind) {
    std::string key(text);
    key += '\0';
    key += kindWord(kind);
    return key;
}

}  // namespace

Result<std::vector<Result<BacktestResult>>> verifyAll(Database& db,
                                                      const std::vector<LibraryFormula>& formulas,
                                                      const DrawHistory& history,
                                                      const VerifyAllOptions& options) {
    const std::size_t total = formulas.size();
    std::vector<Result<BacktestResult>> results;
    results.reserve(total);
    Transaction transaction(db);
    if (!transaction.active()) {
        return Error{transaction.begun().error()};
    }
    // The issue each stored formula was added at, for its forward record.
    auto addedAtRows = formulasAddedAt(db);
    if (!addedAtRows) {
        return Error{addedAtRows.error()};
    }
    std::unordered_map<std::string, std::string> addedAt;
    for (auto& [formula, issue] : *addedAtRows) {
        addedAt.emplace(libraryKey(formula.text, formula.kind), std::move(issue));
    }
    addedAtRows->clear();
    auto addedAtOf = [&addedAt](const LibraryFormula& formula) -> std::string_view {
        if (addedAt.empty()) {
            return {};
        }
        const auto found = addedAt.find(libraryKey(typedFormula(formula.text), formula.kind));
        return found == addedAt.end() ? std::string_view{} : std::string_view(found->second);
    };
    StatisticsWriter writer(db);
    PageRunner runner(options, total);
    const Status written = runner.run(
        total, [&](std::size_t i) -> const std::string& { return formulas[i].text; },
        [&](std::size_t i) {
            return backtestText(formulas[i].text, history, addedAtOf(formulas[i]),
                                formulas[i].kind);
        },
        [&](std::size_t i, const Result<BacktestResult>& result) {
            if (result) {
                return writer.write(*result);
            }
            // An empty history rejects every formula without saying anything of it.
            return history.size() == 0 ? success()
                                       : writer.markRejected(typedFormula(formulas[i].text),
                                                             formulas[i].kind, history.issue(0));
        },
        [&](std::size_t, Result<BacktestResult>& result) { results.push_back(std::move(result)); });
    if (!written) {
        return Error{written.error()};
    }
    if (auto finished = finish(db, transaction, options); !finished) {
        return Error{finished.error()};
    }
    return results;
}

Result<BacktestResult> verifyStored(const BacktestResult& stored, const DrawHistory& history,
                                    std::optional<std::size_t> p) {
    if (!p) {
        return backtestText(stored.formula, history, stored.forward.since, stored.kind);
    }
    bool carried = false;
    return verifyStoredFrom(stored, history, *p, carried);
}

Result<LibraryVerifySummary> verifyLibrary(Database& db, const DrawHistory& history, bool full,
                                           const VerifyAllOptions& options) {
    constexpr std::size_t kPage = 8192;
    constexpr std::size_t kFirstPage = 1024;  // short, so that the workers start soon
    if (history.size() == 0) {
        return Error{backtest_messages::kEmptyHistory};
    }
    Transaction transaction(db);
    if (!transaction.active()) {
        return Error{transaction.begun().error()};
    }
    LibraryPages pages(db, full, history.issue(0));
    auto counted = pages.count();
    if (!counted) {
        return Error{counted.error()};
    }
    LibraryVerifySummary summary;
    summary.current = counted->stored - counted->toVerify;
    StatisticsWriter writer(db);
    PageRunner runner(options, counted->toVerify);
    IssueFinder finder(history);
    // The next page is read while the workers verify this one.
    std::vector<std::int64_t> ids;
    std::vector<std::int64_t> nextIds;
    auto page = pages.next(kFirstPage, ids);
    while (page && !page->empty()) {
        std::vector<char> carried(page->size(), 0);
        std::vector<std::optional<std::size_t>> points(page->size());
        for (std::size_t i = 0; i < page->size(); ++i) {
            points[i] = finder.find((*page)[i].verifiedThrough);
        }
        Result<std::vector<BacktestResult>> next = std::vector<BacktestResult>{};
        const Status written = runner.run(
            page->size(), [&](std::size_t i) -> const std::string& { return (*page)[i].formula; },
            [&](std::size_t i) -> Result<BacktestResult> {
                if (full || !points[i]) {
                    return backtestText((*page)[i].formula, history, (*page)[i].forward.since,
                                        (*page)[i].kind);
                }
                bool wasCarried = false;
                auto result = verifyStoredFrom((*page)[i], history, *points[i], wasCarried);
                carried[i] = wasCarried ? 1 : 0;
                return result;
            },
            [&](std::size_t i, const Result<BacktestResult>& result) {
                return result ? writer.writeById(ids[i], *result)
                              : writer.markRejectedById(ids[i], history.issue(0));
            },
            [&](std::size_t i, Result<BacktestResult>& result) {
                ++summary.verified;
                summary.rejected += result ? 0 : 1;
                summary.broughtForward += result && carried[i] != 0 ? 1 : 0;
            },
            [&] { next = pages.next(kPage, nextIds); });
        if (!written) {
            return Error{written.error()};
        }
        page = std::move(next);
        ids.swap(nextIds);
    }
    if (!page) {
        return Error{page.error()};
    }
    if (auto finished = finish(db, transaction, options); !finished) {
        return Error{finished.error()};
    }
    return summary;
}

LibraryRefresh refreshLibrary(Database& db, const VerifyAllOptions& options) {
    LibraryRefresh refresh;
    const auto history = loadDrawHistory(db);
    if (!history) {
        refresh.line = std::string(backtest_messages::kLibraryNotUpdated) + history.error();
        return refresh;
    }
    if ((*history)->size() == 0) {
        refresh.ok = true;
        return refresh;
    }
    auto summary = verifyLibrary(db, **history, false, options);
    if (!summary) {
        refresh.line = std::string(backtest_messages::kLibraryNotUpdated) + summary.error();
        return refresh;
    }
    refresh.ok = true;
    refresh.verified = summary->verified;
    refresh.line =
        std::string(backtest_messages::kLibraryUpdated) + std::to_string(summary->verified) + " 条";
    return refresh;
}

Result<LibraryRefresh> changeDrawsWithLibrary(Database& db,
                                              const std::function<Result<bool>()>& write,
                                              const VerifyAllOptions& options) {
    Transaction transaction(db);
    if (!transaction.active()) {
        return Error{transaction.begun().error()};
    }
    const Result<bool> changed = write();
    if (!changed) {
        return Error{changed.error()};
    }
    LibraryRefresh refresh;
    refresh.ok = true;
    if (*changed) {
        refresh = refreshLibrary(db, options);
        if (!refresh.ok) {
            return Error{refresh.line};
        }
    }
    if (auto committed = transaction.commit(); !committed) {
        return Error{committed.error()};
    }
    return refresh;
}

}  // namespace strikeout

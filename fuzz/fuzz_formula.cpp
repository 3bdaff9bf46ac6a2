// The formula front end and both evaluators on any text: a formula that compiles must give, on
// every draw of a small real history, the same bits from the column evaluator as from the
// per-draw reference, and fail at the first draw where the reference fails, with its reason;
// the column fold must make the same red and blue calls as the one-value fold, and so must the
// back-test's calls (whole numbers where it can); the newest draws read straight from the text
// must give the program's values.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/history_csv.h"
#include "core/formula/fold_columns.h"
#include "core/formula/formula.h"
#include "core/formula/newest_draws.h"
#include "core/formula/program.h"
#include "core/formula/reference_evaluator.h"

namespace strikeout {
namespace {

// The newest draws of the real history: enough for several evaluation blocks.
constexpr std::size_t kDraws = 1500;

const DrawHistory& smallHistory() {
    static const DrawHistory history = [] {
        auto draws = readHistoryCsv(STRIKEOUT_HISTORY_CSV);
        if (!draws || draws->size() < kDraws) {
            std::fprintf(stderr, "cannot read the history: %s\n",
                         draws ? "too few draws" : draws.error().c_str());
            std::abort();
        }
        draws->resize(kDraws);
        return DrawHistory(*draws);
    }();
    return history;
}

[[noreturn]] void disagree(std::string_view formula, std::size_t draw, const std::string& what) {
    std::fprintf(stderr, "formula '%.*s', draw %zu: %s\n", static_cast<int>(formula.size()),
                 formula.data(), draw, what.c_str());
    std::abort();
}

void compare(std::string_view formula) {
    auto program = compileFormula(formula);
    if (!program) {
        return;
    }
    const DrawHistory& history = smallHistory();
    // A formula over earlier draws has a value only where those draws exist.
    const std::size_t withValue = (*program)->drawsWithValue(history);
    if (withValue == 0) {
        return;
    }
    // The reference, draw by draw, up to the first (newest) draw where it fails. A draw where
    // it makes no call (the value 无, a last year's draw not held) has no value to compare.
    std::vector<double> expected;
    std::vector<std::uint8_t> noCall;
    const char* failure = nullptr;
    for (std::size_t i = 0; i < withValue && failure == nullptr; ++i) {
        const ScalarOutcome reference = evaluateAtDraw((*program)->tree(), history, i);
        if (makesNoCall(reference)) {
            expected.push_back(0.0);
            noCall.push_back(1);
            continue;
        }
        failure = reference.error;
        if (failure == nullptr) {
            expected.push_back(std::fabs(reference.value));
            noCall.push_back(0);
        }
    }
    const std::size_t good = expected.size();
    std::vector<std::uint8_t> programNoCall(good, 0);
    if (good > 0) {
        (*program)->noCallDraws(history, 0, good, programNoCall);
    }
    for (std::size_t i = 0; i < good; ++i) {
        if (programNoCall[i] != noCall[i]) {
            disagree(formula, i,
                     noCall[i] != 0 ? "only the reference makes no call"
                                    : "only the program makes no call");
        }
    }
    const auto all = evaluateFormula(**program, history, 0, withValue);
    if (failure != nullptr) {
        const std::string reason = failureMessageAt((*program)->tree(), history, good);
        if (all) {
            disagree(formula, good, std::string("only the reference fails: ") + failure);
        }
        if (all.error() != reason) {
            disagree(formula, good, "reasons differ: '" + all.error() + "' / '" + reason + "'");
        }
    } else if (!all) {
        disagree(formula, 0, "only the column evaluator fails: " + all.error());
    }
    const auto values = evaluateFormula(**program, history, 0, good);
    if (!values) {
        disagree(formula, 0, "the draws before the failure fail: " + values.error());
    }
    for (std::size_t i = 0; i < good; ++i) {
        if (noCall[i] == 0 && std::bit_cast<std::uint64_t>((*values)[i]) !=
                                  std::bit_cast<std::uint64_t>(expected[i])) {
            char text[96];
            std::snprintf(text, sizeof text, "values differ: %.17g / %.17g", (*values)[i],
                          expected[i]);
            disagree(formula, i, text);
        }
    }
    // The calls: the column fold of the back-test against the one-value fold of the pages.
    std::vector<std::uint8_t> red(good);
    std::vector<std::uint8_t> blue(good);
    foldCalls(values->data(), good, red.data(), blue.data());
    for (std::size_t i = 0; i < good; ++i) {
        const std::int64_t whole = wholePartWithAllowance(expected[i]);
        if (noCall[i] != 0) {
            continue;
        }
        if (red[i] != redFold(whole) || blue[i] != blueFold(whole)) {
            char text[128];
            std::snprintf(text, sizeof text, "calls of %.17g differ: red %d / %d, blue %d / %d",
                          expected[i], red[i], redFold(whole), blue[i], blueFold(whole));
            disagree(formula, i, text);
        }
    }
    // The back-test's calls (on 32-bit whole numbers where the formula stays on them) against
    // the same fold.
    std::vector<std::uint8_t> backtestRed(good);
    std::vector<std::uint8_t> backtestBlue(good);
    if (const Status called =
            (*program)->callsOf(history, 0, good, backtestRed.data(), backtestBlue.data());
        !called) {
        disagree(formula, 0, "the back-test's calls fail: " + called.error());
    }
    for (std::size_t i = 0; i < good; ++i) {
        if (noCall[i] == 0 && (backtestRed[i] != red[i] || backtestBlue[i] != blue[i])) {
            char text[128];
            std::snprintf(text, sizeof text,
                          "back-test calls of %.17g differ: red %d / %d, blue %d / %d", expected[i],
                          backtestRed[i], red[i], backtestBlue[i], blue[i]);
            disagree(formula, i, text);
        }
    }
    // The newest draws read straight from the text: a value exactly where the program has one.
    // A formula that may make no call of its own is never brought forward that way.
    for (std::size_t count = 1; count <= kMostNewestDraws && !mayMakeOwnNoCalls(formula); ++count) {
        const auto quick = newestDrawValues(formula, history, count);
        if (quick.has_value() != (count <= good)) {
            disagree(formula, count,
                     quick ? "only the text way has values" : "only the program has values");
        }
        if (quick && quick->lag != (*program)->lag()) {
            disagree(formula, 0, "the text way reads another depth of earlier draws");
        }
        for (std::size_t j = 0; quick && j < count; ++j) {
            if (std::bit_cast<std::uint64_t>(quick->values[j]) !=
                std::bit_cast<std::uint64_t>(expected[j])) {
                disagree(formula, j, "the text way's value differs");
            }
        }
    }
}

}  // namespace
}  // namespace strikeout

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    strikeout::compare(text);
    // The program reads "%" as mod before it compiles a formula.
    if (text.find('%') != std::string_view::npos) {
        strikeout::compare(strikeout::modRewrite(text));
    }
    return 0;
}

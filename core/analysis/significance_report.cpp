#include "core/analysis/significance_report.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "core/analysis/analysis_messages.h"
#include "core/analysis/chance_model.h"
#include "core/backtest/backtest_report.h"
#include "core/common/file_failure.h"
#include "core/common/json_text.h"
#include "core/common/number_text.h"
#include "core/common/os_files.h"

namespace strikeout {
namespace {

// The counts of one colour's judged calls as a key: calls, right and broad ones.
// The kinds' codes (FormulaKind::code) are below this.
constexpr long long kKindCodes = FormulaKind::kCodeTypes * (kMostClassWidth + 1);

long long countsKey(const CallCounts& counts) {
    return (static_cast<long long>(counts.judged) * 100000 + counts.broad) * 10000000 +
           counts.right;
}

// The JSON fields of one colour, for formulas of one kind. A library shares the number of
// calls and has few distinct counts of right calls and run lengths, so each piece of text is
// worked out once: prime() works out what a formula needs, then text() only reads, from any
// number of threads.
class ColourFields {
public:
    explicit ColourFields(const CallRule& rule) : rule_(rule), p0_(chanceOfCall(rule, 1)) {}

    // The p-value of the counts.
    double pValue(const CallCounts& counts) {
        const long long k = countsKey(counts);
        auto found = pValues_.find(k);
        if (found == pValues_.end()) {
            const double p = rightCallsPValue(rule_, counts);
            found =
                pValues_
                    .emplace(k, std::make_pair(p, ", \"calls\": " + integerText(counts.judged) +
                                                      ", \"right\": " + integerText(counts.right) +
                                                      ", \"chance\": " +
                                                      realText(meanChance(rule_, counts) * 100) +
                                                      ", \"p_value\": " + realText(p)))
                    .first;
        }
        return found->second.first;
    }

    // Equal p-values have equal q-values, so the q-value's text is kept by the counts too.
    void prime(const CallCounts& counts, int longestRight, int longestWrong,
               std::optional<double> q) {
        pValue(counts);
        runPiece(rightRuns_, counts.judged, longestRight, p0_, "longest_right_p");
        runPiece(wrongRuns_, counts.judged, longestWrong, 1 - p0_, "longest_wrong_p");
        if (q && qValues_.find(countsKey(counts)) == qValues_.end()) {
            qValues_.emplace(countsKey(counts), ", \"q_value\": " + realText(*q));
        }
    }

    std::string text(const CallCounts& counts, int longestRight, int longestWrong) const {
        std::string fields = pValues_.at(countsKey(counts)).second;
        fields += rightRuns_.at(key(counts.judged, longestRight));
        fields += wrongRuns_.at(key(counts.judged, longestWrong));
        return fields;
    }

    // The q-value member of counts primed with one.
    const std::string& qText(const CallCounts& counts) const {
        return qValues_.at(countsKey(counts));
    }

    // How many texts are kept.
    std::size_t size() const {
        return pValues_.size() + rightRuns_.size() + wrongRuns_.size() + qValues_.size();
    }

private:
    using Texts = std::unordered_map<long long, std::string>;

    static long long key(long long calls, long long value) { return calls * 10000000 + value; }

    // Where the calls' chances differ (tail kills) the run's chance depends on their order,
    // which the counts do not keep: null.
    void runPiece(Texts& texts, long long calls, int length, double p, const char* name) const {
        const long long k = key(calls, length);
        if (texts.find(k) == texts.end()) {
            texts.emplace(k,
                          std::string(", \"") + name + "\": " +
                              (oneChancePerCall(rule_) ? realText(longestRunTail(calls, length, p))
                                                       : std::string("null")));
        }
    }

    CallRule rule_;
    double p0_;  // the chance of a call when every call has the same
    std::unordered_map<long long, std::pair<double, std::string>> pValues_;
    Texts rightRuns_;
    Texts wrongRuns_;
    Texts qValues_;
};

// The fields of both colours for each kind, made when a kind is first met.
class KindFields {
public:
    // The fields of a result's kind, in its game (one game to a report).
    ColourFields& red(const BacktestResult& r) { return of(r.kind, *r.game).first; }
    ColourFields& blue(const BacktestResult& r) { return of(r.kind, *r.game).second; }
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& fields : byKind_) {
            n += fields ? fields->first.size() + fields->second.size() : 0;
        }
        return n;
    }
    void clear() {
        for (auto& fields : byKind_) {
            fields.reset();
        }
    }

private:
    std::pair<ColourFields, ColourFields>& of(FormulaKind kind, const Game& game) {
        auto& fields = byKind_[static_cast<std::size_t>(kind.code())];
        if (!fields) {
            fields.emplace(ColourFields(CallRule::red(kind).of(game)),
                           ColourFields(CallRule::blue(BlueMode::SingleNumber, kind).of(game)));
        }
        return *fields;
    }

    // By the kind's code (FormulaKind::code: below 16 times one more than the widest width).
    std::array<std::optional<std::pair<ColourFields, ColourFields>>, kKindCodes> byKind_;
};

// Runs work(begin, end) over [0, count) on this thread and, for a long list, one more.
void inTwoHalves(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work) {
    const std::size_t middle = count / 2;
    if (count < 2048 || std::thread::hardware_concurrency() < 2) {
        work(0, count);
        return;
    }
    std::optional<std::jthread> helper;
    try {
        helper.emplace(work, middle, count);
    } catch (const std::system_error&) {
        work(middle, count);
    }
    work(0, middle);
}

std::string percentText(double percent) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f%%", percent);
    return buffer;
}

// The member "forward" of a colour's object: the calls judged since the formula was added, the
// right ones, their exact accuracy (percent, two decimals) and the p-value of so many right calls
// under chance; every field null when the issue it was added at is unknown.
void appendForwardJson(std::string& out, const ForwardRecord& forward, const CallCounts& calls,
                       const CallRule& rule) {
    if (!forward.known()) {
        out +=
            ", \"forward\": {\"since\": null, \"calls\": null, \"right\": null, "
            "\"accuracy\": null, \"p_value\": null}";
        return;
    }
    out += ", \"forward\": {\"since\": ";
    out += jsonString(forward.since);
    out += ", \"calls\": ";
    out += integerText(calls.judged);
    out += ", \"right\": ";
    out += integerText(calls.right);
    out += ", \"accuracy\": ";
    if (calls.judged > 0) {
        out += realText(std::round(exactAccuracy(calls) * 100) / 100);
    } else {
        out += "null";
    }
    out += ", \"p_value\": ";
    out += realText(rightCallsPValue(rule, calls));
    out += '}';
}

// Whether so many right calls would be rare under chance.
std::string judgement(double p) {
    return p < 0.05 ? analysis_messages::kBetterThanChance : analysis_messages::kLikeChance;
}

}  // namespace

std::string probabilityText(double p) {
    // printf's "p=%.2g", without its cost.
    char buffer[32] = "p=";
    const auto end =
        std::to_chars(buffer + 2, buffer + sizeof buffer, p, std::chars_format::general, 2).ptr;
    return std::string(buffer, end);
}

std::string significanceReport(const std::vector<std::string>& formulas,
                               const std::vector<Result<BacktestResult>>& results, bool json,
                               bool qValues) {
    const std::size_t count = std::min(formulas.size(), results.size());
    KindFields fields;
    std::vector<std::size_t> accepted;  // indices of the accepted formulas
    std::vector<double> redP;
    std::vector<double> blueP;
    for (std::size_t i = 0; i < count; ++i) {
        if (results[i]) {
            const BacktestResult& r = *results[i];
            accepted.push_back(i);
            redP.push_back(fields.red(r).pValue(r.redCalls));
            blueP.push_back(fields.blue(r).pValue(r.blueCalls));
        }
    }
    if (!json) {
        std::string out;
        for (std::size_t i = 0, a = 0; i < count; ++i) {
            if (results[i]) {
                out += backtestLine(formulas[i], results[i], " " + probabilityText(redP[a]),
                                    " " + probabilityText(blueP[a])) +
                       "\n";
                ++a;
            } else {
                out += backtestLine(formulas[i], results[i]) + "\n";
            }
        }
        return out;
    }
    std::vector<double> redQ;
    std::vector<double> blueQ;
    if (qValues) {
        redQ = benjaminiHochberg(redP);
        blueQ = benjaminiHochberg(blueP);
    }
    for (std::size_t a = 0; a < accepted.size(); ++a) {
        const BacktestResult& r = *results[accepted[a]];
        fields.red(r).prime(r.redCalls, r.red.longestRight, r.red.longestWrong,
                            qValues ? std::optional(redQ[a]) : std::nullopt);
        fields.blue(r).prime(r.blueCalls, r.blue.longestRight, r.blue.longestWrong,
                             qValues ? std::optional(blueQ[a]) : std::nullopt);
    }
    // Each object is independent of the others now: a long library is written on two threads.
    std::vector<std::string> objects(count);
    inTwoHalves(count, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            if (!results[i]) {
                objects[i] = backtestJson(formulas[i], results[i]);
                continue;
            }
            const BacktestResult& r = *results[i];
            const ColourFields& red = fields.red(r);
            const ColourFields& blue = fields.blue(r);
            if (!qValues) {
                objects[i] =
                    backtestJson(formulas[i], results[i],
                                 red.text(r.redCalls, r.red.longestRight, r.red.longestWrong),
                                 blue.text(r.blueCalls, r.blue.longestRight, r.blue.longestWrong));
                continue;
            }
            // A library's report: each colour's forward record, then its q-value.
            std::string redFields = red.text(r.redCalls, r.red.longestRight, r.red.longestWrong);
            appendForwardJson(redFields, r.forward, r.forward.red,
                              CallRule::red(r.kind).of(*r.game));
            redFields += red.qText(r.redCalls);
            std::string blueFields =
                blue.text(r.blueCalls, r.blue.longestRight, r.blue.longestWrong);
            appendForwardJson(blueFields, r.forward, r.forward.blue,
                              CallRule::blue(BlueMode::SingleNumber, r.kind).of(*r.game));
            blueFields += blue.qText(r.blueCalls);
            objects[i] = backtestJson(formulas[i], results[i], redFields, blueFields);
        }
    });
    return backtestJsonArray(objects);
}

LibraryJsonSpool::~LibraryJsonSpool() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

Status LibraryJsonSpool::open() {
    int error = 0;
    file_ = openAnonymousFile(error);
    if (file_ == nullptr) {
        return Error{std::string(analysis_messages::kSpoolFailed) + systemReason(error)};
    }
    return success();
}

void LibraryJsonSpool::appendSpooled(std::string& out, std::string_view formula,
                                     const Result<BacktestResult>& result) {
    if (!result) {
        out += backtestJson(formula, result);
        out += '\n';
        return;
    }
    // Each thread keeps the texts it has worked out: a library has few distinct counts.
    thread_local KindFields fields;
    if (fields.size() > 100000) {
        fields.clear();  // a bound on the memory
    }
    const BacktestResult& r = *result;
    ColourFields& red = fields.red(r);
    ColourFields& blue = fields.blue(r);
    red.prime(r.redCalls, r.red.longestRight, r.red.longestWrong, std::nullopt);
    blue.prime(r.blueCalls, r.blue.longestRight, r.blue.longestWrong, std::nullopt);
    // JSON text holds no line break of its own (strings escape it): each q-value goes where a
    // colour's object is broken, so the object is three lines here.
    std::string redFields = red.text(r.redCalls, r.red.longestRight, r.red.longestWrong);
    appendForwardJson(redFields, r.forward, r.forward.red, CallRule::red(r.kind).of(*r.game));
    std::string blueFields = blue.text(r.blueCalls, r.blue.longestRight, r.blue.longestWrong);
    appendForwardJson(blueFields, r.forward, r.forward.blue,
                      CallRule::blue(BlueMode::SingleNumber, r.kind).of(*r.game));
    out += backtestJson(formula, result, redFields + '\n', blueFields + '\n');
    out += '\n';
}

std::uint32_t LibraryJsonSpool::Pairs::add(const CallCounts& calls, const CallRule& rule) {
    // The kind's place below the counts' key (judged counts below 10^4 keep it within 2^63).
    const std::int64_t key = countsKey(calls) * kKindCodes + rule.kind.code();
    auto [found, added] = index.try_emplace(key, static_cast<std::uint32_t>(pValues.size()));
    if (added) {
        pValues.push_back(rightCallsPValue(rule, calls));
        counts.push_back(0);
    }
    ++counts[found->second];
    return found->second;
}

// The Benjamini–Hochberg q-value of each pair, as benjaminiHochberg gives it to every formula
// with that pair: among equal p-values the largest rank decides, so counts serve for the list.
std::vector<std::string> LibraryJsonSpool::Pairs::qTexts(std::uint64_t accepted) const {
    std::vector<std::uint32_t> order(pValues.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return pValues[a] < pValues[b]; });
    std::vector<std::uint64_t> lastRank(order.size());
    std::uint64_t rank = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        rank += counts[order[k]];
        lastRank[k] = rank;
    }
    std::vector<std::string> texts(pValues.size());
    double running = 1;
    for (std::size_t k = order.size(); k-- > 0;) {
        const std::uint32_t i = order[k];
        running = std::min(
            running, pValues[i] * static_cast<double>(accepted) / static_cast<double>(lastRank[k]));
        texts[i] = ", \"q_value\": " + realText(running);
    }
    return texts;
}

void LibraryJsonSpool::note(const Result<BacktestResult>& result) {
    if (!result) {
        outcomes_.push_back(kRejected);
        outcomes_.push_back(kRejected);
        return;
    }
    outcomes_.push_back(red_.add(result->redCalls, CallRule::red(result->kind).of(*result->game)));
    outcomes_.push_back(blue_.add(
        result->blueCalls, CallRule::blue(BlueMode::SingleNumber, result->kind).of(*result->game)));
    ++accepted_;
}

Status LibraryJsonSpool::write(std::string_view texts) {
    if (file_ == nullptr) {
        return Error{std::string(analysis_messages::kSpoolFailed) +
                     analysis_messages::kSpoolNotOpen};
    }
    if (std::fwrite(texts.data(), 1, texts.size(), file_) != texts.size()) {
        return Error{std::string(analysis_messages::kSpoolFailed) + systemReason(errno)};
    }
    return success();
}

Status LibraryJsonSpool::report(std::ostream& out) {
    if (file_ == nullptr) {
        return Error{std::string(analysis_messages::kSpoolFailed) +
                     analysis_messages::kSpoolNotOpen};
    }
    if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
        return Error{std::string(analysis_messages::kSpoolFailed) + systemReason(errno)};
    }
    const std::vector<std::string> redQ = red_.qTexts(accepted_);
    const std::vector<std::string> blueQ = blue_.qTexts(accepted_);
    const std::size_t count = outcomes_.size() / 2;
    std::string line;
    std::string text;
    // The next line of the spool, without its line break.
    const auto next = [&]() -> std::string_view {
        line.clear();
        char chunk[4096];
        while (std::fgets(chunk, sizeof chunk, file_) != nullptr) {
            line += chunk;
            if (line.back() == '\n') {
                line.pop_back();
                break;
            }
        }
        return line;
    };
    bool whole = true;
    text = count == 0 ? "[]\n" : "[\n";
    for (std::size_t i = 0; i < count && whole; ++i) {
        text += "  ";
        const std::string_view first = next();
        whole = !first.empty();
        text += first;
        if (outcomes_[2 * i] != kRejected) {
            text += redQ[outcomes_[2 * i]];
            const std::string_view second = next();
            text += second;
            text += blueQ[outcomes_[2 * i + 1]];
            const std::string_view third = next();
            text += third;
            whole = whole && !second.empty() && !third.empty();
        }
        text += i + 1 < count ? ",\n" : "\n]\n";
        if (text.size() >= (1U << 16) || i + 1 == count) {
            out << text;
            text.clear();
        }
    }
    if (!whole) {
        return Error{std::string(analysis_messages::kSpoolFailed) + analysis_messages::kSpoolCut};
    }
    out << text << std::flush;
    return success();
}

std::string significanceLine(std::string_view formula, const Result<BacktestResult>& result) {
    std::string line;
    appendSignificanceLine(line, formula, result);
    return line;
}

void appendSignificanceLine(std::string& out, std::string_view formula,
                            const Result<BacktestResult>& result) {
    if (!result) {
        appendBacktestLine(out, formula, result);
        return;
    }
    // A library shares its number of calls and has few distinct counts of right ones: each
    // thread works out a p-value once.
    thread_local std::unordered_map<long long, double> known;
    const auto pValue = [](const CallCounts& counts, const CallRule& rule) {
        const long long key = (countsKey(counts) * kKindCodes + rule.kind.code()) * 2 +
                              (rule.ball == Ball::Red ? 0 : 1);
        if (known.size() > 100000) {
            known.clear();  // a bound on the memory; a library needs far fewer
        }
        auto [found, added] = known.try_emplace(key, 0.0);
        if (added) {
            found->second = rightCallsPValue(rule, counts);
        }
        return found->second;
    };
    const double red = pValue(result->redCalls, CallRule::red(result->kind).of(*result->game));
    const double blue = pValue(
        result->blueCalls, CallRule::blue(BlueMode::SingleNumber, result->kind).of(*result->game));
    std::string redExtra = " ";
    redExtra += probabilityText(red);
    std::string blueExtra = " ";
    blueExtra += probabilityText(blue);
    appendBacktestLine(out, formula, result, redExtra, blueExtra);
}

std::string significanceStatus(const BacktestResult& result) {
    RunTailTable tails;
    const FormulaSignificance s = significanceOf(result, tails);
    return std::string(result.game->words.red) + " " + probabilityText(s.red.pValue) +
           judgement(s.red.pValue) + "，" + std::string(result.game->words.blue) + " " +
           probabilityText(s.blue.pValue) + judgement(s.blue.pValue) +
           analysis_messages::kChanceRight + percentText(s.red.chance) + " / " +
           percentText(s.blue.chance);
}

}  // namespace strikeout

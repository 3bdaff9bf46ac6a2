// strikeout-cli mine: generate many formulas, rank them on the older draws, and judge the best
// on the newest draws, which took no part in choosing them. With --part K/N it mines one shard
// of that run and writes what mine-merge needs.

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/option_checks.h"
#include "core/calls/call_rule.h"
#include "core/common/file_bytes.h"
#include "core/common/formula_kind.h"
#include "core/history/draw_history.h"
#include "core/mining/formula_mining.h"
#include "core/mining/mined_library.h"
#include "core/mining/mining_report.h"
#include "core/mining/mining_shard.h"
#include "core/mining/shard_file.h"
#include "core/prediction/page_choices.h"

namespace strikeout::cli {
namespace {

// The --rank check is built from kMiningRankWords, so the words it accepts follow that table.
std::vector<std::string> rankWords() {
    std::vector<std::string> words;
    for (const MiningRankWord& r : kMiningRankWords) {
        words.emplace_back(r.word);
    }
    return words;
}

// Only --leaves and --count have no usable default and are required. The mode starts as the first
// blue-mode text. `part` and `out` stay empty unless a shard run is asked for.
struct MineCommandOptions {
    std::string page = "red";
    FormulaKind kind = FormulaKind::Number;
    std::string mode{kBlueModeTexts[0]};
    int leaves = 3;
    long long count = 100'000;
    std::uint64_t seed = 1;
    int holdout = 300;
    int top = 50;
    std::string rank = "p";
    int threads = 0;
    bool json = false;
    bool add = false;
    std::string part;  // K/N; empty: the whole run
    std::string out;   // the shard's file
};

// Used for option combinations that CLI11's checks do not express. It prints the message and the
// pointer to help, then returns the usage exit code.
int usageError(const std::string& message) {
    std::cerr << "strikeout-cli: " << message << '\n' << kSeeHelp << '\n';
    return kUsageError;
}

// "K/N" with 1 <= K <= N <= kMostShards.
std::optional<std::pair<int, int>> partOf(const std::string& text) {
    int k = 0;
    int n = 0;
    char rest = 0;
    if (text.find_first_not_of("0123456789/") != std::string::npos ||
        std::sscanf(text.c_str(), "%d/%d%c", &k, &n, &rest) != 2 || n < 1 || n > kMostShards ||
        k < 1 || k > n) {
        return std::nullopt;
    }
    return std::pair{k, n};
}

int runMineShard(const DrawHistory& history, const MiningSettings& settings,
                 const MineCommandOptions& options, const MiningOptions& run) {
    // runMine has already rejected a --part that partOf refuses, so dereferencing here cannot meet
    // an empty optional.
    const auto [part, parts] = *partOf(options.part);
    const auto shard = mineShard(history, settings, part, parts, run);
    if (!shard) {
        return userError(shard.error());
    }
    const std::string text = shardJson(*shard);
    // The file is written before anything reaches standard output, so a failed write returns an
    // error with no JSON printed. With both --out and --json, the same text goes to both.
    if (!options.out.empty()) {
        if (auto written = writeFileBytes(options.out, text); !written) {
            return userError(written.error());
        }
    }
    if (options.json) {
        std::cout << text;
    }
    return kSuccess;
}

// Every check on option combinations runs before the database is opened, so a usage error reads
// nothing. The database is writable only with --add.
int runMine(const GlobalOptions& global, const MineCommandOptions& options) {
    MiningSettings settings;
    settings.rule.ball = options.page == "red" ? Ball::Red : Ball::Blue;
    settings.rule.blueMode =
        choiceOf(kBlueModeChoices, options.mode).value_or(BlueMode::SingleNumber);
    settings.rule.kind = options.kind;
    if (!kindFitsMode(settings.rule)) {
        return usageError(kindNeedsNumbers(settings.rule.kind));
    }
    if (!options.part.empty() && !partOf(options.part)) {
        return usageError("--part：'" + options.part + "' 不是 K/N（N 是 1 到 " +
                          std::to_string(kMostShards) + "，K 是 1 到 N）");
    }
    if (!options.part.empty() && !options.json && options.out.empty()) {
        return usageError("--part 要有 --json 或 --out FILE：分片的结果写到哪里");
    }
    if (options.part.empty() && !options.out.empty()) {
        return usageError("--out 只用于 --part：一次完整的挖掘直接输出结果");
    }
    if (!options.part.empty() && options.add) {
        return usageError("--add 不能与 --part 同用：合并分片后才有要加入的公式");
    }
    settings.leaves = options.leaves;
    settings.count = options.count;
    settings.seed = options.seed;
    settings.holdout = options.holdout;
    settings.top = options.top;
    settings.rank = miningRankOfWord(options.rank).value_or(MiningRank::PValue);
    Database db;
    const DrawHistoryPtr history =
        openHistory(global, db, options.add ? Access::ReadWrite : Access::ReadOnly);
    if (!history) {
        return kUserError;
    }
    // Needs the game, which is known only once the history is open.
    if (settings.rule.byClass() && !judgesBlueClass(history->game())) {
        return usageError(kClassNeedsOneBack);
    }
    MiningOptions run;
    run.threads = options.threads;
    // Progress is shown only on a terminal. '\r' rewrites one line, and the newline comes when
    // done reaches total.
    if (stderrIsTerminal()) {
        run.progress = [](long long done, long long total) {
            std::cerr << '\r' << done << '/' << total << (done == total ? "\n" : "") << std::flush;
        };
    }
    // A shard run returns here and never reaches the full mining or --add.
    if (!options.part.empty()) {
        return runMineShard(*history, settings, options, run);
    }
    const auto result = mineFormulas(*history, settings, run);
    if (!result) {
        return userError(result.error());
    }
    // The results are printed before storing, so they still appear when --add fails with a storage
    // error.
    std::cout << (options.json ? miningJson(*result) : miningLines(*result));
    if (!options.add) {
        return kSuccess;
    }
    std::vector<std::string> formulas;
    for (const MinedFormulaResult& mined : result->top) {
        formulas.push_back(mined.formula);
    }
    // Only the kept top formulas are stored, together with the last draw used in training and the
    // rule's kind.
    const auto added =
        addMinedFormulas(db, *history, formulas, result->trainedThrough, settings.rule.kind);
    if (!added) {
        return storageError("挖掘出的公式没有存入公式库：" + added.error());
    }
    // The JSON on standard output stays one object; the note goes beside it.
    (options.json ? std::cerr : std::cout) << minedAdditionText(*added) << '\n';
    return kSuccess;
}

}  // namespace

// Defaults are shown in help through capture_default_str, except for --leaves and --count, which
// are required.
void addMineCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto mine = std::make_shared<MineCommandOptions>();
    CLI::App* command = app.add_subcommand(
        "mine",
        "generate formulas, keep the best on the older draws and judge them on the newest "
        "draws, which took no part in choosing them");
    command->add_option("--page", mine->page, "red or blue")
        ->check(CLI::IsMember({"red", "blue"}))
        ->capture_default_str();
    addKindOption(command, mine->kind);
    command->add_option("--mode", mine->mode, "blue call mode: 单码, 单双 or 大小")
        ->check(
            CLI::IsMember(std::vector<std::string>(kBlueModeTexts.begin(), kBlueModeTexts.end())))
        ->capture_default_str();
    command->add_option("--leaves", mine->leaves, "formulas of 1 to this many leaves (1-12)")
        ->check(wholeNumberFrom(1, kMaxLeaves))
        ->required();
    command
        ->add_option("--count", mine->count,
                     "candidates to generate (every formula when there are no more than this)")
        ->check(wholeNumberFrom(1, kMostCandidates))
        ->required();
    command->add_option("--seed", mine->seed, "seed of the sampling")->capture_default_str();
    command->add_option("--holdout", mine->holdout, "newest draws kept out of training")
        ->check(wholeNumberFrom(1))
        ->capture_default_str();
    command->add_option("--top", mine->top, "formulas kept")
        ->check(wholeNumberFrom(1, kMostMinedTop))
        ->capture_default_str();
    command
        ->add_option("--rank", mine->rank, "rank by p (p-value), accuracy or longest (right run)")
        ->check(CLI::IsMember(rankWords()))
        ->capture_default_str();
    addThreadsOption(command, mine->threads);
    command->add_flag("--json", mine->json, "one JSON object");
    command->add_flag("--add", mine->add,
                      "store the kept formulas in the library, verified over the whole history");
    // Only the type name is set here; the K/N form and its range are checked in runMine through
    // partOf.
    command
        ->add_option("--part", mine->part,
                     "mine only shard K of N of these candidates and write what mine-merge needs "
                     "(with --json or --out)")
        ->type_name("K/N");
    command->add_option("--out", mine->out, "with --part: write the shard to this file")
        ->type_name("FILE");
    command->callback(
        [&run, &options, mine] { run = [&options, mine] { return runMine(options, *mine); }; });
}

}  // namespace strikeout::cli

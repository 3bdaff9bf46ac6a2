// strikeout-cli mine-merge: merges the shards that mine --part wrote into the result one mine
// run gives, hold-out and verdict worked out on the database's draws.

#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "core/common/file_bytes.h"
#include "core/history/draw_history.h"
#include "core/mining/mining_report.h"
#include "core/mining/mining_shard.h"
#include "core/mining/shard_file.h"

namespace strikeout::cli {
namespace {

struct MineMergeOptions {
    std::vector<std::string> files;
    bool json = false;
};

int runMineMerge(const GlobalOptions& global, const MineMergeOptions& options) {
    std::vector<MiningShard> shards;
    for (const std::string& file : options.files) {
        auto bytes = readFileBytes(file, kShardFile);
        if (!bytes) {
            return userError(bytes.error());
        }
        auto shard = parseShard(*bytes);
        if (!shard) {
            return userError(file + " 不是挖掘分片：" + shard.error());
        }
        shards.push_back(std::move(*shard));
    }
    Database db;
    const DrawHistoryPtr history = openHistory(global, db, Access::ReadOnly);
    if (!history) {
        return kUserError;
    }
    const auto result = mergeShards(*history, shards, options.files);
    if (!result) {
        return userError(result.error());
    }
    std::cout << (options.json ? miningJson(*result) : miningLines(*result));
    return kSuccess;
}

}  // namespace

void addMineMergeCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto merge = std::make_shared<MineMergeOptions>();
    CLI::App* command = app.add_subcommand(
        "mine-merge",
        "merge the shards of mine --part K/N (each once, any order) into the result of one mine "
        "run, judged on the newest draws of the database");
    command->add_option("FILE", merge->files, "the shard files, one for each K of 1..N")
        ->required()
        ->type_name("FILE");
    command->add_flag("--json", merge->json, "one JSON object");
    command->footer("Example:\n  strikeout-cli mine-merge shard-1.json shard-2.json shard-3.json");
    command->callback([&run, &options, merge] {
        run = [&options, merge] { return runMineMerge(options, *merge); };
    });
}

}  // namespace strikeout::cli

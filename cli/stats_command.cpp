// strikeout-cli stats: the statistics text of a result text, with its "\r\n" line ends.

#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "core/common/game_rules.h"
#include "core/prediction/result_statistics.h"

namespace strikeout::cli {
namespace {

struct StatsOptions {
    std::string page = "red";
    std::string resultText;
};

}  // namespace

void addStatsCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto stats = std::make_shared<StatsOptions>();
    CLI::App* command =
        app.add_subcommand("stats", "count the calls of a result text such as \"5,12,5,\"");
    command->add_option("--page", stats->page, "red or blue")
        ->check(CLI::IsMember({"red", "blue"}))
        ->capture_default_str();
    command->add_option("text", stats->resultText, "the result text")->required();
    command->callback([&run, &options, stats] {
        run = [&options, stats] {
            const Ball ball = stats->page == "red" ? Ball::Red : Ball::Blue;
            // A tail kill names the balls of the game --game names (双色球 without it).
            const Game* game = gameOfWord(options.game);
            // The text keeps its "\r\n" line ends; the output ends with a line end.
            const std::string text =
                statisticsText(ball, stats->resultText, game != nullptr ? *game : kShuangseqiu);
            std::cout << text << (text.ends_with('\n') ? "" : "\r\n");
            return static_cast<int>(kSuccess);
        };
    });
}

}  // namespace strikeout::cli

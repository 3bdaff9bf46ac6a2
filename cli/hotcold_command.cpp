// strikeout-cli hotcold: how often each number came up in one ball position, as the
// formula-management page lists it ("number,count" lines).

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "core/db/hot_cold.h"

namespace strikeout::cli {
namespace {

struct HotColdOptions {
    std::string position;
    std::string kind;
    std::string take = "所有";
};

template <class Choices>
std::vector<std::string> choiceTexts(const Choices& choices) {
    std::vector<std::string> texts;
    for (const auto& choice : choices) {
        texts.emplace_back(choice.text);
    }
    return texts;
}

// Every game's positions: the database's game, known once it is open, offers its own.
std::vector<std::string> everyPosition() {
    std::vector<std::string> texts;
    for (const Game* game : kGames) {
        for (const PositionChoice& choice : positionChoices(*game)) {
            if (std::find(texts.begin(), texts.end(), choice.text) == texts.end()) {
                texts.emplace_back(choice.text);
            }
        }
    }
    return texts;
}

int runHotCold(const GlobalOptions& global, const HotColdOptions& options) {
    Database db;
    if (!openDatabase(global, db, Access::ReadOnly)) {
        return kUserError;
    }
    const Game& game = db.game();
    auto query = hotColdQueryFromTexts(options.position, options.kind, options.take, game);
    if (!query) {
        std::string offered;
        for (const PositionChoice& choice : positionChoices(game)) {
            offered += (offered.empty() ? "" : "、") + std::string(choice.text);
        }
        std::cerr << "strikeout-cli: --position：" << game.name << "没有球位“" << options.position
                  << "”，可选 " << offered << '\n'
                  << kSeeHelp << '\n';
        return kUsageError;
    }
    auto numbers = hotColdNumbers(db, *query);
    if (!numbers) {
        return userError(numbers.error());
    }
    for (const NumberCount& entry : *numbers) {
        std::cout << entry.number << ',' << entry.count << '\n';
    }
    return kSuccess;
}

}  // namespace

void addHotColdCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto hotCold = std::make_shared<HotColdOptions>();
    CLI::App* command = app.add_subcommand(
        "hotcold", "numbers of one ball position by how often they came up (number,count)");
    command
        ->add_option("--position", hotCold->position,
                     "ball position, named as the database's game names it (双色球 蓝, 红1-红6; "
                     "大乐透 后1, 后2, 前1-前5)")
        ->required()
        ->check(CLI::IsMember(everyPosition()));
    command
        ->add_option("--kind", hotCold->kind, "冷: least frequent first; 热: most frequent first")
        ->required()
        ->check(CLI::IsMember(choiceTexts(kKindChoices)));
    command->add_option("--take", hotCold->take, "how many numbers")
        ->capture_default_str()
        ->check(CLI::IsMember(choiceTexts(kTakeChoices)));
    command->callback([&run, &options, hotCold] {
        run = [&options, hotCold] { return runHotCold(options, *hotCold); };
    });
}

}  // namespace strikeout::cli

// strikeout-cli add-draw: adds a draw typed by hand, or changes the stored draw of that issue, as
// the draw-record page's "添加" does, and prints the page's message. The reds are stored smallest
// first, as every source stores them, and the order given is kept as the drawn order unless
// --drawn-order gives another.

#include <algorithm>
#include <iostream>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "core/backtest/backtest.h"
#include "core/common/utf8_text.h"
#include "core/draws/draw_entry.h"
#include "core/ledger/ledger_rejudge.h"

namespace strikeout::cli {
namespace {

struct AddDrawArguments {
    std::string issue;
    std::string date;
    std::array<std::string, 6> reds;
    std::string blue;
    std::string drawnOrder;  // 出1..出6, "4,22,16,31,26,1"; empty: the order the reds are given in
};

constexpr std::size_t kOrderBalls = std::tuple_size_v<decltype(DrawEntry::drawnOrder)>;

// Every game's numbers fill the command's number arguments (r1..r6 and blue), front then back.
constexpr std::size_t kTypedNumbers = std::tuple_size_v<decltype(AddDrawArguments::reds)> + 1;
constexpr bool everyGameFillsTheNumbers() {
    for (const Game* game : kGames) {
        if (static_cast<std::size_t>(game->redsDrawn + game->bluesDrawn) != kTypedNumbers) {
            return false;
        }
    }
    return true;
}
static_assert(everyGameFillsTheNumbers());

// The words of --drawn-order, separated by commas ("," "、") or blanks; full-width forms were
// read as plain ones before.
std::vector<std::string> drawnOrderWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (std::size_t pos = 0; pos <= text.size();) {
        constexpr std::string_view kListComma = "、";
        const bool comma = text.substr(pos).starts_with(kListComma);
        if (pos == text.size() || comma || text[pos] == ',' || text[pos] == ' ') {
            if (!word.empty()) {
                words.push_back(std::move(word));
                word.clear();
            }
            pos += comma ? kListComma.size() : 1;
        } else {
            word += text[pos++];
        }
    }
    return words;
}

int runAddDraw(const GlobalOptions& global, const AddDrawArguments& arguments) {
    Database db;
    if (!openDatabase(global, db)) {
        return kUserError;
    }
    // The numbers are typed front first, then back: 双色球's six reds and its blue, 大乐透's five
    // front numbers and its two back numbers.
    const Game& game = db.game();
    std::vector<std::string> typed(arguments.reds.begin(), arguments.reds.end());
    typed.push_back(arguments.blue);
    const auto fronts = static_cast<std::size_t>(game.redsDrawn);
    DrawEntry entry{arguments.issue, arguments.date, {}, typed[fronts]};
    std::copy_n(typed.begin(), fronts, entry.reds.begin());
    if (game.bluesDrawn > 1) {
        entry.blue2 = typed[fronts + 1];
    }
    const std::vector<std::string> order = drawnOrderWords(arguments.drawnOrder);
    std::copy(order.begin(), order.end(), entry.drawnOrder.begin());
    entry.redOrder = RedOrder::Ascending;
    // The plays of a draw typed again are judged again: as they stood, to tell how many change.
    std::optional<PlaysBeforeChange> plays;
    if (auto check = checkDrawEntry(db, entry); check && check->outcome == EntryOutcome::Changed) {
        plays = playsBeforeChange(db, check->typed.issue);
    }
    std::string why;
    EntryOutcome outcome = EntryOutcome::NotStored;
    // The library's statistics follow the draw in the same transaction.
    const auto refresh = changeDrawsWithLibrary(db, [&]() -> Result<bool> {
        const auto stored = addOrChangeDraw(db, entry, &why);
        if (!stored) {
            return Error{stored.error()};
        }
        outcome = *stored;
        return outcome == EntryOutcome::Added || outcome == EntryOutcome::Changed;
    });
    if (!refresh) {
        return storageError("开奖记录没有存入：" + refresh.error());
    }
    const std::string message(entryMessage(outcome));
    switch (outcome) {
        case EntryOutcome::Added:
        case EntryOutcome::Changed:
            std::cout << message << '\n';
            if (auto said = playsAfterChange(db, plays)) {
                std::cout << *said << '\n';
            }
            if (refresh->verified > 0) {
                std::cerr << refresh->line << '\n';
            }
            return kSuccess;
        case EntryOutcome::Invalid:
            return userError(why.empty() ? message : message + "：" + why);
        case EntryOutcome::NotStored:
            break;
    }
    return userError("开奖记录没有存入数据库");
}

}  // namespace

void addAddDrawCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto arguments = std::make_shared<AddDrawArguments>();
    CLI::App* command =
        app.add_subcommand("add-draw", "add a draw, or change the stored draw of its issue");
    command->add_option("issue", arguments->issue, "the issue number")->required();
    command->add_option("date", arguments->date, "the draw date, YYYY-MM-DD")->required();
    static const char* const kReds[] = {"r1", "r2", "r3", "r4", "r5", "r6"};
    for (std::size_t k = 0; k < arguments->reds.size(); ++k) {
        command
            ->add_option(kReds[k], arguments->reds[k],
                         "a red number, in the order drawn unless --drawn-order gives it "
                         "(stored smallest first as 红1..红6)")
            ->required();
    }
    command->add_option("blue", arguments->blue, "the blue number")->required();
    command
        ->add_option("--drawn-order", arguments->drawnOrder,
                     "the six reds in the order drawn (出1..出6), e.g. 4,22,16,31,26,1")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return drawnOrderWords(text).size() == kOrderBalls
                           ? std::string()
                           : "'" + quotedInput(text) + "' 不是 6 个红球（用逗号隔开）";
            },
            std::string()))
        ->type_name("N,N,N,N,N,N");
    command->callback([&run, &options, arguments] {
        run = [&options, arguments] { return runAddDraw(options, *arguments); };
    });
}

}  // namespace strikeout::cli

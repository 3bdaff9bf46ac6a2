#include "core/db/hot_cold.h"

#include <algorithm>
#include <string>

#include "core/db/record_set.h"

namespace strikeout {
namespace {

// Column of openorder for each BallPosition, in the order of the enum. Only these names ever
// reach the statement text.
constexpr std::array<std::string_view, 8> kPositionColumns = {"蓝",  "红1", "红2", "红3",
                                                              "红4", "红5", "红6", "蓝2"};

// The places of a game's front and back numbers, in drawn order.
constexpr std::array<BallPosition, kMostRedsDrawn> kRedPositions = {
    BallPosition::Red1, BallPosition::Red2, BallPosition::Red3,
    BallPosition::Red4, BallPosition::Red5, BallPosition::Red6};
constexpr std::array<BallPosition, kMostBluesDrawn> kBluePositions = {BallPosition::Blue,
                                                                      BallPosition::Blue2};

template <class Choices>
auto findChoice(const Choices& choices, std::string_view text) -> decltype(&choices[0]) {
    for (const auto& choice : choices) {
        if (choice.text == text) {
            return &choice;
        }
    }
    return nullptr;
}

std::string statementFor(BallPosition position, HotColdKind kind) {
    const std::string column(kPositionColumns[static_cast<std::size_t>(position)]);
    const std::string direction = kind == HotColdKind::Hot ? " DESC" : " ASC";
    // NULL is no number: it is neither counted nor listed. LIMIT -1 lists every group.
    return "SELECT count(" + column + ") AS 次数, " + column + " FROM openorder WHERE " + column +
           " IS NOT NULL GROUP BY " + column + " ORDER BY count(" + column + ")" + direction +
           ", " + column + " ASC LIMIT ?";
}

}  // namespace

std::vector<PositionChoice> positionChoices(const Game& game) {
    std::vector<PositionChoice> choices;
    for (std::size_t k = 0; k < static_cast<std::size_t>(game.bluesDrawn); ++k) {
        choices.push_back({game.blueNames[k], kBluePositions[k]});
    }
    for (std::size_t k = 0; k < static_cast<std::size_t>(game.redsDrawn); ++k) {
        choices.push_back({game.redNames[k], kRedPositions[k]});
    }
    return choices;
}

const std::array<KindChoice, 2> kKindChoices = {{
    {"冷", HotColdKind::Cold},
    {"热", HotColdKind::Hot},
}};

const std::array<TakeChoice, 6> kTakeChoices = {{
    {"所有", std::nullopt},
    {"5", 5},
    {"10", 10},
    {"15", 15},
    {"20", 20},
    {"25", 25},
}};

std::optional<HotColdQuery> hotColdQueryFromTexts(std::string_view position, std::string_view kind,
                                                  std::string_view take, const Game& game) {
    std::optional<BallPosition> place;
    for (const PositionChoice& choice : positionChoices(game)) {
        place = choice.text == position ? choice.position : place;
    }
    for (std::size_t k = 0; k < static_cast<std::size_t>(game.redsDrawn); ++k) {
        place = !game.redAliases[k].empty() && game.redAliases[k] == position ? kRedPositions[k]
                                                                              : place;
    }
    for (std::size_t k = 0; k < static_cast<std::size_t>(game.bluesDrawn); ++k) {
        place = !game.blueAliases[k].empty() && game.blueAliases[k] == position ? kBluePositions[k]
                                                                                : place;
    }
    const auto* kindChoice = findChoice(kKindChoices, kind);
    const auto* takeChoice = findChoice(kTakeChoices, take);
    if (!place || !kindChoice || !takeChoice) {
        return std::nullopt;
    }
    return HotColdQuery{*place, kindChoice->kind, takeChoice->take};
}

Result<std::vector<NumberCount>> hotColdNumbers(Database& db, const HotColdQuery& query) {
    RecordSet records(db);
    const std::int64_t limit = query.take ? std::max(*query.take, 0) : -1;
    if (auto opened = records.open(statementFor(query.position, query.kind), {limit}); !opened) {
        return Error{opened.error()};
    }
    std::vector<NumberCount> numbers;
    numbers.reserve(static_cast<std::size_t>(records.rowCount()));
    for (int i = 0; i < records.rowCount(); ++i) {
        NumberCount entry;
        records.readInteger(0, entry.count);
        records.readInteger(1, entry.number);
        numbers.push_back(entry);
        records.next();
    }
    return numbers;
}

}  // namespace strikeout

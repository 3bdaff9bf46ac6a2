#include "core/db/hot_cold.h"

#include <algorithm>
#include <string>

#include "core/db/record_set.h"

namespace strikeout {
namespace {

// Column of openorder for each BallPosition, in the order of the enum. Only these names ever
// reach the statement text.
constexpr std::array<std::string_view, 7> kPositionColumns = {"蓝",  "红1", "红2", "红3",
                                                              "红4", "红5", "红6"};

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

const std::array<PositionChoice, 7> kPositionChoices = {{
    {"蓝", BallPosition::Blue},
    {"红1", BallPosition::Red1},
    {"红2", BallPosition::Red2},
    {"红3", BallPosition::Red3},
    {"红4", BallPosition::Red4},
    {"红5", BallPosition::Red5},
    {"红6", BallPosition::Red6},
}};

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
                                                  std::string_view take) {
    const auto* positionChoice = findChoice(kPositionChoices, position);
    const auto* kindChoice = findChoice(kKindChoices, kind);
    const auto* takeChoice = findChoice(kTakeChoices, take);
    if (!positionChoice || !kindChoice || !takeChoice) {
        return std::nullopt;
    }
    return HotColdQuery{positionChoice->position, kindChoice->kind, takeChoice->take};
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

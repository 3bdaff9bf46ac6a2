#pragma once
// Hot and cold numbers: how often each number came up in one ball position over the whole
// history, most frequent first (hot) or least frequent first (cold).
//
// The position is chosen from a fixed list of column names, never from free text; the texts of
// the choices below are the items the desktop page and the command line offer. A number that
// never came up in the position has no count and is not listed. Equal counts are listed by the
// smaller number first, and a limit of N lists exactly N numbers (ties at the cut are cut too).
// Call from the thread that uses the Database.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/db/database.h"

namespace strikeout {

enum class BallPosition { Blue, Red1, Red2, Red3, Red4, Red5, Red6 };
enum class HotColdKind { Cold, Hot };

struct NumberCount {
    int number = 0;
    int count = 0;

    bool operator==(const NumberCount&) const = default;
};

struct HotColdQuery {
    BallPosition position = BallPosition::Blue;
    HotColdKind kind = HotColdKind::Cold;
    std::optional<int> take;  // nullopt: every number that came up
};

// The choices in the order they are offered: "蓝", "红1".."红6"; "冷", "热"; "所有", "5".."25".
struct PositionChoice {
    std::string_view text;
    BallPosition position;
};
struct KindChoice {
    std::string_view text;
    HotColdKind kind;
};
struct TakeChoice {
    std::string_view text;
    std::optional<int> take;
};
extern const std::array<PositionChoice, 7> kPositionChoices;
extern const std::array<KindChoice, 2> kKindChoices;
extern const std::array<TakeChoice, 6> kTakeChoices;

// The query the three choice texts name; nullopt when any of them is not an offered text.
std::optional<HotColdQuery> hotColdQueryFromTexts(std::string_view position, std::string_view kind,
                                                  std::string_view take);

// The counted numbers of the query, in listing order. Fails when the database is closed or
// rejects the statement.
Result<std::vector<NumberCount>> hotColdNumbers(Database& db, const HotColdQuery& query);

}  // namespace strikeout

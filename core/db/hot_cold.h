#pragma once
// Hot and cold numbers: how often each number came up in one ball position over the whole
// history, most frequent first (hot) or least frequent first (cold).
//
// The position is chosen from the game's fixed list of its numbers' names, never from free text;
// the texts of the choices below are the items the desktop page and the command line offer. A
// number that never came up in the position has no count and is not listed. Equal counts are listed
// by the smaller number first, and a limit of N lists exactly N numbers (ties at the cut are cut
// too). Call from the thread that uses the Database.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/common/game_rules.h"
#include "core/common/result.h"
#include "core/db/database.h"

namespace strikeout {

// 蓝 and 红1..红6 are also the places of another game's numbers (大乐透's 后1, 前1..前5); Blue2 is
// a second back number's (后2).
enum class BallPosition { Blue, Red1, Red2, Red3, Red4, Red5, Red6, Blue2 };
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

// The choices in the order they are offered: the game's back numbers then its front numbers
// ("蓝", "红1".."红6"; 大乐透 "后1", "后2", "前1".."前5"); "冷", "热"; "所有", "5".."25".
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
std::vector<PositionChoice> positionChoices(const Game& game);
extern const std::array<KindChoice, 2> kKindChoices;
extern const std::array<TakeChoice, 6> kTakeChoices;

// The query the three choice texts name; nullopt when any of them is not an offered text. A
// position may also be written as the game's formulas accept it (大乐透's 红1 is its 前1).
std::optional<HotColdQuery> hotColdQueryFromTexts(std::string_view position, std::string_view kind,
                                                  std::string_view take,
                                                  const Game& game = kShuangseqiu);

// The counted numbers of the query, in listing order. Fails when the database is closed or
// rejects the statement.
Result<std::vector<NumberCount>> hotColdNumbers(Database& db, const HotColdQuery& query);

}  // namespace strikeout

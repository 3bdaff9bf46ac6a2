#pragma once
// What the draw-record page shows of one draw's prizes, worked out without Qt: the sales and
// pool lines and one row per grade (name, winners, amount paid per ticket), every text ready to
// show. The grades are those of the game's rule in force at the draw's issue, each followed by
// its 追加 row where the game has 追加 (grades 1 and 2). Unknown values read "未公布"; a grade
// nobody won shows "—" for its amount; the occasional grade (双色球's 福运奖) is listed only for a
// draw that paid it; a draw without prize data shows "本期无奖级数据" and no rows, and a draw
// before every held rule shows its sales and pool and "该期奖级规则未收录".

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/common/game_rules.h"
#include "core/db/prize_table.h"

namespace strikeout {

struct DrawPrizeView {
    std::string summary;                           // sales and pool, one a line
    std::vector<std::array<std::string, 3>> rows;  // grade, winners, 元 per ticket
};

// The column titles of the rows.
inline constexpr std::array<const char*, 3> kPrizeColumns = {"奖级", "中奖注数", "每注奖金(元)"};
inline constexpr const char* kNoPrizeData = "本期无奖级数据";
inline constexpr const char* kUnpublished = "未公布";
inline constexpr const char* kNobodyWon = "—";

// 1234567 → "1,234,567".
std::string groupedNumber(std::int64_t value);

DrawPrizeView drawPrizeView(const std::optional<DrawPrizes>& prizes,
                            const Game& game = kShuangseqiu);

}  // namespace strikeout

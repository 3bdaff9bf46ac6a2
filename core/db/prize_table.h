#pragma once
// Reads and writes of the prize table: what each draw paid. One row per draw with prize data,
// keyed by its issue (期号): sales, pool, and for each grade (1..7 for 双色球, up to 9 for
// 大乐透) the winning tickets and the amount each was paid, and for a game with 追加 the add-on
// winners and amounts of grades 1 and 2. Unknown is nullopt (NULL in the table), never 0: a draw
// without prize data has no row, and a grade nobody won has no amount.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/common/game_rules.h"
#include "core/common/result.h"
#include "core/db/database.h"

namespace strikeout {

struct GradePrize {
    std::optional<std::int64_t> count;   // winning tickets
    std::optional<std::int64_t> amount;  // 元 paid to each, a bonus included

    bool operator==(const GradePrize&) const = default;
};

struct DrawPrizes {
    std::string issue;
    std::optional<std::int64_t> sales;                  // 元
    std::optional<std::int64_t> pool;                   // 元, after the draw
    std::array<GradePrize, kMostPrizeGrades> grades{};  // grades[g - 1]: grade g
    std::array<GradePrize, 2> addOn{};  // addOn[g - 1]: 追加 of grade g (1, 2), a game that has it
    std::string source;                 // whose values: "cwl", "17500", …
    std::string readAt;  // when they were read (UTC "YYYY-MM-DD HH:MM:SS"); empty: unknown

    const GradePrize& grade(int g) const { return grades[static_cast<std::size_t>(g - 1)]; }
    bool operator==(const DrawPrizes&) const = default;
};

// Stores the rows in one transaction, each replacing a stored row of its issue; nothing is
// stored when one fails.
Status storePrizes(Database& db, const std::vector<DrawPrizes>& prizes);
// The stored row of `issue`; nullopt when the draw has no prize data.
Result<std::optional<DrawPrizes>> readPrizes(Database& db, const std::string& issue);
// Every stored row, by issue.
Result<std::map<std::string, DrawPrizes>> readAllPrizes(Database& db);
// The pool before the draw of `issue`: the pool after the stored draw just before it; nullopt
// when there is none or its pool is not known.
Result<std::optional<std::int64_t>> poolBefore(Database& db, const std::string& issue);

}  // namespace strikeout

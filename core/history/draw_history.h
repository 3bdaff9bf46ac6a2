#pragma once
// DrawHistory: every draw of openorder held column by column, newest first, for evaluation.
// Immutable once built; share it between threads through DrawHistoryPtr.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/game_rules.h"
#include "core/common/result.h"
#include "core/db/database.h"
#include "core/db/draw.h"

namespace strikeout {

// The columns a formula can name. Each is worked out once, when the history is built; a value
// the draw lacks (a drawn order the source did not give, a date that cannot be read) is NaN.
namespace draw_columns {
inline constexpr int kBlue = kMostRedsDrawn;  // 0..5 are 红1..红6
inline constexpr int kIssue = 7;              // 期号 as a number
inline constexpr int kDrawnOrder = 8;         // 8..13 are 出1..出6
inline constexpr int kDay = 14;               // 日 1..31
inline constexpr int kMonth = 15;             // 月 1..12
inline constexpr int kYear = 16;              // 年
inline constexpr int kWeekday = 17;           // 星期, 1 Monday .. 7 Sunday
inline constexpr int kSum = 18;               // 和值: the six reds added
inline constexpr int kSpan = 19;              // 跨度: largest red minus smallest
inline constexpr int kAc = 20;                // AC: distinct positive red differences minus 5
inline constexpr int kPrimes = 21;       // 质数个数 (1 counts as prime, as lottery tables do)
inline constexpr int kOdds = 22;         // 奇数个数
inline constexpr int kBigs = 23;         // 大号个数: reds of 17 or more
inline constexpr int kTailSum = 24;      // 尾和: the reds' last digits added
inline constexpr int kConsecutive = 25;  // 连号个数: reds whose successor is drawn too
inline constexpr int kBlue2 = 26;        // 蓝2: a game's second back number (大乐透's 后2)
inline constexpr int kCount = 27;
// x[去年]: column kLastYear + c is column c of the draw whose issue is this one's with the year
// one less (26093 -> 25093, 2026093 -> 2025093); NaN where that draw is not in the history.
inline constexpr int kLastYear = 64;
constexpr bool readsLastYear(int column) {
    return column >= kLastYear;
}
constexpr int baseColumn(int column) {
    return readsLastYear(column) ? column - kLastYear : column;
}
}  // namespace draw_columns

// The places of DrawHistory::ballBytes and tailBytes: the front numbers' (红1..红6), then the back
// numbers' (蓝, 蓝2).
inline constexpr int kFirstBackBall = kMostRedsDrawn;
inline constexpr int kBallPlaces = kMostRedsDrawn + kMostBluesDrawn;

class DrawHistory {
public:
    // draws newest first (as readDraws gives them), of `game`. A number the game does not draw
    // (大乐透's 红6 and 出6, 双色球's 蓝2) reads as missing.
    explicit DrawHistory(const std::vector<Draw>& newestFirst, const Game& game = kShuangseqiu);

    const Game& game() const { return *game_; }
    std::size_t size() const { return issues_.size(); }
    const std::string& issue(std::size_t i) const { return issues_[i]; }
    std::array<int, kMostRedsDrawn> reds(std::size_t i) const;
    int blue(std::size_t i) const { return blue_[i]; }

    // The same balls as bytes (0..5 红1..红6, 6 蓝, 7 蓝2; 0 where the game draws none), for
    // judging calls a column at a time.
    const std::vector<std::uint8_t>& ballBytes(int ball) const {
        return ballBytes_[static_cast<std::size_t>(ball)];
    }

    // The last digits of the same balls (ball % 10), for judging tail kills.
    const std::vector<std::uint8_t>& tailBytes(int ball) const {
        return tailBytes_[static_cast<std::size_t>(ball)];
    }

    // Column access for the evaluator, by the numbers of draw_columns: size() values.
    const double* column(int column) const {
        if (draw_columns::readsLastYear(column)) {
            return lastYearColumns_.data() +
                   static_cast<std::size_t>(column - draw_columns::kLastYear) * size();
        }
        if (column < kBallColumns) {
            return columns_[static_cast<std::size_t>(column)].data();
        }
        return derived_.data() + static_cast<std::size_t>(column - kBallColumns) * size();
    }

    // A column as 32-bit whole numbers with its least and greatest value, for formulas that stay
    // on whole numbers; `values` is null when some value of the column is not a whole number
    // within ±(2^31 - 1) (a missing one included).
    struct WholeColumn {
        const std::int32_t* values = nullptr;
        std::int64_t least = 0;
        std::int64_t greatest = 0;
    };
    WholeColumn wholeColumn(int column) const {
        if (draw_columns::readsLastYear(column)) {
            return {};  // missing where last year's draw is not held
        }
        const WholeRange& range = wholeRanges_[static_cast<std::size_t>(column)];
        if (!range.whole) {
            return {};
        }
        return {whole_.data() + static_cast<std::size_t>(column) * size(), range.least,
                range.greatest};
    }

    // Whether draw i lacks its drawn order (出1..出6 are all NaN then), which draws do (newest
    // first) and how many: a formula reading the drawn order of such a draw makes no call there.
    bool lacksDrawnOrder(std::size_t i) const {
        return std::isnan(column(draw_columns::kDrawnOrder)[i]);
    }
    const std::vector<std::size_t>& withoutDrawnOrder() const { return withoutDrawnOrder_; }
    std::size_t drawsWithoutDrawnOrder() const { return withoutDrawnOrder_.size(); }

    // The draw whose issue is draw i's with the year one less (the issue less 1000, as many
    // digits); none when the history does not hold it.
    std::optional<std::size_t> lastYearOf(std::size_t i) const {
        return lastYear_[i] == kNoDraw ? std::nullopt : std::optional(lastYear_[i]);
    }

    // Index of the first (newest) draw whose issue is <= `issue` in text order; nullopt if none.
    std::optional<std::size_t> indexAtOrBefore(std::string_view issue) const;
    // Index of the draw with exactly this issue.
    std::optional<std::size_t> indexOf(std::string_view issue) const;

private:
    // 红1..红6, 蓝, 期号 each in a vector of their own; the columns worked out from the draws
    // (drawn order, date, statistics) one after another in derived_, one block apart from the
    // columns that nearly every formula reads.
    static constexpr int kBallColumns = 8;

    void addDerivedColumns(const Draw& draw, std::size_t index);
    void addWholeColumns();
    void addLastYearColumns();

    static constexpr std::size_t kNoDraw = static_cast<std::size_t>(-1);

    std::vector<std::string> issues_;
    std::vector<int> blue_;
    std::vector<std::array<int, kMostRedsDrawn>> reds_;
    std::array<std::vector<double>, kBallColumns> columns_;
    std::vector<double> derived_;
    const Game* game_;
    std::array<std::vector<std::uint8_t>, kBallPlaces> ballBytes_;
    std::array<std::vector<std::uint8_t>, kBallPlaces> tailBytes_;
    std::vector<std::int32_t> whole_;  // every whole column, one after another
    struct WholeRange {
        bool whole = false;
        std::int64_t least = 0;
        std::int64_t greatest = 0;
    };
    std::array<WholeRange, draw_columns::kCount> wholeRanges_{};
    std::vector<std::size_t> withoutDrawnOrder_;
    std::vector<std::size_t> lastYear_;    // lastYearOf, kNoDraw for none
    std::vector<double> lastYearColumns_;  // the columns of x[去年], one after another
};

using DrawHistoryPtr = std::shared_ptr<const DrawHistory>;

// Reads openorder into a DrawHistory; a read that fails is an error, never an empty history.
Result<DrawHistoryPtr> loadDrawHistory(Database& db);

// Keeps the last DrawHistory and reads it again only when openorder has changed
// (Database::drawsVersion). Thread-safe.
class DrawHistoryCache {
public:
    // The history as stored now; an error (and nothing kept) when the read fails.
    Result<DrawHistoryPtr> get(Database& db);

private:
    std::mutex mutex_;
    DrawHistoryPtr history_;
    std::uint64_t version_ = 0;
    const Database* database_ = nullptr;
};

}  // namespace strikeout

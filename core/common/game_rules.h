#pragma once
// The games, one table each: how many numbers each side has and how many are drawn, the names
// formulas read, the ticket price, the zones filters count, and the prize rules by version.
// Nothing else in the program names these numbers: code that needs them takes a `const Game&`
// from where the database was opened.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace strikeout {

// ---- Numbers, tickets, zones ----

// C(n, k), exact for every n up to 60; 0 when k is out of 0..n.
constexpr std::int64_t binomial(int n, int k) {
    if (k < 0 || k > n) {
        return 0;
    }
    k = k < n - k ? k : n - k;
    std::int64_t value = 1;
    for (int i = 1; i <= k; ++i) {
        value = value * (n - k + i) / i;  // exact: i divides a product of i consecutive numbers
    }
    return value;
}

// The most numbers any game draws on each side, and the most prize grades of any rule: sizes of
// the arrays that hold a draw or a prize row of any game.
inline constexpr int kMostRedsDrawn = 6;
inline constexpr int kMostBluesDrawn = 2;
inline constexpr int kMostPrizeGrades = 9;

// A run of front numbers that a filter counts together (一区 = reds 1 to 11).
struct RedZone {
    int first = 0;
    int last = 0;
    std::string_view name;
};

// ---- Prize grades ----

// The prize rule a game follows from one issue on. A ticket wins the grade of how many drawn
// front numbers (reds) and back numbers (blues) it holds; a ticket that matches a higher grade
// wins that one alone. The floating grades share the pool; the others pay a fixed amount.
struct PrizeRule {
    std::string_view fromIssue;  // the first issue under this rule ("" from the first draw)
    int grades = 0;              // grades 1..grades
    // gradeByMatch[reds matched][blues matched]: the grade, 0 for no prize.
    std::array<std::array<int, kMostBluesDrawn + 1>, kMostRedsDrawn + 1> gradeByMatch{};
    // The fixed amount of each grade in 元 (index grade - 1); 0 for a floating grade.
    std::array<std::int64_t, kMostPrizeGrades> fixedAmounts{};
    // While the pool before the draw is at least richPool 元, the fixed grades pay richAmounts
    // instead (0: no such tier).
    std::int64_t richPool = 0;
    std::array<std::int64_t, kMostPrizeGrades> richAmounts{};
    // A grade paid in some draws only (those whose prize data give it winners); 0 for none.
    int occasionalGrade = 0;
    std::array<std::string_view, kMostPrizeGrades> gradeNames{};

    constexpr bool floating(int grade) const {
        return grade >= 1 && grade <= grades && fixedAmounts[grade - 1] == 0;
    }
};

// Words that change with the game, in the pages, the messages and the command line.
struct GameWords {
    std::string_view red;        // "红球" / "前区"
    std::string_view blue;       // "蓝球" / "后区"
    std::string_view redShort;   // "红" / "前"
    std::string_view blueShort;  // "蓝" / "后"
};

struct Game {
    std::string_view name;  // 双色球, 大乐透
    std::string_view word;  // ssq, dlt: the command line's --game and the database's mark
    int reds = 0;           // front numbers 1..reds
    int redsDrawn = 0;      // front numbers in a draw and on a ticket
    int blues = 0;          // back numbers 1..blues
    int bluesDrawn = 0;     // back numbers in a draw and on a ticket
    int ticketPrice = 0;    // 元 for one ticket
    int addOnPrice = 0;     // 元 more for a ticket with 追加; 0 when the game has none
    int bigFrom = 0;        // 大号: front numbers of bigFrom or more
    int issueDigits = 0;    // 期号 is written with this many digits ("2026096", "26093")
    int firstYear = 0;      // the year of the game's first draw
    // 统计 of the back page ends with the back numbers no kill struck out (双色球's blue page
    // counts its calls only).
    bool backLeftInStatistics = false;
    // The weekdays the game draws on, bit d for ISO weekday d (1 Monday .. 7 Sunday).
    unsigned drawWeekdays = 0;
    // The most front numbers one play (复式 or 胆拖, bankers and drags together) may hold: 20,
    // the largest 复式 the 双色球 sellers' terminals take, for every game.
    int mostPlayReds = 0;
    std::array<RedZone, 3> zones{};
    GameWords words;
    // The names formulas read: the front numbers, the back numbers and the front's drawn order,
    // and further names that read as the same (大乐透's 红1 is its 前1).
    std::array<std::string_view, kMostRedsDrawn> redNames{};
    std::array<std::string_view, kMostBluesDrawn> blueNames{};
    std::array<std::string_view, kMostRedsDrawn> redAliases{};
    std::array<std::string_view, kMostBluesDrawn> blueAliases{};
    std::array<std::string_view, kMostRedsDrawn> orderNames{};
    std::span<const PrizeRule> prizeRules;  // oldest first
    std::string_view databaseFile;          // the default database file's name
    std::string_view historyFile;           // the bundled draw history's name
    std::string_view newerHistoryFile;      // the bundled draws after historyFile's ("" none)
    std::string_view drawnOrderFile;        // the bundled drawn order's name ("" none)
    std::string_view prizesFile;            // the bundled prize history's name ("" none)
    std::string_view starterFile;           // the bundled starter formulas' name

    // Every set of drawn reds: C(reds, redsDrawn).
    constexpr std::int64_t redCombinations() const { return binomial(reds, redsDrawn); }
    // Every set of drawn blues: C(blues, bluesDrawn).
    constexpr std::int64_t blueCombinations() const { return binomial(blues, bluesDrawn); }
    constexpr bool isRed(int n) const { return n >= 1 && n <= reds; }
    constexpr bool isBlue(int n) const { return n >= 1 && n <= blues; }
    // 期号 begins with the year: all four digits (2026096) or the last two (26093); the rest
    // counts the draws of the year from 1.
    constexpr int yearDigits() const { return issueDigits - 3; }
    constexpr bool operator==(const Game& other) const { return word == other.word; }
};

namespace detail {

// Up to 6 reds + 1 blue: grade 1 6+1, 2 6+0, 3 5+1, 4 5+0 or 4+1, 5 4+0 or 3+1, 6 2, 1 or 0
// reds + the blue, 7 (福运奖) 3+0 in the draws that paid it.
inline constexpr PrizeRule kShuangseqiuRules[] = {
    {"",
     7,
     {{{0, 6, 0}, {0, 6, 0}, {0, 6, 0}, {7, 5, 0}, {5, 4, 0}, {4, 3, 0}, {2, 1, 0}}},
     {0, 0, 3000, 200, 10, 5, 5},
     0,
     {},
     7,
     {"一等奖", "二等奖", "三等奖", "四等奖", "五等奖", "六等奖", "福运奖"}},
};

// 5 of 35 + 2 of 12. Before 19019 no rule is held.
inline constexpr PrizeRule kDaletouRules[] = {
    // 19019–26013: 1 5+2, 2 5+1, 3 5+0, 4 4+2, 5 4+1, 6 3+2, 7 4+0, 8 3+1 or 2+2,
    // 9 3+0, 2+1, 1+2 or 0+2.
    {"19019",
     9,
     {{{0, 0, 9}, {0, 0, 9}, {0, 9, 8}, {9, 8, 6}, {7, 5, 4}, {3, 2, 1}, {}}},
     {0, 0, 10000, 3000, 300, 200, 100, 15, 5},
     0,
     {},
     0,
     {"一等奖", "二等奖", "三等奖", "四等奖", "五等奖", "六等奖", "七等奖", "八等奖", "九等奖"}},
    // From 26014: 1 5+2, 2 5+1, 3 5+0 or 4+2, 4 4+1, 5 4+0 or 3+2, 6 3+1 or 2+2,
    // 7 3+0, 2+1, 1+2 or 0+2; with a pool of 800,000,000 元 or more before the draw, grades
    // 3–7 pay 6666 / 380 / 200 / 18 / 7 元.
    {"26014",
     7,
     {{{0, 0, 7}, {0, 0, 7}, {0, 7, 6}, {7, 6, 5}, {5, 4, 3}, {3, 2, 1}, {}}},
     {0, 0, 5000, 300, 150, 15, 5},
     800'000'000,
     {0, 0, 6666, 380, 200, 18, 7},
     0,
     {"一等奖", "二等奖", "三等奖", "四等奖", "五等奖", "六等奖", "七等奖"}},
};

}  // namespace detail

// 双色球: 6 of 33 reds and 1 of 16 blues, 2 元 a ticket; zones 1-11, 12-22, 23-33.
inline constexpr Game kShuangseqiu{
    .name = "双色球",
    .word = "ssq",
    .reds = 33,
    .redsDrawn = 6,
    .blues = 16,
    .bluesDrawn = 1,
    .ticketPrice = 2,
    .addOnPrice = 0,
    .bigFrom = 17,
    .issueDigits = 7,
    .firstYear = 2003,
    .drawWeekdays = 1U << 2 | 1U << 4 | 1U << 7,  // Tuesday, Thursday, Sunday
    .mostPlayReds = 20,
    .zones = {{{1, 11, "一区"}, {12, 22, "二区"}, {23, 33, "三区"}}},
    .words = {"红球", "蓝球", "红", "蓝"},
    .redNames = {"红1", "红2", "红3", "红4", "红5", "红6"},
    .blueNames = {"蓝"},
    .redAliases = {},
    .blueAliases = {},
    .orderNames = {"出1", "出2", "出3", "出4", "出5", "出6"},
    .prizeRules = detail::kShuangseqiuRules,
    .databaseFile = "Database1.db",
    .historyFile = "ssq_history.csv",
    .newerHistoryFile = "",
    .drawnOrderFile = "ssq_history_drawn_order.csv",
    .prizesFile = "ssq_prizes.csv",
    .starterFile = "starter_formulas.txt",
};

// 超级大乐透: front 5 of 35 and back 2 of 12, 2 元 a ticket and 1 元 more for 追加; zones
// 1-12, 13-24, 25-35.
inline constexpr Game kDaletou{
    .name = "大乐透",
    .word = "dlt",
    .reds = 35,
    .redsDrawn = 5,
    .blues = 12,
    .bluesDrawn = 2,
    .ticketPrice = 2,
    .addOnPrice = 1,
    .bigFrom = 18,
    .issueDigits = 5,
    .firstYear = 2007,
    .backLeftInStatistics = true,
    .drawWeekdays = 1U << 1 | 1U << 3 | 1U << 6,  // Monday, Wednesday, Saturday
    .mostPlayReds = 20,
    .zones = {{{1, 12, "一区"}, {13, 24, "二区"}, {25, 35, "三区"}}},
    .words = {"前区", "后区", "前", "后"},
    .redNames = {"前1", "前2", "前3", "前4", "前5"},
    .blueNames = {"后1", "后2"},
    .redAliases = {"红1", "红2", "红3", "红4", "红5"},
    .blueAliases = {"蓝1", "蓝2"},
    .orderNames = {"出1", "出2", "出3", "出4", "出5"},
    .prizeRules = detail::kDaletouRules,
    .databaseFile = "Daletou.db",
    .historyFile = "dlt_history.csv",
    .newerHistoryFile = "dlt_history_newer.csv",
    .drawnOrderFile = "",
    .prizesFile = "dlt_prizes.csv",
    .starterFile = "dlt_starter_formulas.txt",
};

inline constexpr const Game* kGames[] = {&kShuangseqiu, &kDaletou};

// The game of a word ("ssq", "dlt"); none for any other text.
const Game* gameOfWord(std::string_view word);

// The prize rule in force at `issue`; none when the game's rules before it are not held.
const PrizeRule* prizeRuleAt(const Game& game, std::string_view issue);

// The first game's table under its old name, for the code that has not yet been given a game.
inline constexpr const Game& kGameRules = kShuangseqiu;

static_assert(kShuangseqiu.redCombinations() == 1'107'568);
static_assert(kDaletou.redCombinations() == 324'632);
static_assert(kShuangseqiu.reds < 64 && kDaletou.reds < 64,
              "a set of reds is held as the bits of a 64-bit word");

// ---- The first game's prize grades, where a prize row of 双色球 is read by its fields ----

inline constexpr int kPrizeGrades = 7;
inline constexpr int kOccasionalGrade = 7;
static_assert(kShuangseqiu.prizeRules.size() == 1 &&
              kShuangseqiu.prizeRules.front().grades == kPrizeGrades &&
              kShuangseqiu.prizeRules.front().occasionalGrade == kOccasionalGrade);

}  // namespace strikeout

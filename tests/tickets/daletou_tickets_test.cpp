// 大乐透's tickets: five front numbers of 1-35 and two back numbers of 1-12. The filters' shares
// over all C(35,5) fronts and over the real draws agree with a plain count; wheels hold five
// numbers a ticket and pass a proof by plain count; the designs for five reach the bound; ticket
// files read and write the 5 + 2 form.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "core/db/history_csv.h"
#include "core/history/draw_history.h"
#include "core/tickets/covering_bounds.h"
#include "core/tickets/filter_truth.h"
#include "core/tickets/known_designs.h"
#include "core/tickets/ticket_file.h"
#include "core/tickets/ticket_plan.h"
#include "core/tickets/wheel.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

const Game& dlt = kDaletou;

std::vector<Draw> realDaletouDraws() {
    auto draws = readHistoryCsv(STRIKEOUT_DATA "/dlt_history.csv", kDaletou);
    EXPECT_TRUE(draws.ok()) << (draws.ok() ? "" : draws.error());
    return draws.ok() ? *draws : std::vector<Draw>{};
}

RedFilter filter(std::string_view text) {
    auto parsed = parseRedFilter(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? *parsed : RedFilter{};
}

// Every statistic of five front numbers, worked out here from their definitions alone: AC is the
// distinct differences minus four, 大号 are 18 and up, the zones 1-12, 13-24 and 25-35, and 1
// counts among the primes.
RedStatisticValues statisticsByHand(const std::array<int, 5>& f) {
    const auto count = [&](const std::function<bool(int)>& holds) {
        return static_cast<int>(std::count_if(f.begin(), f.end(), holds));
    };
    std::vector<int> differences;
    for (int a : f) {
        for (int b : f) {
            if (a < b) {
                differences.push_back(b - a);
            }
        }
    }
    std::sort(differences.begin(), differences.end());
    const auto distinct = std::unique(differences.begin(), differences.end()) - differences.begin();
    const auto [low, high] = std::minmax_element(f.begin(), f.end());
    RedStatisticValues v{};
    const auto put = [&](RedStatistic s, int value) { v[static_cast<std::size_t>(s)] = value; };
    put(RedStatistic::Sum, f[0] + f[1] + f[2] + f[3] + f[4]);
    put(RedStatistic::Span, *high - *low);
    put(RedStatistic::Ac, static_cast<int>(distinct) - 4);
    put(RedStatistic::Primes, count([](int n) {
            return n == 1 || n == 2 || n == 3 || n == 5 || n == 7 || n == 11 || n == 13 ||
                   n == 17 || n == 19 || n == 23 || n == 29 || n == 31;
        }));
    put(RedStatistic::Odds, count([](int n) { return n % 2 == 1; }));
    put(RedStatistic::Bigs, count([](int n) { return n >= 18; }));
    put(RedStatistic::TailSum, f[0] % 10 + f[1] % 10 + f[2] % 10 + f[3] % 10 + f[4] % 10);
    put(RedStatistic::Consecutive,
        count([&](int n) { return std::find(f.begin(), f.end(), n + 1) != f.end(); }));
    put(RedStatistic::Zone1, count([](int n) { return n <= 12; }));
    put(RedStatistic::Zone2, count([](int n) { return n >= 13 && n <= 24; }));
    put(RedStatistic::Zone3, count([](int n) { return n >= 25; }));
    return v;
}

TEST(DaletouFilters, WorkedDrawAndTheFormulaLanguagesColumns) {
    // 26093: 08 10 22 26 29. Differences 2 3 4 7 12 14 16 18 19 21 (ten): AC 6; 大号 22 26 29.
    const RedStatisticValues values = redStatisticValues({8, 10, 22, 26, 29, 0}, dlt);
    const std::pair<RedStatistic, int> expected[] = {
        {RedStatistic::Sum, 95},     {RedStatistic::Span, 21},       {RedStatistic::Ac, 6},
        {RedStatistic::Primes, 1},   {RedStatistic::Odds, 1},        {RedStatistic::Bigs, 3},
        {RedStatistic::TailSum, 25}, {RedStatistic::Consecutive, 0}, {RedStatistic::Zone1, 2},
        {RedStatistic::Zone2, 1},    {RedStatistic::Zone3, 2},
    };
    for (const auto& [statistic, value] : expected) {
        EXPECT_EQ(values[static_cast<std::size_t>(statistic)], value) << statisticName(statistic);
    }
    // On every real draw the filters read what the formulas read, and what is worked out by hand.
    const DrawHistory history(realDaletouDraws(), kDaletou);
    ASSERT_EQ(history.size(), 2911U);
    const std::pair<RedStatistic, int> columns[] = {
        {RedStatistic::Sum, draw_columns::kSum},
        {RedStatistic::Ac, draw_columns::kAc},
        {RedStatistic::Bigs, draw_columns::kBigs},
        {RedStatistic::Primes, draw_columns::kPrimes},
    };
    for (std::size_t i = 0; i < history.size(); ++i) {
        const auto reds = history.reds(i);
        const RedStatisticValues mine = redStatisticValues(reds, dlt);
        ASSERT_EQ(mine, statisticsByHand({reds[0], reds[1], reds[2], reds[3], reds[4]}))
            << history.issue(i);
        for (const auto& [statistic, column] : columns) {
            ASSERT_EQ(mine[static_cast<std::size_t>(statistic)], history.column(column)[i])
                << statisticName(statistic) << " of draw " << history.issue(i);
        }
    }
}

// The shares of each filter over all 324,632 fronts and over the 2,911 real draws are the
// counts of a plain enumeration of five-bit words.
TEST(DaletouFilters, SharesOverAllFrontsAndRealDrawsMatchAPlainCount) {
    const std::vector<RedFilter> filters = {
        filter("和值=70-110"),  filter("跨度=20-30"),   filter("AC=5-6"),
        filter("质数个数=1-2"), filter("奇数个数=2-3"), filter("大号个数=2-3"),
        filter("尾和=15-25"),   filter("连号个数=0"),   filter("一区=1-2"),
        filter("二区=2"),       filter("三区=0-1"),
    };
    std::vector<std::array<int, kMostRedsDrawn>> drawn;
    for (const Draw& draw : realDaletouDraws()) {
        drawn.push_back(draw.reds);
    }
    const FilterTruth truth = filterTruth(filters, drawn, dlt);

    std::vector<std::int64_t> keptOfAll(filters.size(), 0);
    std::int64_t all = 0;
    std::int64_t together = 0;
    const auto kept = [&](const RedStatisticValues& v, const RedFilter& f) {
        const int value = v[static_cast<std::size_t>(f.statistic)];
        return value >= f.least && value <= f.most;
    };
    // Every word of five bits below bit 35, in increasing order (Gosper's hack); bit i is front
    // number i + 1.
    for (std::uint64_t word = 0x1F; word < (std::uint64_t{1} << 35);) {
        std::array<int, 5> front{};
        std::size_t i = 0;
        for (std::uint64_t rest = word; rest != 0; rest &= rest - 1) {
            front[i++] = std::countr_zero(rest) + 1;
        }
        const RedStatisticValues v = statisticsByHand(front);
        ++all;
        bool every = true;
        for (std::size_t f = 0; f < filters.size(); ++f) {
            keptOfAll[f] += kept(v, filters[f]) ? 1 : 0;
            every = every && kept(v, filters[f]);
        }
        together += every ? 1 : 0;
        const std::uint64_t lowest = word & (~word + 1);
        const std::uint64_t ripple = word + lowest;
        word = (((ripple ^ word) >> 2) / lowest) | ripple;
    }
    ASSERT_EQ(all, 324632);
    ASSERT_EQ(truth.filters.size(), filters.size());
    for (std::size_t f = 0; f < filters.size(); ++f) {
        EXPECT_EQ(truth.filters[f].ofAll.kept, keptOfAll[f]) << redFilterText(filters[f]);
        EXPECT_EQ(truth.filters[f].ofAll.of, 324632);
        std::int64_t ofDraws = 0;
        for (const auto& reds : drawn) {
            ofDraws +=
                kept(statisticsByHand({reds[0], reds[1], reds[2], reds[3], reds[4]}), filters[f])
                    ? 1
                    : 0;
        }
        EXPECT_EQ(truth.filters[f].ofDraws.kept, ofDraws) << redFilterText(filters[f]);
        EXPECT_EQ(truth.filters[f].ofDraws.of, 2911);
    }
    EXPECT_EQ(truth.togetherOfAll.kept, together);
    EXPECT_GT(together, 0);
    // No filter: every front, without counting.
    EXPECT_EQ(filterTruth({}, drawn, dlt).togetherOfAll.kept, 324632);
}

std::vector<int> numbersUpTo(int v) {
    std::vector<int> numbers;
    for (int n = 1; n <= v; ++n) {
        numbers.push_back(n);
    }
    return numbers;
}

WheelRequest daletouRequest(std::vector<int> numbers, Guarantee guarantee,
                            std::vector<RedFilter> kept = {}) {
    WheelRequest r;
    r.numbers = std::move(numbers);
    r.guarantee = guarantee;
    r.filters = std::move(kept);
    r.seconds = 0.1;
    r.game = &kDaletou;
    return r;
}

NumberSet frontSet(const std::array<int, kMostRedsDrawn>& ticket) {
    EXPECT_EQ(ticket[5], 0);
    NumberSet set = 0;
    for (int n : std::span(ticket).first(5)) {
        set |= bitOf(n);
    }
    EXPECT_EQ(countOf(set), 5);
    return set;
}

// Whether every m-subset of the pool that some kept draw holds meets a ticket in t numbers,
// counted plainly over every draw of five of 1..35.
bool holdsByPlainCount(const Wheel& wheel) {
    const NumberSet pool = setOf(wheel.task.numbers);
    const Guarantee g = wheel.task.guarantee;
    std::vector<NumberSet> tickets;
    for (const auto& ticket : wheel.tickets) {
        tickets.push_back(frontSet(ticket));
    }
    bool holds = true;
    forEachSubset(((NumberSet{1} << 35) - 1) << 1, 5, [&](NumberSet draw) {
        if (!holds || countOf(draw & pool) < g.m ||
            !keptByAll(wheel.task.filters, sixOf(draw), dlt)) {
            return;
        }
        forEachSubset(draw & pool, g.m, [&](NumberSet drawnInPool) {
            holds = holds && std::any_of(tickets.begin(), tickets.end(), [&](NumberSet t) {
                        return countOf(t & drawnInPool) >= g.t;
                    });
        });
    });
    return holds;
}

// Wheels of eight and ten front numbers: five numbers a ticket, the pool's only, proved case by
// case, agreeing with a plain count, no ticket spare, and the bound for five a ticket.
TEST(DaletouWheels, WheelsOverTheFrontAreProvedAndAgreeWithAPlainCount) {
    const Wheel covering = *buildWheel(daletouRequest({2, 6, 11, 17, 23, 28, 31, 35}, {4, 4}));
    EXPECT_TRUE(covering.check.holds);
    EXPECT_EQ(covering.check.cases, 70);  // C(8,4)
    EXPECT_EQ(covering.lowerBound, 18);   // ⌈8/5 ⌈7/4 ⌈6/3 ⌈5/2⌉⌉⌉⌉
    EXPECT_EQ(covering.record, std::nullopt);
    EXPECT_GE(static_cast<std::int64_t>(covering.tickets.size()), 18);
    EXPECT_EQ(wheelStatement(covering),
              "中4保4：所选 8 个号码中开出 4 个前区号码时，至少有一注中其中 4 个");
    for (const Wheel& wheel :
         {covering, *buildWheel(daletouRequest(numbersUpTo(10), {5, 3})),
          *buildWheel(daletouRequest(numbersUpTo(10), {4, 3}, {filter("和值=20-40")}))}) {
        ASSERT_TRUE(wheel.check.holds) << checkText(wheel.check);
        for (const auto& ticket : wheel.tickets) {
            EXPECT_EQ(frontSet(ticket) & ~setOf(wheel.task.numbers), 0U);
        }
        EXPECT_TRUE(holdsByPlainCount(wheel)) << guaranteeName(wheel.task.guarantee);
        std::vector<NumberSet> tickets;
        for (const auto& ticket : wheel.tickets) {
            tickets.push_back(frontSet(ticket));
        }
        for (std::size_t i = 0; i < tickets.size(); ++i) {
            std::vector<NumberSet> fewer = tickets;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
            ASSERT_FALSE(checkWheel(wheel.task, fewer).holds) << "ticket " << i << " is spare";
        }
    }
    // A six-number ticket is none of 大乐透's; a guarantee of six drawn fronts is none either.
    EXPECT_EQ(
        checkWheel(covering.task, std::vector<NumberSet>{setOf({2, 6, 11, 17, 23, 28})}).problem,
        "第 1 注不是 5 个前区号码");
    EXPECT_FALSE(parseGuarantee("6:5", dlt).ok());
    EXPECT_TRUE(parseGuarantee("5:4", dlt).ok());
    EXPECT_FALSE(buildWheel(daletouRequest(numbersUpTo(10), {6, 5})).ok());
    EXPECT_FALSE(buildWheel(daletouRequest(numbersUpTo(4), {3, 3})).ok());
}

// The Steiner system S(4,5,11) and the planes of order 4 and 5 are the wheels of their sizes:
// each reaches the Schönheim bound for five a ticket.
TEST(DaletouWheels, DesignsForFiveReachTheBound) {
    struct Case {
        std::vector<NumberSet> design;
        int v;
        int t;
        std::size_t blocks;
        std::string_view name;
    };
    const Case cases[] = {
        {steinerSystem4511(), 11, 4, 66, "S(4,5,11)"},
        {projectivePlane4(), 21, 2, 21, "S(2,5,21)"},
        {affinePlane5(), 25, 2, 30, "S(2,5,25)"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.design.size(), c.blocks) << c.name;
        EXPECT_EQ(schonheimBound(c.v, 5, c.t), static_cast<std::int64_t>(c.blocks)) << c.name;
        // Every t-subset of the points lies in exactly one block.
        const SubsetRanks ranks(c.v, c.t);
        std::vector<int> times(static_cast<std::size_t>(ranks.count()), 0);
        for (NumberSet block : c.design) {
            ASSERT_EQ(countOf(block), 5) << c.name;
            forEachSubset(block, c.t, [&](NumberSet part) {
                ++times[static_cast<std::size_t>(ranks.rank(part))];
            });
        }
        EXPECT_TRUE(std::all_of(times.begin(), times.end(), [](int n) { return n == 1; }))
            << c.name;

        std::vector<int> pool;  // every other number from 35 down
        for (int n = 35; static_cast<int>(pool.size()) < c.v; n -= c.v <= 17 ? 2 : 1) {
            pool.push_back(n);
        }
        const Wheel wheel = *buildWheel(daletouRequest(pool, {c.t, c.t}));
        EXPECT_EQ(wheel.tickets.size(), c.blocks) << c.name;
        EXPECT_EQ(wheel.lowerBound, static_cast<std::int64_t>(c.blocks)) << c.name;
        EXPECT_NE(wheel.source.find(c.name), std::string::npos) << wheel.source;
        EXPECT_TRUE(wheel.check.holds) << c.name;
    }
}

TEST(DaletouTickets, PlansBuyEachFrontWithEachPairOfBacks) {
    const NumberPool pool = *makeNumberPool({1, 2, 3, 4, 5, 6, 7}, {11, 3, 7}, dlt);
    const TicketPlan plan = fullCombination(pool, {}, dlt);
    EXPECT_EQ(plan.count(), 21 * 3);  // C(7,5) fronts, C(3,2) pairs of backs
    EXPECT_EQ(plan.cost(), 126);
    const std::vector<Ticket> tickets = plan.tickets();
    ASSERT_EQ(tickets.size(), 63U);
    EXPECT_EQ(tickets[0], (Ticket{{1, 2, 3, 4, 5, 0}, 3, 7}));
    EXPECT_EQ(tickets[1], (Ticket{{1, 2, 3, 4, 5, 0}, 3, 11}));
    EXPECT_EQ(tickets[2], (Ticket{{1, 2, 3, 4, 5, 0}, 7, 11}));
    EXPECT_EQ(tickets[3], (Ticket{{1, 2, 3, 4, 6, 0}, 3, 7}));
    EXPECT_EQ(ticketLine(tickets[2], TicketForm::Plus), "01 02 03 04 05+07 11");

    const auto kept = fullCombination(pool, std::vector<RedFilter>{filter("和值=15-16")}, dlt);
    EXPECT_EQ(kept.redSets.size(), 2U);  // 1 2 3 4 5 and 1 2 3 4 6

    EXPECT_EQ(makeNumberPool({1, 2, 3, 4}, {}, dlt).error(), "前区至少要 5 个（现在 4 个）");
    EXPECT_EQ(makeNumberPool({1, 2, 3, 4, 5}, {3}, dlt).error(), "后区至少要 2 个（现在 1 个）");
    EXPECT_FALSE(makeNumberPool({1, 2, 3, 4, 5}, {13, 3}, dlt).ok());
    EXPECT_TRUE(makeNumberPool({31, 32, 33, 34, 35}, {}, dlt).ok());
}

TEST(DaletouTickets, TicketFilesReadAndWriteFiveAndTwo) {
    const std::vector<Ticket> tickets = {{{1, 5, 12, 18, 25, 0}, 3, 11},
                                         {{7, 8, 9, 34, 35, 0}, 1, 12}};
    const std::filesystem::path folder = testing::makeTempFolder();
    const std::pair<TicketForm, std::string> forms[] = {
        {TicketForm::Plus, "01 05 12 18 25+03 11"},
        {TicketForm::Bar, "01,05,12,18,25|03,11"},
        {TicketForm::Blanks, "01 05 12 18 25 03 11"},
    };
    for (const auto& [form, firstLine] : forms) {
        for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Gbk}) {
            const std::string path = (folder / "tickets.txt").string();
            ASSERT_TRUE(writeTicketFile(path, tickets, form, encoding).ok());
            EXPECT_TRUE(testing::fileContents(path).starts_with(firstLine + "\r\n"));
            const auto read = readTicketFile(path, dlt);
            ASSERT_TRUE(read.ok()) << read.error();
            EXPECT_EQ(*read, tickets) << firstLine;
        }
    }
    std::filesystem::remove_all(folder);
    // Any order, full-width forms; the backs in any order too.
    EXPECT_EQ(parseTicketLine("２５ 18 12 05 01＋11 03", dlt).value(), tickets[0]);
    EXPECT_EQ(parseTicketLine("1,5,12,18,25,11,3", dlt).value(), tickets[0]);

    struct Case {
        std::string line;
        std::string error;
    };
    const Case refused[] = {
        {"01 05 12 18 25+07", "后区要 2 个（这一行有 1 个）"},
        {"01 05 12 18 25 33+03 07", "前区要 5 个（这一行有 6 个）"},
        {"01 05 12 18 36+03 11", "前区 36 不在 1–35 之内"},
        {"01 05 12 18 18+03 11", "前区 18 出现两次"},
        {"01 05 12 18 25+03 13", "后区 13 不在 1–12 之内"},
        {"01 05 12 18 25+11 11", "后区 11 出现两次"},
        {"01 05 12 18 25 03", "前区要 5 个（这一行有 4 个）"},
    };
    for (const Case& c : refused) {
        const auto read = parseTicketLine(c.line, dlt);
        ASSERT_FALSE(read.ok()) << c.line;
        EXPECT_EQ(read.error(), c.error) << c.line;
    }
    // A 大乐透 line is no 双色球 ticket.
    EXPECT_FALSE(parseTicketLine("01 05 12 18 25+03 11").ok());
}

}  // namespace
}  // namespace strikeout

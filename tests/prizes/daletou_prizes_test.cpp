// 大乐透's grades, amounts, 追加 and chances against every real draw of the saved answers, and
// its tickets checked and replayed on a real database of its history.

#include <algorithm>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "core/db/draw_table.h"
#include "core/db/prize_check.h"
#include "core/prizes/draw_payouts.h"
#include "core/prizes/money_replay.h"
#include "core/prizes/tickets_checked.h"
#include "tests/prizes/real_daletou_prizes.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::daletouHistory;
using testing::RealDaletouDraw;
using testing::realDaletouDraws;

// The pool after each draw of the bundled history, by issue.
std::map<std::string, std::int64_t> poolsAfter() {
    std::vector<DrawPrizes> money;
    const auto draws = daletouHistory(&money);
    std::map<std::string, std::int64_t> pools;
    for (const DrawPrizes& row : money) {
        if (row.pool) {
            pools.emplace(row.issue, *row.pool);
        }
    }
    return pools;
}

// The issue of the draw before it in the bundled history (oldest first); "" for none.
std::string issueBefore(const std::string& issue) {
    static const std::vector<Draw> history = daletouHistory();
    const auto at = std::find_if(history.begin(), history.end(),
                                 [&issue](const Draw& draw) { return draw.issue == issue; });
    return at != history.end() && at != history.begin() ? (at - 1)->issue : std::string();
}

TEST(DaletouGradeTable, EveryRealDrawPaysTheRuleOfItsIssueAndPoolTier) {
    const auto pools = poolsAfter();
    const std::vector<RealDaletouDraw> draws = realDaletouDraws();
    ASSERT_EQ(draws.size(), 126U);
    int rich = 0;
    int richInOfficialList = 0;
    for (const RealDaletouDraw& draw : draws) {
        SCOPED_TRACE(draw.issue);
        const PrizeRule* rule = prizeRuleAt(kDaletou, draw.issue);
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->grades, draw.issue < "26014" ? 9 : 7);
        // The pool before the draw is the pool after the one before it.
        std::optional<std::int64_t> poolBefore;
        if (const auto found = pools.find(issueBefore(draw.issue)); found != pools.end()) {
            poolBefore = found->second;
        }
        if (draw.poolBefore) {
            ASSERT_TRUE(poolBefore);
            EXPECT_EQ(*draw.poolBefore, *poolBefore);
        }
        const DrawPayout payout{rule, &draw.prizes, poolBefore};
        // Fixed grades: the amounts of one tier, the tier of the pool where it is known.
        std::optional<bool> richTier;
        for (int g = 1; g <= rule->grades; ++g) {
            const GradePrize& grade = draw.prizes.grade(g);
            ASSERT_TRUE(grade.count) << g;
            ASSERT_TRUE(grade.amount || grade.count == 0) << g;
            EXPECT_EQ(gradeAmount(payout, g), grade.amount) << g;
            if (rule->floating(g) || !grade.amount) {
                continue;
            }
            const auto i = static_cast<std::size_t>(g - 1);
            const bool isRich = rule->richPool > 0 && *grade.amount == rule->richAmounts[i];
            EXPECT_TRUE(isRich || *grade.amount == rule->fixedAmounts[i]) << g;
            EXPECT_EQ(richTier.value_or(isRich), isRich) << g;
            richTier = isRich;
            if (poolBefore) {
                EXPECT_EQ(fixedAmount(*rule, g, poolBefore), grade.amount) << g;
            }
        }
        rich += richTier.value_or(false) ? 1 : 0;
        richInOfficialList += richTier.value_or(false) && draw.poolBefore ? 1 : 0;
        for (int g = rule->grades + 1; g <= kMostPrizeGrades; ++g) {
            EXPECT_EQ(draw.prizes.grade(g), GradePrize{}) << g;
        }
        // 追加 of grades 1 and 2: 80 % of the grade's amount, to within the 1 元 of rounding.
        for (int g = 1; g <= 2; ++g) {
            const GradePrize& addOn = draw.prizes.addOn[static_cast<std::size_t>(g - 1)];
            ASSERT_TRUE(addOn.count) << g;
            if (addOn.amount) {
                const std::int64_t base = *draw.prizes.grade(g).amount;
                EXPECT_LE(std::abs(5 * *addOn.amount - 4 * base), 5) << g;
                EXPECT_EQ(addOnAmount(payout, g), addOn.amount) << g;
            }
        }
        EXPECT_TRUE(prizeFaults(draw.prizes, kDaletou, poolBefore).empty());
    }
    // Of the official list's 76 draws from 26014, the 26 whose pool before was at least
    // 800,000,000 元 paid the rich tier (each checked against its pool above).
    EXPECT_EQ(richInOfficialList, 26);
    EXPECT_GT(rich, richInOfficialList);
    const auto of = [&draws](const char* issue) {
        return *std::find_if(draws.begin(), draws.end(),
                             [issue](const RealDaletouDraw& d) { return d.issue == issue; });
    };
    EXPECT_EQ(of("26087").prizes.grade(3).amount, 6666);  // pool before 813,207,390
    EXPECT_EQ(of("26088").prizes.grade(3).amount, 5000);  // 768,406,559
    EXPECT_EQ(of("26089").prizes.grade(7).amount, 5);     // 792,266,898
    EXPECT_EQ(of("26013").prizes.grade(4).amount, 3000);
}

TEST(DaletouGradeTable, APrizeRowIsJudgedByTheRuleOfItsIssue) {
    const auto draws = realDaletouDraws();
    const auto rowOf = [&draws](const char* issue) {
        return std::find_if(draws.begin(), draws.end(),
                            [issue](const RealDaletouDraw& d) { return d.issue == issue; })
            ->prizes;
    };
    const struct {
        const char* issue;
        int field;
        std::int64_t value;
        std::optional<std::int64_t> poolBefore;
        std::optional<PrizeFault> fault;
    } cases[] = {
        {"26087", amountField(3), 5000, 813'207'390, PrizeFault::NotFixedAmount},
        {"26087", amountField(3), 5000, std::nullopt, std::nullopt},  // tier unknown: either
        {"26088", amountField(3), 6666, 768'406'559, PrizeFault::NotFixedAmount},
        {"26088", amountField(4), 3000, std::nullopt, PrizeFault::NotFixedAmount},
        {"26013", amountField(4), 3000, std::nullopt, std::nullopt},
        {"26013", amountField(3), 5000, std::nullopt, PrizeFault::NotFixedAmount},
        {"26088", countField(8), 10, std::nullopt, PrizeFault::NoSuchGrade},
        {"26013", countField(8), 10, std::nullopt, std::nullopt},
        {"26089", addOnAmountField(1), 9058951 * 9 / 10, std::nullopt, PrizeFault::NotAddOnShare},
        {"26089", addOnAmountField(2), 97508 * 4 / 5 + 1, std::nullopt, std::nullopt},
        {"26089", addOnAmountField(2), 97508 * 4 / 5 + 2, std::nullopt, PrizeFault::NotAddOnShare},
    };
    for (const auto& c : cases) {
        DrawPrizes row = rowOf(c.issue);
        prizeValue(row, c.field) = c.value;
        const auto faults = prizeFaults(row, kDaletou, c.poolBefore);
        if (c.fault) {
            EXPECT_EQ(faults, (std::vector<PrizeValueFault>{{c.field, *c.fault}}))
                << c.issue << " " << prizeFieldName(c.field, kDaletou);
        } else {
            EXPECT_TRUE(faults.empty()) << c.issue << " " << prizeFieldName(c.field, kDaletou);
        }
    }
    EXPECT_EQ(prizeFieldName(addOnCountField(2), kDaletou), "二等奖追加注数");
    EXPECT_EQ(prizeFieldName(amountField(7), kDaletou), "七等奖奖金");
    EXPECT_EQ(prizeFieldName(amountField(7)), "福运奖奖金");
    // 双色球 has no 追加: such a value is no value of its draws.
    DrawPrizes ssq;
    ssq.issue = "2026096";
    ssq.addOn[0].count = 1;
    EXPECT_EQ(prizeFaults(ssq),
              (std::vector<PrizeValueFault>{{addOnCountField(1), PrizeFault::NoSuchGrade}}));
}

TEST(DaletouChance, EveryTicketAgainstADrawCountedOneByOne) {
    // All 324,632 fronts with each of the 66 back pairs against the draw 1-5 + 1 2, under
    // both rules.
    for (const PrizeRule& rule : kDaletou.prizeRules) {
        SCOPED_TRACE(rule.fromIssue);
        std::array<std::int64_t, kMostPrizeGrades + 1> winners{};
        std::int64_t all = 0;
        int f[5];
        for (f[0] = 1; f[0] <= 31; ++f[0])
            for (f[1] = f[0] + 1; f[1] <= 32; ++f[1])
                for (f[2] = f[1] + 1; f[2] <= 33; ++f[2])
                    for (f[3] = f[2] + 1; f[3] <= 34; ++f[3])
                        for (f[4] = f[3] + 1; f[4] <= 35; ++f[4]) {
                            int reds = 0;
                            for (int n : f) {
                                reds += n <= 5 ? 1 : 0;
                            }
                            for (int b1 = 1; b1 <= 11; ++b1) {
                                for (int b2 = b1 + 1; b2 <= 12; ++b2) {
                                    const int blues = (b1 <= 2 ? 1 : 0) + (b2 <= 2 ? 1 : 0);
                                    ++winners[static_cast<std::size_t>(
                                        gradeOfMatch(rule, reds, blues, true))];
                                    ++all;
                                }
                            }
                        }
        EXPECT_EQ(all, 21'425'712);
        EXPECT_EQ(allTickets(kDaletou), all);
        for (int g = 1; g <= rule.grades; ++g) {
            EXPECT_EQ(ticketsWinningGrade(kDaletou, rule, g), winners[static_cast<std::size_t>(g)])
                << g;
            EXPECT_DOUBLE_EQ(
                gradeChance(kDaletou, rule, g),
                static_cast<double>(winners[static_cast<std::size_t>(g)]) / 21425712.0);
        }
        EXPECT_EQ(ticketsWinningGrade(kDaletou, rule, rule.grades + 1), 0);
    }
    // By hand: 5+2 one ticket; 5+1 the 2 drawn backs with the 10 others; 5+0 C(10,2) = 45;
    // 4+2 C(5,4) C(30,1) = 150.
    const PrizeRule& nine = kDaletou.prizeRules[0];
    const PrizeRule& seven = kDaletou.prizeRules[1];
    EXPECT_EQ(ticketsWinningGrade(kDaletou, nine, 1), 1);
    EXPECT_EQ(ticketsWinningGrade(kDaletou, nine, 2), 20);
    EXPECT_EQ(ticketsWinningGrade(kDaletou, nine, 3), 45);
    EXPECT_EQ(ticketsWinningGrade(kDaletou, nine, 4), 150);
    EXPECT_EQ(ticketsWinningGrade(kDaletou, seven, 3), 45 + 150);
}

TEST(DaletouTickets, FilesOfFiveFrontAndTwoBackNumbers) {
    const auto read = parseTicketText(
        "01 05 12 18 25+03 11\r\n25,18,12,05,01|11,03\n\n01 05 12 18 25 11 03\n", kDaletou);
    ASSERT_TRUE(read) << read.error();
    const Ticket ticket{{1, 5, 12, 18, 25, 0}, 3, 11};
    EXPECT_EQ(*read, (std::vector<Ticket>(3, ticket)));
    EXPECT_EQ(ticketLine(ticket, TicketForm::Plus), "01 05 12 18 25+03 11");
    EXPECT_EQ(ticketLine(ticket, TicketForm::Bar), "01,05,12,18,25|03,11");
    EXPECT_EQ(*parseTicketText(*ticketFileBytes({ticket}, TicketForm::Blanks, TextEncoding::Gbk),
                               kDaletou),
              std::vector<Ticket>{ticket});
    const struct {
        const char* line;
        const char* fault;
    } bad[] = {
        {"01 05 12 18 25 33+03 11", "前区要 5 个（这一行有 6 个）"},
        {"01 05 12 18+03 11", "前区要 5 个（这一行有 4 个）"},
        {"01 05 12 18 25+03", "后区要 2 个（这一行有 1 个）"},
        {"01 05 12 18 36+03 11", "前区 36 不在 1–35 之内"},
        {"01 05 12 18 25+03 13", "后区 13 不在 1–12 之内"},
        {"01 05 12 18 25+03 03", "后区 03 出现两次"},
        {"01 05 12 18 18+03 04", "前区 18 出现两次"},
        // Seven numbers without a mark: the last two are the back ones.
        {"01 05 12 18 25 33 07", "后区 33 不在 1–12 之内"},
    };
    for (const auto& c : bad) {
        const auto parsed = parseTicketLine(c.line, kDaletou);
        ASSERT_FALSE(parsed) << c.line;
        EXPECT_EQ(parsed.error(), c.fault) << c.line;
    }
}

// A real 大乐透 database: the bundled history with its sales and pools, and the prizes of the
// saved answers.
class DaletouDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = testing::makeTempFolder();
        database_ = std::make_unique<Database>();
        const std::string path = (folder_ / "dlt.db").string();
        ASSERT_TRUE(database_->create(path, kDaletou));
        std::vector<DrawPrizes> money;
        history_ = daletouHistory(&money);
        ASSERT_TRUE(insertDraws(*database_, history_));
        std::map<std::string, DrawPrizes> rows;
        for (DrawPrizes& row : money) {
            rows[row.issue] = row;
        }
        for (const RealDaletouDraw& draw : realDaletouDraws()) {
            DrawPrizes row = draw.prizes;
            if (const auto known = rows.find(draw.issue); known != rows.end()) {
                row.sales = known->second.sales;
                row.pool = known->second.pool;
            }
            rows[draw.issue] = row;
        }
        std::vector<DrawPrizes> stored;
        for (auto& [issue, row] : rows) {
            stored.push_back(row);
        }
        ASSERT_TRUE(storePrizes(*database_, stored));
    }
    static void TearDownTestSuite() {
        database_.reset();
        std::filesystem::remove_all(folder_);
    }

    static Database& db() { return *database_; }
    static const Draw& drawOf(const std::string& issue) {
        return *std::find_if(history_.begin(), history_.end(),
                             [&issue](const Draw& d) { return d.issue == issue; });
    }
    // The first `fronts` front and `backs` back numbers of the draw, with undrawn ones beside.
    static Ticket ticketMatching(const Draw& draw, int fronts, int backs) {
        Ticket ticket;
        int filled = 0;
        for (int k = 0; k < fronts; ++k) {
            ticket.reds[static_cast<std::size_t>(filled++)] =
                draw.reds[static_cast<std::size_t>(k)];
        }
        for (int n = 1; filled < 5; ++n) {
            if (std::find(draw.reds.begin(), draw.reds.begin() + 5, n) == draw.reds.begin() + 5) {
                ticket.reds[static_cast<std::size_t>(filled++)] = n;
            }
        }
        std::sort(ticket.reds.begin(), ticket.reds.begin() + 5);
        std::vector<int> back;
        if (backs > 0) {
            back.push_back(draw.blue);
        }
        if (backs > 1) {
            back.push_back(draw.blue2);
        }
        for (int n = 1; back.size() < 2; ++n) {
            if (n != draw.blue && n != draw.blue2) {
                back.push_back(n);
            }
        }
        std::sort(back.begin(), back.end());
        ticket.blue = back[0];
        ticket.blue2 = back[1];
        return ticket;
    }

    static inline std::filesystem::path folder_;
    static inline std::unique_ptr<Database> database_;
    static inline std::vector<Draw> history_;
};

TEST_F(DaletouDatabase, RealTicketsCheckedByHand) {
    const struct {
        const char* issue;
        int fronts;
        int backs;
        bool addOn;
        int grade;
        std::optional<std::int64_t> amount;
        std::optional<std::int64_t> addOnAmount;
        const char* why;
    } cases[] = {
        {"26087", 4, 2, false, 3, 6666, std::nullopt, "pool before 813,207,390: the rich tier"},
        {"26088", 4, 2, false, 3, 5000, std::nullopt, "pool before 768,406,559"},
        {"26087", 3, 1, false, 6, 18, std::nullopt, "the rich tier's 3+1"},
        {"26087", 0, 2, true, 7, 7, 0, "追加 adds nothing below grade 2"},
        {"26013", 4, 2, false, 4, 3000, std::nullopt, "the nine-grade rule"},
        {"26013", 4, 0, false, 7, 100, std::nullopt, "the nine-grade rule's 4+0"},
        {"26013", 2, 1, false, 9, 5, std::nullopt, "the nine-grade rule's last"},
        {"26013", 2, 0, false, 0, std::nullopt, std::nullopt, "no prize"},
        {"26089", 5, 2, true, 1, 9058951, 7247161, "the answer's 追加 amount"},
        {"26089", 5, 1, true, 2, 97508, 78006, "the answer's 追加 amount"},
        // Nobody bought 追加 of grade 1 that draw: 80 % of the grade's amount.
        {"26013", 5, 2, true, 1, 6149358, 6149358 * 4 / 5, "80 % of the grade"},
        // Only sales and pool are held: the fixed grades by the rule, the floating unknown.
        {"24001", 4, 2, false, 4, 3000, std::nullopt, "no grade data"},
        {"24001", 5, 2, true, 1, std::nullopt, std::nullopt, "no grade data, floating"},
    };
    for (const auto& c : cases) {
        const Draw& draw = drawOf(c.issue);
        const auto checked =
            checkTicketsAt(db(), c.issue, {ticketMatching(draw, c.fronts, c.backs)}, c.addOn);
        ASSERT_TRUE(checked && *checked) << c.issue;
        const TicketCheck& check = (*checked)->checks.front();
        EXPECT_EQ(check.reds, c.fronts) << c.issue << " " << c.why;
        EXPECT_EQ(check.blues, c.backs) << c.issue << " " << c.why;
        EXPECT_EQ(check.grade, c.grade) << c.issue << " " << c.why;
        EXPECT_EQ(check.amount, c.amount) << c.issue << " " << c.why;
        EXPECT_EQ(check.addOn, c.addOnAmount) << c.issue << " " << c.why;
        EXPECT_EQ((*checked)->cost, c.addOn ? 3 : 2) << c.issue;
    }
    const Draw& draw = drawOf("26087");
    const auto checked =
        checkTicketsAt(db(), "26087", {ticketMatching(draw, 4, 2), ticketMatching(draw, 5, 2)});
    EXPECT_EQ(ticketCheckLine(ticketMatching(draw, 4, 2), (*checked)->checks[0]),
              "01 05 10 16 24+04 10  前区中 4 个，后区中 2 个：三等奖 6666 元");
    EXPECT_EQ(ticketsCheckedSummary("26087", 2, **checked),
              "第 26087 期：2 注，花费 4 元，中奖 6553679 元");
    // Before 19019 no rule is held: no grade, and the summary says so.
    const auto old = checkTicketsAt(db(), "18001", {ticketMatching(drawOf("18001"), 5, 2)});
    EXPECT_EQ((*old)->rule, nullptr);
    EXPECT_EQ((*old)->checks.front().grade, 0);
    EXPECT_EQ(ticketsCheckedSummary("18001", 1, **old),
              "第 18001 期：1 注，花费 2 元，中奖 0 元；该期奖级规则未收录");
}

TEST_F(DaletouDatabase, ReplayAgreesWithEveryTicketCheckedAlone) {
    auto prizes = readAllPrizes(db()).value();
    // The newest 130 draws, across the change of rule at 26014, and the one before them.
    const std::vector<Draw> draws = readDraws(db(), 131).value();
    const std::span<const Draw> replayed(draws.data(), 130);
    EXPECT_EQ(firstDrawWithoutRule(kDaletou, replayed), nullptr);
    const DrawPayouts payouts(kDaletou, prizes, draws);
    std::mt19937 random(34);
    std::vector<Ticket> tickets;
    for (int i = 0; i < 300; ++i) {
        // Most tickets near a real draw, so that the high grades are won too.
        const Draw& near = draws[random() % 130];
        tickets.push_back(
            ticketMatching(near, static_cast<int>(random() % 6), static_cast<int>(random() % 3)));
    }
    for (const bool addOn : {false, true}) {
        const MoneyReplay replay = replayTickets(payouts, tickets, replayed, addOn);
        std::int64_t won = 0;
        std::int64_t unknown = 0;
        std::array<std::int64_t, kMostPrizeGrades + 1> wins{};
        std::array<double, kMostPrizeGrades + 1> expected{};
        for (const Draw& draw : replayed) {
            const DrawPayout payout = payouts.of(draw.issue);
            for (const Ticket& ticket : tickets) {
                const TicketCheck check = checkTicket(kDaletou, ticket, draw, payout, addOn);
                ++wins[static_cast<std::size_t>(check.grade)];
                if (check.grade > 0 && check.amount && (!addOn || check.addOn)) {
                    won += *check.amount + check.addOn.value_or(0);
                } else if (check.grade > 0) {
                    ++unknown;
                }
            }
            for (int g = 1; g <= payout.rule->grades; ++g) {
                expected[static_cast<std::size_t>(g)] +=
                    300.0 * gradeChance(kDaletou, *payout.rule, g);
            }
        }
        EXPECT_EQ(replay.grades, 9);
        EXPECT_EQ(replay.cost, 130 * 300 * (addOn ? 3 : 2));
        EXPECT_EQ(replay.won, won);
        EXPECT_EQ(replay.unknownAmounts, unknown);
        for (int g = 1; g <= 9; ++g) {
            EXPECT_EQ(replay.winsOf(g), wins[static_cast<std::size_t>(g)]) << g;
            EXPECT_NEAR(replay.expectedWinsOf(g), expected[static_cast<std::size_t>(g)],
                        1e-9 * expected[static_cast<std::size_t>(g)])
                << g;
        }
        EXPECT_GT(replay.winsOf(1), 0);
        EXPECT_GT(replay.winsOf(8), 0) << "the nine-grade rule before 26014";
        // Draws past 26093 have no pool after them in the history: the tier of 26095 on is
        // unknown where the answer does not give the amounts (it does).
        EXPECT_EQ(replay.drawsTierUnknown, 0);
    }
    const auto old = readDraws(db(), std::nullopt).value();
    EXPECT_EQ(firstDrawWithoutRule(kDaletou, old)->issue, "19018");
}

}  // namespace
}  // namespace strikeout

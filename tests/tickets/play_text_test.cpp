// Plays as text: 单式, 复式 and 胆拖 of both games read, counted and written back; a wrong line
// refused with its number and what is wrong; every play's tickets listed once each.

#include "core/tickets/play_text.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "core/tickets/ticket_plan.h"

namespace strikeout {
namespace {

const Game& ssq = kShuangseqiu;
const Game& dlt = kDaletou;

TEST(PlayText, ReadsEachFormOfBothGamesCountedAndWrittenBack) {
    struct Case {
        const Game* game;
        std::string line;
        PlayForm form;
        std::int64_t tickets;
        std::string written;
    } cases[] = {
        // 单式 in every form a ticket line takes.
        {&ssq, "33 25 18 12 05 01|07", PlayForm::Single, 1, "01 05 12 18 25 33+07"},
        {&ssq, "01 05 12 18 25 33 07", PlayForm::Single, 1, "01 05 12 18 25 33+07"},
        {&dlt, "1,5,12,18,25,11,3", PlayForm::Single, 1, "01 05 12 18 25+03 11"},
        // 复式: C(reds, 6)·blues; C(fronts, 5)·C(backs, 2).
        {&ssq, "01 05 12 18 25 31 33+07", PlayForm::Multiple, 7, "01 05 12 18 25 31 33+07"},
        {&ssq, "01 05 12 18 25 33+07 11", PlayForm::Multiple, 2, "01 05 12 18 25 33+07 11"},
        {&ssq, "01 05 12 18 25 31 33+07 11", PlayForm::Multiple, 14, "01 05 12 18 25 31 33+07 11"},
        {&ssq,
         "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20+01 02 03 04 05 06 07 08 "
         "09 10 11 12 13 14 15 16",
         PlayForm::Multiple, 38760 * 16,
         "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20+01 02 03 04 05 06 07 08 09 "
         "10 11 12 13 14 15 16"},
        {&dlt, "01 05 12 18 25 33+03 11 12", PlayForm::Multiple, 6 * 3,
         "01 05 12 18 25 33+03 11 12"},
        // 胆拖: C(drags, 6 − bankers)·blues; 大乐透 C(drags, 5 − bankers)·C(back drags, 2 − back
        // bankers).
        {&ssq, "01 05#12 18 25 31 33+07", PlayForm::Banker, 5, "01 05#12 18 25 31 33+07"},
        {&ssq, "(05 01)33 12 18 25 31+07 09", PlayForm::Banker, 10, "01 05#12 18 25 31 33+07 09"},
        {&ssq, "（０１ ０５）１２ １８ ２５ ３１ ３３＋０７", PlayForm::Banker, 5,
         "01 05#12 18 25 31 33+07"},
        {&ssq, "01 02 03 04 05#06 07+16", PlayForm::Banker, 2, "01 02 03 04 05#06 07+16"},
        {&ssq, "01#02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20+01", PlayForm::Banker,
         11628, "01#02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20+01"},
        {&dlt, "01 05#12 18 25 31+03 11", PlayForm::Banker, 4, "01 05#12 18 25 31+03 11"},
        {&dlt, "01 05#12 18 25 31+03#07 11", PlayForm::Banker, 4 * 2, "01 05#12 18 25 31+03#07 11"},
        {&dlt, "01 02 03 04#05 06+(12)01 02 03", PlayForm::Banker, 2 * 3,
         "01 02 03 04#05 06+12#01 02 03"},
        // Back bankers alone: the fronts a 复式 side.
        {&dlt, "01 05 12 18 25 31|03#07 11", PlayForm::Banker, 6 * 2, "01 05 12 18 25 31+03#07 11"},
    };
    for (const Case& c : cases) {
        const auto play = parsePlayLine(c.line, *c.game);
        ASSERT_TRUE(play.ok()) << c.line << ": " << play.error();
        EXPECT_EQ(play->form, c.form) << c.line;
        EXPECT_EQ(play->tickets(), c.tickets) << c.line;
        EXPECT_EQ(play->cost(), 2 * c.tickets) << c.line;
        EXPECT_EQ(play->cost(true), (c.game->addOnPrice + 2) * c.tickets) << c.line;
        EXPECT_EQ(playLine(*play), c.written) << c.line;
        EXPECT_EQ(parsePlayLine(playLine(*play), *c.game).value(), *play) << c.line;
        if (c.form == PlayForm::Single) {
            EXPECT_EQ(*play, singlePlay(parseTicketLine(c.line, *c.game).value(), *c.game));
        }
    }
}

TEST(PlayText, RefusesAWrongLineWithItsNumberSayingWhy) {
    struct Case {
        const Game* game;
        std::string line;
        std::string error;
    } cases[] = {
        // Lines of no more numbers than a ticket: refused as one ticket, as always.
        {&ssq, "01 05 12 18 25+07", "红球要 6 个（这一行有 5 个）"},
        {&ssq, "01 05 12 18 25 31 33 07", "红球要 6 个（这一行有 7 个）"},
        {&dlt, "01 02 03 04 05 06+07", "前区要 5 个（这一行有 6 个）"},
        {&ssq, "01 05 12 18 25 33+07+08", "“+”或“|”只能有一个"},
        // 复式.
        {&ssq, "01 05 12 18 25 31 34+07", "红球 34 不在 1–33 之内"},
        {&ssq, "01 05 12 18 25 33+07 17", "蓝球 17 不在 1–16 之内"},
        {&ssq, "01 05 12 18 25 31 31+07", "红球 31 出现两次"},
        {&dlt, "01 05 12 18 25 31+03 03", "后区 03 出现两次"},
        {&ssq, "01 05 12 18 25 31 33+07 1a", "不是号码：1a"},
        // 胆拖.
        {&ssq, "01 05#05 12 18 25 31+07", "红球 05 既是胆码又是拖码"},
        {&ssq, "(01 05)12 18 25 01 31+07", "红球 01 既是胆码又是拖码"},
        {&ssq, "01 05#12 18 25+07", "红球胆码和拖码合起来至少要 7 个（这一行有 5 个）"},
        {&ssq, "01 05#12 18 25 31+07", "红球胆码和拖码合起来至少要 7 个（这一行有 6 个）"},
        {&ssq, "01 02 03 04 05 06#07 08+09", "红球胆码要 1–5 个（这一行有 6 个）"},
        {&ssq, "#01 02 03 04 05 06 07+09", "红球胆码要 1–5 个（这一行有 0 个）"},
        {&ssq, "()01 02 03 04 05 06 07+09", "红球胆码要 1–5 个（这一行有 0 个）"},
        {&dlt, "01 02 03 04 05#06 07+09 10", "前区胆码要 1–4 个（这一行有 5 个）"},
        {&ssq, "01 05#12 18 25 31 34+07", "红球 34 不在 1–33 之内"},
        {&ssq, "01 05#12 18 25 31 33+07#08 09", "蓝球不能设胆码"},
        {&dlt, "01 05#12 18 25 31+03 07#11", "后区胆码要 1 个（这一行有 2 个）"},
        {&dlt, "01 05#12 18 25 31+03#07", "后区胆码和拖码合起来至少要 3 个（这一行有 2 个）"},
        {&dlt, "01 05#12 18 25 31+03#03 07", "后区 03 既是胆码又是拖码"},
        {&dlt, "01 05#12 18 25 31+11", "后区至少要 2 个（这一行有 1 个）"},
        {&ssq, "01 05#12 18 25 31 33 07", "胆拖要用“+”或“|”把红球和蓝球分开"},
        {&ssq, "01#05#12 18 25 31 33+07", "“#”只能有一个"},
        {&ssq, "12 18 (01 05) 25 31 33+07", "括号只能有一对，把胆码括在最前面"},
        {&ssq, "(01 05 12 18 25 31 33+07", "括号只能有一对，把胆码括在最前面"},
        {&ssq, "(01)(05)12 18 25 31 33+07", "括号只能有一对，把胆码括在最前面"},
        {&ssq, "(01 05)#12 18 25 31 33+07", "括号只能有一对，把胆码括在最前面"},
    };
    for (const Case& c : cases) {
        const auto play = parsePlayLine(c.line, *c.game);
        ASSERT_FALSE(play.ok()) << c.line;
        EXPECT_EQ(play.error(), c.error) << c.line;
        // In a file: the line's number, why, and the line.
        const auto read = parsePlayText("01 05 12 18 25 33+07 11\r\n\r\n" + c.line, *c.game);
        ASSERT_FALSE(read.ok()) << c.line;
        EXPECT_EQ(read.error(), "第 3 行：" + c.error + "：" + c.line) << c.line;
    }
}

// "01 02 … 20": the numbers from `first` to `last`.
std::string numbersFrom(int first, int last) {
    std::string text;
    for (int n = first; n <= last; ++n) {
        text += (text.empty() ? "" : " ") + std::string(n < 10 ? "0" : "") + std::to_string(n);
    }
    return text;
}

// No seller takes a play of more than 20 front numbers (33 + 16 is 17,721,088 tickets).
TEST(PlayText, RefusesAPlayLargerThanASellerTakesSayingTheLimit) {
    const std::string beyond = "最多 20 个（胆码和拖码合起来，这一行有 ";
    const struct {
        const Game* game;
        std::string line;
        std::string error;  // "" when the play is read
    } cases[] = {
        {&ssq, numbersFrom(1, 33) + "+" + numbersFrom(1, 16), "红球" + beyond + "33 个）"},
        {&ssq, numbersFrom(1, 21) + "+01", "红球" + beyond + "21 个）"},
        {&ssq, numbersFrom(1, 5) + "#" + numbersFrom(6, 33) + "+" + numbersFrom(1, 16),
         "红球" + beyond + "33 个）"},
        {&dlt, numbersFrom(1, 35) + "+" + numbersFrom(1, 12), "前区" + beyond + "35 个）"},
        {&ssq, numbersFrom(1, 20) + "+" + numbersFrom(1, 16), ""},
        {&dlt, numbersFrom(1, 4) + "#" + numbersFrom(5, 20) + "+01#" + numbersFrom(2, 12), ""},
    };
    for (const auto& c : cases) {
        const auto play = parsePlayLine(c.line, *c.game);
        if (c.error.empty()) {
            EXPECT_TRUE(play.ok()) << c.line << ": " << play.error();
            continue;
        }
        ASSERT_FALSE(play.ok()) << c.line;
        EXPECT_EQ(play.error(), c.error + "：再大的复式或胆拖没有彩票可买") << c.line;
    }
}

TEST(PlayText, ListsEachTicketOfAPlayOnceHoldingItsBankers) {
    const struct {
        const Game* game;
        std::string line;
    } cases[] = {
        {&ssq, "01 05 12 18 25 33+07"},          {&ssq, "01 05 12 18 25 31 33 02+07 11 16"},
        {&ssq, "01 05#12 18 25 31 33+07 09"},    {&ssq, "01 02 03 04 05#06 07 08+16"},
        {&dlt, "01 05 12 18 25 31 07+03 11"},    {&dlt, "01 05#12 18 25 31+03#07 11 12"},
        {&dlt, "02 09 11 20#01 03 35+01 02 12"},
    };
    for (const auto& c : cases) {
        const Play play = parsePlayLine(c.line, *c.game).value();
        const std::vector<Ticket> tickets = ticketsOf(play);
        EXPECT_EQ(static_cast<std::int64_t>(tickets.size()), play.tickets()) << c.line;
        EXPECT_EQ(std::set<Ticket>(tickets.begin(), tickets.end()).size(), tickets.size())
            << c.line;
        for (const Ticket& ticket : tickets) {
            // Each is a ticket of the game, its numbers the play's, its bankers all there.
            const Ticket read =
                parseTicketLine(ticketLine(ticket, TicketForm::Plus), *c.game).value();
            ASSERT_EQ(read, ticket) << c.line;
            const NumberSet front = setOf(ticket.reds) & ~bitOf(0);
            const NumberSet back = setOf({ticket.blue, ticket.blue2}) & ~bitOf(0);
            EXPECT_EQ(front & play.front.bankers, play.front.bankers) << c.line;
            EXPECT_EQ(back & play.back.bankers, play.back.bankers) << c.line;
            EXPECT_EQ(front & ~(play.front.bankers | play.front.drags), 0U) << c.line;
            EXPECT_EQ(back & ~(play.back.bankers | play.back.drags), 0U) << c.line;
        }
    }
    EXPECT_EQ(ticketCount({parsePlayLine("01 05 12 18 25 31 33+07").value(),
                           parsePlayLine("01 05 12 18 25 33+07").value()}),
              8);
}

// A full combination kept whole is one 复式 of its pool; a plan the filters thinned, or a wheel,
// stays its single tickets. Either way the plays stand for the plan's tickets, no more.
TEST(PlayText, APlanIsOneMultiplePlayOnlyWhenItHoldsEverySetOfItsNumbers) {
    const struct {
        const Game* game;
        std::vector<int> reds;
        std::vector<int> blues;
        std::vector<RedFilter> filters;
        std::size_t plays;
    } cases[] = {
        {&ssq, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 7}, {}, 1},
        {&ssq, {1, 2, 3, 4, 5, 6}, {9}, {}, 1},
        {&ssq, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 7}, {*parseRedFilter("和值=20-30")}, 0},
        {&dlt, {1, 5, 12, 18, 25, 31}, {3, 7, 11}, {}, 1},
    };
    for (const auto& c : cases) {
        const TicketPlan plan = fullCombination(NumberPool{c.reds, c.blues}, c.filters, *c.game);
        const std::vector<Play> plays = plan.plays();
        if (c.plays > 0) {
            EXPECT_EQ(plays.size(), c.plays);
        } else {
            EXPECT_EQ(plays.size(), static_cast<std::size_t>(plan.count()));
        }
        std::vector<Ticket> listed;
        for (const Play& play : plays) {
            const auto tickets = ticketsOf(play);
            listed.insert(listed.end(), tickets.begin(), tickets.end());
        }
        std::vector<Ticket> planned = plan.tickets();
        std::sort(listed.begin(), listed.end());
        std::sort(planned.begin(), planned.end());
        EXPECT_EQ(listed, planned) << c.reds.size() << " reds";
    }
}

TEST(PlayText, TheHintsExamplesAreReadAsTheFormsTheyShow) {
    for (const Game* game : kGames) {
        const std::string hint = playFormsHint(*game);
        std::vector<PlayForm> forms;
        // Each example follows "如 " and ends at "；" or the end.
        for (std::size_t at = hint.find("如 "); at != std::string::npos;
             at = hint.find("如 ", at + 1)) {
            const std::size_t from = at + std::string("如 ").size();
            const std::string example = hint.substr(from, hint.find("；", from) - from);
            const auto play = parsePlayLine(example, *game);
            ASSERT_TRUE(play.ok()) << example << ": " << play.error();
            forms.push_back(play->form);
        }
        EXPECT_EQ(forms, (std::vector{PlayForm::Single, PlayForm::Multiple, PlayForm::Banker}))
            << hint;
    }
}

}  // namespace
}  // namespace strikeout

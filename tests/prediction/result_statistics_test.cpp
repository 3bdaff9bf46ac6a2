#include "core/prediction/result_statistics.h"

#include <gtest/gtest.h>

#include "core/prediction/result_numbers.h"

namespace strikeout {
namespace {

std::string allBut(std::initializer_list<int> called, int top) {
    std::string text;
    for (int red = 1; red <= top; ++red) {
        if (std::find(called.begin(), called.end(), red) == called.end()) {
            text += std::to_string(red) + ",";
        }
    }
    return text;
}

std::string allRedsBut(std::initializer_list<int> called) {
    return allBut(called, 33);
}

TEST(ResultStatistics, RedTexts) {
    const struct {
        const char* results;
        std::string text;
    } cases[] = {
        {"5,12,5,", "本期计算共计：3\r\n重复壹次：12,\r\n重复贰次：5,\r\n\r\n余红球数：31\r\n" +
                        allRedsBut({5, 12})},
        {"3,3,3,", "本期计算共计：3\r\n重复叁次：3,\r\n\r\n余红球数：32\r\n" + allRedsBut({3})},
        {"7,8,7,9,8,7,",
         "本期计算共计：6\r\n重复壹次：9,\r\n重复贰次：8,\r\n重复叁次：7,\r\n"
         "\r\n余红球数：30\r\n" +
             allRedsBut({7, 8, 9})},
        {"", "本期计算共计：0\r\n\r\n余红球数：33\r\n" + allRedsBut({})},
        {"12", "本期计算共计：1\r\n重复壹次：12,\r\n\r\n余红球数：32\r\n" + allRedsBut({12})},
        // An empty result between two commas is a value; " 5" differs from "5" but removes 5;
        // words and numbers beyond 33 remove nothing; full-width digits read as digits.
        {"1,,2,,", "本期计算共计：4\r\n重复壹次：1,2,\r\n重复贰次：,\r\n\r\n余红球数：31\r\n" +
                       allRedsBut({1, 2})},
        {"5, 5,单,34,",
         "本期计算共计：4\r\n重复壹次：5, 5,单,34,\r\n\r\n余红球数：32\r\n" + allRedsBut({5})},
        {"１２,", "本期计算共计：1\r\n重复壹次：１２,\r\n\r\n余红球数：32\r\n" + allRedsBut({12})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(statisticsText(Ball::Red, c.results), c.text) << c.results;
    }
}

// 大乐透's front numbers are 1..35 and are called 前区: 34 and 35 are struck out like any other,
// and a tail kill of 5 takes 35 with it.
TEST(ResultStatistics, DaletouFrontTexts) {
    EXPECT_EQ(statisticsText(Ball::Red, "35,34,1,35,", kDaletou),
              "本期计算共计：4\r\n重复壹次：34,1,\r\n重复贰次：35,\r\n\r\n余前区数：32\r\n"
              "2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,"
              "32,33,");
    EXPECT_EQ(statisticsText(Ball::Red, "尾5,", kDaletou),
              "本期计算共计：1\r\n重复壹次：5,15,25,35,\r\n\r\n余前区数：31\r\n"
              "1,2,3,4,6,7,8,9,10,11,12,13,14,16,17,18,19,20,21,22,23,24,26,27,28,29,30,31,32,33,"
              "34,");
    EXPECT_EQ(statisticsText(Ball::Blue, "12,尾1,", kDaletou),
              "\r\n本期计算结果共计：2\r\n重复壹：12,1,11,\r\n\r\n余后区数：9\r\n" +
                  allBut({1, 11, 12}, 12));
}

// 双色球's blue page counts its calls only; it lists no numbers left.
TEST(ResultStatistics, BlueTexts) {
    const struct {
        const char* results;
        std::string text;
    } cases[] = {
        {"单,双,单,", "\r\n本期计算结果共计：3\r\n重复壹：双,\r\n重复贰：单,\r\n"},
        {"", "\r\n本期计算结果共计：0\r\n"},
        {"16,1,16,16,", "\r\n本期计算结果共计：4\r\n重复壹：1,\r\n重复叁：16,\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(statisticsText(Ball::Blue, c.results), c.text) << c.results;
    }
}

TEST(ResultStatistics, ATailKillCountsAsEachOfItsBallsAndPicksStandApart) {
    const std::string picks = "（定胆是应当开出的号码，不是杀号，不计入上面的杀号）";
    const struct {
        Ball ball;
        const char* results;
        std::string text;
    } cases[] = {
        // 尾3 kills 3, 13, 23 and 33: 13 is then killed twice, and none of the four remains.
        {Ball::Red, "13,尾3,5,",
         "本期计算共计：3\r\n重复壹次：3,23,33,5,\r\n重复贰次：13,\r\n\r\n余红球数：28\r\n" +
             allRedsBut({3, 5, 13, 23, 33})},
        // 尾0 names 10, 20 and 30 (red), 10 alone (blue).
        {Ball::Red, "尾0,",
         "本期计算共计：1\r\n重复壹次：10,20,30,\r\n\r\n余红球数：30\r\n" +
             allRedsBut({10, 20, 30})},
        // A pick strikes nothing out: it is counted after the kills.
        {Ball::Red, "胆12,5,胆12,胆7,",
         "本期计算共计：1\r\n重复壹次：5,\r\n\r\n余红球数：32\r\n" + allRedsBut({5}) +
             "\r\n\r\n定胆共计：3" + picks + "\r\n重复壹次：7,\r\n重复贰次：12,\r\n"},
        {Ball::Blue, "尾6,16,胆单,",
         "\r\n本期计算结果共计：2\r\n重复壹：6,\r\n重复贰：16,\r\n\r\n定胆共计：1" + picks +
             "\r\n重复壹：单,\r\n"},
        {Ball::Blue, "尾0,尾9,", "\r\n本期计算结果共计：2\r\n重复壹：10,9,\r\n"},
        // Only "尾" and one digit is a tail; "胆" alone picks nothing.
        {Ball::Blue, "尾12,胆,", "\r\n本期计算结果共计：2\r\n重复壹：尾12,胆,\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(statisticsText(c.ball, c.results), c.text) << c.results;
    }
}

TEST(ResultStatistics, AResidueOrBlockKillCountsAsEachOfItsBalls) {
    const struct {
        Ball ball;
        const Game& game;
        const char* results;
        std::string text;
    } cases[] = {
        // 路11余10 kills 10 21 32, 段1-11 the first eleven: 10 and 21 twice.
        {Ball::Red, kShuangseqiu, "路11余10,段1-11,21,",
         "本期计算共计：3\r\n重复壹次：32,1,2,3,4,5,6,7,8,9,11,\r\n重复贰次：10,21,\r\n\r\n"
         "余红球数：20\r\n" +
             allRedsBut({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 21, 32})},
        {Ball::Red, kDaletou, "路5余0,",
         "本期计算共计：1\r\n重复壹次：5,10,15,20,25,30,35,\r\n\r\n余前区数：28\r\n"
         "1,2,3,4,6,7,8,9,11,12,13,14,16,17,18,19,21,22,23,24,26,27,28,29,31,32,33,34,"},
        {Ball::Blue, kDaletou, "段1-4,路3余1,",
         "\r\n本期计算结果共计：2\r\n重复壹：2,3,7,10,\r\n重复贰：1,4,\r\n\r\n余后区数：6\r\n"
         "5,6,8,9,11,12,"},
        // Not a class: no width or remainder, a remainder as large as the width, a run past
        // the numbers.
        {Ball::Red, kShuangseqiu, "路3,段,路3余3,段30-34,",
         "本期计算共计：4\r\n重复壹次：路3,段,路3余3,段30-34,\r\n\r\n余红球数：33\r\n" +
             allRedsBut({})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(statisticsText(c.ball, c.results, c.game), c.text) << c.results;
    }
}

TEST(ResultStatistics, ACountOfTenIsWrittenWithItsTens) {
    std::string results;
    for (int i = 0; i < 11; ++i) {
        results += "4,";
    }
    EXPECT_NE(statisticsText(Ball::Blue, results).find("重复壹拾壹：4,\r\n"), std::string::npos);
}

TEST(ResultNumbers, TheNumbersAResultLeavesForTickets) {
    // A number kills its ball, a tail every ball ending in its digit; picks and classes kill none.
    std::vector<int> red;
    for (int n = 1; n <= 33; ++n) {
        if (n != 5 && n != 12 && n % 10 != 3) {
            red.push_back(n);
        }
    }
    EXPECT_EQ(numbersLeft(Ball::Red, "5,12,尾3,胆7,"), red);
    EXPECT_EQ(numbersLeft(Ball::Blue, "尾6,单,16,胆2,"),
              (std::vector<int>{1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(numbersLeft(Ball::Blue, "").size(), 16U);
}

}  // namespace
}  // namespace strikeout

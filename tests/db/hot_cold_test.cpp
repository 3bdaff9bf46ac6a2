#include "core/db/hot_cold.h"

#include <map>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::TempDatabase;

// 红1 comes up as 4 (4 times), 3 (3), 2 (2) and 1, 5, 6 (once each); 蓝 as 3 (3 times), 5 (2),
// 7 and 9 (once); 红6 is always 33, so a mix-up of positions shows.
std::vector<Draw> fixtureDraws() {
    const int reds1[] = {1, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 6};
    const int blues[] = {3, 5, 3, 7, 5, 3, 9, 9, 9, 9, 9, 9};
    std::vector<Draw> draws;
    for (int i = 11; i >= 0; --i) {
        Draw draw;
        draw.issue = std::to_string(2024001 + i);
        draw.date = "2024-01-01";
        draw.reds = {reds1[i], 10, 11, 12, 13, 33};
        draw.blue = blues[i];
        draws.push_back(draw);
    }
    return draws;
}

struct HotColdCase {
    const char* name;
    HotColdQuery query;
    std::vector<NumberCount> expected;
};

TEST(HotColdNumbers, CountsTheWholeHistoryInListingOrder) {
    TempDatabase temp(fixtureDraws());
    const HotColdCase cases[] = {
        {"hot red 1, all",
         {BallPosition::Red1, HotColdKind::Hot, std::nullopt},
         {{4, 4}, {3, 3}, {2, 2}, {1, 1}, {5, 1}, {6, 1}}},
        {"cold red 1, all",
         {BallPosition::Red1, HotColdKind::Cold, std::nullopt},
         {{1, 1}, {5, 1}, {6, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"hot cut inside a tie keeps the smaller numbers",
         {BallPosition::Red1, HotColdKind::Hot, 5},
         {{4, 4}, {3, 3}, {2, 2}, {1, 1}, {5, 1}}},
        {"cold limit counts over every draw, not the last few",
         {BallPosition::Red1, HotColdKind::Cold, 2},
         {{1, 1}, {5, 1}}},
        {"hot blue, fewer numbers than the limit",
         {BallPosition::Blue, HotColdKind::Hot, 5},
         {{9, 6}, {3, 3}, {5, 2}, {7, 1}}},
        {"red 6 is its own column", {BallPosition::Red6, HotColdKind::Cold, 10}, {{33, 12}}},
    };
    for (const HotColdCase& c : cases) {
        auto numbers = hotColdNumbers(temp.db(), c.query);
        ASSERT_TRUE(numbers) << c.name << ": " << numbers.error();
        EXPECT_EQ(*numbers, c.expected) << c.name;
    }
}

TEST(HotColdNumbers, AMissingNumberIsNeitherCountedNorListed) {
    TempDatabase temp(fixtureDraws());
    ASSERT_TRUE(temp.db().execute("UPDATE openorder SET 蓝 = NULL WHERE 蓝 = 9"));
    auto numbers = hotColdNumbers(temp.db(), {BallPosition::Blue, HotColdKind::Cold, 25});
    ASSERT_TRUE(numbers);
    EXPECT_EQ(*numbers, (std::vector<NumberCount>{{7, 1}, {5, 2}, {3, 3}}));
}

TEST(HotColdNumbers, EmptyHistoryListsNothingAndClosedDatabaseFails) {
    TempDatabase temp;
    auto none = hotColdNumbers(temp.db(), {BallPosition::Blue, HotColdKind::Hot, std::nullopt});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    Database closed;
    EXPECT_FALSE(hotColdNumbers(closed, {}));
}

TEST(HotColdChoices, OnlyTheOfferedTextsNameAQuery) {
    struct Case {
        const char* position;
        const char* kind;
        const char* take;
        std::optional<HotColdQuery> expected;
    };
    const Case cases[] = {
        {"蓝", "热", "5", HotColdQuery{BallPosition::Blue, HotColdKind::Hot, 5}},
        {"红6", "冷", "所有", HotColdQuery{BallPosition::Red6, HotColdKind::Cold, std::nullopt}},
        {"红3", "冷", "25", HotColdQuery{BallPosition::Red3, HotColdKind::Cold, 25}},
        {"红7", "冷", "5", std::nullopt},
        {"蓝 ", "冷", "5", std::nullopt},
        {"期号", "冷", "5", std::nullopt},
        {"蓝) FROM gs --", "冷", "5", std::nullopt},
        {"", "冷", "5", std::nullopt},
        {"蓝", "温", "5", std::nullopt},
        {"蓝", "冷", "7", std::nullopt},
        {"蓝", "冷", "05", std::nullopt},
    };
    for (const Case& c : cases) {
        auto query = hotColdQueryFromTexts(c.position, c.kind, c.take);
        ASSERT_EQ(query.has_value(), c.expected.has_value()) << c.position << c.kind << c.take;
        if (query) {
            EXPECT_EQ(query->position, c.expected->position);
            EXPECT_EQ(query->kind, c.expected->kind);
            EXPECT_EQ(query->take, c.expected->take) << c.take;
        }
    }
}

// 大乐透's positions are its own names, back first, 后2 among them; each counts its own place of
// the real draws, as a plain count over them does.
TEST(HotColdNumbers, DaletouCountsEachOfItsPlaces) {
    const std::vector<Draw> draws = testing::realDaletouHistory();
    TempDatabase temp(draws, kDaletou);
    std::vector<std::string_view> offered;
    for (const PositionChoice& choice : positionChoices(kDaletou)) {
        offered.push_back(choice.text);
    }
    EXPECT_EQ(offered,
              (std::vector<std::string_view>{"后1", "后2", "前1", "前2", "前3", "前4", "前5"}));
    std::vector<std::string_view> first;
    for (const PositionChoice& choice : positionChoices(kShuangseqiu)) {
        first.push_back(choice.text);
    }
    EXPECT_EQ(first,
              (std::vector<std::string_view>{"蓝", "红1", "红2", "红3", "红4", "红5", "红6"}));

    struct Place {
        const char* position;
        int Draw::*back;  // null: the front number at `front`
        std::size_t front;
    };
    const Place places[] = {{"后1", &Draw::blue, 0},
                            {"后2", &Draw::blue2, 0},
                            {"前1", nullptr, 0},
                            {"红1", nullptr, 0},  // as formulas accept it
                            {"前5", nullptr, 4}};
    for (const Place& place : places) {
        SCOPED_TRACE(place.position);
        const auto query = hotColdQueryFromTexts(place.position, "热", "所有", kDaletou);
        ASSERT_TRUE(query);
        std::map<int, int> counted;
        for (const Draw& draw : draws) {
            ++counted[place.back != nullptr ? draw.*place.back : draw.reds[place.front]];
        }
        const auto numbers = hotColdNumbers(temp.db(), *query);
        ASSERT_TRUE(numbers) << numbers.error();
        ASSERT_EQ(numbers->size(), counted.size());
        for (const NumberCount& entry : *numbers) {
            EXPECT_EQ(entry.count, counted[entry.number]) << entry.number;
        }
        EXPECT_GE(numbers->front().count, numbers->back().count);
    }
    for (const char* missing : {"蓝", "红6", "前6", "后3"}) {
        EXPECT_FALSE(hotColdQueryFromTexts(missing, "热", "所有", kDaletou)) << missing;
    }
    EXPECT_FALSE(hotColdQueryFromTexts("后2", "热", "所有", kShuangseqiu));
}

}  // namespace
}  // namespace strikeout

/*
 * Tests the core draw-entry functions directly, without the command-line tool. addOrChangeDraw
 * turns typed text into an added, changed or refused draw, checkDrawEntry and redOrderQuestion
 * describe how typed reds would be stored, and deleteDraw and the message functions cover the
 * dialogs. The helpers entry and store build a typed entry with valid defaults and fold a failed
 * write into NotStored. A fixture sets up a two-draw Daletou database for the five-plus-two boxes.
 */
#include "core/draws/draw_entry.h"

#include <gtest/gtest.h>

#include "core/common/game_rules.h"
#include "core/db/draw_check.h"
#include "core/db/draw_table.h"
#include "tests/draws/source_fixtures.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::TempDatabase;

// The default reds are typed out of order and the blue is 16. With a later issue, the defaults
// make a valid entry, so each test varies only the field under test.
DrawEntry entry(std::string issue, std::string date = "2026-08-22",
                std::array<std::string, 6> reds = {"3", "1", "33", "7", "5", "9"},
                std::string blue = "16") {
    return DrawEntry{std::move(issue), std::move(date), std::move(reds), std::move(blue)};
}

// The outcome, or NotStored with the database's reason when the write failed.
EntryOutcome store(Database& db, const DrawEntry& e) {
    // A failed write must carry a non-empty reason. Both that failure and a missing database show
    // up as NotStored.
    const auto stored = addOrChangeDraw(db, e);
    EXPECT_TRUE(stored || !stored.error().empty());
    return stored ? *stored : EntryOutcome::NotStored;
}

TEST(DrawEntry, AddsThenChangesTheSameIssue) {
    TempDatabase temp(testing::sampleDraws(2, 2026095));
    // The sample holds 2026095 and 2026096, so 2026097 is new. With no red order chosen, the reds
    // are stored in the typed order here, unlike the add-draw command, which sorts them.
    EXPECT_EQ(store(temp.db(), entry("02026097")), EntryOutcome::Added);
    auto newest = readDraws(temp.db(), 1).value().front();
    EXPECT_EQ(newest, (Draw{"2026097",
                            "2026-08-22",
                            {3, 1, 33, 7, 5, 9},
                            16,
                            std::array<int, 6>{3, 1, 33, 7, 5, 9}}))
        << "leading zeros of the issue go; reds keep the order typed, which is the drawn order";

    // An unpadded date and a leading-zero red are read as 2026-08-23 and 2. Changing an issue also
    // rewrites its drawn order.
    EXPECT_EQ(
        store(temp.db(), entry("2026097", "2026-8-23", {"10", "02", "3", "4", "5", "6"}, "1")),
        EntryOutcome::Changed);
    // "002026096" reads as 2026096, which is then changed to the default date 2026-08-22.
    EXPECT_EQ(store(temp.db(), entry("002026096")), EntryOutcome::Changed)
        << "a typed issue finds the stored draw it reads as";
    auto draws = readDraws(temp.db(), std::nullopt).value();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0], (Draw{"2026097",
                              "2026-08-23",
                              {10, 2, 3, 4, 5, 6},
                              1,
                              std::array<int, 6>{10, 2, 3, 4, 5, 6}}))
        << "a change changes the drawn order too";
    EXPECT_EQ(draws[1].issue, "2026096");
    EXPECT_EQ(draws[1].date, "2026-08-22");
    EXPECT_EQ(entryMessage(EntryOutcome::Added), "添加成功");
    EXPECT_EQ(entryMessage(EntryOutcome::Changed), "修改成功");
}

// Malformed text, overflowing numbers, nonexistent days, out-of-range or repeated balls, and
// issues or dates that don't fit must each be Invalid.
TEST(DrawEntry, BadTextsAndImpossibleDrawsStoreNothing) {
    const DrawEntry bad[] = {
        entry(""),
        entry("20260a7"),
        entry("-2026097"),
        entry("2026097", ""),
        entry("2026097", "2026-02-30"),
        entry("2026097", "2026/08/22"),
        entry("2026097", "26-08-22"),
        entry("2026097", "2026-08-22'"),
        entry("2026097", "2026-08-22", {"1", "2", "3", "4", "5", ""}),
        entry("2026097", "2026-08-22", {"1", "2", "3", "4", "5", "6.5"}),
        entry("2026097", "2026-08-22", {"1", "2", "3", "4", "5", "6); drop table openorder;--"}),
        entry("2026097", "2026-08-22", {"1", "2", "3", "4", "5", "99999999999"}),
        entry("2026097", "2026-08-22", {"1", "2", "3", "4", "5", "6"}, ""),
        entry("2026097", "2026-08-22", {"1", "2", "3", "4", "5", "6"}, "x"),
        // Whole numbers, but no draw could have them.
        entry("2026097", "2026-08-22", {"0", "2", "3", "4", "5", "6"}),
        entry("2026097", "2026-08-22", {"1", "2", "3", "4", "5", "34"}),
        entry("2026097", "2026-08-22", {"1", "2", "3", "4", "5", "99"}),
        entry("2026097", "2026-08-22", {"1", "2", "3", "4", "5", "6"}, "0"),
        entry("2026097", "2026-08-22", {"1", "2", "3", "4", "5", "6"}, "17"),
        entry("2026097", "2026-08-22", {"5", "5", "5", "5", "5", "5"}),
        entry("2026097", "2025-08-22"),
        entry("2026097", "2026-04-31"),
        entry("9999999", "2026-08-22"),
        entry("0000001", "2026-08-22"),
        entry("2099001", "2099-12-31"),
        entry("2026097", "0000-01-01"),
    };
    TempDatabase temp(testing::sampleDraws(1, 2026096));
    for (const DrawEntry& e : bad) {
        // On failure, the entry's fields are printed, so the offending case can be identified.
        EXPECT_EQ(store(temp.db(), e), EntryOutcome::Invalid)
            << e.issue << " " << e.date << " " << e.reds[5] << " " << e.blue;
    }
    // The stored history must be exactly the sample, so no refused entry wrote anything.
    EXPECT_EQ(readDraws(temp.db(), std::nullopt).value(), testing::sampleDraws(1, 2026096));
    EXPECT_EQ(entryMessage(EntryOutcome::Invalid), "请输入正确信息");
}

// A draw is never dated before the stored draw of an earlier issue, nor after that of a later one,
// nor on the same day as either (a game draws at most once a day): an issue typed far past the
// newest with a January date is a typing error.
TEST(DrawEntry, ADateOutOfOrderWithTheStoredDrawsIsRefusedWithItsReason) {
    // The cases run in order on one database, and later ones depend on earlier ones. 2026095 moves
    // to 08-17, then 2026097 is added on 08-22. After that, 2026096 may not be on 08-22 (the same
    // day as 2026097) or on 08-23, but 08-21 fits.
    TempDatabase temp(testing::bundledDraws("2026090", "2026096"));
    struct Case {
        DrawEntry entry;
        EntryOutcome outcome;
        std::string why;
    };
    const Case cases[] = {
        {entry("2026999", "2026-01-01"), EntryOutcome::Invalid,
         "期号 2026999 的开奖日期 2026-01-01 早于上一期 2026096 的开奖日期 2026-08-20"},
        {entry("2026095", "2026-08-21"), EntryOutcome::Invalid,
         "期号 2026095 的开奖日期 2026-08-21 晚于下一期 2026096 的开奖日期 2026-08-20"},
        {entry("2026095", "2026-8-16"), EntryOutcome::Invalid,
         "期号 2026095 的开奖日期 2026-08-16 与上一期 2026094 是同一天（每天最多开奖一次）"},
        {entry("2026095", "2026-8-17"), EntryOutcome::Changed, ""},
        {entry("2026097", "2026-08-22"), EntryOutcome::Added, ""},
        {entry("2026096", "2026-08-22"), EntryOutcome::Invalid,
         "期号 2026096 的开奖日期 2026-08-22 与下一期 2026097 是同一天（每天最多开奖一次）"},
        {entry("2026096", "2026-08-21"), EntryOutcome::Changed, ""},
        {entry("2026096", "2026-08-23"), EntryOutcome::Invalid,
         "期号 2026096 的开奖日期 2026-08-23 晚于下一期 2026097 的开奖日期 2026-08-22"},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.entry.issue + " " + sample.entry.date);
        std::string why;
        // A date refused for its order is an Invalid outcome with a reason, not an error, so the
        // call itself succeeds. why stays empty when the entry is accepted.
        const auto stored = addOrChangeDraw(temp.db(), sample.entry, &why);
        ASSERT_TRUE(stored) << stored.error();
        EXPECT_EQ(*stored, sample.outcome);
        EXPECT_EQ(why, sample.why);
    }
    const std::vector<Draw> draws = readDraws(temp.db(), std::nullopt).value();
    // 7 bundled draws + 2026097 = 8. Newest first, index 1 is 2026096 and index 2 is 2026095, each
    // with its changed date.
    ASSERT_EQ(draws.size(), 8u);
    EXPECT_EQ(draws[0].issue, "2026097");
    EXPECT_EQ(draws[1].date, "2026-08-21");
    EXPECT_EQ(draws[2].date, "2026-08-17");
    // The reason of an impossible draw is given too.
    std::string why;
    // A range error fills why too, naming the box by its position.
    EXPECT_EQ(addOrChangeDraw(temp.db(),
                              entry("2026098", "2026-08-25", {"1", "2", "3", "4", "5", "34"}), &why)
                  .value(),
              EntryOutcome::Invalid);
    EXPECT_EQ(why, "红6 是 34，红球应为 1–33 号");
}

// Deleting a missing issue, a second time or with arbitrary text, still reports success and
// removes nothing else. The sample 2026094–2026096 loses only 2026095.
TEST(DrawEntry, DeleteRunsEvenWhenTheIssueIsGone) {
    TempDatabase temp(testing::sampleDraws(3, 2026094));
    EXPECT_TRUE(deleteDraw(temp.db(), "2026095"));
    EXPECT_TRUE(deleteDraw(temp.db(), "2026095"));
    EXPECT_TRUE(deleteDraw(temp.db(), "x' or '1'='1"));
    EXPECT_EQ(latestIssues(temp.db()).value(), (std::vector<std::string>{"2026096", "2026094"}));
}

TEST(DrawEntry, WithoutADatabaseNothingIsStoredOrSaid) {
    // A default-constructed Database is never opened. Entry fails as NotStored with an empty
    // message, and delete reports failure.
    Database closed;
    EXPECT_EQ(store(closed, entry("2026097")), EntryOutcome::NotStored);
    EXPECT_EQ(entryMessage(EntryOutcome::NotStored), "");
    EXPECT_FALSE(deleteDraw(closed, "2026097"));
}

// Reds typed out of order are stored as typed, or smallest first as every source stores them,
// the order typed (or the one of 出1..出6) then being the drawn order.
TEST(DrawEntry, RedsTypedOutOfOrderAreStoredAsChosen) {
    TempDatabase temp(testing::sampleDraws(1, 2026096));
    DrawEntry typed = entry("2026097", "2026-08-22", {"3", "5", "12", "30", "20", "8"});
    // checkDrawEntry runs the checks without storing. Its typed draw is what redsAscending and
    // redOrderQuestion inspect.
    const auto check = checkDrawEntry(temp.db(), typed);
    ASSERT_TRUE(check) << check.error();
    EXPECT_FALSE(redsAscending(check->typed));
    // The question shows both ways to store the reds, with two-digit numbers. With no drawn order
    // given, both ways use the typed order as the drawn order.
    EXPECT_EQ(redOrderQuestion(check->typed),
              "红球没有按从小到大的顺序输入：03 05 12 30 20 08\n"
              "从开奖网站读到的每一期，红球都从小到大存放，\n公式里的红1–红6 也按这个顺序读。\n"
              "从小到大存入：红 03 05 08 12 20 30，出球顺序 03 05 12 30 20 08\n"
              "按输入顺序存入：红 03 05 12 30 20 08，出球顺序 03 05 12 30 20 08");

    const std::array<int, 6> asTyped{3, 5, 12, 30, 20, 8};
    const std::array<int, 6> ascending{3, 5, 8, 12, 20, 30};
    struct Case {
        RedOrder order;
        std::array<std::string, 6> drawnOrder;
        std::array<int, 6> reds;
        std::array<int, 6> drawn;
    };
    // Ascending sorts the reds but keeps the typed order as drawn. An explicit drawn order
    // replaces the drawn order in either mode.
    const Case cases[] = {
        {RedOrder::AsTyped, {}, asTyped, asTyped},
        {RedOrder::Ascending, {}, ascending, asTyped},
        {RedOrder::Ascending, {"20", "8", "3", "5", "12", "30"}, ascending, {20, 8, 3, 5, 12, 30}},
        {RedOrder::AsTyped, {"20", "8", "3", "5", "12", "30"}, asTyped, {20, 8, 3, 5, 12, 30}},
    };
    // Every case writes issue 2026097: the first adds it and the rest change it, so only Invalid
    // counts as a failure.
    for (const Case& c : cases) {
        typed.redOrder = c.order;
        typed.drawnOrder = c.drawnOrder;
        ASSERT_TRUE(addOrChangeDraw(temp.db(), typed).value() != EntryOutcome::Invalid);
        const Draw stored = readDraws(temp.db(), 1).value().front();
        EXPECT_EQ(stored.reds, c.reds);
        EXPECT_EQ(stored.drawnOrder, std::optional(c.drawn));
    }
    // With an explicit drawn order, both lines of the question show that order instead of the
    // typed one.
    typed.drawnOrder = {"20", "8", "3", "5", "12", "30"};
    EXPECT_EQ(redOrderQuestion(checkDrawEntry(temp.db(), typed)->typed),
              "红球没有按从小到大的顺序输入：03 05 12 30 20 08\n"
              "从开奖网站读到的每一期，红球都从小到大存放，\n公式里的红1–红6 也按这个顺序读。\n"
              "从小到大存入：红 03 05 08 12 20 30，出球顺序 20 08 03 05 12 30\n"
              "按输入顺序存入：红 03 05 12 30 20 08，出球顺序 20 08 03 05 12 30");
}

// What a Chinese input method types in full width is read as the plain forms.
TEST(DrawEntry, FullWidthBoxesAreReadAsPlain) {
    TempDatabase temp(testing::sampleDraws(1, 2026096));
    // An ideographic space and a trailing plain space around 17 are trimmed. Full-width digits and
    // hyphen read as plain ones.
    DrawEntry typed = entry("２０２６０９７", "２０２６－０８－２２",
                            {"１", "３", "　１７ ", "２２", "３０", "３３"}, "１６");
    typed.drawnOrder = {"３３", "１", "３", "１７", "２２", "３０"};
    EXPECT_EQ(store(temp.db(), typed), EntryOutcome::Added);
    EXPECT_EQ(readDraws(temp.db(), 1).value().front(),
              (Draw{"2026097",
                    "2026-08-22",
                    {1, 3, 17, 22, 30, 33},
                    16,
                    std::array<int, 6>{33, 1, 3, 17, 22, 30}}));
    std::string why;
    // A full-width 34 is read as 34 and refused with the same reason a plain 34 gets.
    EXPECT_EQ(
        addOrChangeDraw(temp.db(),
                        entry("2026098", "2026-08-25", {"1", "2", "3", "4", "5", "３４"}), &why)
            .value(),
        EntryOutcome::Invalid);
    EXPECT_EQ(why, "红6 是 34，红球应为 1–33 号");
}

// The dialogs name what is wrong, and the draw a delete removes.
TEST(DrawEntry, TheMessagesNameTheBoxAndTheDraw) {
    // A reason goes on a second line after the fixed invalid-entry text. An empty reason leaves
    // the fixed text alone.
    EXPECT_EQ(invalidEntryMessage("红3 是 34，红球应为 1–33 号"),
              "请输入正确信息\n红3 是 34，红球应为 1–33 号");
    EXPECT_EQ(invalidEntryMessage(""), "请输入正确信息");
    Draw draw{"2026096",
              "2026-08-20",
              {1, 4, 16, 22, 26, 31},
              4,
              std::array<int, 6>{4, 22, 16, 31, 26, 1}};
    // Without a draw, the question names only the issue. With one, it lists the date, the
    // zero-padded reds and blue, and the drawn order.
    EXPECT_EQ(deleteQuestion("2026096", draw),
              "删除后只能手动添加,确定要删除吗?\n"
              "期号 2026096：2026-08-20  红 01 04 16 22 26 31  蓝 04  出 04 22 16 31 26 01");
    EXPECT_EQ(deleteQuestion("2026096", std::nullopt),
              "删除后只能手动添加,确定要删除吗?\n期号 2026096");
}

// 大乐透's boxes: five fronts of 1–35 and two backs of 1–12, named by their own names in every
// reason, stored as 5 + 2 on the newest real draws.
class DaletouEntry : public ::testing::Test {
protected:
    // Two stored draws, 26092 and 26093, give 26094 dated 2026-08-19 a place after the newest. The
    // sixth red slot holds 0 because Daletou has five fronts.
    DaletouEntry() : folder_(testing::makeTempFolder()) {
        const std::string path = (folder_ / "Daletou.db").string();
        EXPECT_TRUE(db_.create(path, kDaletou));
        EXPECT_TRUE(db_.open(path));
        EXPECT_TRUE(insertDraws(
            db_, {Draw{"26093", "2026-08-17", {8, 10, 22, 26, 29, 0}, 3, std::nullopt, 10},
                  Draw{"26092", "2026-08-15", {12, 16, 19, 29, 33, 0}, 7, std::nullopt, 9}}));
    }
    // The database is closed before its folder is removed.
    ~DaletouEntry() override {
        db_.close();
        std::filesystem::remove_all(folder_);
    }
    // The fronts fill the six-slot reds array, and a five-element list leaves the sixth empty. The
    // backs go to blue and blue2.
    static DrawEntry typed(std::array<std::string, 6> fronts, std::string back1, std::string back2,
                           std::string issue = "26094") {
        DrawEntry e{std::move(issue), "2026-08-19", std::move(fronts), std::move(back1)};
        e.blue2 = std::move(back2);
        return e;
    }
    std::filesystem::path folder_;
    Database db_;
};

TEST_F(DaletouEntry, ReasonsNameTheGamesBoxesAndRanges) {
    struct Case {
        DrawEntry entry;
        std::string why;
    };
    // Each reason names the Daletou box (a front or back with its position) and that box's range.
    const Case cases[] = {
        {typed({"3", "9", "17", "28", "36"}, "2", "12"), "前5 是 36，前区应为 1–35 号"},
        {typed({"3", "9", "17", "28", ""}, "2", "12"), "请填写前5"},
        {typed({"3", "9", "17", "9", "35"}, "2", "12"), "前4 与前2 都是 9，前区不能重复"},
        {typed({"3", "9", "17", "28", "35"}, "", "12"), "请填写后1"},
        {typed({"3", "9", "17", "28", "35"}, "2", ""), "请填写后2"},
        {typed({"3", "9", "17", "28", "35"}, "2", "13"), "后2 是 13，后区应为 1–12 号"},
        {typed({"3", "9", "17", "28", "35"}, "0", "12"), "后1 是 0，后区应为 1–12 号"},
        {typed({"3", "9", "17", "28", "35"}, "5", "5"), "后2 与后1 都是 5，后区不能重复"},
        {typed({"3", "9", "17", "28", "35"}, "2", "12", "2026094"), "期号 2026094 不是 5 位数字"},
        {typed({"3", "9", "17", "28", "35"}, "2", "12", "08001"),
         "期号 08001 的开奖日期 2026-08-19 不在同一年"},
        {typed({"3", "9", "17", "28", "35"}, "2", "12", "06001"),
         "期号 06001 不是 2007 至 " + std::to_string(static_cast<int>(localToday().year()) + 1) +
             " 年的期号"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(addOrChangeDraw(db_, c.entry, &why).value(), EntryOutcome::Invalid) << c.why;
        EXPECT_EQ(why, c.why);
    }
    DrawEntry order = typed({"3", "9", "17", "28", "35"}, "2", "12");
    // A partial drawn order is refused: either all five positions are filled or none.
    order.drawnOrder = {"9", "3", "35", "17", ""};
    std::string why;
    EXPECT_EQ(addOrChangeDraw(db_, order, &why).value(), EntryOutcome::Invalid);
    EXPECT_EQ(why, "请填写出5（出球顺序可以全空，或填满五个）");
    // No case stored anything; only the two fixture draws remain.
    EXPECT_EQ(readDraws(db_, std::nullopt).value().size(), 2u);
}

TEST_F(DaletouEntry, FrontsTypedOutOfOrderAreStoredFivePlusTwo) {
    // A sixth front "33" is given but never read. The backs 12 and 2 are typed largest first.
    DrawEntry entry = typed({"17", "3", "35", "9", "28", "33"}, "12", "2");
    const auto check = checkDrawEntry(db_, entry);
    ASSERT_TRUE(check) << check.error();
    ASSERT_EQ(check->outcome, EntryOutcome::Added) << check->why;
    EXPECT_FALSE(redsAscending(check->typed, kDaletou));
    EXPECT_EQ(redOrderQuestion(check->typed, kDaletou),
              "前区没有按从小到大的顺序输入：17 03 35 09 28\n"
              "从开奖网站读到的每一期，前区都从小到大存放，\n公式里的前1–前5 也按这个顺序读。\n"
              "从小到大存入：前 03 09 17 28 35，出球顺序 17 03 35 09 28\n"
              "按输入顺序存入：前 17 03 35 09 28，出球顺序 17 03 35 09 28");
    // Choosing Ascending sorts the five fronts and the two backs. The typed front order becomes
    // the drawn order.
    entry.redOrder = RedOrder::Ascending;
    EXPECT_EQ(addOrChangeDraw(db_, entry).value(), EntryOutcome::Added);
    const Draw stored = readDraws(db_, 1).value().front();
    EXPECT_EQ(stored, (Draw{"26094",
                            "2026-08-19",
                            {3, 9, 17, 28, 35, 0},
                            2,
                            std::array<int, 6>{17, 3, 35, 9, 28, 0},
                            12}))
        << "the sixth box is not read; the backs are stored smallest first, as sources give them";
    EXPECT_TRUE(redsAscending(stored, kDaletou));
    EXPECT_EQ(deleteQuestion("26094", stored, kDaletou),
              "删除后只能手动添加,确定要删除吗?\n"
              "期号 26094：2026-08-19  前 03 09 17 28 35  后 02 12  出 17 03 35 09 28");
}

// The back numbers keep no drawn order: typed in any order, with the fronts stored either way
// (added, then changed), they are stored smallest first, as 后1 and 后2 are read.
TEST_F(DaletouEntry, BacksTypedOutOfOrderAreStoredSmallestFirst) {
    // Both red orders put the backs smallest first: 07 and 03 become 3 and 7. The first pass adds
    // 26094 and the second changes it.
    for (const RedOrder order : {RedOrder::Ascending, RedOrder::AsTyped}) {
        DrawEntry entry = typed({"3", "9", "17", "28", "35"}, "07", "03");
        entry.redOrder = order;
        const auto check = checkDrawEntry(db_, entry);
        ASSERT_TRUE(check) << check.error();
        EXPECT_EQ(check->typed.blue, 3);
        EXPECT_EQ(check->typed.blue2, 7);
        EXPECT_NE(addOrChangeDraw(db_, entry).value(), EntryOutcome::Invalid);
        const Draw stored = readDraws(db_, 1).value().front();
        EXPECT_EQ(std::pair(stored.blue, stored.blue2), std::pair(3, 7));
    }
}

}  // namespace
}  // namespace strikeout

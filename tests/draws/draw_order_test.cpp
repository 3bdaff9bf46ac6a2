/*
 * Tests `dateOrderRefusals`, which takes the stored issue-to-date pairs and a batch of draws about
 * to be written, and returns one refusal, with its reason text, for each draw that would break
 * date order. The cases show four rules. A draw is checked against its stored neighbours on both
 * sides and against the batch's earlier accepted draws. A refused draw is ignored when checking
 * later draws, and a refused replacement leaves the stored date in force. Equal dates are refused
 * because at most one draw is allowed per day.
 */
#include "core/draws/draw_order.h"

#include <gtest/gtest.h>

namespace strikeout {
namespace {

// Builds a draw with fixed numbers; only the issue and date matter to the date checks.
Draw dated(const std::string& issue, const std::string& date) {
    return Draw{issue, date, {1, 2, 3, 4, 5, 6}, 7};
}

// A batch of draws about to be stored is held to the order of dates draw by draw: against the
// stored draws around each (a draw inserted in the middle, or one replacing a stored draw, has
// two neighbours) and against the batch's older draws.
TEST(DateOrderRefusals, EachDrawOfABatchKeepsTheOrderWithItsNeighbours) {
    // Issues 2026011 and 2026013 are missing, so a batch can insert draws between stored ones and
    // get a neighbour on each side.
    const IssueDates stored = {
        {"2026010", "2026-01-01"}, {"2026012", "2026-01-10"}, {"2026014", "2026-01-20"}};
    // The shared reason for a date earlier than the newest stored draw, 2026014 on 2026-01-20.
    const std::string newest = " 早于上一期 2026014 的开奖日期 2026-01-20";
    struct Case {
        std::string what;
        std::vector<Draw> written;
        std::vector<std::pair<std::string, std::string>> refused;  // issue, reason
    };
    // Order in `written` matters. In the "refused" case, 2026016 on 01-22 passes because it is
    // compared with stored 2026014 (01-20), not with the refused 2026015 (01-19). In the last
    // case, 2026014 moves first to 01-23, and that new date is what lets 2026012 move to 01-21;
    // alone, 01-21 is refused.
    const Case cases[] = {
        {"new draws in order",
         {dated("2026015", "2026-01-22"), dated("2026016", "2026-01-24")},
         {}},
        {"before the newest stored",
         {dated("2026015", "2026-01-19")},
         {{"2026015", "期号 2026015 的开奖日期 2026-01-19" + newest}}},
        {"on the day of the newest stored",
         {dated("2026015", "2026-01-20")},
         {{"2026015",
           "期号 2026015 的开奖日期 2026-01-20 与上一期 2026014 是同一天（每天最多开奖一次）"}}},
        {"the newer of two new draws out of order",
         {dated("2026016", "2026-01-23"), dated("2026015", "2026-01-25")},
         {{"2026016",
           "期号 2026016 的开奖日期 2026-01-23 早于上一期 2026015 的开奖日期 "
           "2026-01-25"}}},
        {"a draw refused is no neighbour of the next",
         {dated("2026015", "2026-01-19"), dated("2026016", "2026-01-22")},
         {{"2026015", "期号 2026015 的开奖日期 2026-01-19" + newest}}},
        {"inserted in the middle, after the next stored",
         {dated("2026011", "2026-01-12")},
         {{"2026011",
           "期号 2026011 的开奖日期 2026-01-12 晚于下一期 2026012 的开奖日期 "
           "2026-01-10"}}},
        {"inserted in the middle, on the day of the next stored",
         {dated("2026013", "2026-01-20")},
         {{"2026013",
           "期号 2026013 的开奖日期 2026-01-20 与下一期 2026014 是同一天（每天最多开奖一次）"}}},
        {"a stored draw's date changed past the next",
         {dated("2026012", "2026-01-21")},
         {{"2026012",
           "期号 2026012 的开奖日期 2026-01-21 晚于下一期 2026014 的开奖日期 "
           "2026-01-20"}}},
        {"a stored draw's date changed to the day of the one before",
         {dated("2026012", "2026-01-01")},
         {{"2026012",
           "期号 2026012 的开奖日期 2026-01-01 与上一期 2026010 是同一天（每天最多开奖一次）"}}},
        {"a replacement refused keeps the stored draw, which the batch is held to",
         {dated("2026011", "2026-01-12"), dated("2026012", "2026-01-25")},
         {{"2026011",
           "期号 2026011 的开奖日期 2026-01-12 晚于下一期 2026012 的开奖日期 2026-01-10"},
          {"2026012",
           "期号 2026012 的开奖日期 2026-01-25 晚于下一期 2026014 的开奖日期 2026-01-20"}}},
        {"several stored dates moved together",
         {dated("2026014", "2026-01-23"), dated("2026012", "2026-01-21")},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::string>> refused;
        // Only the issue and reason of each refusal are compared, in the order returned.
        for (const DateOrderRefusal& refusal : dateOrderRefusals(stored, c.written)) {
            refused.emplace_back(refusal.issue, refusal.why);
        }
        EXPECT_EQ(refused, c.refused);
    }
}

}  // namespace
}  // namespace strikeout

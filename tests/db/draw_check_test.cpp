#include "core/db/draw_check.h"

#include <gtest/gtest.h>

namespace strikeout {
namespace {

using namespace std::chrono;

constexpr year_month_day kToday{year{2026}, month{12}, day{13}};

Draw draw(std::string issue, std::string date, std::array<int, 6> reds = {3, 9, 14, 21, 27, 33},
          int blue = 16) {
    return Draw{std::move(issue), std::move(date), reds, blue};
}

TEST(DrawCheck, AcceptsRealDrawsAtTheEdgesOfTheRanges) {
    for (const Draw& good : {draw("2003001", "2003-02-23"), draw("2026096", "2026-08-20"),
                             draw("2026143", "2026-12-14"),  // tomorrow
                             draw("2026002", "2026-01-04", {1, 2, 3, 4, 5, 33}, 1),
                             draw("2026001", "2026-01-01", {33, 1, 17, 2, 16, 3}, 1)}) {
        EXPECT_EQ(drawFault(good, kToday), std::nullopt) << good.issue << " " << good.date;
    }
    // On the last day of a year, the next year's first draw may be dated tomorrow.
    EXPECT_EQ(drawFault(draw("2027001", "2027-01-01"), year{2026} / 12 / 31), std::nullopt);
}

TEST(DrawCheck, RefusesImpossibleDraws) {
    const Draw bad[] = {
        draw("9999999", "2017-01-01"),
        draw("0000001", "2017-01-01"),
        draw("2002150", "2002-12-30"),
        draw("2028001", "2028-01-02"),
        draw("2017000", "2017-01-01"),
        draw("201701", "2017-01-01"),
        draw("2017a01", "2017-01-01"),
        draw("2017001", "2017-02-30"),
        draw("2017001", "2017-04-31"),
        draw("2017001", "0000-01-01"),
        draw("2017001", "2016-12-31"),
        draw("2026150", "2026-12-15"),  // after tomorrow
        draw("2017001", "2017-1-5"),
        draw("2017001", ""),
        draw("2017001", "2017-01-01", {0, 2, 3, 4, 5, 6}),
        draw("2017001", "2017-01-01", {1, 2, 3, 4, 5, 34}),
        draw("2017001", "2017-01-01", {1, 2, 3, 4, 5, 99}),
        draw("2017001", "2017-01-01", {7, 7, 7, 7, 7, 7}),
        draw("2017001", "2017-01-01", {1, 2, 3, 4, 5, 6}, 0),
        draw("2017001", "2017-01-01", {1, 2, 3, 4, 5, 6}, 17),
    };
    for (const Draw& d : bad) {
        EXPECT_NE(drawFault(d, kToday), std::nullopt) << d.issue << " " << d.date;
    }
}

}  // namespace
}  // namespace strikeout

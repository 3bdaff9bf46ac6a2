// The option and box readers of the ticket page and commands read what a Chinese input method
// types in full width as the plain forms.

#include <gtest/gtest.h>

#include "core/tickets/guarantee.h"
#include "core/tickets/number_pool.h"
#include "core/tickets/red_filter.h"

namespace strikeout {
namespace {

TEST(TypedInput, FullWidthListsFiltersAndGuaranteesReadAsPlain) {
    EXPECT_EQ(parseNumberList("１－５，８、１０　３３", 1, 33).value(),
              (std::vector<int>{1, 2, 3, 4, 5, 8, 10, 33}));
    EXPECT_EQ(parseNumberList("１６", 1, 16).value(), std::vector<int>{16});
    const auto outside = parseNumberList("１７", 1, 16);
    ASSERT_FALSE(outside);
    EXPECT_EQ(outside.error(), "号码 17 不在 1–16 之内");

    EXPECT_EQ(parseRedFilter("和值＝８０－１２０").value(),
              (RedFilter{RedStatistic::Sum, 80, 120}));
    EXPECT_EQ(parseRedFilter("ＡＣ＝７").value(), (RedFilter{RedStatistic::Ac, 7, 7}));
    EXPECT_EQ(parseGuarantee("６：５").value(), (Guarantee{6, 5}));
}

}  // namespace
}  // namespace strikeout

#include "core/mining/whole_columns.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core/formula/column_kernels.h"
#include "core/formula/fold_columns.h"
#include "core/formula/operation.h"

namespace strikeout {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Whole numbers around every bound the kernels and folds draw (2^23 for singles, 2^26, 2^40,
// 2^51 and 2^52 for exact doubles, 2^53 where \ and mod fail), both signs, zero and a failed draw.
std::vector<double> hostileWholes() {
    std::vector<double> values = {0, 1, 2, 3, 7, 10, 12, 16, 33, 35, 527, 528, 4097, 2026096};
    for (const int power : {23, 26, 31, 40, 51, 52, 53}) {
        const double p = std::ldexp(1.0, power);
        for (const double v : {p - 2, p - 1, p, p + 1, p + 2, 3 * p - 1}) {
            values.push_back(v);
        }
    }
    // Just below 2^52, where a quotient by 10 taken through the reciprocal rounds up to the
    // next whole number: 10k - 1 and 10k for k = 450359962537049.
    values.push_back(4503599625370489);
    values.push_back(4503599625370490);
    values.push_back(std::ldexp(1.0, 60) + std::ldexp(1.0, 20));
    values.push_back(1e300);
    const std::size_t positive = values.size();
    for (std::size_t i = 1; i < positive; ++i) {
        values.push_back(-values[i]);
    }
    values.push_back(kNaN);
    return values;
}

// The same number, or both failed (NaN); the sign of a zero makes no call differ.
bool same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

TEST(WholeColumns, EveryOperationIsTheGeneralKernelsOnWholeNumbers) {
    const std::vector<double> values = hostileWholes();
    // Every pair of values, x in a and y in b.
    std::vector<double> a;
    std::vector<double> b;
    for (const double x : values) {
        for (const double y : values) {
            a.push_back(x);
            b.push_back(y);
        }
    }
    const std::size_t n = a.size();
    struct Case {
        WholeOperation whole;
        OpCode general;
    };
    for (const Case c :
         {Case{WholeOperation::Add, OpCode::Add}, Case{WholeOperation::Subtract, OpCode::Subtract},
          Case{WholeOperation::Multiply, OpCode::Multiply},
          Case{WholeOperation::IntegerDivide, OpCode::IntegerDivide},
          Case{WholeOperation::Modulo, OpCode::Modulo}}) {
        SCOPED_TRACE(operation(c.general).name);
        std::vector<double> expected(n);
        std::vector<double> absolute(n);
        operation(c.general).kernel(expected.data(), a.data(), b.data(), nullptr, n);
        absColumn(absolute.data(), expected.data(), nullptr, nullptr, n);
        for (const bool abs : {false, true}) {
            const std::vector<double>& want = abs ? absolute : expected;
            std::vector<double> got(n);
            wholeKernel(c.whole, WholeForm::Columns, abs)(got.data(), a.data(), b.data(), 0, n);
            for (std::size_t i = 0; i < n; ++i) {
                ASSERT_TRUE(same(got[i], want[i])) << a[i] << " , " << b[i] << " abs " << abs
                                                   << ": " << got[i] << " not " << want[i];
            }
            // The same pairs with one side a constant: each value of the list in turn.
            for (std::size_t k = 0; k < values.size(); ++k) {
                const double constant = values[k];
                std::vector<double> column(values.size());
                std::vector<double> right(values.size());
                std::vector<double> left(values.size());
                wholeKernel(c.whole, WholeForm::ConstantRight, abs)(
                    right.data(), values.data(), nullptr, constant, values.size());
                wholeKernel(c.whole, WholeForm::ConstantLeft, abs)(
                    left.data(), values.data(), nullptr, constant, values.size());
                for (std::size_t i = 0; i < values.size(); ++i) {
                    // want[x * size + y] is x op y.
                    ASSERT_TRUE(same(right[i], want[i * values.size() + k]))
                        << values[i] << " op constant " << constant << ": " << right[i];
                    ASSERT_TRUE(same(left[i], want[k * values.size() + i]))
                        << "constant " << constant << " op " << values[i] << ": " << left[i];
                }
            }
        }
    }
}

TEST(WholeColumns, CallsAreTheFoldsCallsAndAFailedDrawRejects) {
    std::vector<double> values = hostileWholes();
    values.pop_back();  // the NaN: below
    const std::size_t n = values.size();
    std::vector<double> absolute(n);
    ASSERT_TRUE(absoluteValues(absolute.data(), values.data(), n));
    std::vector<std::uint8_t> red(n);
    std::vector<std::uint8_t> blue(n);
    std::vector<std::uint8_t> tails(n);
    foldTails(absolute.data(), n, tails.data());
    for (const Game* game : kGames) {
        foldCalls(absolute.data(), n, red.data(), blue.data(), *game);
        std::vector<std::uint8_t> reds(n);
        std::vector<std::uint8_t> blues(n);
        std::vector<std::uint8_t> digits(n);
        ASSERT_TRUE(wholeCalls(values.data(), n, nullptr, game->reds, false, reds.data()));
        ASSERT_TRUE(wholeCalls(values.data(), n, nullptr, game->blues, false, blues.data()));
        ASSERT_TRUE(wholeCalls(values.data(), n, nullptr, 10, true, digits.data()));
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(reds[i], red[i]) << values[i];
            EXPECT_EQ(blues[i], blue[i]) << values[i];
            EXPECT_EQ(digits[i], tails[i]) << values[i];
        }
    }
    // A draw that makes no call counts as 0; any other failed or infinite value rejects.
    std::vector<std::uint8_t> noCall(n, 0);
    std::vector<std::uint8_t> calls(n);
    for (const double bad : {kNaN, std::numeric_limits<double>::infinity()}) {
        values[5] = bad;
        EXPECT_FALSE(wholeCalls(values.data(), n, nullptr, 33, false, calls.data()));
        EXPECT_FALSE(wholeCalls(values.data(), n, noCall.data(), 10, true, calls.data()));
        noCall[5] = 1;
        EXPECT_TRUE(wholeCalls(values.data(), n, noCall.data(), 33, false, calls.data()));
        EXPECT_EQ(calls[5], 33);
        EXPECT_TRUE(wholeCalls(values.data(), n, noCall.data(), 10, true, calls.data()));
        EXPECT_EQ(calls[5], 0);
        noCall[5] = 0;
    }
}

}  // namespace
}  // namespace strikeout

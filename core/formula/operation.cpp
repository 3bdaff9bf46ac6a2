/*
 * Per-draw definitions of every operator and function, plus the table that joins each one to its
 * spelling, operand count, syntax and column kernel. Each scalar function takes its operands as an
 * array and returns a value or a message. value() turns any non-finite result into a failure, so
 * neither NaN nor infinity leaves a step. The table is built from the operation list by the row
 * macro, and compile-time checks hold it to one row per OpCode, in OpCode order, so operation()
 * can index it directly.
 */
#include "core/formula/operation.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "core/formula/column_kernels.h"
#include "core/formula/formula_messages.h"
#include "core/formula/function_kernels.h"

namespace strikeout {
namespace {

namespace msg = formula_messages;

// A result that is NaN or infinite, such as exp(1000) or 1e308 * 10, becomes the not-finite
// failure with value 0.
ScalarOutcome value(double v) {
    if (!std::isfinite(v)) {
        return {0, msg::kNotFinite};
    }
    return {v, nullptr};
}

ScalarOutcome failure(const char* message) {
    return {0, message};
}

// Their operands are rounded to whole numbers first, halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4).
bool wholeOperand(double v, double& whole) {
    // The rounded value must lie strictly inside ±kWholeLimit, or the caller fails with
    // kWholeTooLarge.
    whole = std::nearbyint(v);
    return std::fabs(whole) < kWholeLimit;
}

ScalarOutcome negate(const double* x) {
    return value(-x[0]);
}

ScalarOutcome power(const double* x) {
    // A negative base with a fractional exponent has no real value: (-8)^0.5 fails, while (-8)^2
    // is 64 because 2 is whole.
    if (x[0] < 0 && x[1] != std::trunc(x[1])) {
        return failure(msg::kPowerOfNegative);
    }
    return value(std::pow(x[0], x[1]));
}

ScalarOutcome multiply(const double* x) {
    return value(x[0] * x[1]);
}

ScalarOutcome divide(const double* x) {
    if (x[1] == 0) {
        return failure(msg::kDivisionByZero);
    }
    return value(x[0] / x[1]);
}

ScalarOutcome integerDivide(const double* x) {
    double a = 0;
    double b = 0;
    if (!wholeOperand(x[0], a) || !wholeOperand(x[1], b)) {
        return failure(msg::kWholeTooLarge);
    }
    // The zero test comes after rounding, so a divisor of 0.4 rounds to 0 and fails here.
    if (b == 0) {
        return failure(msg::kDivisionByZero);
    }
    // a minus its remainder is an exact multiple of b, so the quotient is exact and cut
    // toward zero.
    return value((a - std::fmod(a, b)) / b);
}

ScalarOutcome modulo(const double* x) {
    double a = 0;
    double b = 0;
    if (!wholeOperand(x[0], a) || !wholeOperand(x[1], b)) {
        return failure(msg::kWholeTooLarge);
    }
    if (b == 0) {
        return failure(msg::kModByZero);
    }
    // fmod keeps the sign of the dividend: -7 mod 3 is -1, and 7 mod -3 is 1.
    return value(std::fmod(a, b));
}

ScalarOutcome add(const double* x) {
    return value(x[0] + x[1]);
}
ScalarOutcome subtract(const double* x) {
    return value(x[0] - x[1]);
}

// Comparisons give -1 for true and 0 for false (all bits set, or none).
double truth(bool b) {
    return b ? -1.0 : 0.0;
}
ScalarOutcome equal(const double* x) {
    return value(truth(x[0] == x[1]));
}
ScalarOutcome notEqual(const double* x) {
    return value(truth(x[0] != x[1]));
}
ScalarOutcome less(const double* x) {
    return value(truth(x[0] < x[1]));
}
ScalarOutcome greater(const double* x) {
    return value(truth(x[0] > x[1]));
}
ScalarOutcome lessEqual(const double* x) {
    return value(truth(x[0] <= x[1]));
}
ScalarOutcome greaterEqual(const double* x) {
    return value(truth(x[0] >= x[1]));
}

// not, and, or work bit by bit on whole numbers, so on -1 and 0 they are the logical ones.
ScalarOutcome bitNot(const double* x) {
    double a = 0;
    if (!wholeOperand(x[0], a)) {
        return failure(msg::kWholeTooLarge);
    }
    // ~ maps -1 to 0 and 0 to -1, so not of a comparison is again a truth value; on 5 it gives -6.
    return value(static_cast<double>(~static_cast<std::int64_t>(a)));
}

ScalarOutcome bitAnd(const double* x) {
    double a = 0;
    double b = 0;
    if (!wholeOperand(x[0], a) || !wholeOperand(x[1], b)) {
        return failure(msg::kWholeTooLarge);
    }
    // And of -1 with a whole n is n, so a true comparison lets its other operand through
    // unchanged.
    return value(static_cast<double>(static_cast<std::int64_t>(a) & static_cast<std::int64_t>(b)));
}

ScalarOutcome bitOr(const double* x) {
    double a = 0;
    double b = 0;
    if (!wholeOperand(x[0], a) || !wholeOperand(x[1], b)) {
        return failure(msg::kWholeTooLarge);
    }
    return value(static_cast<double>(static_cast<std::int64_t>(a) | static_cast<std::int64_t>(b)));
}

ScalarOutcome absolute(const double* x) {
    return value(std::fabs(x[0]));
}
ScalarOutcome intPart(const double* x) {
    // int floors and fix truncates: int(-2.5) is -3, while fix(-2.5) is -2.
    return value(std::floor(x[0]));
}
ScalarOutcome fixPart(const double* x) {
    return value(std::trunc(x[0]));
}
ScalarOutcome sign(const double* x) {
    return value(x[0] > 0 ? 1.0 : (x[0] < 0 ? -1.0 : 0.0));
}

ScalarOutcome squareRoot(const double* x) {
    if (x[0] < 0) {
        return failure(msg::kSqrNegative);
    }
    return value(std::sqrt(x[0]));
}

ScalarOutcome exponential(const double* x) {
    return value(std::exp(x[0]));
}

ScalarOutcome logarithm(const double* x) {
    if (x[0] <= 0) {
        return failure(msg::kLogNotPositive);
    }
    return value(std::log(x[0]));
}

ScalarOutcome sine(const double* x) {
    return value(std::sin(x[0]));
}
ScalarOutcome cosine(const double* x) {
    return value(std::cos(x[0]));
}
ScalarOutcome tangent(const double* x) {
    return value(std::tan(x[0]));
}
ScalarOutcome arcTangent(const double* x) {
    return value(std::atan(x[0]));
}
ScalarOutcome roundWhole(const double* x) {
    return value(std::nearbyint(x[0]));
}

ScalarOutcome roundDigits(const double* x) {
    // The digit count is rounded, so round(x, 2.6) keeps 3 digits. The negated test also rejects a
    // count that is not a number.
    const double digits = std::nearbyint(x[1]);
    if (!(digits >= 0 && digits <= 15)) {
        return failure(msg::kRoundDigits);
    }
    return value(roundToDigits(x[0], static_cast<int>(digits)));
}

ScalarOutcome choose(const double* x) {
    // Any nonzero condition takes the second operand, including -1 from a comparison. Both
    // branches already hold values when this runs.
    return value(x[0] != 0 ? x[1] : x[2]);
}

// The digit functions read the whole part of |x|: 数字和(-47.9) is 11, 尾 7, 头 4.
ScalarOutcome digits(double x, double& whole) {
    // Example: -47.9 gives 47. The test is written negated, so anything not below kDigitsLimit
    // fails.
    whole = std::trunc(std::fabs(x));
    if (!(whole < kDigitsLimit)) {
        return failure(msg::kDigitsTooLarge);
    }
    return {whole, nullptr};
}

ScalarOutcome sumOfDigits(const double* x) {
    double whole = 0;
    if (const ScalarOutcome read = digits(x[0], whole); read.error != nullptr) {
        return read;
    }
    return value(digitSum(whole));
}

ScalarOutcome lastDigit(const double* x) {
    double whole = 0;
    if (const ScalarOutcome read = digits(x[0], whole); read.error != nullptr) {
        return read;
    }
    return value(std::fmod(whole, 10.0));
}

ScalarOutcome tensDigit(const double* x) {
    double whole = 0;
    if (const ScalarOutcome read = digits(x[0], whole); read.error != nullptr) {
        return read;
    }
    // For 347, fmod gives 47, dividing by 10 gives 4.7, and truncating gives the tens digit 4.
    return value(std::trunc(std::fmod(whole, 100.0) / 10.0));
}

ScalarOutcome larger(const double* x) {
    return value(x[0] > x[1] ? x[0] : x[1]);
}
ScalarOutcome smaller(const double* x) {
    return value(x[0] < x[1] ? x[0] : x[1]);
}

// Each row of the list becomes one Operation initializer. The spelling column fills its name and
// the two function columns become pointers.
#define STRIKEOUT_OPERATION_ROW(code, spelling, operands, syntax, scalar, kernel) \
    {OpCode::code, spelling, operands, syntax, &scalar, &kernel},
constexpr auto kOperations =
    std::to_array<Operation>({STRIKEOUT_OPERATIONS(STRIKEOUT_OPERATION_ROW)});
#undef STRIKEOUT_OPERATION_ROW
static_assert(kOperations.size() == static_cast<std::size_t>(OpCode::Count));

// Each row's code must equal its index. operation() relies on this to find a row without a search.
constexpr bool tableInOrder() {
    for (std::size_t i = 0; i < kOperations.size(); ++i) {
        if (static_cast<std::size_t>(kOperations[i].code) != i) {
            return false;
        }
    }
    return true;
}
static_assert(tableInOrder(), "rows in OpCode order");

}  // namespace

// code must be below OpCode::Count. Passing Count itself would read one past the end of the table.
const Operation& operation(OpCode code) {
    return kOperations[static_cast<std::size_t>(code)];
}

}  // namespace strikeout

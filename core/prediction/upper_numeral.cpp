#include "core/prediction/upper_numeral.h"

#include <array>

namespace strikeout {
namespace {

constexpr std::array<const char*, 10> kDigits = {"零", "壹", "贰", "叁", "肆",
                                                 "伍", "陆", "柒", "捌", "玖"};
constexpr std::array<const char*, 4> kPlaceUnits = {"", "拾", "佰", "仟"};
constexpr std::int64_t kHundredMillion = 100'000'000;

// 1 <= n < 10^8: two groups of four digits, the upper one closed by 万.
std::string belowHundredMillion(std::int64_t n) {
    std::string out;
    bool started = false;
    bool zeroPending = false;
    bool upperGroupWritten = false;
    std::int64_t divisor = 10'000'000;
    for (int place = 7; place >= 0; --place, divisor /= 10) {
        const int digit = static_cast<int>(n / divisor % 10);
        if (digit == 0) {
            zeroPending = started;
        } else {
            if (zeroPending) {
                out += kDigits[0];
                zeroPending = false;
            }
            out += kDigits[static_cast<std::size_t>(digit)];
            out += kPlaceUnits[static_cast<std::size_t>(place % 4)];
            started = true;
            upperGroupWritten = upperGroupWritten || place >= 4;
        }
        if (place == 4 && upperGroupWritten) {
            out += "万";
        }
    }
    return out;
}

}  // namespace

std::string upperCaseNumeral(std::int64_t number) {
    if (number == 0) {
        return kDigits[0];
    }
    if (number < 0) {
        // Only the most negative value has no positive counterpart; it never is a count.
        const std::int64_t magnitude = number == INT64_MIN ? INT64_MAX : -number;
        return "负" + upperCaseNumeral(magnitude);
    }
    if (number < kHundredMillion) {
        return belowHundredMillion(number);
    }
    const std::int64_t high = number / kHundredMillion;
    const std::int64_t low = number % kHundredMillion;
    std::string out = upperCaseNumeral(high) + "亿";
    if (low > 0) {
        // A zero at the end of the upper part or at the head of the lower one lies between
        // two non-zero digits.
        if (high % 10 == 0 || low < kHundredMillion / 10) {
            out += kDigits[0];
        }
        out += belowHundredMillion(low);
    }
    return out;
}

}  // namespace strikeout

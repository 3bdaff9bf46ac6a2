#include "core/prediction/result_statistics.h"

#include <map>
#include <set>
#include <unordered_map>

#include "core/common/number_text.h"
#include "core/prediction/leading_number.h"
#include "core/prediction/upper_numeral.h"

namespace strikeout {
namespace {

constexpr const char* kLineEnd = "\r\n";

struct Wording {
    const char* header;      // before the number of results
    const char* countStart;  // before the count in upper-case numerals
    const char* countEnd;    // after it
};

// The red text says "次" after each count; the blue text begins with an empty line.
constexpr Wording kRedWording{"本期计算共计：", "重复", "次："};
constexpr Wording kBlueWording{"\r\n本期计算结果共计：", "重复", "："};
constexpr const char* kRemainingRedHeader = "\r\n余红球数：";

}  // namespace

std::vector<std::string> splitResults(std::string_view resultText) {
    std::vector<std::string> results;
    std::size_t start = 0;
    while (start < resultText.size()) {
        const std::size_t comma = resultText.find(',', start);
        if (comma == std::string_view::npos) {
            results.emplace_back(resultText.substr(start));
            break;
        }
        results.emplace_back(resultText.substr(start, comma - start));
        start = comma + 1;
    }
    return results;
}

std::string statisticsText(Ball ball, std::string_view resultText) {
    const std::vector<std::string> results = splitResults(resultText);
    const Wording& wording = ball == Ball::Red ? kRedWording : kBlueWording;

    std::unordered_map<std::string, long long> counts;
    for (const std::string& result : results) {
        ++counts[result];
    }
    // Each value goes to the line of its count, where it first appears among the results.
    std::map<long long, std::string> lines;
    std::set<int> remainingReds;
    for (int red = 1; red <= 33; ++red) {
        remainingReds.insert(red);
    }
    std::set<std::string_view> listed;
    for (const std::string& result : results) {
        if (!listed.insert(result).second) {
            continue;
        }
        lines[counts[result]] += result + ",";
        const std::int64_t number = leadingInteger(result);
        if (number >= 1 && number <= 33) {
            remainingReds.erase(static_cast<int>(number));
        }
    }

    std::string text =
        wording.header + integerText(static_cast<std::int64_t>(results.size())) + kLineEnd;
    for (const auto& [count, line] : lines) {
        text += wording.countStart + upperCaseNumeral(count) + wording.countEnd + line + kLineEnd;
    }
    if (ball == Ball::Red) {
        text += kRemainingRedHeader + integerText(static_cast<std::int64_t>(remainingReds.size())) +
                kLineEnd;
        for (int red : remainingReds) {
            text += integerText(red) + ",";
        }
    }
    return text;
}

}  // namespace strikeout

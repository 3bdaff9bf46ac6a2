#include "core/prediction/result_statistics.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "core/common/number_text.h"
#include "core/prediction/leading_number.h"
#include "core/prediction/result_numbers.h"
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
// "余红球数：" or "余蓝球数：", the numbers named by the game's word for them (大乐透 "余前区数：",
// "余后区数：").
std::string remainingHeader(Ball ball, const Game& game) {
    return "\r\n余" + std::string(ball == Ball::Red ? game.words.red : game.words.blue) + "数：";
}

constexpr std::string_view kPickMark = "胆";

// What a pick's result ("胆12", "胆单") picks; none for a result that is no pick.
std::optional<std::string_view> pickOf(std::string_view result) {
    if (result.size() <= kPickMark.size() || !result.starts_with(kPickMark)) {
        return std::nullopt;
    }
    return result.substr(kPickMark.size());
}

// One line per count, lowest first: each value on the line of how often it occurs, where it
// first appears among the values.
std::string countLines(const Wording& wording, const std::vector<std::string>& values) {
    std::unordered_map<std::string, long long> counts;
    for (const std::string& value : values) {
        ++counts[value];
    }
    std::map<long long, std::string> lines;
    std::set<std::string_view> listed;
    for (const std::string& value : values) {
        if (listed.insert(value).second) {
            lines[counts[value]] += value + ",";
        }
    }
    std::string text;
    for (const auto& [count, line] : lines) {
        text += wording.countStart + upperCaseNumeral(count) + wording.countEnd + line + kLineEnd;
    }
    return text;
}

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

std::string statisticsText(Ball ball, std::string_view resultText, const Game& game) {
    const Wording& wording = ball == Ball::Red ? kRedWording : kBlueWording;
    // The kills ball by ball (a class kill as each of its balls), and the picks apart.
    std::int64_t killResults = 0;
    std::vector<std::string> killed;
    std::vector<std::string> picked;
    for (std::string& result : splitResults(resultText)) {
        if (const auto pick = pickOf(result)) {
            picked.emplace_back(*pick);
            continue;
        }
        ++killResults;
        if (const auto balls = ballsOfClassResult(ball, result, game)) {
            for (const int n : *balls) {
                killed.push_back(integerText(n));
            }
        } else {
            killed.push_back(std::move(result));
        }
    }

    std::string text = wording.header + integerText(killResults) + kLineEnd;
    text += countLines(wording, killed);
    // The numbers left: on the back page only where the game lists them and some kill names
    // numbers (a class names none).
    const bool namesNumbers =
        ball == Ball::Red || (game.backLeftInStatistics &&
                              std::any_of(killed.begin(), killed.end(), [](const std::string& v) {
                                  return leadingInteger(v) > 0;
                              }));
    if (namesNumbers) {
        const std::vector<int> left = numbersLeft(ball, resultText, game);
        text += remainingHeader(ball, game) + integerText(static_cast<std::int64_t>(left.size())) +
                kLineEnd;
        for (int number : left) {
            text += integerText(number) + ",";
        }
        if (!picked.empty()) {
            text += kLineEnd;
        }
    }
    if (!picked.empty()) {
        text += std::string(kLineEnd) + std::string(kPicksHeader) +
                integerText(static_cast<std::int64_t>(picked.size())) + std::string(kPicksNote) +
                kLineEnd + countLines(wording, picked);
    }
    return text;
}

}  // namespace strikeout

#include "core/draws/source_sporttery.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/common/game_rules.h"
#include "core/db/prize_check.h"
#include "core/draws/source_json.h"

namespace strikeout {
namespace {

const Game& kGame = kDaletou;

// "03 07 12 14 26 05 11": the front numbers, then the back numbers; nullopt unless every field
// is a number of one or two digits and there are as many as the game draws.
std::optional<std::vector<int>> numbersOf(std::string_view text) {
    std::vector<int> numbers;
    for (std::string_view field : splitFields(text, " ")) {
        if (field.empty() || field.size() > 2 ||
            !std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        numbers.push_back((field[0] - '0') * (field.size() == 2 ? 10 : 1) +
                          (field.size() == 2 ? field[1] - '0' : 0));
    }
    if (numbers.size() != static_cast<std::size_t>(kGame.redsDrawn + kGame.bluesDrawn)) {
        return std::nullopt;
    }
    return numbers;
}

// A whole number of 元 or tickets with thousands commas; "---" (nobody won) and an empty field
// are unknown; `readable` is false for anything else.
std::optional<std::int64_t> countOrAmount(std::string_view text, bool& readable) {
    if (text == "---") {
        return std::nullopt;
    }
    return moneyValue(text, readable);
}

// The pool with its two decimals ("817,996,545.38"), rounded to whole 元 (half up).
std::optional<std::int64_t> poolValue(std::string_view text, bool& readable) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) {
        return moneyValue(text, readable);
    }
    const std::string_view cents = text.substr(point + 1);
    if (cents.empty() || cents.size() > 2 ||
        !std::all_of(cents.begin(), cents.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        readable = false;
        return std::nullopt;
    }
    auto whole = moneyValue(text.substr(0, point), readable);
    if (!whole) {
        return std::nullopt;
    }
    return *whole + (cents[0] >= '5' ? 1 : 0);
}

// The grade a prize row names ("三等奖" 3, "一等奖(追加)" the add-on of 1); 0 for a row of
// no grade (a promotion's).
struct RowGrade {
    int grade = 0;
    bool addOn = false;
};
RowGrade gradeOfRow(std::string_view name) {
    constexpr std::string_view kAddOn = "(追加)";
    const bool addOn = name.size() > kAddOn.size() && name.ends_with(kAddOn);
    if (addOn) {
        name.remove_suffix(kAddOn.size());
    }
    for (const PrizeRule& rule : kGame.prizeRules) {
        for (int g = 1; g <= rule.grades; ++g) {
            if (rule.gradeNames[static_cast<std::size_t>(g - 1)] == name) {
                return {addOn && g > 2 ? 0 : g, addOn};
            }
        }
    }
    return {};
}

// The row as stored (storedPrizes), and a 追加 nobody won paid no amount either.
std::optional<DrawPrizes> storedRow(const DrawPrizes& row) {
    auto stored = storedPrizes(row);
    if (stored) {
        for (GradePrize& addOn : stored->addOn) {
            if (!addOn.count || *addOn.count == 0) {
                addOn.amount.reset();
            }
        }
    }
    return stored;
}

std::optional<DrawPrizes> readPrizes(const nlohmann::json& item, const std::string& issue,
                                     std::vector<RefusedPrize>& refused) {
    DrawPrizes row;
    row.issue = issue;
    std::map<int, std::string> given;  // the text of each field read (prize_check.h's fields)
    auto take = [&](int field, const std::string& text, const std::string& name, auto read) {
        bool readable = true;
        prizeValue(row, field) = read(text, readable);
        given[field] = text;
        if (!readable) {
            refused.push_back({name, text, "不是整数"});
        }
    };
    take(0, prizeText(item, "totalSaleAmount"), "销售额", countOrAmount);
    take(1, prizeText(item, "poolBalanceAfterdraw"), "奖池", poolValue);
    auto found = item.find("prizeLevelList");
    if (found != item.end() && found->is_array()) {
        for (const nlohmann::json& level : *found) {
            const std::string name = textField(level, "prizeLevel").value_or("");
            const RowGrade grade = gradeOfRow(name);
            if (grade.grade == 0) {
                continue;
            }
            const int count = grade.addOn ? addOnCountField(grade.grade) : countField(grade.grade);
            take(count, prizeText(level, "stakeCount"), name + "注数", countOrAmount);
            take(count + 1, prizeText(level, "stakeAmount"), name + "奖金", countOrAmount);
        }
    }
    auto stored = storedRow(row);
    if (!stored) {
        return stored;
    }
    // What no draw of the game can have paid is not taken, judged with the pool before the draw
    // where the answer gives it; a count refused takes its grade's amount with it.
    bool readable = true;
    std::optional<std::int64_t> poolBefore = poolValue(prizeText(item, "poolBalance"), readable);
    const auto faults = prizeFaults(*stored, kGame, readable ? poolBefore : std::nullopt);
    for (const PrizeValueFault& fault : faults) {
        refused.push_back({prizeFieldName(fault.field, kGame), given[fault.field],
                           std::string(prizeFaultText(fault.fault))});
        prizeValue(row, fault.field).reset();
    }
    return faults.empty() ? stored : storedRow(row);
}

std::optional<SourceDraw> readDraw(const nlohmann::json& item) {
    auto issue = textField(item, "lotteryDrawNum");
    auto date = textField(item, "lotteryDrawTime");
    auto result = textField(item, "lotteryDrawResult");
    if (!issue || !date || !result) {
        return std::nullopt;
    }
    auto numbers = numbersOf(*result);
    if (!numbers) {
        return std::nullopt;
    }
    const auto reds = static_cast<std::size_t>(kGame.redsDrawn);
    SourceDraw read;
    read.draw.issue = *issue;
    read.draw.date = date->substr(0, 10);
    std::sort(numbers->begin(), numbers->begin() + static_cast<std::ptrdiff_t>(reds));
    std::sort(numbers->begin() + static_cast<std::ptrdiff_t>(reds), numbers->end());
    std::copy(numbers->begin(), numbers->begin() + static_cast<std::ptrdiff_t>(reds),
              read.draw.reds.begin());
    read.draw.blue = (*numbers)[reds];
    read.draw.blue2 = (*numbers)[reds + 1];
    // The drawn order counts only when it holds the same numbers.
    if (auto unsorted = textField(item, "lotteryUnsortDrawresult")) {
        if (auto order = numbersOf(*unsorted)) {
            std::vector<int> front(order->begin(),
                                   order->begin() + static_cast<std::ptrdiff_t>(reds));
            std::vector<int> sorted = front;
            std::sort(sorted.begin(), sorted.end());
            if (std::equal(sorted.begin(), sorted.end(), read.draw.reds.begin())) {
                std::array<int, 6> drawn{};
                std::copy(front.begin(), front.end(), drawn.begin());
                read.drawnOrder = drawn;
            }
        }
    }
    read.prizes = readPrizes(item, *issue, read.refusedPrizes);
    return read;
}

}  // namespace

Result<SourceAnswer> parseSportteryAnswer(std::string_view text) {
    auto value = parseJsonAnswer(text);
    if (!value || !value->is_object()) {
        return Error{"不是 JSON"};
    }
    auto success = value->find("success");
    if (success == value->end() || !success->is_boolean()) {
        return Error{"没有 success"};
    }
    if (!success->get<bool>()) {
        return Error{"网站回答失败：" + textField(*value, "errorMessage").value_or("")};
    }
    auto body = value->find("value");
    if (body == value->end() || !body->is_object()) {
        return Error{"没有 value"};
    }
    auto list = body->find("list");
    if (list == body->end() || !list->is_array()) {
        return Error{"没有 list"};
    }
    SourceAnswer answer;
    answer.pages = static_cast<int>(numberField(*body, "pages").value_or(0));
    for (const nlohmann::json& item : *list) {
        if (auto draw = item.is_object() ? readDraw(item) : std::nullopt) {
            answer.draws.push_back(std::move(*draw));
        } else {
            ++answer.unreadable;
        }
    }
    return answer;
}

}  // namespace strikeout

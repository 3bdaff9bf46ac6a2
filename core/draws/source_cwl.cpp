#include "core/draws/source_cwl.h"

#include "core/draws/source_json.h"
#include "core/draws/source_prizes.h"

namespace strikeout {
namespace {

// `sales`, `poolmoney` and `prizegrades` (`type` 1–7, `typenum` winners, `typemoney` paid per
// ticket); newer answers give the seventh grade in `fyjCount` and `fyjMoney` too. Money fields
// read "_" until the prize data is published: no prizes yet.
std::optional<DrawPrizes> readPrizes(const nlohmann::json& item, const std::string& issue,
                                     std::vector<RefusedPrize>& refused) {
    const std::string sales = prizeText(item, "sales");
    const std::string pool = prizeText(item, "poolmoney");
    if (sales.empty() || pool.empty() || sales == "_" || pool == "_") {
        return std::nullopt;
    }
    PrizeReading prizes(issue);
    prizes.money(0, sales);
    prizes.money(1, pool);
    static const nlohmann::json kNoGrades = nlohmann::json::array();
    auto found = item.find("prizegrades");
    const nlohmann::json& grades = found != item.end() && found->is_array() ? *found : kNoGrades;
    bool occasional = false;  // the seventh grade given in prizegrades
    for (const nlohmann::json& grade : grades) {
        auto type = numberField(grade, "type");
        if (!type || *type < 1 || *type > kPrizeGrades) {
            continue;  // a grade this game does not have
        }
        const int g = static_cast<int>(*type);
        const std::string count = prizeText(grade, "typenum");
        prizes.money(countField(g), count);
        prizes.amount(g, prizeText(grade, "typemoney"));
        occasional = occasional || (g == kOccasionalGrade && !count.empty());
    }
    if (!occasional) {
        prizes.money(countField(kOccasionalGrade), prizeText(item, "fyjCount"));
        prizes.amount(kOccasionalGrade, prizeText(item, "fyjMoney"));
    }
    return prizes.finish(refused);
}

std::optional<SourceDraw> readDraw(const nlohmann::json& item) {
    auto issue = textField(item, "code");
    auto date = textField(item, "date");
    auto reds = textField(item, "red");
    auto blue = textField(item, "blue");
    if (!issue || !date || !reds || !blue) {
        return std::nullopt;
    }
    auto fields = splitFields(*reds, ", ");
    if (fields.size() != 6) {
        return std::nullopt;
    }
    std::array<std::string_view, 6> redNumbers;
    std::copy(fields.begin(), fields.end(), redNumbers.begin());
    // "2026-01-18(日)": the day of the week follows the date.
    auto draw = makeSourceDraw(*issue, date->substr(0, 10), redNumbers, *blue, nullptr);
    if (draw) {
        draw->prizes = readPrizes(item, *issue, draw->refusedPrizes);
    }
    return draw;
}

}  // namespace

Result<SourceAnswer> parseCwlAnswer(std::string_view text) {
    std::string_view body = trimAnswer(text);
    if (!body.empty() && body.front() == '<') {
        return Error{std::string(kBlockedAnswer)};
    }
    auto value = parseJsonAnswer(body);
    if (!value || !value->is_object()) {
        return Error{"不是 JSON"};
    }
    auto state = numberField(*value, "state");
    if (!state) {
        return Error{"没有 state"};
    }
    if (*state != 0) {
        return Error{"state " + std::to_string(*state) + " " +
                     textField(*value, "message").value_or("")};
    }
    auto result = value->find("result");
    if (result == value->end() || !result->is_array()) {
        return Error{"没有 result"};
    }
    SourceAnswer answer;
    answer.pages = static_cast<int>(numberField(*value, "pageNum").value_or(0));
    for (const nlohmann::json& item : *result) {
        if (auto draw = readDraw(item)) {
            answer.draws.push_back(std::move(*draw));
        } else {
            ++answer.unreadable;
        }
    }
    return answer;
}

}  // namespace strikeout

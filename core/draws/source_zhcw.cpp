#include "core/draws/source_zhcw.h"

#include "core/draws/source_json.h"
#include "core/draws/source_prizes.h"

namespace strikeout {
namespace {

std::optional<std::array<std::string_view, 6>> sixNumbers(const std::string& text) {
    auto fields = splitFields(text, " ,");
    if (fields.size() != 6) {
        return std::nullopt;
    }
    std::array<std::string_view, 6> numbers;
    std::copy(fields.begin(), fields.end(), numbers.begin());
    return numbers;
}

// `saleMoney`, `prizePoolMoney` and `winnerDetails`: for each grade (`awardEtc`) its
// `baseBetWinner` with `awardNum` winners and `awardMoney` paid per ticket.
std::optional<DrawPrizes> readPrizes(const nlohmann::json& item, const std::string& issue,
                                     std::vector<RefusedPrize>& refused) {
    auto details = item.find("winnerDetails");
    if (details == item.end() || !details->is_array()) {
        return std::nullopt;
    }
    PrizeReading prizes(issue);
    prizes.money(0, prizeText(item, "saleMoney"));
    prizes.money(1, prizeText(item, "prizePoolMoney"));
    for (const nlohmann::json& grade : *details) {
        auto type = numberField(grade, "awardEtc");
        auto winner = grade.find("baseBetWinner");
        if (!type || *type < 1 || *type > kPrizeGrades || winner == grade.end()) {
            continue;  // a grade this game does not have
        }
        const int g = static_cast<int>(*type);
        prizes.money(countField(g), prizeText(*winner, "awardNum"));
        prizes.amount(g, prizeText(*winner, "awardMoney"));
    }
    return prizes.finish(refused);
}

std::optional<SourceDraw> readDraw(const nlohmann::json& item) {
    auto issue = textField(item, "issue");
    auto date = textField(item, "openTime");
    auto reds = textField(item, "frontWinningNum");
    auto blue = textField(item, "backWinningNum");
    if (!issue || !date || !reds || !blue) {
        return std::nullopt;
    }
    auto redNumbers = sixNumbers(*reds);
    if (!redNumbers) {
        return std::nullopt;
    }
    auto order = textField(item, "seqFrontWinningNum");
    auto orderNumbers = order ? sixNumbers(*order) : std::nullopt;
    auto draw = makeSourceDraw(*issue, date->substr(0, 10), *redNumbers, *blue,
                               orderNumbers ? &*orderNumbers : nullptr);
    if (draw) {
        draw->prizes = readPrizes(item, *issue, draw->refusedPrizes);
    }
    return draw;
}

}  // namespace

Result<SourceAnswer> parseZhcwAnswer(std::string_view text) {
    auto value = parseJsonAnswer(text);
    if (!value) {
        return Error{"不是 JSON"};
    }
    const nlohmann::json* data = &*value;
    SourceAnswer answer;
    if (value->is_object()) {
        auto code = textField(*value, "resCode");
        if (!code) {
            return Error{"没有 resCode"};
        }
        if (*code != "000000") {
            return Error{"resCode " + *code};
        }
        answer.pages = static_cast<int>(numberField(*value, "pages").value_or(0));
        auto found = value->find("data");
        if (found == value->end()) {
            return Error{"没有 data"};
        }
        data = &*found;
    }
    if (!data->is_array()) {
        return Error{"data 不是数组"};
    }
    for (const nlohmann::json& item : *data) {
        if (auto draw = readDraw(item)) {
            answer.draws.push_back(std::move(*draw));
        } else {
            ++answer.unreadable;
        }
    }
    return answer;
}

}  // namespace strikeout

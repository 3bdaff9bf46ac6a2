#include "core/draws/source_cwl.h"

#include "core/draws/source_json.h"

namespace strikeout {
namespace {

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
    return makeSourceDraw(*issue, date->substr(0, 10), redNumbers, *blue, nullptr);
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

#include "core/draws/source_json.h"

#include <cctype>

#include "core/common/number_text.h"
#include "core/draws/source_draw.h"

namespace strikeout {
namespace {

// The text inside `callback( ... )`, or the text itself when it is no such call.
std::string_view unwrapCall(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) ||
                               text[i] == '_' || text[i] == '$' || text[i] == '.')) {
        ++i;
    }
    if (i == 0 || i >= text.size() || text[i] != '(') {
        return text;
    }
    std::string_view inner = text.substr(i + 1);
    while (!inner.empty() &&
           (inner.back() == ';' || std::isspace(static_cast<unsigned char>(inner.back())))) {
        inner.remove_suffix(1);
    }
    if (inner.empty() || inner.back() != ')') {
        return text;
    }
    inner.remove_suffix(1);
    return inner;
}

}  // namespace

std::optional<nlohmann::json> parseJsonAnswer(std::string_view text) {
    std::string_view body = unwrapCall(trimAnswer(text));
    auto value = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> textField(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    auto field = object.find(name);
    if (field == object.end()) {
        return std::nullopt;
    }
    if (field->is_string()) {
        return field->get<std::string>();
    }
    if (field->is_number_integer()) {
        return std::to_string(field->get<long long>());
    }
    return std::nullopt;
}

std::string prizeText(const nlohmann::json& object, const char* name) {
    if (auto text = textField(object, name)) {
        return *text;
    }
    if (!object.is_object()) {
        return {};
    }
    auto field = object.find(name);
    return field == object.end() || field->is_null() ? std::string() : field->dump();
}

std::optional<long long> numberField(const nlohmann::json& object, const char* name) {
    auto text = textField(object, name);
    if (!text) {
        return std::nullopt;
    }
    auto value = parseInteger(*text);
    return value ? std::optional<long long>(*value) : std::nullopt;
}

}  // namespace strikeout

#pragma once
// Helpers the JSON sources share: reading an answer that may be wrapped in a JSONP call, and
// reading a field that some answers write as a number and others as text.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace strikeout {

// The JSON value of an answer: plain JSON, or JSONP (`name(...)` with an optional `;`), with or
// without a byte-order mark; nullopt when it is neither.
std::optional<nlohmann::json> parseJsonAnswer(std::string_view text);

// The field as text: a string as it is, a whole number in decimal; nullopt otherwise.
std::optional<std::string> textField(const nlohmann::json& object, const char* name);

// A prize field as text: like textField, and any other value but null as JSON writes it
// ("1e+30", "6250000.5", "true"), so that it is refused by name, not taken for a missing field.
// Empty when the field is missing or null.
std::string prizeText(const nlohmann::json& object, const char* name);

// The field as a whole number (number or decimal text); nullopt otherwise.
std::optional<long long> numberField(const nlohmann::json& object, const char* name);

}  // namespace strikeout

#pragma once
// A value bound to, or read from, an SQL statement.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace strikeout {

using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;
using SqlParams = std::vector<SqlValue>;

}  // namespace strikeout

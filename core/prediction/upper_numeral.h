#pragma once
// Whole numbers in Chinese financial numerals, as the statistics text writes its counts:
// 1 壹, 10 壹拾, 101 壹佰零壹, 10001 壹万零壹.

#include <cstdint>
#include <string>

namespace strikeout {

// Each non-zero digit with the unit of its place; a run of zeros between non-zero digits is one
// 零; the group above four digits closes with 万, the group above eight with 亿. 0 gives 零.
std::string upperCaseNumeral(std::int64_t number);

}  // namespace strikeout

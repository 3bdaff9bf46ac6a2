#pragma once
// A mining result as text for the command line: one JSON object, or a table and the verdict.

#include <string>

#include "core/mining/formula_mining.h"

namespace strikeout {

std::string miningJson(const MiningResult& result);
std::string miningLines(const MiningResult& result);

}  // namespace strikeout

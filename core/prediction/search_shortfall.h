#pragma once
// Why a search passed no formula: how many of the library's formulas of the kind searched each
// criterion left out, in the order they are applied (the stored accuracy, the longest run, the
// forward record, then the recent run checked up to the chosen issue).

#include <string>

#include "core/calls/call_rule.h"
#include "core/common/result.h"
#include "core/db/candidate_filter.h"
#include "core/db/database.h"
#include "core/prediction/formula_search.h"

namespace strikeout {

struct SearchShortfall {
    long long ofKind = 0;       // the library's formulas of the kind
    long long byAccuracy = 0;   // of those, left out by the accuracy criterion
    long long byLongest = 0;    // of the rest, by the longest-run criterion
    long long byForward = 0;    // of the rest, by the forward criteria (none asked: 0)
    long long byRecentRun = 0;  // the candidates whose recent run fell short of 次数
};

// Counts the library's formulas of the filter's kind on the colour's statistics and splits off
// those each criterion left out; the outcome gives the candidates and the passes.
Result<SearchShortfall> searchShortfall(Database& db, Ball ball, const CandidateFilter& filter,
                                        const SearchOutcome& outcome);

// The status line's words for a search that passed nothing, e.g. "没有公式通过：公式库有杀尾
// 公式 12 条，准确率>81.81 排除 12 条". Each criterion that left some out is named with its
// threshold; a library without the kind says so.
std::string shortfallText(const SearchShortfall& shortfall, const SearchSettings& settings);

}  // namespace strikeout

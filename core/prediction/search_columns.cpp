#include "core/prediction/search_columns.h"

#include "core/common/number_text.h"
#include "core/prediction/formula_search.h"

namespace strikeout {

std::string_view accuracyColumnTitle(Ball ball, std::optional<BlueMode> mode) {
    const bool byClass = ball == Ball::Blue && mode && *mode != BlueMode::SingleNumber;
    return byClass ? kSingleNumberAccuracyTitle : std::string_view("准确率");
}

std::string accuracyColumnTip(Ball ball, std::optional<BlueMode> mode) {
    if (accuracyColumnTitle(ball, mode) == kSingleNumberAccuracyTitle) {
        return "公式库记录的是按单码（杀一个蓝球号码）回测的准确率，准确率条件比较的也是它；"
               "单双、大小模式只在当前连对、连错里按所选方式判定";
    }
    return "回测中判对的期数占全部判定期数的百分比";
}

std::string currentRunColumnTip(Ball ball, RunKind run) {
    const std::string kind = run == RunKind::Right ? "判对" : "判错";
    const std::string title = run == RunKind::Right ? "当前连对" : "当前连错";
    // The look-back window holds lookBackDepth draws, so one call fewer.
    const std::string most = integerText(lookBackDepth(ball, 0) - 1);
    return "截至所选一期接连" + kind + "的期数，只在最近 次数+" + most + " 次判定里数，" +
           "所以至多是 次数+" + most + "；公式管理页的" + title + "按全部历史数，可能更长";
}

}  // namespace strikeout

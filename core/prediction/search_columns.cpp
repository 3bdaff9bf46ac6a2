#include "core/prediction/search_columns.h"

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

std::string currentRunColumnTip(RunKind run) {
    const bool right = run == RunKind::Right;
    return std::string("截至所选一期接连") + (right ? "判对" : "判错") + "的期数，一直数到上一次" +
           (right ? "判错" : "判对") + "，与公式管理页和回测的" +
           (right ? "当前连对" : "当前连错") + "相同";
}

}  // namespace strikeout

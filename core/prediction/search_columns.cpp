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

}  // namespace strikeout

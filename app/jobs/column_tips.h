#pragma once
// What each column of the formula and draw lists means, shown as the tooltip of its header.

#include <QString>

namespace strikeout {

inline QString columnTip(const QString& title) {
    static const struct {
        const char* title;
        const char* tip;
    } kTips[] = {
        {"公式", "杀号公式：由一期的开奖号码算出一个号码，预计它下一期不会开出"},
        {"准确率", "回测中判对的期数占全部判定期数的百分比"},
        {"最高连错", "回测中接连判错的最多期数"},
        {"最高连对", "回测中接连判对的最多期数"},
        {"当前连错", "截至所选一期，接连判错的期数"},
        {"当前连对", "截至所选一期，接连判对的期数"},
        {"加入后", "公式加入公式库之后判定的期数：没有人看着这些期挑选它；“—”表示加入的期号不详"},
        {"加入后准确率", "加入公式库之后判对的期数占判定期数的百分比（按次数精确计算，两位小数）"},
        {"号码", "红球或蓝球号码"},
        {"次数", "这个号码在所选范围内开出的次数"},
        {"开奖日期", "开奖的日期"},
        {"期号", "年份加三位序号，例如 2024001"},
        {"蓝", "蓝球号码"},
    };
    for (const auto& entry : kTips) {
        if (title == QString::fromUtf8(entry.title)) {
            return QString::fromUtf8(entry.tip);
        }
    }
    if (title.startsWith(QStringLiteral("红"))) {
        return QStringLiteral("第 %1 个红球号码").arg(title.mid(1));
    }
    return {};
}

}  // namespace strikeout

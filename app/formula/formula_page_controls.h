#pragma once
// The controls of 窗口_公式管理, by role, with the names, places and captions the page is known
// by. Built once on the UI thread; the page owns them through Qt's parent chain.

#include <string_view>

#include "core/common/game_rules.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace strikeout {

// The title of the lists' column of each formula's kind (杀号, 杀尾, 定胆), after 公式.
inline constexpr std::string_view kKindColumnTitle = "类型";

struct FormulaPageControls {
    // 外形框1: try a formula out and add it.
    QLineEdit* formulaEdit = nullptr;      // 编辑框_公式
    QComboBox* formulaKindList = nullptr;  // 组合框_公式类型: 杀号 (first), 杀尾, 定胆
    QPushButton* singleVerifyButton = nullptr;  // 按钮_验证公式2
    QPushButton* addButton = nullptr;           // 按钮_添加公式
    QTreeWidget* singleList = nullptr;  // 超级列表框_单条验证, with each formula's kind
    // 外形框2: the library.
    QComboBox* formulaList = nullptr;   // 组合框_公式: each item's data is its LibraryFormula
    QPushButton* loadButton = nullptr;  // 按钮_加载公式
    QPushButton* verifyButton = nullptr;  // 按钮_验证公式
    QLabel* loadStatus = nullptr;         // 标签2
    QLabel* verifyProgress = nullptr;     // 标签1
    QTreeWidget* libraryList = nullptr;   // 超级列表框2, with each formula's kind
    // 外形框_冷热码: hot and cold numbers.
    QComboBox* positionList = nullptr;     // 组合框_球位
    QComboBox* takeList = nullptr;         // 组合框_取值
    QComboBox* kindList = nullptr;         // 组合框_冷热
    QPushButton* hotColdButton = nullptr;  // 按钮_查看冷热
    QTreeWidget* hotColdList = nullptr;    // 超级列表框_冷热码
    QProgressBar* progress = nullptr;      // 进度条1, hidden unless a load or verify-all runs
};

// Creates every control on page (798 × 540) and returns them.
// The formula box's tip names the formula words of `game`.
FormulaPageControls buildFormulaPageControls(QWidget* page, const Game& game);

}  // namespace strikeout

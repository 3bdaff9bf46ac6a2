#pragma once
// The controls of a computation page, built from one table of names, places and captions for
// the red and the blue configuration. The page owns them through Qt's parent chain.

#include "core/calls/call_rule.h"

class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QWidget;

namespace strikeout {

class ResultTextBox;

struct PredictionControls {
    QFrame* frame = nullptr;  // 外形框1
    QComboBox* issueList = nullptr;
    QLabel* accuracyLabel = nullptr;    // 标签2
    QComboBox* accuracySign = nullptr;  // 组合框_符号
    QLineEdit* accuracy = nullptr;
    QComboBox* runKind = nullptr;  // 组合框_对错
    QLineEdit* count = nullptr;    // 编辑框_次数
    QComboBox* longestRun = nullptr;
    QComboBox* longestSign = nullptr;  // 组合框_符号1
    QLineEdit* longest = nullptr;      // 编辑框_最高对错
    QComboBox* blueMode = nullptr;     // 组合框_方式, blue page only
    QComboBox* kind = nullptr;         // 组合框_类型: the kind of formula searched
    QPushButton* search = nullptr;
    QPushButton* stop = nullptr;
    QPushButton* importList = nullptr;
    QTableWidget* results = nullptr;  // 超级列表框_公式结果
    QPushButton* selectAll = nullptr;
    QPushButton* invert = nullptr;
    QPushButton* clearChecks = nullptr;
    QPushButton* compute = nullptr;
    QPushButton* exportList = nullptr;
    ResultTextBox* computeResult = nullptr;
    ResultTextBox* statisticsResult = nullptr;
    QPushButton* statistics = nullptr;
    QLabel* lastCount = nullptr;  // 标签_最后几条
    QLabel* total = nullptr;      // 标签_共几条
    QProgressBar* progress = nullptr;
    QFileDialog* fileDialog = nullptr;  // 通用对话框1
    QMenu* menu = nullptr;              // "操作": "复制公式", by a right click on a row
};

// Creates every control of the page in its configuration, with its initial state: the accuracy
// threshold is the game's chance accuracy of a number kill of the colour.
PredictionControls buildPredictionControls(QWidget* page, Ball ball, const Game& game);

}  // namespace strikeout

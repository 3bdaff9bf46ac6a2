#include "app/prediction/prediction_controls.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "app/jobs/file_dialog.h"
#include "app/prediction/result_list.h"
#include "app/prediction/result_text_box.h"
#include "core/analysis/chance_model.h"
#include "core/prediction/formula_search.h"
#include "core/prediction/page_choices.h"
#include "core/prediction/search_columns.h"
#include "core/prediction/search_criteria.h"

namespace strikeout {
namespace {

struct Box {
    int x, y, width, height;
};

// Where each control stands on the red and on the blue page; frame controls are placed from
// the frame's corner, the others from the page's.
struct Place {
    std::string_view name;
    bool inFrame;
    Box red;
    Box blue;
};

constexpr Place kPlaces[] = {
    {"外形框1", false, {3, 5, 791, 248}, {3, 5, 791, 248}},
    {"组合框_期号", true, {9, 13, 86, 20}, {9, 13, 80, 20}},
    {"标签2", true, {100, 11, 37, 24}, {92, 11, 37, 24}},
    // The sign and run lists are a little wider than their texts strictly need at a 9-point CJK
    // font (the drop-down arrow covers the edge of the text field); the controls after them move
    // right to make the room.
    {"组合框_符号", true, {142, 13, 40, 20}, {134, 13, 40, 20}},
    {"编辑框_准确率", true, {187, 13, 39, 20}, {179, 13, 39, 20}},
    {"组合框_对错", true, {231, 13, 56, 20}, {223, 13, 56, 20}},
    {"编辑框_次数", true, {292, 13, 30, 20}, {284, 13, 30, 20}},
    {"组合框_最高对错", true, {327, 13, 80, 20}, {319, 13, 80, 20}},
    {"组合框_符号1", true, {412, 13, 40, 20}, {404, 13, 40, 20}},
    {"编辑框_最高对错", true, {457, 13, 39, 20}, {449, 13, 39, 20}},
    {"组合框_方式", true, {0, 0, 0, 0}, {492, 13, 70, 20}},
    // The kind searched closes the criteria, as wide as the run list (two characters each);
    // 导入公式 leaves the row for the list's own column of buttons, beside 导出公式.
    {"组合框_类型", true, {501, 13, 56, 20}, {566, 13, 56, 20}},
    {"按钮_搜索公式", true, {562, 11, 60, 25}, {627, 11, 60, 25}},
    {"按钮_停止", true, {626, 11, 60, 25}, {691, 11, 60, 25}},
    {"超级列表框_公式结果", true, {8, 44, 652, 197}, {8, 44, 652, 197}},
    {"按钮_全选", true, {677, 44, 80, 29}, {677, 44, 80, 29}},
    {"按钮_反选", true, {677, 77, 80, 29}, {677, 77, 80, 29}},
    {"按钮_取消", true, {677, 110, 80, 29}, {677, 110, 80, 29}},
    {"按钮_计算结果", true, {677, 143, 80, 29}, {677, 143, 80, 29}},
    {"按钮_导出公式", true, {677, 176, 80, 29}, {677, 176, 80, 29}},
    {"按钮_导入公式", true, {677, 209, 80, 29}, {677, 209, 80, 29}},
    {"编辑框_计算结果", false, {5, 257, 384, 204}, {5, 260, 384, 204}},
    {"编辑框_统计结果", false, {407, 257, 384, 204}, {407, 260, 384, 204}},
    {"按钮_统计", false, {144, 471, 60, 25}, {144, 471, 60, 25}},
    // Beside 按钮_统计, clear of the two text boxes: 共 first, then 结果.
    {"标签_最后几条", false, {330, 471, 110, 25}, {330, 471, 110, 25}},
    {"标签_共几条", false, {212, 471, 110, 25}, {212, 471, 110, 25}},
    {"进度条1", false, {2, 512, 793, 24}, {3, 513, 793, 24}},
};

class Builder {
public:
    Builder(QWidget* page, Ball ball) : page_(page), ball_(ball) {}

    void setFrame(QWidget* frame) { frame_ = frame; }

    template <class Widget>
    Widget* make(std::string_view name) {
        const auto* place = std::find_if(std::begin(kPlaces), std::end(kPlaces),
                                         [name](const Place& p) { return p.name == name; });
        auto* widget = new Widget(place->inFrame ? frame_ : page_);
        widget->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        const Box& box = ball_ == Ball::Red ? place->red : place->blue;
        widget->setGeometry(box.x, box.y, box.width, box.height);
        return widget;
    }

    QPushButton* button(std::string_view name, const char* caption, const char* tip) {
        auto* widget = make<QPushButton>(name);
        widget->setText(QString::fromUtf8(caption));
        widget->setToolTip(QString::fromUtf8(tip));
        return widget;
    }

    template <std::size_t N>
    QComboBox* dropDown(std::string_view name, const std::array<std::string_view, N>& items) {
        auto* widget = make<QComboBox>(name);
        for (std::string_view item : items) {
            widget->addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
        }
        widget->setCurrentIndex(0);
        return widget;
    }

    QLineEdit* edit(std::string_view name, std::string_view text) {
        auto* widget = make<QLineEdit>(name);
        widget->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        return widget;
    }

private:
    QWidget* page_;
    QWidget* frame_ = nullptr;
    Ball ball_;
};

}  // namespace

PredictionControls buildPredictionControls(QWidget* page, Ball ball, const Game& game) {
    Builder build(page, ball);
    PredictionControls c;
    c.frame = build.make<QFrame>("外形框1");
    c.frame->setFrameShape(QFrame::StyledPanel);
    build.setFrame(c.frame);

    c.issueList = build.make<QComboBox>("组合框_期号");
    c.accuracyLabel = build.make<QLabel>("标签2");
    c.accuracyLabel->setText(QStringLiteral("准确率"));
    c.accuracySign = build.dropDown("组合框_符号", kSignTexts);
    c.accuracy = build.edit("编辑框_准确率", chanceAccuracyText(game, ball, FormulaKind::Number));
    // The blue threshold compares the single-number accuracy in every mode.
    c.accuracy->setToolTip(QString::fromStdString(accuracyColumnTip(
        ball, ball == Ball::Blue ? std::optional(BlueMode::Parity) : std::nullopt)));
    c.runKind = build.dropDown("组合框_对错", kRunKindTexts);
    c.count = build.edit("编辑框_次数", "1");
    c.longestRun = build.dropDown("组合框_最高对错", kLongestRunTexts);
    c.longestSign = build.dropDown("组合框_符号1", kSignTexts);
    c.longest = build.edit("编辑框_最高对错", "0");
    if (ball == Ball::Blue) {
        c.blueMode = build.dropDown("组合框_方式", kBlueModeTexts);
        // A game that draws two back numbers judges a back call by its number alone.
        if (!judgesBlueClass(game)) {
            while (c.blueMode->count() > 1) {
                c.blueMode->removeItem(c.blueMode->count() - 1);
            }
            c.blueMode->setToolTip(QString::fromUtf8(kClassNeedsOneBack));
        }
    }
    c.kind = build.dropDown("组合框_类型", kFormulaKindTexts);
    for (std::size_t k = kFormulaKindTexts.size(); k < kChoosableKinds.size(); ++k) {
        c.kind->addItem(QString::fromStdString(std::string(kindName(kChoosableKinds[k]))));
    }
    c.kind->setToolTip(QStringLiteral(
        "只搜索这一类公式：杀号（算出的号码不出）、杀尾（尾数是算出的尾数的号码都不出）、"
        "定胆（算出的号码会出）、路k（除以 k 的余数与算出的数相同的号码都不出）、"
        "段w（每 w 个连着的号码为一段，算出的那一段都不出）"));
    c.search = build.button("按钮_搜索公式", "搜索公式",
                            "在公式库中找出所选类型、符合准确率和最高连对/连错条件、且截至所选一期"
                            "当前连对/连错达到次数的公式（回车也可搜索）");
    c.stop = build.button("按钮_停止", "停止搜索", "停止正在进行的搜索，已找到的公式保留在列表中");
    c.stop->setEnabled(false);
    c.results = build.make<QTableWidget>("超级列表框_公式结果");
    setUpResultList(c.results, ball);
    c.selectAll = build.button("按钮_全选", "全选", "勾选列表中的全部公式");
    c.invert = build.button("按钮_反选", "反选", "勾选未勾的公式，取消已勾的公式");
    c.clearChecks = build.button("按钮_取消", "取消选择", "取消全部勾选");
    c.compute =
        build.button("按钮_计算结果", "计算结果",
                     "用勾选的公式计算所选一期的下一期要杀的号码（杀尾写作“尾3”，定胆写作“胆12”）");
    c.exportList =
        build.button("按钮_导出公式", "导出公式", "把勾选的公式连同统计写入公式文件（.txt）");
    c.importList =
        build.button("按钮_导入公式", "导入公式", "从公式文件（.txt）读入公式，加在列表后面");

    c.computeResult = build.make<ResultTextBox>("编辑框_计算结果");
    c.statisticsResult = build.make<ResultTextBox>("编辑框_统计结果");
    c.statistics = build.button("按钮_统计", "统计", "统计计算结果中每个号码出现的次数");
    c.lastCount = build.make<QLabel>("标签_最后几条");
    c.lastCount->setToolTip(
        QString::fromUtf8(kPassesTip.data(), static_cast<qsizetype>(kPassesTip.size())));
    c.total = build.make<QLabel>("标签_共几条");
    c.total->setToolTip(
        QString::fromUtf8(kCandidatesTip.data(), static_cast<qsizetype>(kCandidatesTip.size())));
    c.progress = build.make<QProgressBar>("进度条1");
    c.progress->hide();

    c.fileDialog = new QFileDialog(page);
    c.fileDialog->setObjectName(QStringLiteral("通用对话框1"));
    c.fileDialog->setWindowModality(Qt::WindowModal);
    dressFileDialog(c.fileDialog);
    c.menu = new QMenu(QStringLiteral("操作"), page);
    c.menu->setObjectName(QStringLiteral("菜单_操作"));
    c.menu->addAction(QStringLiteral("复制公式"));
    c.results->setContextMenuPolicy(Qt::CustomContextMenu);
    return c;
}

}  // namespace strikeout

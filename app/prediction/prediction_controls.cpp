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

#include "app/prediction/result_list.h"
#include "core/prediction/blue_mode.h"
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
    {"组合框_符号", true, {142, 13, 34, 20}, {134, 13, 34, 20}},
    {"编辑框_准确率", true, {181, 13, 39, 20}, {173, 13, 39, 20}},
    {"组合框_对错", true, {225, 13, 48, 20}, {217, 13, 48, 20}},
    {"编辑框_次数", true, {278, 13, 30, 20}, {270, 13, 30, 20}},
    {"组合框_最高对错", true, {313, 13, 72, 20}, {305, 13, 72, 20}},
    {"组合框_符号1", true, {390, 13, 34, 20}, {382, 13, 34, 20}},
    {"编辑框_最高对错", true, {429, 13, 39, 20}, {421, 13, 39, 20}},
    {"组合框_方式", true, {0, 0, 0, 0}, {464, 13, 70, 20}},
    {"按钮_搜索公式", true, {473, 11, 60, 25}, {536, 11, 60, 25}},
    {"按钮_停止", true, {537, 11, 60, 25}, {600, 11, 60, 25}},
    {"按钮_导入公式", true, {600, 11, 60, 25}, {665, 11, 60, 25}},
    {"超级列表框_公式结果", true, {8, 44, 652, 197}, {8, 44, 652, 197}},
    {"按钮_全选", true, {677, 44, 80, 32}, {677, 44, 80, 32}},
    {"按钮_反选", true, {677, 85, 80, 32}, {677, 85, 80, 32}},
    {"按钮_取消", true, {677, 126, 80, 32}, {677, 126, 80, 32}},
    {"按钮_计算结果", true, {677, 167, 80, 32}, {677, 167, 80, 32}},
    {"按钮_导出公式", true, {677, 208, 80, 32}, {677, 208, 80, 32}},
    {"编辑框_计算结果", false, {5, 257, 384, 204}, {5, 260, 384, 204}},
    {"编辑框_统计结果", false, {407, 257, 384, 204}, {407, 260, 384, 204}},
    {"按钮_统计", false, {144, 471, 60, 25}, {144, 471, 60, 25}},
    {"标签_最后几条", false, {184, 294, 80, 24}, {120, 334, 80, 24}},
    {"标签_共几条", false, {80, 312, 64, 24}, {48, 336, 64, 24}},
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

    QPushButton* button(std::string_view name, const char* caption) {
        auto* widget = make<QPushButton>(name);
        widget->setText(QString::fromUtf8(caption));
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

PredictionControls buildPredictionControls(QWidget* page, Ball ball) {
    Builder build(page, ball);
    PredictionControls c;
    c.frame = build.make<QFrame>("外形框1");
    c.frame->setFrameShape(QFrame::StyledPanel);
    build.setFrame(c.frame);

    c.issueList = build.make<QComboBox>("组合框_期号");
    c.accuracyLabel = build.make<QLabel>("标签2");
    c.accuracyLabel->setText(QStringLiteral("准确率"));
    c.sign = build.dropDown("组合框_符号", kSignTexts);
    c.accuracy = build.edit("编辑框_准确率", initialAccuracyText(ball));
    c.runKind = build.dropDown("组合框_对错", kRunKindTexts);
    c.count = build.edit("编辑框_次数", "0");
    c.longestRun = build.dropDown("组合框_最高对错", kLongestRunTexts);
    c.sign1 = build.dropDown("组合框_符号1", kSignTexts);
    c.longestValue = build.edit("编辑框_最高对错", "0");
    if (ball == Ball::Blue) {
        c.blueMode = build.dropDown("组合框_方式", kBlueModeTexts);
    }
    c.search = build.button("按钮_搜索公式", "搜索公式");
    c.stop = build.button("按钮_停止", "停止搜索");
    c.stop->setEnabled(false);
    c.importList = build.button("按钮_导入公式", "导入公式");
    c.results = build.make<QTableWidget>("超级列表框_公式结果");
    setUpResultList(c.results);
    c.selectAll = build.button("按钮_全选", "全选");
    c.invert = build.button("按钮_反选", "反选");
    c.clearChecks = build.button("按钮_取消", "取消选择");
    c.compute = build.button("按钮_计算结果", "计算结果");
    c.exportList = build.button("按钮_导出公式", "导出公式");

    c.computeResult = build.make<QPlainTextEdit>("编辑框_计算结果");
    c.statisticsResult = build.make<QPlainTextEdit>("编辑框_统计结果");
    // Lists of numbers joined by commas have no spaces: fill each line to its end.
    c.computeResult->setWordWrapMode(QTextOption::WrapAnywhere);
    c.statisticsResult->setWordWrapMode(QTextOption::WrapAnywhere);
    c.statistics = build.button("按钮_统计", "统计");
    // Made after the text boxes, which they stand on.
    c.lastCount = build.make<QLabel>("标签_最后几条");
    c.total = build.make<QLabel>("标签_共几条");
    c.progress = build.make<QProgressBar>("进度条1");
    c.progress->hide();

    c.fileDialog = new QFileDialog(page);
    c.fileDialog->setObjectName(QStringLiteral("通用对话框1"));
    c.fileDialog->setWindowModality(Qt::WindowModal);
    c.menu = new QMenu(QStringLiteral("操作"), page);
    c.menu->addAction(QStringLiteral("复制公式"));
    return c;
}

}  // namespace strikeout

#include "app/formula/formula_page_controls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <string_view>

#include "app/jobs/column_tips.h"
#include "core/backtest/backtest_report.h"
#include "core/common/formula_kind.h"
#include "core/common/run_statistics.h"
#include "core/db/hot_cold.h"

namespace strikeout {
namespace {

struct Column {
    std::string_view title;
    int width;
};

// The formula's column gives up room to its kind ("类型": 杀号, 杀尾 or 定胆), so the single list
// still shows every column whole.
constexpr Column kStatisticsColumns[] = {
    {"公式", 160},
    {kKindColumnTitle, 40},
    {kStatisticsNames[0], 70},
    {kStatisticsNames[1], 70},
    {kStatisticsNames[2], 70},
    {kStatisticsNames[3], 70},
    {kStatisticsNames[4], 70},
};
// The library list adds the forward record: the calls since the formula was added and their
// accuracy.
constexpr Column kLibraryColumns[] = {
    {"公式", 160},
    {kKindColumnTitle, 40},
    {kStatisticsNames[0], 70},
    {kStatisticsNames[1], 70},
    {kStatisticsNames[2], 70},
    {kStatisticsNames[3], 70},
    {kStatisticsNames[4], 70},
    {kForwardCallsTitle, 50},
    {kForwardAccuracyTitle, 84},
};
constexpr Column kHotColdColumns[] = {{"号码", 50}, {"次数", 60}};

template <class Control>
Control* place(QWidget* parent, const char* name, QRect geometry) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromUtf8(name));
    control->setGeometry(geometry);
    return control;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, QRect geometry,
                    const char* tip) {
    auto* control = place<QPushButton>(parent, name, geometry);
    control->setText(QString::fromUtf8(caption));
    control->setToolTip(QString::fromUtf8(tip));
    return control;
}

QLabel* label(QWidget* parent, const char* name, const char* caption, QRect geometry) {
    auto* control = place<QLabel>(parent, name, geometry);
    control->setText(QString::fromUtf8(caption));
    return control;
}

QFrame* frame(QWidget* parent, const char* name, QRect geometry) {
    auto* control = place<QFrame>(parent, name, geometry);
    control->setFrameShape(QFrame::StyledPanel);
    return control;
}

template <std::size_t N>
QTreeWidget* reportList(QWidget* parent, const char* name, QRect geometry,
                        const Column (&columns)[N]) {
    auto* list = place<QTreeWidget>(parent, name, geometry);
    QStringList titles;
    for (const Column& column : columns) {
        titles << QString::fromUtf8(column.title.data(),
                                    static_cast<qsizetype>(column.title.size()));
    }
    list->setColumnCount(static_cast<int>(N));
    list->setHeaderLabels(titles);
    for (int i = 0; i < titles.size(); ++i) {
        list->headerItem()->setToolTip(i, columnTip(titles[i]));
    }
    for (std::size_t i = 0; i < N; ++i) {
        list->setColumnWidth(static_cast<int>(i), columns[i].width);
    }
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);  // the library list can grow to many thousand rows
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->header()->setStretchLastSection(false);
    return list;
}

template <class Choices>
QComboBox* choiceList(QWidget* parent, const char* name, QRect geometry, const Choices& choices) {
    auto* list = place<QComboBox>(parent, name, geometry);
    for (const auto& choice : choices) {
        list->addItem(QString::fromUtf8(choice.text.data(), static_cast<int>(choice.text.size())));
    }
    list->setCurrentIndex(0);
    return list;
}

}  // namespace

namespace {

// "例如 红1+红2*3、(蓝+期号)%16；可用 红1 到 红6、蓝、期号、+ - * / %、括号和函数"
QString formulaTip(const Game& game) {
    const auto name = [](std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    };
    QString blues = name(game.blueNames[0]);
    for (std::size_t k = 1; k < static_cast<std::size_t>(game.bluesDrawn); ++k) {
        blues += QStringLiteral("、") + name(game.blueNames[k]);
    }
    return QStringLiteral(
               "例如 %1+%2*3、(%3+期号)%%4；可用 %1 到 %5、%6、期号、+ - * / %、括号和函数")
        .arg(name(game.redNames[0]), name(game.redNames[1]), name(game.blueNames[0]),
             QString::number(game.blues),
             name(game.redNames[static_cast<std::size_t>(game.redsDrawn) - 1]), blues);
}

}  // namespace

FormulaPageControls buildFormulaPageControls(QWidget* page, const Game& game) {
    FormulaPageControls c;

    QFrame* add = frame(page, "外形框1", {6, 6, 592, 106});
    label(add, "标签3", "公式添加", {8, 8, 56, 24});
    c.formulaEdit = place<QLineEdit>(add, "编辑框_公式", {72, 10, 306, 20});
    c.formulaEdit->setToolTip(formulaTip(game));
    // The kind the typed formula is verified and added as, beside it.
    c.formulaKindList = place<QComboBox>(add, "组合框_公式类型", {384, 10, 62, 20});
    for (const FormulaKind kind : kChoosableKinds) {
        c.formulaKindList->addItem(QString::fromStdString(std::string(kindName(kind))),
                                   kind.code());
    }
    c.formulaKindList->setCurrentIndex(0);
    c.formulaKindList->setToolTip(
        QStringLiteral("杀号：值折合成的号码下期不出；杀尾：尾数与值的末位相同的号码下期都不出；"
                       "定胆：值折合成的号码下期会出；路k：除以 k 的余数与值相同的号码下期都不出"
                       "（路2 即全杀单或全杀双）；段w：每 w 个连着的号码为一段，值折合成第几段，"
                       "那一段下期都不出"));
    c.singleVerifyButton = button(add, "按钮_验证公式2", "验证公式", {452, 8, 60, 25},
                                  "用全部开奖记录回测输入的公式（在输入框里按回车也可）");
    c.addButton = button(add, "按钮_添加公式", "添加公式", {520, 8, 60, 25},
                         "把下面勾选的验证过的公式存入公式库（验证后默认勾选）");
    c.singleList = reportList(add, "超级列表框_单条验证", {0, 37, 590, 63}, kStatisticsColumns);

    QFrame* library = frame(page, "外形框2", {6, 125, 592, 384});
    c.formulaList = place<QComboBox>(library, "组合框_公式", {8, 12, 104, 20});
    c.formulaList->addItem(QStringLiteral("未加载公式"));
    // Formulas are longer than the box: the drop-down list is wide enough to show them whole,
    // and the box's tooltip shows the chosen one.
    c.formulaList->view()->setMinimumWidth(380);
    c.formulaList->view()->setTextElideMode(Qt::ElideNone);
    QObject::connect(c.formulaList, &QComboBox::currentTextChanged, c.formulaList,
                     [list = c.formulaList](const QString& text) { list->setToolTip(text); });
    c.loadButton = button(library, "按钮_加载公式", "加载公式", {125, 10, 60, 25},
                          "把公式库里的公式读入左边的列表");
    c.verifyButton = button(library, "按钮_验证公式", "验证公式", {197, 10, 60, 25},
                            "回测左边选中的公式，选“全部”则回测整个公式库并更新统计");
    c.loadStatus = label(library, "标签2", "", {302, 9, 168, 24});
    c.verifyProgress = label(library, "标签1", "", {496, 9, 80, 24});
    c.libraryList = reportList(library, "超级列表框2", {0, 48, 590, 333}, kLibraryColumns);

    QFrame* hotCold = frame(page, "外形框_冷热码", {622, 1, 140, 509});
    c.positionList = choiceList(hotCold, "组合框_球位", {5, 4, 60, 20}, positionChoices(game));
    c.takeList = choiceList(hotCold, "组合框_取值", {69, 5, 60, 20}, kTakeChoices);
    c.kindList = choiceList(hotCold, "组合框_冷热", {6, 29, 60, 20}, kKindChoices);
    c.hotColdButton = button(hotCold, "按钮_查看冷热", "查看", {69, 29, 60, 25},
                             "按所选球位和范围列出热码或冷码");
    c.hotColdList = reportList(hotCold, "超级列表框_冷热码", {-1, 63, 139, 443}, kHotColdColumns);

    c.progress = place<QProgressBar>(page, "进度条1", {0, 512, 797, 24});
    c.progress->setValue(0);
    c.progress->hide();
    return c;
}

}  // namespace strikeout

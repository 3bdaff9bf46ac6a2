/*
 * Drives the formula page through its real widgets against a temporary database. It checks layout,
 * captions, loading the library, verifying all or one library formula, single verification and
 * adding, rejected formulas, hot and cold numbers, and queued clicks. Each test builds a Fixture,
 * which wires a Database, a JobRunner and a recording message sink into the page services before
 * the page exists. It then clicks controls by object name and waits with QTRY until the runner is
 * idle. Most expected rows and statistics come from running backtestFormula directly on the same
 * database, so the page is compared with an independent computation. Dialogs and status lines are
 * read back from the sink rather than shown.
 */
#include "app/formula/formula_page.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/formula/statistics_row.h"
#include "core/backtest/backtest.h"
#include "core/common/number_text.h"
#include "core/db/formula_table.h"
#include "core/db/record_set.h"
#include "core/history/draw_history.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/temp_database.h"

using namespace strikeout;

// Each private slot is one QtTest case; a slot ending in _data supplies rows for the slot of the
// same name, which then runs once per row.
class FormulaPageTest : public QObject {
    Q_OBJECT

private slots:
    void controlsStandWhereTheyBelong_data();
    void controlsStandWhereTheyBelong();
    void captionsAndItemsBeforeTheFirstLoad();
    void loadListsEveryFormulaInTableOrder();
    void verifyAllWritesTheStatisticsAndListsTheRowsInLibraryOrder();
    void verifyAllOfAnEmptyLibraryOnlyReportsDone();
    void verifyingTheChosenFormulaTouchesNoProgress();
    void singleVerificationThenAddStoresTheRewrittenFormulaOnce();
    void theKindChosenBesideTheInputIsVerifiedAddedAndListed();
    void theAddFramesControlsDoNotOverlap();
    void addWithoutAVerifiedFormulaAsksForOne();
    void aRejectedFormulaIsReportedAndNotListed_data();
    void aRejectedFormulaIsReportedAndNotListed();
    void hotNumbersListTheMostFrequentFirst();
    void clicksWhileAJobRunsWaitTheirTurn();
    void aLoadedListSaysWhereItWentAndFollowsTheLibrary();
    void onlyTheTickedRowsAreAddedAndTheNewestIsInView();
};

namespace {

// Owns everything one test needs. Members are built in declaration order, so the services bundle
// refers to a database, runner and sink that already exist, the database is opened next, and the
// page is built last with an open database behind it.
struct Fixture {
    explicit Fixture(const testing::TempDatabase& temp)
        : services{database, jobs, messages, QString::fromStdString(temp.path())},
          databaseOpened(database.open(temp.path())),
          page(services) {}
    // Stops the runner in the destructor body, before any member is destroyed, so no queued job
    // can still reach the page or the database while they are torn down.
    ~Fixture() { jobs.shutdown(); }

    template <class T>
    T* find(const char* name) {
        // Searches the whole widget tree under the page by object name; findChild gives null when
        // no widget has that name.
        return page.findChild<T*>(QString::fromUtf8(name));
    }
    // QAbstractButton::click emits the button's signals synchronously, so the page's handler has
    // run by the time this returns; work it hands to the runner may still be pending, hence the
    // QTRY waits after clicks.
    void click(const char* button) { find<QPushButton>(button)->click(); }
    // Collects the combo's item texts in index order so a whole item list can be compared at once.
    QStringList items(const char* comboName) {
        QStringList texts;
        auto* combo = find<QComboBox>(comboName);
        for (int i = 0; i < combo->count(); ++i) {
            texts << combo->itemText(i);
        }
        return texts;
    }
    // Flattens a tree list into one string list per top-level row, covering every column; child
    // items are not read.
    QList<QStringList> rows(const char* listName) {
        QList<QStringList> texts;
        auto* list = find<QTreeWidget>(listName);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList row;
            for (int c = 0; c < list->columnCount(); ++c) {
                row << list->topLevelItem(i)->text(c);
            }
            texts << row;
        }
        return texts;
    }

    Database database;
    JobRunner jobs;
    testing::RecordingMessageSink messages;
    PageServices services;
    // Keeps the result of opening the database, so the open happens in the initializer list
    // between building the services and building the page.
    Status databaseOpened;
    FormulaPage page;
};

// Header captions shared by the first seven columns of both statistics lists.
const QStringList kStatisticsHeaders{"公式",     "类型",     "准确率",  "最高连错",
                                     "最高连对", "当前连错", "当前连对"};

// Red and blue run statistics as read back from one stored formula row.
struct StoredStatistics {
    RunStatistics red;
    RunStatistics blue;
};

// Reads one row by formula text and kind and splits its ten selected columns into the two sets. A
// failed query, no match or more than one match returns default statistics, which the tests treat
// as the sign that nothing was written.
StoredStatistics storedStatistics(Database& db, const std::string& formula,
                                  FormulaKind kind = FormulaKind::Number) {
    RecordSet row(db);
    StoredStatistics s;
    if (!row.open("SELECT 准确率, 最高连错, 最高连对, 当前连错, 当前连对,"
                  " zql, zglc, zgld, dqlc, dqld FROM gs WHERE 公式 = ? AND kind = ?",
                  {formula, std::string(kindWord(kind))}) ||
        row.rowCount() != 1) {
        return s;
    }
    // Columns 0 to 4 fill red and 5 to 9 fill blue, each as accuracy, longest wrong, longest
    // right, current wrong, current right; for blue, first is 5, so accuracy comes from column 5
    // and currentRight from column 9.
    for (auto [set, first] : {std::pair{&s.red, 0}, std::pair{&s.blue, 5}}) {
        row.readReal(first, set->accuracy);
        row.readInteger(first + 1, set->longestWrong);
        row.readInteger(first + 2, set->longestRight);
        row.readInteger(first + 3, set->currentWrong);
        row.readInteger(first + 4, set->currentRight);
    }
    return s;
}

// The back-test of a stored formula, with its forward record from the issue it was added at.
BacktestResult expectedResult(Database& db, const std::string& formula,
                              FormulaKind kind = FormulaKind::Number) {
    // Runs backtestFormula over the whole draw history, starting the forward record at the issue
    // stored for this text and kind; a failed back-test gives a default result.
    auto result = backtestFormula(formula, *loadDrawHistory(db).value(),
                                  formulaAddedAt(db, formula, kind).value(), kind);
    return result ? *result : BacktestResult{};
}

}  // namespace

// Each row's tag is the control's object name; the test finds the control by that tag, then checks
// its direct parent and its exact geometry relative to that parent.
void FormulaPageTest::controlsStandWhereTheyBelong_data() {
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");
    const struct {
        const char* name;
        const char* parent;
        QRect geometry;
    } rows[] = {
        {"外形框1", "窗口_公式管理", {6, 6, 592, 106}},
        {"标签3", "外形框1", {8, 8, 56, 24}},
        {"编辑框_公式", "外形框1", {72, 10, 306, 20}},
        {"组合框_公式类型", "外形框1", {384, 10, 62, 20}},
        {"按钮_验证公式2", "外形框1", {452, 8, 60, 25}},
        {"按钮_添加公式", "外形框1", {520, 8, 60, 25}},
        {"超级列表框_单条验证", "外形框1", {0, 37, 590, 63}},
        {"外形框2", "窗口_公式管理", {6, 125, 592, 384}},
        {"组合框_公式", "外形框2", {8, 12, 104, 20}},
        {"按钮_加载公式", "外形框2", {125, 10, 60, 25}},
        {"按钮_验证公式", "外形框2", {197, 10, 60, 25}},
        {"标签2", "外形框2", {302, 9, 168, 24}},
        {"标签1", "外形框2", {496, 9, 80, 24}},
        {"超级列表框2", "外形框2", {0, 48, 590, 333}},
        {"外形框_冷热码", "窗口_公式管理", {622, 1, 140, 509}},
        {"组合框_球位", "外形框_冷热码", {5, 4, 60, 20}},
        {"组合框_取值", "外形框_冷热码", {69, 5, 60, 20}},
        {"组合框_冷热", "外形框_冷热码", {6, 29, 60, 20}},
        {"按钮_查看冷热", "外形框_冷热码", {69, 29, 60, 25}},
        {"超级列表框_冷热码", "外形框_冷热码", {-1, 63, 139, 443}},
        {"进度条1", "窗口_公式管理", {0, 512, 797, 24}},
    };
    for (const auto& row : rows) {
        QTest::newRow(row.name) << QString::fromUtf8(row.parent) << row.geometry;
    }
}

void FormulaPageTest::controlsStandWhereTheyBelong() {
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    testing::TempDatabase temp;
    Fixture f(temp);
    QCOMPARE(f.page.objectName(), QString("窗口_公式管理"));
    // The page is fixed at 798 by 540; the progress bar at y 512 with height 24 ends at 536,
    // inside that height.
    QCOMPARE(f.page.size(), QSize(798, 540));
    // currentDataTag is the object name given to QTest::newRow in the _data slot.
    auto* control = f.find<QWidget>(QTest::currentDataTag());
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget()->objectName(), parentName);
    QCOMPARE(control->geometry(), geometry);
}

// Checks the page as built, before any load: captions, empty labels and edit, fixed combo items,
// list headers and widths, and no message raised.
void FormulaPageTest::captionsAndItemsBeforeTheFirstLoad() {
    testing::TempDatabase temp;
    Fixture f(temp);
    QCOMPARE(f.find<QLabel>("标签3")->text(), QString("公式添加"));
    QCOMPARE(f.find<QPushButton>("按钮_验证公式2")->text(), QString("验证公式"));
    QCOMPARE(f.find<QPushButton>("按钮_添加公式")->text(), QString("添加公式"));
    QCOMPARE(f.find<QPushButton>("按钮_加载公式")->text(), QString("加载公式"));
    QCOMPARE(f.find<QPushButton>("按钮_验证公式")->text(), QString("验证公式"));
    QCOMPARE(f.find<QPushButton>("按钮_查看冷热")->text(), QString("查看"));
    QVERIFY(f.find<QLineEdit>("编辑框_公式")->text().isEmpty());
    QVERIFY(f.find<QLabel>("标签1")->text().isEmpty());
    QVERIFY(f.find<QLabel>("标签2")->text().isEmpty());
    // Verifying from the library needs a load first, so this button starts disabled.
    QVERIFY(!f.find<QPushButton>("按钮_验证公式")->isEnabled());
    QVERIFY(f.find<QProgressBar>("进度条1")->isHidden());

    QCOMPARE(f.items("组合框_公式"), QStringList{"未加载公式"});
    QCOMPARE(f.items("组合框_球位"), (QStringList{"蓝", "红1", "红2", "红3", "红4", "红5", "红6"}));
    QCOMPARE(f.items("组合框_取值"), (QStringList{"所有", "5", "10", "15", "20", "25"}));
    QCOMPARE(f.items("组合框_冷热"), (QStringList{"冷", "热"}));
    // Three fixed kinds, then 路2 to 路11 and 段2 to 段11, 23 items in all; the kind indexes used
    // later (0 杀号, 1 杀尾, 2 定胆) depend on this order.
    QStringList kinds{"杀号", "杀尾", "定胆"};
    for (const char* stem : {"路", "段"}) {
        for (int width = 2; width <= 11; ++width) {
            kinds << QString::fromUtf8(stem) + QString::number(width);
        }
    }
    QCOMPARE(f.items("组合框_公式类型"), kinds);
    for (const char* combo :
         {"组合框_公式", "组合框_球位", "组合框_取值", "组合框_冷热", "组合框_公式类型"}) {
        QCOMPARE(f.find<QComboBox>(combo)->currentIndex(), 0);
    }

    for (const char* name : {"超级列表框_单条验证", "超级列表框2"}) {
        auto* list = f.find<QTreeWidget>(name);
        // The formula's kind follows it; the library list adds the forward record.
        QCOMPARE(list->columnCount(), QString(name) == "超级列表框2" ? 9 : 7);
        // Only the seven shared columns are checked; widths are 160 for the formula, 40 for the
        // kind and 70 for each statistic.
        for (int c = 0; c < 7; ++c) {
            QCOMPARE(list->headerItem()->text(c), kStatisticsHeaders[c]);
            QCOMPARE(list->columnWidth(c), c == 0 ? 160 : c == 1 ? 40 : 70);
        }
    }
    auto* hotCold = f.find<QTreeWidget>("超级列表框_冷热码");
    QCOMPARE(hotCold->columnCount(), 2);
    QCOMPARE(hotCold->headerItem()->text(0), QString("号码"));
    QCOMPARE(hotCold->headerItem()->text(1), QString("次数"));
    QCOMPARE(hotCold->columnWidth(0), 50);
    QCOMPARE(hotCold->columnWidth(1), 60);
    QVERIFY(f.messages.shown.empty());
}

void FormulaPageTest::loadListsEveryFormulaInTableOrder() {
    testing::TempDatabase temp(testing::sampleDraws(5));
    const std::vector<std::string> formulas{"红1+红2", "蓝*3", "abs(红6-红1)"};
    QVERIFY(insertNewFormulas(temp.db(), formulas));
    Fixture f(temp);
    f.click("按钮_加载公式");
    // The load runs on the job runner, so the widgets are read only once it is idle.
    QTRY_VERIFY(!f.jobs.isBusy());
    QCOMPARE(f.items("组合框_公式"), (QStringList{"全部", "红1+红2", "蓝*3", "abs(红6-红1)"}));
    QCOMPARE(f.find<QComboBox>("组合框_公式")->currentIndex(), 0);
    QCOMPARE(f.find<QLabel>("标签2")->text(), QString("共加载公式3条"));
    QVERIFY(f.find<QPushButton>("按钮_验证公式")->isEnabled());
    QVERIFY(f.find<QProgressBar>("进度条1")->isHidden());
    // The progress maximum is set to the formula count at load time, although the bar stays
    // hidden.
    QCOMPARE(f.find<QProgressBar>("进度条1")->maximum(), 3);

    // A later load rebuilds the list rather than adding to it.
    QVERIFY(insertNewFormulas(temp.db(), {"红3"}));
    f.click("按钮_加载公式");
    QTRY_VERIFY(!f.jobs.isBusy());
    // Four formulas plus 全部 make five items, not nine, so the earlier items were cleared.
    QCOMPARE(f.items("组合框_公式").size(), 5);
    QCOMPARE(f.items("组合框_公式").last(), QString("红3"));
    QCOMPARE(f.find<QLabel>("标签2")->text(), QString("共加载公式4条"));
    QVERIFY(f.messages.shown.empty());
}

// Verifying 全部 runs every library formula, stores statistics for each accepted one and lists its
// row in library order. The formula dividing by 蓝-蓝 is rejected with one error dialog, no row and
// no stored statistics.
void FormulaPageTest::verifyAllWritesTheStatisticsAndListsTheRowsInLibraryOrder() {
    testing::TempDatabase temp(testing::sampleDraws(30));
    const std::vector<std::string> formulas{"红1+红2", "红3/(蓝-蓝)", "蓝*3", "红6 mod 5+红2"};
    QVERIFY(insertNewFormulas(temp.db(), formulas));
    // 红1+红2 was added ten draws before the newest.
    QVERIFY(temp.db().execute("UPDATE gs SET added_at = '2020020' WHERE 公式 = '红1+红2'"));
    Fixture f(temp);
    f.click("按钮_加载公式");
    QTRY_VERIFY(f.find<QPushButton>("按钮_验证公式")->isEnabled());
    // The spy records every value the bar takes; 0 to 4 means one step per library formula, the
    // rejected one included, ending at the library size.
    QSignalSpy steps(f.find<QProgressBar>("进度条1"), &QProgressBar::valueChanged);
    f.click("按钮_验证公式");
    QTRY_VERIFY(!f.jobs.isBusy());
    QList<int> counted;
    for (const QList<QVariant>& step : steps) {
        counted << step[0].toInt();
    }
    QCOMPARE(counted, (QList<int>{0, 1, 2, 3, 4}));  // 标签1 shows each count as it comes

    QCOMPARE(f.find<QLabel>("标签1")->text(), QString("全部验证完毕"));
    QVERIFY(f.find<QProgressBar>("进度条1")->isHidden());
    QCOMPARE(f.find<QProgressBar>("进度条1")->maximum(), 4);
    QCOMPARE(f.find<QProgressBar>("进度条1")->value(), 4);
    QList<QStringList> expectedRows;
    // formulas[1] is left out because the page rejects it and lists no row for it.
    for (const std::string& formula : {formulas[0], formulas[2], formulas[3]}) {
        BacktestResult expected = expectedResult(temp.db(), formula);
        expectedRows << libraryRowTexts(expected);
        StoredStatistics stored = storedStatistics(temp.db(), formula);
        QCOMPARE(stored.red, expected.red);
        QCOMPARE(stored.blue, expected.blue);
    }
    QCOMPARE(f.rows("超级列表框2"), expectedRows);
    // "加入后": the calls since the formula was added, and their exact accuracy.
    const CallCounts forward = expectedResult(temp.db(), formulas[0]).forward.red;
    QCOMPARE(forward.judged, 10);
    // Column 7 is the number of forward calls judged and column 8 their accuracy as a percentage
    // with two decimals; for example 7 right of 10 would read 70.00.
    QCOMPARE(f.rows("超级列表框2")[0][7], QString("10"));
    QCOMPARE(f.rows("超级列表框2")[0][8],
             QString::number(100.0 * forward.right / forward.judged, 'f', 2));
    QCOMPARE(f.rows("超级列表框2")[1][7], QString("0"));  // added at the newest draw
    // With nothing judged the accuracy column shows a dash instead of dividing by zero.
    QCOMPARE(f.rows("超级列表框2")[1][8], QString("—"));
    QCOMPARE(storedStatistics(temp.db(), formulas[1]).red, RunStatistics{});

    // Exactly one dialog, the rejection, which names the failing formula right after the 公式错误
    // prefix.
    QCOMPARE(f.messages.shown.size(), std::size_t{1});
    const Message& message = f.messages.shown[0];
    QVERIFY2(message.text.startsWith("公式错误：红3/(蓝-蓝)："), qPrintable(message.text));
    QCOMPARE(message.icon, MessageIcon::Error);
    QCOMPARE(message.title, QString("操作提示"));
}

void FormulaPageTest::verifyAllOfAnEmptyLibraryOnlyReportsDone() {
    testing::TempDatabase temp(testing::sampleDraws(3));
    Fixture f(temp);
    f.click("按钮_加载公式");
    QTRY_VERIFY(!f.jobs.isBusy());
    QCOMPARE(f.items("组合框_公式"), QStringList{"全部"});
    QCOMPARE(f.find<QLabel>("标签2")->text(), QString("共加载公式0条"));
    f.click("按钮_验证公式");
    QTRY_VERIFY(!f.jobs.isBusy());
    QCOMPARE(f.find<QLabel>("标签1")->text(), QString("全部验证完毕"));
    QCOMPARE(f.find<QTreeWidget>("超级列表框2")->topLevelItemCount(), 0);
    QVERIFY(f.messages.shown.empty());
}

// Choosing one formula verifies only that one: its row is listed and its statistics and forward
// record are stored, while the other formula, 标签1 and the progress bar are left as they were.
void FormulaPageTest::verifyingTheChosenFormulaTouchesNoProgress() {
    testing::TempDatabase temp(testing::sampleDraws(12));
    QVERIFY(insertNewFormulas(temp.db(), {"红1+红2", "蓝*3"}));
    // Every formula gets the same added issue; over these twelve sample draws the forward record
    // then judges 8 calls, checked both on the row and in the stored column.
    QVERIFY(temp.db().execute("UPDATE gs SET added_at = '2020004'"));
    Fixture f(temp);
    f.click("按钮_加载公式");
    QTRY_VERIFY(!f.jobs.isBusy());
    auto* progress = f.find<QProgressBar>("进度条1");
    const int valueBefore = progress->value();
    // Index 2 is 蓝*3, because index 0 is 全部 and the formulas follow in library order.
    f.find<QComboBox>("组合框_公式")->setCurrentIndex(2);
    f.click("按钮_验证公式");
    f.click("按钮_验证公式");  // the lists keep every run: the same formula twice
    QTRY_VERIFY(!f.jobs.isBusy());
    BacktestResult expected = expectedResult(temp.db(), "蓝*3");
    QCOMPARE(f.rows("超级列表框2"),
             (QList<QStringList>{libraryRowTexts(expected), libraryRowTexts(expected)}));
    QCOMPARE(f.rows("超级列表框2")[0][7], QString("8"));
    // Reads the forward count straight from its column, so it is shown to be stored and not only
    // displayed.
    RecordSet stored(temp.db());  // stored with the statistics
    QVERIFY(stored.open("SELECT forward_red_judged FROM gs WHERE 公式 = '蓝*3'"));
    int judged = 0;
    QVERIFY(stored.readInteger(0, judged));
    QCOMPARE(judged, 8);
    QCOMPARE(storedStatistics(temp.db(), "蓝*3").blue, expected.blue);
    QCOMPARE(storedStatistics(temp.db(), "红1+红2").red, RunStatistics{});
    QVERIFY(f.find<QLabel>("标签1")->text().isEmpty());
    QVERIFY(progress->isHidden());
    QCOMPARE(progress->value(), valueBefore);
    QCOMPARE(f.find<QComboBox>("组合框_公式")->itemText(2), QString("蓝*3"));
}

void FormulaPageTest::singleVerificationThenAddStoresTheRewrittenFormulaOnce() {
    testing::TempDatabase temp(testing::sampleDraws(20));
    QVERIFY(insertNewFormulas(temp.db(), {"蓝*3"}));
    Fixture f(temp);
    // The window has to be active for key clicks and focus to take effect.
    f.page.show();
    f.page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.page));
    auto* edit = f.find<QLineEdit>("编辑框_公式");
    for (const char* typed : {"红1%7+蓝", "红1%7+蓝", "蓝*3"}) {
        edit->setText(QString::fromUtf8(typed));
        QTest::keyClick(edit, Qt::Key_Return);  // Enter verifies, as the button does
        QTRY_VERIFY(edit->text().isEmpty());    // a verified formula leaves the box
    }
    QTRY_VERIFY(!f.jobs.isBusy());
    BacktestResult rewritten = expectedResult(temp.db(), "红1 mod 7+蓝");
    BacktestResult stored = expectedResult(temp.db(), "蓝*3");
    QCOMPARE(f.rows("超级列表框_单条验证"),
             (QList<QStringList>{statisticsRowTexts(rewritten), statisticsRowTexts(rewritten),
                                 statisticsRowTexts(stored)}));
    // The row carries the rewritten text, with % turned into mod, not the text as typed.
    QCOMPARE(f.rows("超级列表框_单条验证")[0][0], QString("红1 mod 7+蓝"));
    // The status line states the verification's p-values.
    QVERIFY(f.messages.lastStatus().startsWith("已验证：蓝*3  红球 p="));
    QVERIFY(f.messages.lastStatus().contains("随机猜对 81.82% / 93.75%"));
    // Single verification never writes, not even for a formula of the library.
    QCOMPARE(formulaTexts(temp.db()), std::vector<std::string>{"蓝*3"});
    QCOMPARE(storedStatistics(temp.db(), "蓝*3").red, RunStatistics{});

    // Focus is moved away first, so the later hasFocus check proves the add itself puts focus back
    // into the edit.
    f.find<QPushButton>("按钮_添加公式")->setFocus();
    f.click("按钮_添加公式");
    QTRY_VERIFY(!f.jobs.isBusy());
    QCOMPARE(formulaTexts(temp.db()), (std::vector<std::string>{"蓝*3", "红1 mod 7+蓝"}));
    StoredStatistics added = storedStatistics(temp.db(), "红1 mod 7+蓝");
    QCOMPARE(added.red.longestWrong, rewritten.red.longestWrong);
    QCOMPARE(added.red.currentRight, rewritten.red.currentRight);
    // Accuracy is compared through realText on both sides, so formatted values are compared rather
    // than raw doubles.
    QCOMPARE(realText(added.red.accuracy), realText(rewritten.red.accuracy));
    QCOMPARE(added.blue, RunStatistics{});  // the column defaults until verified from the library
    QCOMPARE(storedStatistics(temp.db(), "蓝*3").red, RunStatistics{});  // passed over
    QCOMPARE(f.rows("超级列表框_单条验证").size(), 3);
    // Adding does not load the library, so the combo still holds its placeholder.
    QCOMPARE(f.items("组合框_公式"), QStringList{"未加载公式"});
    QTRY_VERIFY(edit->hasFocus());
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(f.messages.lastStatus(),
             QString("已把 1 条公式存入公式库（另有 2 条已在库中或重复）"));
}

// The kind combo beside the edit decides how a formula is judged: 红5 as 杀尾 and as 杀号 gives two
// rows with different results, and 蓝*3 as 定胆 differs from the library's number-kill 蓝*3. Adding
// stores all three, loading lists each with its kind, and library verification judges each row by
// its own kind.
void FormulaPageTest::theKindChosenBesideTheInputIsVerifiedAddedAndListed() {
    testing::TempDatabase temp(testing::sampleDraws(20));
    QVERIFY(insertNewFormulas(temp.db(), {"蓝*3"}));
    Fixture f(temp);
    auto* edit = f.find<QLineEdit>("编辑框_公式");
    auto* kind = f.find<QComboBox>("组合框_公式类型");
    // One text as a tail kill and as a number kill, and a formula of the library as a pick.
    const struct {
        const char* formula;
        int kindItem;
    } typed[] = {{"红5", 1}, {"红5", 0}, {"蓝*3", 2}};
    for (const auto& t : typed) {
        edit->setText(QString::fromUtf8(t.formula));
        kind->setCurrentIndex(t.kindItem);
        f.click("按钮_验证公式2");
        QTRY_VERIFY(!f.jobs.isBusy());
    }
    QCOMPARE(kind->currentIndex(), 2);  // the choice stays for the next formula
    const BacktestResult tail = expectedResult(temp.db(), "红5", FormulaKind::Tail);
    const BacktestResult number = expectedResult(temp.db(), "红5");
    const BacktestResult pick = expectedResult(temp.db(), "蓝*3", FormulaKind::Pick);
    // Makes sure the row comparison below can tell the two kinds apart; equal results on these
    // draws would let a wrong kind pass.
    QVERIFY(tail.red != number.red);  // the kinds judge these draws differently
    QCOMPARE(f.rows("超级列表框_单条验证"),
             (QList<QStringList>{statisticsRowTexts(tail), statisticsRowTexts(number),
                                 statisticsRowTexts(pick)}));
    QCOMPARE(f.rows("超级列表框_单条验证")[0][1], QString("杀尾"));
    QCOMPARE(f.rows("超级列表框_单条验证")[1][1], QString("杀号"));
    QCOMPARE(f.rows("超级列表框_单条验证")[2][1], QString("定胆"));
    QVERIFY2(f.messages.lastStatus().startsWith("已验证：蓝*3 定胆  "),
             qPrintable(f.messages.lastStatus()));

    // Added: the same text under two kinds is two formulas; 蓝*3 as a pick is new beside the
    // number kill of the library.
    f.click("按钮_添加公式");
    QTRY_VERIFY(!f.jobs.isBusy());
    QCOMPARE(f.messages.lastStatus(), QString("已把 3 条公式存入公式库"));
    QCOMPARE(libraryFormulas(temp.db()), (std::vector<LibraryFormula>{
                                             {"蓝*3", FormulaKind::Number},
                                             {"红5", FormulaKind::Tail},
                                             {"红5", FormulaKind::Number},
                                             {"蓝*3", FormulaKind::Pick},
                                         }));
    QCOMPARE(realText(storedStatistics(temp.db(), "红5", FormulaKind::Tail).red.accuracy),
             realText(tail.red.accuracy));
    QCOMPARE(storedStatistics(temp.db(), "红5", FormulaKind::Tail).red.longestWrong,
             tail.red.longestWrong);
    QCOMPARE(storedStatistics(temp.db(), "红5").red.longestWrong, number.red.longestWrong);

    // Loaded, each formula shows with its kind; choosing one verifies that row alone.
    f.click("按钮_加载公式");
    QTRY_VERIFY(!f.jobs.isBusy());
    // Kinds other than the number kill show as the text plus the kind word; the number kill shows
    // the bare text.
    QCOMPARE(f.items("组合框_公式"), (QStringList{"全部", "蓝*3", "红5 杀尾", "红5", "蓝*3 定胆"}));
    QCOMPARE(f.find<QLabel>("标签2")->text(), QString("共加载公式4条"));
    // Index 2 is 红5 杀尾, so only that row is verified and written.
    f.find<QComboBox>("组合框_公式")->setCurrentIndex(2);
    f.click("按钮_验证公式");
    QTRY_VERIFY(!f.jobs.isBusy());
    QCOMPARE(
        f.rows("超级列表框2"),
        QList<QStringList>{libraryRowTexts(expectedResult(temp.db(), "红5", FormulaKind::Tail))});
    QCOMPARE(storedStatistics(temp.db(), "红5", FormulaKind::Tail).blue, tail.blue);
    QCOMPARE(storedStatistics(temp.db(), "红5").blue, RunStatistics{});  // the other row: untouched

    // 全部 verifies every row by its own kind, in library order.
    f.find<QComboBox>("组合框_公式")->setCurrentIndex(0);
    f.click("按钮_验证公式");
    QTRY_VERIFY(!f.jobs.isBusy());
    // mid(1) drops the row listed by the previous verification, since the list keeps every run.
    QList<QStringList> all = f.rows("超级列表框2").mid(1);
    QCOMPARE(all, (QList<QStringList>{
                      libraryRowTexts(expectedResult(temp.db(), "蓝*3")),
                      libraryRowTexts(expectedResult(temp.db(), "红5", FormulaKind::Tail)),
                      libraryRowTexts(expectedResult(temp.db(), "红5")),
                      libraryRowTexts(expectedResult(temp.db(), "蓝*3", FormulaKind::Pick)),
                  }));
    QCOMPARE(storedStatistics(temp.db(), "蓝*3", FormulaKind::Pick).blue, pick.blue);
    QCOMPARE(storedStatistics(temp.db(), "红5").blue, number.blue);
    QVERIFY(f.messages.shown.empty());
}

// Every direct child of 外形框1 is checked against every later one, so a control moved onto a
// neighbour fails with both names.
void FormulaPageTest::theAddFramesControlsDoNotOverlap() {
    testing::TempDatabase temp;
    Fixture f(temp);
    const QList<QWidget*> controls =
        f.find<QWidget>("外形框1")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Six matches the controls given 外形框1 as parent in the layout table.
    QCOMPARE(controls.size(), 6);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                     qPrintable(controls[i]->objectName() + " / " + controls[j]->objectName()));
        }
    }
}

// With nothing verified, add shows an information dialog with an OK button and writes no formula.
void FormulaPageTest::addWithoutAVerifiedFormulaAsksForOne() {
    testing::TempDatabase temp(testing::sampleDraws(3));
    Fixture f(temp);
    f.click("按钮_添加公式");
    QTRY_VERIFY(!f.jobs.isBusy());
    QCOMPARE(f.messages.texts(), QStringList{"请先验证公式"});
    QCOMPARE(f.messages.shown[0].icon, MessageIcon::Information);
    QCOMPARE(f.messages.shown[0].buttons, MessageButtons::Ok);
    QCOMPARE(f.messages.shown[0].title, QString("操作提示"));
    QVERIFY(formulaTexts(temp.db()).empty());
}

// Each row gives the number of sample draws, the typed text and a piece the error message must
// contain; an empty piece only requires that something follows the five-character 公式错误 prefix,
// which the size check above 5 ensures.
void FormulaPageTest::aRejectedFormulaIsReportedAndNotListed_data() {
    QTest::addColumn<int>("draws");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("said");  // a part of the message
    // The characters of 红1+*2 are 红, 1, + and *, so the stray * is the 4th.
    QTest::newRow("syntax") << 5 << "红1+*2"
                            << "第 4 个字符处";
    QTest::newRow("unknown name") << 5 << "红7+1"
                                  << "红7";
    QTest::newRow("division by zero on a draw") << 5 << "红1/(蓝-蓝)"
                                                << "";
    QTest::newRow("empty text") << 5 << ""
                                << "";
    // With no draws even a well-formed formula must be rejected.
    QTest::newRow("no draws") << 0 << "红1+红2"
                              << "";
    // The position counts the characters as typed, each "%" one of them.
    QTest::newRow("after a %") << 5 << "红1%%2"
                               << "第 4 个字符处";
    // 红1%2+ has five characters, so the missing operand is reported at the 6th, one past the end.
    QTest::newRow("past the end after a %") << 5 << "红1%2+"
                                            << "第 6 个字符处";
}

// A rejected formula keeps its text in the edit, lists no row and raises exactly one error dialog
// containing the expected piece.
void FormulaPageTest::aRejectedFormulaIsReportedAndNotListed() {
    QFETCH(int, draws);
    QFETCH(QString, formula);
    QFETCH(QString, said);
    testing::TempDatabase temp(testing::sampleDraws(draws));
    Fixture f(temp);
    f.find<QLineEdit>("编辑框_公式")->setText(formula);
    f.click("按钮_验证公式2");
    QTRY_VERIFY(!f.jobs.isBusy());
    // The text stays, to be mended rather than typed again.
    QCOMPARE(f.find<QLineEdit>("编辑框_公式")->text(), formula);
    QCOMPARE(f.find<QTreeWidget>("超级列表框_单条验证")->topLevelItemCount(), 0);
    QCOMPARE(f.messages.shown.size(), std::size_t{1});
    const Message& message = f.messages.shown[0];
    QVERIFY2(message.text.startsWith("公式错误：") && message.text.size() > 5,
             qPrintable(message.text));
    QVERIFY2(message.text.contains(said), qPrintable(message.text));
    QCOMPARE(message.icon, MessageIcon::Error);
    QCOMPARE(message.title, QString("操作提示"));
}

void FormulaPageTest::hotNumbersListTheMostFrequentFirst() {
    // Blues 1 to 16, then 1 to 4 again: those four came up twice.
    testing::TempDatabase temp(testing::sampleDraws(20));
    Fixture f(temp);
    // Hot with 取值 5 keeps five rows ranked by count over all twenty draws: 1 to 4 with two each,
    // then 5 with one, so ties go in ascending number. Cold with 所有 lists all 16 blues from fewest
    // to most, so it starts at 5 and ends at 4.
    f.find<QComboBox>("组合框_球位")->setCurrentText("蓝");
    f.find<QComboBox>("组合框_取值")->setCurrentText("5");
    f.find<QComboBox>("组合框_冷热")->setCurrentText("热");
    f.click("按钮_查看冷热");
    f.click("按钮_查看冷热");  // each view empties the list first
    QTRY_VERIFY(!f.jobs.isBusy());
    QCOMPARE(f.rows("超级列表框_冷热码"),
             (QList<QStringList>{{"1", "2"}, {"2", "2"}, {"3", "2"}, {"4", "2"}, {"5", "1"}}));
    f.find<QComboBox>("组合框_冷热")->setCurrentText("冷");
    f.find<QComboBox>("组合框_取值")->setCurrentText("所有");
    f.click("按钮_查看冷热");
    QTRY_VERIFY(!f.jobs.isBusy());
    auto rows = f.rows("超级列表框_冷热码");
    // One row per blue number, 1 to 16.
    QCOMPARE(rows.size(), 16);
    QCOMPARE(rows.first(), (QStringList{"5", "1"}));
    QCOMPARE(rows.last(), (QStringList{"4", "2"}));
}

void FormulaPageTest::clicksWhileAJobRunsWaitTheirTurn() {
    // A slow job holds the runner; everything clicked meanwhile runs after it, in click order.
    testing::TempDatabase temp(testing::sampleDraws(10));
    QVERIFY(insertNewFormulas(temp.db(), {"红1+红2"}));
    Fixture f(temp);
    // The posted job polls this flag every millisecond and keeps the runner busy until the test
    // thread sets it.
    std::atomic<bool> release{false};
    f.jobs.post(&f.page, [&release](JobContext&) {
        while (!release.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    f.click("按钮_加载公式");
    f.find<QLineEdit>("编辑框_公式")->setText("蓝+1");
    f.click("按钮_验证公式2");
    f.click("按钮_添加公式");  // the single list is still empty when clicked
    // The load is still queued behind the held job, so the combo keeps its placeholder.
    QCOMPARE(f.items("组合框_公式"), QStringList{"未加载公式"});
    QTest::qWait(20);  // the window stays responsive while the runner is held
    // The load's first label shows at the click; the load itself waits its turn.
    QCOMPARE(f.find<QLabel>("标签2")->text(), QString("开始加载公式"));
    // Releasing lets the queued load, verification and add run in click order; the add was clicked
    // while the single list was empty, which gives the one 请先验证公式 dialog even though the
    // verification then lists a row.
    release = true;
    QTRY_VERIFY(!f.jobs.isBusy());
    QCOMPARE(f.find<QLabel>("标签2")->text(), QString("共加载公式1条"));
    QCOMPARE(f.rows("超级列表框_单条验证").size(), 1);
    QCOMPARE(f.messages.texts(), QStringList{"请先验证公式"});
}

// 标签2 follows the library size once a load has happened: an add from this page, or libraryChanged
// after an outside insert, updates the count, while libraryChanged before any load leaves it
// empty.
void FormulaPageTest::aLoadedListSaysWhereItWentAndFollowsTheLibrary() {
    testing::TempDatabase temp(testing::sampleDraws(20));
    QVERIFY(insertNewFormulas(temp.db(), {"蓝*3", "红1+2"}));
    Fixture f(temp);
    auto* loaded = f.find<QLabel>("标签2");
    // Before the first load there is no list to bring up to date.
    f.page.libraryChanged();
    QTRY_VERIFY(!f.jobs.isBusy());
    QCOMPARE(loaded->text(), QString());
    f.click("按钮_加载公式");
    QTRY_VERIFY(!f.jobs.isBusy());
    QCOMPARE(loaded->text(), QString("共加载公式2条"));
    // The list below stays empty until a verification: the status line says so.
    QVERIFY2(f.messages.lastStatus().contains("验证公式"), qPrintable(f.messages.lastStatus()));

    f.find<QLineEdit>("编辑框_公式")->setText("红2+3");
    f.click("按钮_验证公式2");
    QTRY_VERIFY(!f.jobs.isBusy());
    f.click("按钮_添加公式");
    QTRY_VERIFY(!f.jobs.isBusy());
    // No load was clicked; the add alone brought the count and the combo items up to date.
    QCOMPARE(loaded->text(), QString("共加载公式3条"));
    QCOMPARE(f.items("组合框_公式").last(), QString("红2+3"));
    QVERIFY(f.messages.lastStatus().startsWith("已把 1 条公式存入公式库"));
    // Formulas added elsewhere (mined ones) count as soon as the page hears of them.
    QVERIFY(insertNewFormulas(temp.db(), {"红4*2"}));
    f.page.libraryChanged();
    QTRY_VERIFY(!f.jobs.isBusy());
    QCOMPARE(loaded->text(), QString("共加载公式4条"));
}

// Each verified row arrives ticked and scrolled into view; add stores only ticked rows, and with
// none ticked it asks for a tick and writes nothing.
void FormulaPageTest::onlyTheTickedRowsAreAddedAndTheNewestIsInView() {
    testing::TempDatabase temp(testing::sampleDraws(20));
    Fixture f(temp);
    f.page.show();
    auto* list = f.find<QTreeWidget>("超级列表框_单条验证");
    for (const char* typed : {"红1+1", "红2+2", "红3+3", "红4+4", "红5+5"}) {
        f.find<QLineEdit>("编辑框_公式")->setText(QString::fromUtf8(typed));
        f.click("按钮_验证公式2");
        QTRY_VERIFY(!f.jobs.isBusy());
        // The row just verified is in view, ticked.
        QTreeWidgetItem* last = list->topLevelItem(list->topLevelItemCount() - 1);
        QCOMPARE(last->text(0), QString::fromUtf8(typed));
        QCOMPARE(last->checkState(0), Qt::Checked);
        // The whole item rectangle must lie in the viewport, so the list has to scroll as rows
        // pile up; show() above gives the list a real size.
        QVERIFY2(list->viewport()->rect().contains(list->visualItemRect(last)), typed);
    }
    // One verified by mistake is unticked: the others are stored.
    list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    f.click("按钮_添加公式");
    QTRY_VERIFY(!f.jobs.isBusy());
    // 红2+2, unticked at index 1, is missing; the others keep verification order.
    QCOMPARE(formulaTexts(temp.db()),
             (std::vector<std::string>{"红1+1", "红3+3", "红4+4", "红5+5"}));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        list->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    }
    f.click("按钮_添加公式");
    QTRY_VERIFY(!f.jobs.isBusy());
    QCOMPARE(f.messages.texts().last(), QString("请勾选要存入公式库的公式"));
    // Still four, so the second add wrote nothing.
    QCOMPARE(formulaTexts(temp.db()).size(), std::size_t{4});
}

// QTEST_MAIN creates the application the widgets need and runs every slot; the moc include
// supplies the meta-object code for Q_OBJECT declared in this source file.
QTEST_MAIN(FormulaPageTest)
#include "formula_page_test.moc"

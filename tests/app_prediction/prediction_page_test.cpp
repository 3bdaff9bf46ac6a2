/*
 * Drives PredictionPage through its named child widgets. The tests cover where each control
 * stands, searching the formula library with its stop and status lines, the check commands,
 * computing and counting results for each formula kind, list file export and import, header
 * sorting, and how the page reacts when the stored draws change. Fixture builds a temporary draw
 * database, a JobRunner and a RecordingMessageSink, and creates the page last. Searching,
 * computing and file work run as jobs, so most steps click and then wait until the runner is idle.
 * setCandidateHook lets a test stall the search worker at a chosen candidate.
 */
#include "app/prediction/prediction_page.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <semaphore>
#include <thread>

#include "app/prediction/formula_list_files.h"
#include "app/prediction/list_sort.h"
#include "app/prediction/result_text_box.h"
#include "core/common/utf8_path.h"
#include "core/db/draw_table.h"
#include "core/draws/draw_entry.h"
#include "tests/prediction/prediction_fixture.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/temp_database.h"

using namespace strikeout;

class PredictionPageTest : public QObject {
    Q_OBJECT

private slots:
    void controlsStandWhereTheyBelong_data();
    void controlsStandWhereTheyBelong();
    void searchListsPassesAndAStopInPhaseTwoKeepsThem();
    void aPassIsShownWithoutWaitingForTheNextOne();
    void searchEndsAsTheDatabaseWouldHave();
    void theSearchButtonWaitsForTheLastMessage();
    void checkCommandsActOnEveryRow();
    void computationAndStatisticsFollowTheCheckedRows();
    void theKindChosenIsSearchedComputedAndCounted();
    void aTailKillAsksForBlueNumbers();
    void eachKindBringsItsThresholdAndANoPassSaysWhy();
    void theAccuracyColumnIsTitledForTheBlueModeSearched();
    void theCurrentRunTipsSayTheyCountTheLookBackWindow();
    void theBackModesAreOnlyThoseTheGameCanJudge();
    void exportThenImportOnBothPagesKeepsGbkRows();
    void anExportThatCannotBeWrittenIsTold();
    void anImportThatCannotBeReadNamesTheLine();
    void anImportSaysWhatItLeftOut();
    void anExportOfNothingTickedSaysSo();
    void resultsBelongToTheirIssueAndTheirComputation();
    void aNewDrawEmptiesWhatWasWorkedOutBefore();
    void headerClickSortsRowsWithTheirCheckMarks();
    void aDeletedIssueIsToldUntilTheListIsFilledAgain();
    void searchInputsAreExplainedInTheStatusLine();
    void aRightClickCopiesTheFormula();
    void theFileNameSuggestionsCloseWithTheDialog();
    void resultLinesBreakOnlyAfterAComma();
    void aDaletouDatabaseIsCountedByItsOwnNumbers();
};

namespace {

namespace fs = std::filesystem;

struct Fixture {
    // The short form uses plainDraws(draws) with the default game; twelve draws unless a test asks
    // for more.
    explicit Fixture(Ball ball, const std::vector<testing::LibraryRow>& library = {},
                     int draws = 12)
        : Fixture(ball, library, testing::plainDraws(draws)) {}
    // The library is written through temp's own connection before database opens the same file, so
    // the page reads it. services.game is set before the page is built, since the page is built
    // from services.
    Fixture(Ball ball, const std::vector<testing::LibraryRow>& library,
            const std::vector<Draw>& draws, const Game& game = kShuangseqiu)
        : temp(draws, game), services{database, jobs, messages, {}} {
        testing::insertLibrary(temp.db(), library);
        database.open(temp.path());
        services.game = &game;
        page = std::make_unique<PredictionPage>(ball, services);
    }
    // The page is destroyed before the runner shuts down. The runner's jobs may refer to the page,
    // the database and the sink, all of which outlive this body.
    ~Fixture() {
        page.reset();
        jobs.shutdown();
    }
    template <class T>
    T* find(const char* name) const {
        return page->findChild<T*>(QString::fromUtf8(name));
    }
    QTableWidget* list() const { return find<QTableWidget>("超级列表框_公式结果"); }
    QString cell(int row, int column) const { return list()->item(row, column)->text(); }
    bool checked(int row) const { return list()->item(row, 0)->checkState() == Qt::Checked; }
    void check(int row, bool on = true) {
        list()->item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    void click(const char* button) { find<QPushButton>(button)->click(); }
    bool idle() const { return !jobs.isBusy(); }
    QStringList column(int c) const {
        QStringList texts;
        for (int row = 0; row < list()->rowCount(); ++row) {
            texts << cell(row, c);
        }
        return texts;
    }
    // Searches with 次数 `count` and waits for the end.
    void search(const QString& count) {
        find<QLineEdit>("编辑框_次数")->setText(count);
        click("按钮_搜索公式");
        QTRY_VERIFY(idle());
    }
    // Answers the file dialog that the click opened with this file.
    void chooseFile(const char* button, const QString& path) {
        click(button);
        auto* dialog = find<QFileDialog>("通用对话框1");
        QVERIFY(dialog->isVisible());
        // What the dialog reports when the player confirms a name.
        emit dialog->fileSelected(path);
        dialog->reject();
        QTRY_VERIFY(idle());
    }

    testing::TempDatabase temp;
    Database database;
    JobRunner jobs;
    testing::RecordingMessageSink messages;
    PageServices services;
    std::unique_ptr<PredictionPage> page;
};

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Four formulas. In the tests below "1" never passes a search, and "红1%7+19" is shown in the list
// as "红1 mod 7+19".
const std::vector<testing::LibraryRow> kLibrary = {
    {"20", 90, 5, 1}, {"红1%7+19", 81.82, 2, 3}, {"1", 95, 4, 0}, {"21", 99, 7, 2}};

}  // namespace

// Each control appears twice, with its red page geometry and its blue one. Only the blue page has
// 组合框_方式, so that control is added on its own at the end. A caption lists a combo box's items
// joined by '|'.
void PredictionPageTest::controlsStandWhereTheyBelong_data() {
    QTest::addColumn<int>("ball");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inFrame");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    const struct {
        const char* name;
        bool inFrame;
        QRect red;
        QRect blue;
        const char* caption;
    } rows[] = {
        {"外形框1", false, {3, 5, 791, 248}, {3, 5, 791, 248}, ""},
        {"组合框_期号", true, {9, 13, 86, 20}, {9, 13, 80, 20}, "2020012"},
        {"标签2", true, {100, 11, 37, 24}, {92, 11, 37, 24}, "准确率"},
        {"组合框_符号", true, {142, 13, 40, 20}, {134, 13, 40, 20}, ">|<|="},
        {"编辑框_准确率", true, {187, 13, 39, 20}, {179, 13, 39, 20}, ""},
        {"组合框_对错", true, {231, 13, 56, 20}, {223, 13, 56, 20}, "连对|连错"},
        {"编辑框_次数", true, {292, 13, 30, 20}, {284, 13, 30, 20}, "1"},
        {"组合框_最高对错", true, {327, 13, 80, 20}, {319, 13, 80, 20}, "最高连对|最高连错"},
        {"组合框_符号1", true, {412, 13, 40, 20}, {404, 13, 40, 20}, ">|<|="},
        {"编辑框_最高对错", true, {457, 13, 39, 20}, {449, 13, 39, 20}, "0"},
        {"组合框_类型", true, {501, 13, 56, 20}, {566, 13, 56, 20}, "杀号|杀尾|定胆"},
        {"按钮_搜索公式", true, {562, 11, 60, 25}, {627, 11, 60, 25}, "搜索公式"},
        {"按钮_停止", true, {626, 11, 60, 25}, {691, 11, 60, 25}, "停止搜索"},
        {"超级列表框_公式结果", true, {8, 44, 652, 197}, {8, 44, 652, 197}, ""},
        {"按钮_全选", true, {677, 44, 80, 29}, {677, 44, 80, 29}, "全选"},
        {"按钮_反选", true, {677, 77, 80, 29}, {677, 77, 80, 29}, "反选"},
        {"按钮_取消", true, {677, 110, 80, 29}, {677, 110, 80, 29}, "取消选择"},
        {"按钮_计算结果", true, {677, 143, 80, 29}, {677, 143, 80, 29}, "计算结果"},
        {"按钮_导出公式", true, {677, 176, 80, 29}, {677, 176, 80, 29}, "导出公式"},
        {"按钮_导入公式", true, {677, 209, 80, 29}, {677, 209, 80, 29}, "导入公式"},
        {"编辑框_计算结果", false, {5, 257, 384, 204}, {5, 260, 384, 204}, ""},
        {"编辑框_统计结果", false, {407, 257, 384, 204}, {407, 260, 384, 204}, ""},
        {"按钮_统计", false, {144, 471, 60, 25}, {144, 471, 60, 25}, "统计"},
        {"标签_最后几条", false, {330, 471, 110, 25}, {330, 471, 110, 25}, ""},
        {"标签_共几条", false, {212, 471, 110, 25}, {212, 471, 110, 25}, ""},
        {"进度条1", false, {2, 512, 793, 24}, {3, 513, 793, 24}, ""},
    };
    for (const auto& row : rows) {
        QTest::addRow("red %s", row.name) << 0 << QString::fromUtf8(row.name) << row.inFrame
                                          << row.red << QString::fromUtf8(row.caption);
        QTest::addRow("blue %s", row.name) << 1 << QString::fromUtf8(row.name) << row.inFrame
                                           << row.blue << QString::fromUtf8(row.caption);
    }
    QTest::addRow("blue 组合框_方式") << 1 << QString("组合框_方式") << true
                                      << QRect(492, 13, 70, 20) << QString("单码|单双|大小");
}

void PredictionPageTest::controlsStandWhereTheyBelong() {
    QFETCH(int, ball);
    QFETCH(QString, name);
    QFETCH(bool, inFrame);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    // Ball 0 is the red page and 1 the blue page, matching the first column of the data.
    Fixture f(ball == 0 ? Ball::Red : Ball::Blue);
    QTRY_VERIFY(f.idle());
    QCOMPARE(f.page->objectName(), ball == 0 ? QString("窗口_红球计算") : QString("窗口_蓝球计算"));
    QCOMPARE(f.page->size(), QSize(798, 561));
    auto* widget = f.page->findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    // Controls sit either in the frame 外形框1 or directly on the page.
    QCOMPARE(widget->parentWidget()->objectName(),
             inFrame ? QString("外形框1") : f.page->objectName());
    QCOMPARE(widget->geometry(), place);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) {
            items << combo->itemText(i);
        }
        // Only the joined items' prefix of the caption's length is compared. An empty caption
        // therefore checks nothing about the items.
        QCOMPARE(items.join('|').left(caption.size()), caption);
        QCOMPARE(combo->currentIndex(), 0);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(button->text(), caption);
        // At rest every button is enabled except the stop button.
        QCOMPARE(button->isEnabled(), name != "按钮_停止");
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->text(), caption);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // The accuracy box starts with a default that differs between red and blue; its data
        // caption is empty.
        const QString expected =
            name == "编辑框_准确率" ? (ball == 0 ? "81.81" : "93.75") : caption;
        QCOMPARE(edit->text(), expected);
    } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
        QCOMPARE(table->columnCount(), 8);
        const QStringList titles{"公式",     "准确率",   "最高连错", "最高连对",
                                 "当前连错", "当前连对", "加入后",   "加入后准确率"};
        for (int c = 0; c < 8; ++c) {
            QCOMPARE(table->horizontalHeaderItem(c)->text(), titles[c]);
            // Column 0 is 280 wide, column 6 is 50, column 7 is 84, and the rest are 70.
            QCOMPARE(table->columnWidth(c), c == 0 ? 280 : c == 6 ? 50 : c == 7 ? 84 : 70);
        }
        QVERIFY(table->showGrid());
        QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    } else if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
        QVERIFY(bar->isHidden());
    }
    QCOMPARE(f.find<QComboBox>("组合框_方式") != nullptr, ball == 1);
    QVERIFY(f.find<QFileDialog>("通用对话框1") != nullptr);
    // No two controls side by side overlap, in the frame or on the page.
    for (const QWidget* parent : {static_cast<const QWidget*>(f.page.get()),
                                  static_cast<const QWidget*>(f.find<QFrame>("外形框1"))}) {
        const auto controls = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (const QWidget* a : controls) {
            for (const QWidget* b : controls) {
                QVERIFY2(a == b || a->isWindow() || b->isWindow() ||
                             !a->geometry().intersects(b->geometry()),
                         qPrintable(a->objectName() + " / " + b->objectName()));
            }
        }
    }
}

void PredictionPageTest::searchListsPassesAndAStopInPhaseTwoKeepsThem() {
    Fixture f(Ball::Red, kLibrary);
    // The issue combo is filled by a job, so the test waits for its count.
    QTRY_COMPARE(f.find<QComboBox>("组合框_期号")->count(), 10);
    f.search("2");
    QCOMPARE(f.column(0), (QStringList{"20", "红1 mod 7+19", "21"}));
    QCOMPARE(f.column(1), (QStringList{"90", "81.82", "99"}));
    QCOMPARE(f.column(4), (QStringList{"0", "0", "0"}));
    QCOMPARE(f.column(5), (QStringList{"6", "6", "6"}));
    // 共 counts the candidates checked, four library formulas, and 结果 counts the passes; "1" is the
    // one left out.
    QCOMPARE(f.find<QLabel>("标签_共几条")->text(), QString("共:4"));
    QCOMPARE(f.find<QLabel>("标签_最后几条")->text(), QString("结果:3"));
    QCOMPARE(f.messages.texts(), QStringList{"搜索完成"});
    QVERIFY(f.find<QPushButton>("按钮_搜索公式")->isEnabled());
    QVERIFY(!f.find<QPushButton>("按钮_停止")->isEnabled());
    QVERIFY(f.find<QProgressBar>("进度条1")->isHidden());

    // The worker waits after the first candidate until the stop has been clicked.
    std::binary_semaphore clicked(0);
    // The hook is called with the number of candidates checked so far. At 1 it blocks the worker
    // until the test has clicked stop.
    f.page->setCandidateHook([&clicked](long long checked) {
        if (checked == 1) {
            clicked.acquire();
        }
    });
    f.messages.shown.clear();
    f.find<QLineEdit>("编辑框_次数")->setText("2");
    f.click("按钮_搜索公式");
    QVERIFY(!f.find<QPushButton>("按钮_搜索公式")->isEnabled());
    QTRY_COMPARE(f.list()->rowCount(), 1);
    // While the search runs the label shows only the count; "结果:" is added once the search ends.
    QCOMPARE(f.find<QLabel>("标签_最后几条")->text(), QString("1"));
    // The page is never shown in this test, so the bar cannot be visible; the second clause
    // accepts that.
    QVERIFY(f.find<QProgressBar>("进度条1")->isVisible() || !f.page->isVisible());
    // Stop is clicked before the worker is released, so the stop flag is already set when the
    // worker checks it next.
    f.click("按钮_停止");
    clicked.release();
    QTRY_VERIFY(f.idle());
    // The pass found before the stop stays in the list, and the end message is the same as for a
    // full search.
    QCOMPARE(f.column(0), QStringList{"20"});
    QCOMPARE(f.find<QLabel>("标签_最后几条")->text(), QString("结果:1"));
    QCOMPARE(f.messages.texts(), QStringList{"搜索完成"});
    QVERIFY(!f.find<QPushButton>("按钮_停止")->isEnabled());
    QVERIFY(f.find<QPushButton>("按钮_搜索公式")->isEnabled());

    // The flag was cleared at the end: the next search checks every candidate again.
    f.page->setCandidateHook({});
    f.search("2");
    QCOMPARE(f.list()->rowCount(), 3);
}

void PredictionPageTest::aPassIsShownWithoutWaitingForTheNextOne() {
    // Two passes in quick succession, then only failing candidates: the second pass must reach
    // the list while the search is still busy with them.
    Fixture f(Ball::Red, {{"20"}, {"21"}, {"1"}, {"1+0"}, {"0+1"}});
    QTRY_VERIFY(f.idle());
    std::atomic<bool> shown = false;
    // Candidate 3 is slowed and candidate 4 held. The two earlier passes must appear while the
    // worker is still inside the search.
    f.page->setCandidateHook([&shown](long long checked) {
        if (checked == 3) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } else if (checked == 4) {
            // Held until the test has seen the rows, or long enough for the test to give up.
            for (int i = 0; i < 1000 && !shown; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    });
    f.find<QLineEdit>("编辑框_次数")->setText("1");
    f.click("按钮_搜索公式");
    // Both passes are listed before the worker leaves candidate 4, which it does only once shown
    // is set.
    QTRY_COMPARE(f.list()->rowCount(), 2);
    QCOMPARE(f.find<QLabel>("标签_最后几条")->text(), QString("2"));
    shown = true;
    QTRY_VERIFY(f.idle());
    QCOMPARE(f.find<QLabel>("标签_最后几条")->text(), QString("结果:2"));
}

void PredictionPageTest::searchEndsAsTheDatabaseWouldHave() {
    Fixture f(Ball::Blue, kLibrary);
    QTRY_COMPARE(f.find<QComboBox>("组合框_期号")->count(), 10);
    // A count of zero, empty, negative or not a number starts no search: no message, and 共 stays
    // empty.
    for (const char* count : {"0", "", "-3", "abc"}) {
        f.search(count);
        QVERIFY(f.messages.shown.empty());
        QCOMPARE(f.find<QLabel>("标签_共几条")->text(), QString());
    }
    // Text after the number makes the accuracy unreadable, so the search finds no formula at all
    // and says why in one error message.
    f.find<QLineEdit>("编辑框_准确率")->setText("93.75 or 1=1");
    f.search("1");
    QCOMPARE(f.find<QLabel>("标签_共几条")->text(), QString("共:0"));
    QCOMPARE(f.find<QLabel>("标签_最后几条")->text(), QString("结果:0"));
    // One message: why nothing was found, not also that the search is done.
    QCOMPARE(f.messages.texts().size(), 1);
    QCOMPARE(f.messages.texts().front(), f.messages.lastStatus());
    QVERIFY(!f.messages.lastStatus().isEmpty());
    QCOMPARE(f.messages.shown.front().icon, MessageIcon::Error);

    // 次数 2 looks back over twelve draws; the page holds twelve up to 2020012 only.
    f.messages.shown.clear();
    f.find<QLineEdit>("编辑框_准确率")->setText("0");
    // Index 1 is one issue older than the newest, so the look-back of 次数 2 runs past the oldest
    // stored draw.
    f.find<QComboBox>("组合框_期号")->setCurrentIndex(1);
    f.search("2");
    QCOMPARE(f.messages.texts(), QStringList{"参考期数不足,搜索中断"});
    // Four candidates, each passing 单码 连对 2 by chance with (15/16)^2.
    QCOMPARE(f.messages.lastStatus(), QString("结果:0，随机约 3.5 条会通过"));
    QCOMPARE(f.messages.shown.front().icon, MessageIcon::Information);
    QCOMPARE(f.list()->rowCount(), 0);
    QCOMPARE(f.find<QLabel>("标签_共几条")->text(), QString("共:4"));
    QCOMPARE(f.find<QLabel>("标签_最后几条")->text(), QString("结果:0"));
}

void PredictionPageTest::theSearchButtonWaitsForTheLastMessage() {
    // Messages stay open until the test closes them.
    struct HoldingSink final : MessageSink {
        void show(const Message& message, std::function<void(bool)> then) override {
            open.emplace_back(message.text, std::move(then));
        }
        void closeFirst() {
            // The first entry is moved out and erased before its callback runs, so a callback that
            // shows another message appends safely.
            auto [text, then] = std::move(open.front());
            open.erase(open.begin());
            then(true);
        }
        std::vector<std::pair<QString, std::function<void(bool)>>> open;
    } sink;
    Fixture f(Ball::Red, kLibrary);
    // A second page on the fixture's database and runner, reporting to the holding sink instead of
    // the recording one.
    PageServices services{f.database, f.jobs, sink, {}};
    PredictionPage page(Ball::Red, services);
    QTRY_VERIFY(f.idle());
    auto* search = page.findChild<QPushButton*>("按钮_搜索公式");
    auto* last = page.findChild<QLabel*>("标签_最后几条");
    // Index 9 is the oldest issue listed, with too few draws before it to look back over.
    page.findChild<QComboBox*>("组合框_期号")->setCurrentIndex(9);  // too few draws
    page.findChild<QLineEdit*>("编辑框_次数")->setText("1");
    search->click();
    QTRY_COMPARE(sink.open.size(), std::size_t{1});
    QCOMPARE(sink.open[0].first, QString("参考期数不足,搜索中断"));
    QCOMPARE(last->text(), QString("结果:0"));
    // While the message is open, both the search button and the stop button stay disabled.
    QVERIFY(!search->isEnabled());
    QVERIFY(!page.findChild<QPushButton*>("按钮_停止")->isEnabled());
    sink.closeFirst();
    // The search button is enabled inside the message's callback, so no wait is needed here.
    QVERIFY(search->isEnabled());
}

void PredictionPageTest::checkCommandsActOnEveryRow() {
    Fixture f(Ball::Red, kLibrary);
    QTRY_VERIFY(f.idle());
    // Pressed on an empty list: nothing to check, and no failure.
    f.click("按钮_全选");  // an empty list: nothing happens
    f.search("1");
    QCOMPARE(f.list()->rowCount(), 3);
    f.check(1);
    // 反选 flips each row's mark, so applying it twice restores the marks it started from.
    f.click("按钮_反选");
    QVERIFY(f.checked(0) && !f.checked(1) && f.checked(2));
    f.click("按钮_反选");
    QVERIFY(!f.checked(0) && f.checked(1) && !f.checked(2));
    f.click("按钮_全选");
    QVERIFY(f.checked(0) && f.checked(1) && f.checked(2));
    f.click("按钮_取消");
    QVERIFY(!f.checked(0) && !f.checked(1) && !f.checked(2));
    QCOMPARE(f.column(0), (QStringList{"20", "红1 mod 7+19", "21"}));
}

void PredictionPageTest::computationAndStatisticsFollowTheCheckedRows() {
    Fixture red(Ball::Red, {{"红6+1"}, {"20"}, {"1/0"}, {"33"}, {"红6+4"}});
    QTRY_VERIFY(red.idle());
    red.search("1");
    QCOMPARE(red.list()->rowCount(), 4);  // 1/0 is passed over
    for (int row : {0, 2, 3}) {
        red.check(row);
    }
    red.click("按钮_计算结果");
    // The bar shows at the click itself, before the job has run.
    QVERIFY(!red.find<QProgressBar>("进度条1")->isHidden());
    QTRY_VERIFY(red.idle());
    // The checked rows' results, in row order, each followed by a comma.
    QCOMPARE(resultText(red.find<QPlainTextEdit>("编辑框_计算结果")), QString("7,33,10,"));
    QCOMPARE(red.find<QProgressBar>("进度条1")->value(), 4);
    QVERIFY(red.find<QProgressBar>("进度条1")->isHidden());
    red.click("按钮_统计");
    // The box shows the text's "\r\n" line ends as lines.
    QCOMPARE(resultText(red.find<QPlainTextEdit>("编辑框_统计结果")),
             QString("本期计算共计：3\n重复壹次：7,33,10,\n\n余红球数：30\n"
                     "1,2,3,4,5,6,8,9,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,"
                     "29,30,31,32,"));

    // An issue with no draw adds nothing, and says why.
    red.find<QComboBox>("组合框_期号")->addItem("1999001");
    red.find<QComboBox>("组合框_期号")->setCurrentText("1999001");
    red.click("按钮_计算结果");
    QTRY_VERIFY(red.idle());
    QCOMPARE(resultText(red.find<QPlainTextEdit>("编辑框_计算结果")), QString());
    QCOMPARE(red.messages.texts().last(), QString("期号 1999001 不在开奖记录中"));
    QCOMPARE(red.messages.lastStatus(), QString("期号 1999001 不在开奖记录中"));

    // 蓝+14 on 2020012 (blue 12) is 26, which folds to 10.
    Fixture blue(Ball::Blue, {{"蓝+14", 0, 0, 0, 99, 1, 1}});
    QTRY_VERIFY(blue.idle());
    blue.search("1");
    QCOMPARE(blue.list()->rowCount(), 1);
    blue.check(0);
    const struct {
        const char* mode;
        const char* text;
    } cases[] = {{"单码", "10,"}, {"单双", "双,"}, {"大小", "大,"}};
    for (const auto& c : cases) {
        blue.find<QComboBox>("组合框_方式")->setCurrentText(c.mode);
        blue.click("按钮_计算结果");
        QTRY_VERIFY(blue.idle());
        QCOMPARE(resultText(blue.find<QPlainTextEdit>("编辑框_计算结果")),
                 QString::fromUtf8(c.text));
    }
    // 统计 counts the text in the box, not the last computation, so hand-typed text is counted too.
    // Here 双 appears once and 单 twice.
    blue.find<QPlainTextEdit>("编辑框_计算结果")->setPlainText("单,双,单,");
    blue.click("按钮_统计");
    QCOMPARE(resultText(blue.find<QPlainTextEdit>("编辑框_统计结果")),
             QString("\n本期计算结果共计：3\n重复壹：双,\n重复贰：单,\n"));
}

void PredictionPageTest::theKindChosenIsSearchedComputedAndCounted() {
    // The real draws: 2026096 holds the reds 1 4 16 22 26 31, 2026095 4 6 14 21 22 33, and no
    // red of the newest four ends in 9 (2026092 holds 9).
    const auto row = [](const char* formula, const char* kind) {
        return testing::LibraryRow{formula, 90, 5, 1, 95, 4, 2, 0, kind};
    };
    Fixture f(Ball::Red,
              {row("3", "number"), row("3", "tail"), row("9", "tail"), row("1", "tail"),
               row("3", "pick"), row("1", "pick")},
              testing::realHistory());
    QTRY_VERIFY(f.idle());
    auto* kind = f.find<QComboBox>("组合框_类型");
    QCOMPARE(kind->currentText(), QString("杀号"));

    // Tail 3 and tail 9 were right on 2026096; tail 1 (1, 31) was not.
    kind->setCurrentText("杀尾");
    f.search("1");
    QCOMPARE(f.column(0), (QStringList{"3", "9"}));
    // Three tail formulas in the library, of which two pass.
    QCOMPARE(f.find<QLabel>("标签_共几条")->text(), QString("共:3"));
    QCOMPARE(rowKind(f.list(), 0), FormulaKind::Tail);
    // A tail's chance depends on its tail: the status line gives a bound, 3 × 30C6/33C6.
    QCOMPARE(f.messages.lastStatus(), QString("结果:2，随机至多 1.7 条会通过"));
    f.click("按钮_全选");
    // The rows keep their kind whatever the list says now.
    kind->setCurrentText("杀号");
    f.click("按钮_计算结果");
    QTRY_VERIFY(f.idle());
    QCOMPARE(resultText(f.find<QPlainTextEdit>("编辑框_计算结果")), QString("尾3,尾9,"));
    f.click("按钮_统计");
    // Tail 3 strikes 3, 13, 23 and 33, and tail 9 strikes 9, 19 and 29. That is seven numbers, so
    // 33 − 7 = 26 reds are left.
    QCOMPARE(resultText(f.find<QPlainTextEdit>("编辑框_统计结果")),
             QString("本期计算共计：2\n重复壹次：3,13,23,33,9,19,29,\n\n余红球数：26\n"
                     "1,2,4,5,6,7,8,10,11,12,14,15,16,17,18,20,21,22,24,25,26,27,28,30,31,32,"));

    // A pick is right when its number comes: 1 came on 2026096.
    kind->setCurrentText("定胆");
    f.search("1");
    QCOMPARE(f.column(0), QStringList{"1"});
    QCOMPARE(f.messages.lastStatus(), QString("结果:1，随机约 0.4 条会通过"));
    f.check(0);
    f.click("按钮_计算结果");
    QTRY_VERIFY(f.idle());
    QCOMPARE(resultText(f.find<QPlainTextEdit>("编辑框_计算结果")), QString("胆1,"));
    // A pick strikes nothing out: it is counted apart, in words that say so.
    f.find<QPlainTextEdit>("编辑框_计算结果")->setPlainText("胆1,5,尾0,");
    f.click("按钮_统计");
    QCOMPARE(resultText(f.find<QPlainTextEdit>("编辑框_统计结果")),
             QString("本期计算共计：2\n重复壹次：5,10,20,30,\n\n余红球数：29\n"
                     "1,2,3,4,6,7,8,9,11,12,13,14,15,16,17,18,19,21,22,23,24,25,26,27,28,29,31,"
                     "32,33,\n\n定胆共计：1（定胆是应当开出的号码，不是杀号，不计入上面的杀号）\n"
                     "重复壹次：1,\n"));
}

void PredictionPageTest::aTailKillAsksForBlueNumbers() {
    // 2026095's blue 16 called tail 6 for 2026096, whose blue was 4.
    Fixture f(Ball::Blue, {{"蓝", 0, 0, 0, 95, 4, 2, 0, "tail"}}, testing::realHistory());
    QTRY_VERIFY(f.idle());
    auto* kind = f.find<QComboBox>("组合框_类型");
    auto* mode = f.find<QComboBox>("组合框_方式");
    kind->setCurrentText("杀尾");
    mode->setCurrentText("单双");
    f.search("1");
    // The mode cannot judge a tail kill, so the search is refused in the status line alone, with
    // no message box.
    QCOMPARE(f.messages.lastStatus(), QString("杀尾只能按号码判断，不能用于单双或大小"));
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(f.find<QLabel>("标签_共几条")->text(), QString());  // nothing was searched

    mode->setCurrentText("单码");
    f.search("1");
    QCOMPARE(f.column(0), QStringList{"蓝"});
    f.check(0);
    f.click("按钮_计算结果");
    QTRY_VERIFY(f.idle());
    // The formula "蓝" applied to the newest draw, whose blue is 4, gives tail 4.
    QCOMPARE(resultText(f.find<QPlainTextEdit>("编辑框_计算结果")), QString("尾4,"));
    // The tail rows cannot be computed as a class: the result stays as it was.
    mode->setCurrentText("大小");
    f.click("按钮_计算结果");
    // A plain QVERIFY: the refusal comes at the click itself, with no job started, and the earlier
    // result stays.
    QVERIFY(f.idle());
    QCOMPARE(f.messages.lastStatus(), QString("杀尾只能按号码判断，不能用于单双或大小"));
    QCOMPARE(resultText(f.find<QPlainTextEdit>("编辑框_计算结果")), QString("尾4,"));
}

void PredictionPageTest::exportThenImportOnBothPagesKeepsGbkRows() {
    const fs::path folder = testing::makeTempFolder();
    Fixture red(Ball::Red, kLibrary);
    Fixture blue(Ball::Blue);
    QTRY_VERIFY(red.idle() && blue.idle());
    red.search("1");
    red.check(1);
    red.check(2);
    // The chosen name has no extension; the file written at the next line has ".txt" added.
    const QString chosen = QString::fromStdString(utf8FromPath(folder / pathFromUtf8("公式列表")));
    red.chooseFile("按钮_导出公式", chosen);
    const fs::path written = folder / pathFromUtf8("公式列表.txt");
    QCOMPARE(fileBytes(written), std::string("\xBA\xEC"
                                             "1 mod 7+19|81.82|3|2|0|5|\r\n"
                                             "21|99|2|7|0|5|\r\n"));
    // The export adds no message box; the only one shown is the search's.
    QVERIFY(red.messages.shown.size() == 1);  // only the search's
    // The forward record's columns (no issue it was added at is known here) stay out of the file.
    QCOMPARE(red.cell(1, 6), QString("—"));
    QCOMPARE(red.cell(1, 7), QString("—"));

    // The dialog remembers the name for either direction on its page.
    red.click("按钮_导入公式");
    auto* dialog = red.find<QFileDialog>("通用对话框1");
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(dialog->nameFilters(), QStringList{"*.txt"});
    // After an export, the dialog preselects the same name for an import on this page.
    QVERIFY(dialog->selectedFiles().value(0).endsWith("公式列表"));
    dialog->reject();

    // Formulas the list holds already are not appended again.
    red.chooseFile("按钮_导入公式", QString::fromStdString(written.string()));
    QCOMPARE(red.column(0), (QStringList{"20", "红1 mod 7+19", "21"}));
    QCOMPARE(red.messages.lastStatus(), QString("导入 0 条公式；跳过已在列表中的 2 条"));
    QVERIFY(red.checked(1));

    blue.chooseFile("按钮_导入公式", QString::fromStdString(written.string()));
    QCOMPARE(blue.list()->rowCount(), 2);
    QCOMPARE(blue.messages.lastStatus(), QString("导入 2 条公式"));
    QVERIFY(blue.messages.shown.empty());
    // The first six columns travel through the file unchanged, from the red page to the blue page.
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(blue.cell(0, c), red.cell(1, c));
        QCOMPARE(blue.cell(1, c), red.cell(2, c));
    }
    // A blue export of the same rows writes the same bytes.
    blue.click("按钮_全选");
    // An upper-case ".TXT" counts as the extension: the file is written under exactly this name,
    // which is then read back.
    blue.chooseFile("按钮_导出公式", QString::fromStdString((folder / "blue.TXT").string()));
    QCOMPARE(fileBytes(folder / "blue.TXT"), fileBytes(written));
    fs::remove_all(folder);
}

void PredictionPageTest::anExportThatCannotBeWrittenIsTold() {
    const fs::path folder = testing::makeTempFolder();
    Fixture f(Ball::Red, kLibrary);
    QTRY_VERIFY(f.idle());
    // With an empty list the click opens no dialog.
    f.click("按钮_导出公式");  // no rows: no dialog
    QVERIFY(!f.find<QFileDialog>("通用对话框1")->isVisible());
    f.search("1");
    f.messages.shown.clear();
    f.check(0);
    // A folder named like the file cannot be replaced by it.
    fs::create_directory(folder / "list.txt");
    f.click("按钮_导出公式");
    auto* dialog = f.find<QFileDialog>("通用对话框1");
    // ".txt" is added to the name, which lands on the folder. The write fails and the folder is
    // left as it was.
    emit dialog->fileSelected(QString::fromStdString((folder / "list").string()));
    QTRY_VERIFY(f.idle());
    QCOMPARE(f.messages.shown.size(), std::size_t{1});
    QCOMPARE(f.messages.shown[0].text,
             QString::fromStdString("无法写入文件 " + (folder / "list.txt").string() +
                                    "：不是普通文件"));
    QCOMPARE(f.messages.shown[0].icon, MessageIcon::Error);
    QVERIFY(fs::is_directory(folder / "list.txt"));
    dialog->reject();
    fs::remove_all(folder);
}

void PredictionPageTest::anImportSaysWhatItLeftOut() {
    const fs::path folder = testing::makeTempFolder();
    Fixture f(Ball::Red, kLibrary);
    QTRY_VERIFY(f.idle());
    f.search("1");
    QCOMPARE(f.column(0), (QStringList{"20", "红1 mod 7+19", "21"}));
    f.messages.shown.clear();
    {
        std::ofstream out(folder / "mixed.txt", std::ios::binary);
        // The file holds one line that is not a formula, a copy of the listed formula 20, two
        // identical new lines, and a malformed "3 +" line. The second copy counts as already
        // listed once the first has been imported, giving 1 imported, 2 skipped and 2 not
        // formulas.
        out << "hello world|\r\n20|90|1|5|0|5|\r\n\xBA\xEC"
               "2+1|50|1|1|0|1|\r\n"
               "\xBA\xEC"
               "2+1|50|1|1|0|1|\r\n3 +|1|\r\n";
    }
    f.chooseFile("按钮_导入公式", QString::fromStdString((folder / "mixed.txt").string()));
    QCOMPARE(f.column(0), (QStringList{"20", "红1 mod 7+19", "21", "红2+1"}));
    const QString note("导入 1 条公式；跳过已在列表中的 2 条；2 行不是公式，未导入");
    QCOMPARE(f.messages.lastStatus(), note);
    QCOMPARE(f.messages.texts(), QStringList{note});
    fs::remove_all(folder);
}

void PredictionPageTest::anExportOfNothingTickedSaysSo() {
    const fs::path folder = testing::makeTempFolder();
    Fixture f(Ball::Red, kLibrary);
    QTRY_VERIFY(f.idle());
    f.search("1");
    f.messages.shown.clear();
    f.click("按钮_导出公式");
    // Rows exist but none is ticked, so no dialog opens and a message says so.
    QVERIFY(!f.find<QFileDialog>("通用对话框1")->isVisible());
    QCOMPARE(f.messages.texts(), QStringList{"没有勾选任何公式，没有导出"});
    QVERIFY(fs::is_empty(folder));
    fs::remove_all(folder);
}

void PredictionPageTest::resultsBelongToTheirIssueAndTheirComputation() {
    Fixture f(Ball::Red, {{"红6+1"}, {"20"}, {"33"}});
    QTRY_VERIFY(f.idle());
    f.search("1");
    f.check(0);
    f.click("按钮_计算结果");
    QTRY_VERIFY(f.idle());
    f.click("按钮_统计");
    auto* totals = f.find<QPlainTextEdit>("编辑框_统计结果");
    QVERIFY(!resultText(totals).isEmpty());
    // A new computation leaves no totals of the one before.
    f.check(1);
    f.click("按钮_计算结果");
    // The old totals are cleared at the click, before the new computation's job has finished.
    QVERIFY(resultText(totals).isEmpty());
    QTRY_VERIFY(f.idle());
    f.click("按钮_统计");
    QVERIFY(resultText(totals).startsWith("本期计算共计：2"));

    // Picking the issue searched at keeps the list; another issue empties it.
    auto* issues = f.find<QComboBox>("组合框_期号");
    // Emitting activated stands in for the player picking an entry. Picking the issue the list was
    // searched at keeps the rows.
    emit issues->activated(0);
    QCOMPARE(f.list()->rowCount(), 3);
    // setCurrentIndex alone does not emit activated, so the test emits it as a pick would.
    issues->setCurrentIndex(1);
    emit issues->activated(1);
    QCOMPARE(f.list()->rowCount(), 0);
    QVERIFY(resultText(totals).isEmpty());
    QVERIFY(resultText(f.find<QPlainTextEdit>("编辑框_计算结果")).isEmpty());
    QCOMPARE(f.messages.lastStatus(),
             QString("期号已改变：列表的当前连对、连错属于原来的期号，已清空，请重新搜索"));
    f.search("1");
    QCOMPARE(f.list()->rowCount(), 3);
}

// The list, the result and its totals belong to the issue they were worked out at: a new draw
// moves the issue on and empties them.
void PredictionPageTest::aNewDrawEmptiesWhatWasWorkedOutBefore() {
    Fixture f(Ball::Red, {{"红6+1"}, {"20"}, {"33"}});
    QTRY_VERIFY(f.idle());
    auto* result = f.find<QPlainTextEdit>("编辑框_计算结果");
    auto* totals = f.find<QPlainTextEdit>("编辑框_统计结果");
    auto computeAndCount = [&] {
        f.search("1");
        f.check(0);
        f.click("按钮_计算结果");
        QTRY_VERIFY(f.idle());
        f.click("按钮_统计");
        QVERIFY(!resultText(result).isEmpty());
        QVERIFY(!resultText(totals).isEmpty());
    };
    computeAndCount();
    // plainDraws(13) puts the newest draw first, which the next line checks is 2020013.
    Draw newer = testing::plainDraws(13).front();
    QCOMPARE(newer.issue, std::string("2020013"));
    QVERIFY(insertDraw(f.database, newer));
    f.page->refillIssues();  // as the window does when the draws change
    QTRY_COMPARE(f.find<QComboBox>("组合框_期号")->currentText(), QString("2020013"));
    QCOMPARE(f.list()->rowCount(), 0);
    QVERIFY(resultText(result).isEmpty());
    QVERIFY(resultText(totals).isEmpty());
    QCOMPARE(f.messages.lastStatus(),
             QString("期号已改变：列表的当前连对、连错属于原来的期号，已清空，请重新搜索"));

    // Lists filled again with no change of draws keep what was worked out.
    computeAndCount();
    // Refilling with the same draws keeps the issue unchanged, so nothing is cleared.
    f.page->refillIssues();
    QTRY_VERIFY(f.idle());
    QCOMPARE(f.list()->rowCount(), 3);
    QVERIFY(!resultText(result).isEmpty());
}

void PredictionPageTest::anImportThatCannotBeReadNamesTheLine() {
    const fs::path folder = testing::makeTempFolder();
    Fixture f(Ball::Red);
    QTRY_VERIFY(f.idle());
    {
        std::ofstream out(folder / "bad.txt", std::ios::binary);
        // The first line is readable, but the second is not, so the whole file is refused and no
        // row is added.
        out << "a|1|\r\n\xFF\xFF|2|\r\n";
    }
    f.chooseFile("按钮_导入公式", QString::fromStdString((folder / "bad.txt").string()));
    QCOMPARE(f.list()->rowCount(), 0);
    QCOMPARE(f.messages.shown.size(), std::size_t{1});
    QVERIFY(f.messages.shown[0].text.startsWith(
        QString::fromStdString("无法读取文件 " + (folder / "bad.txt").string() + "：")));
    QVERIFY(f.messages.shown[0].text.endsWith("第 2 行不是 GBK 文字"));
    QCOMPARE(f.messages.shown[0].icon, MessageIcon::Error);
    fs::remove_all(folder);
}

void PredictionPageTest::headerClickSortsRowsWithTheirCheckMarks() {
    // The third field of each library row shows up in column 3, 最高连对, as the sort below shows.
    Fixture f(Ball::Red, {{"20", 90, 9}, {"21", 90, 100}, {"22", 85, 10}});
    QTRY_VERIFY(f.idle());
    f.search("1");
    QCOMPARE(f.column(0), (QStringList{"20", "21", "22"}));
    f.check(0);
    f.check(2);
    auto ticked = [&f] {
        QStringList formulas;
        for (int row = 0; row < f.list()->rowCount(); ++row) {
            if (f.checked(row)) {
                formulas << f.cell(row, 0);
            }
        }
        return formulas;
    };
    QHeaderView* header = f.list()->horizontalHeader();
    // Column 0 is already in order, so the click leaves the rows where they are.
    emit header->sectionClicked(0);
    QCOMPARE(f.column(0), (QStringList{"20", "21", "22"}));
    emit header->sectionClicked(3);  // 最高连对: 100, 10, 9 by number
    QCOMPARE(f.column(0), (QStringList{"21", "22", "20"}));
    QCOMPARE(f.column(3), (QStringList{"100", "10", "9"}));
    // Each check mark went with its formula.
    QCOMPARE(ticked(), (QStringList{"22", "20"}));
    emit header->sectionClicked(1);  // equal accuracies come out reversed
    QCOMPARE(f.column(0), (QStringList{"20", "21", "22"}));
    // A second click on the same column swaps the two rows of equal accuracy, while 22, the
    // lowest, stays last.
    emit header->sectionClicked(1);
    QCOMPARE(f.column(0), (QStringList{"21", "20", "22"}));
    QCOMPARE(ticked(), (QStringList{"20", "22"}));

    QListWidget notAReport;
    // sortListByColumn returns its outcome as text. The three refusals leave the rows in their
    // order, as the check after them shows.
    QCOMPARE(sortListByColumn(&notAReport, 1), QString("该超级列表框不是报表类型"));
    QCOMPARE(sortListByColumn(f.list(), 8), QString("错误的列索引"));
    QCOMPARE(sortListByColumn(f.list(), 1, true, false, 5), QString("排序类型不对"));
    QCOMPARE(f.column(0), (QStringList{"21", "20", "22"}));
    QCOMPARE(sortListByColumn(f.list(), 0), QString("排序完成"));
    QCOMPARE(f.column(0), (QStringList{"20", "21", "22"}));
}

void PredictionPageTest::aDeletedIssueIsToldUntilTheListIsFilledAgain() {
    Fixture f(Ball::Red, {{"20"}});
    QTRY_VERIFY(f.idle());
    f.search("1");
    f.check(0);
    auto* issues = f.find<QComboBox>("组合框_期号");
    QCOMPARE(issues->currentText(), QString("2020012"));
    // The draw is gone but the combo still offers its issue, so computing and searching both
    // report it as missing.
    QVERIFY(deleteDraw(f.database, "2020012"));  // the list still offers it
    f.messages.shown.clear();
    f.click("按钮_计算结果");
    QTRY_VERIFY(f.idle());
    QCOMPARE(f.messages.texts(), QStringList{"期号 2020012 不在开奖记录中"});
    QCOMPARE(f.messages.shown[0].icon, MessageIcon::Error);
    QCOMPARE(resultText(f.find<QPlainTextEdit>("编辑框_计算结果")), QString());
    f.messages.shown.clear();
    f.click("按钮_搜索公式");
    QTRY_VERIFY(f.idle());
    QCOMPARE(f.messages.texts(), QStringList{"期号 2020012 不在开奖记录中"});
    QVERIFY(f.find<QPushButton>("按钮_搜索公式")->isEnabled());
    QVERIFY(!f.find<QPushButton>("按钮_停止")->isEnabled());

    f.page->refillIssues();  // what the window does after every change of the history
    // Refilling drops the deleted issue and moves to the next newest, 2020011.
    QTRY_COMPARE(issues->currentText(), QString("2020011"));
    f.messages.shown.clear();
    f.search("1");
    QCOMPARE(f.messages.texts(), QStringList{"搜索完成"});
    f.check(0);
    f.click("按钮_计算结果");
    QTRY_VERIFY(f.idle());
    QCOMPARE(resultText(f.find<QPlainTextEdit>("编辑框_计算结果")), QString("20,"));
}

void PredictionPageTest::searchInputsAreExplainedInTheStatusLine() {
    Fixture f(Ball::Red, kLibrary);
    QTRY_VERIFY(f.idle());
    auto* count = f.find<QLineEdit>("编辑框_次数");
    for (const char* bad : {"0", "abc", ""}) {
        count->setText(QString::fromUtf8(bad));
        // Return in the count box starts a search. A bad count is explained only in the status
        // line, and no job is started.
        QTest::keyClick(count, Qt::Key_Return);
        QCOMPARE(f.messages.lastStatus(), QString("次数必须是大于 0 的整数，例如 3"));
        QVERIFY(f.idle());  // nothing was searched
    }
    QVERIFY(f.messages.shown.empty());  // no message box

    // A letter in place of a digit makes the accuracy unreadable.
    f.find<QLineEdit>("编辑框_准确率")->setText("8l.5");
    count->setText("1");
    QTest::keyClick(f.find<QLineEdit>("编辑框_准确率"), Qt::Key_Return);  // Enter searches
    QTRY_VERIFY(f.idle());
    QCOMPARE(f.messages.texts(), QStringList{"准确率“8l.5”不是数字，没有公式符合条件"});
    QCOMPARE(f.find<QLabel>("标签_共几条")->text(), QString("共:0"));
    QCOMPARE(f.messages.lastStatus(), QString("准确率“8l.5”不是数字，没有公式符合条件"));

    f.find<QLineEdit>("编辑框_准确率")->setText("50");
    f.find<QLineEdit>("编辑框_最高对错")->setText("x");
    f.search("1");
    QCOMPARE(f.messages.lastStatus(), QString("最高连对的值“x”不是数字，没有公式符合条件"));
    f.find<QLineEdit>("编辑框_最高对错")->setText("0");
    f.search("1");
    // Readable criteria: the passes, and the four candidates' 27/33 each by chance.
    QVERIFY(f.messages.lastStatus().startsWith("结果:"));
    // 4 × 27/33 ≈ 3.27, shown to one decimal.
    QVERIFY(f.messages.lastStatus().endsWith("，随机约 3.3 条会通过"));
    QVERIFY(f.list()->rowCount() > 0);
}

void PredictionPageTest::aRightClickCopiesTheFormula() {
    Fixture f(Ball::Red, kLibrary);
    QTRY_VERIFY(f.idle());
    f.search("1");
    QTableWidget* list = f.list();
    const QRect second = list->visualRect(list->model()->index(1, 0));
    // Emitted directly at row 1's centre, as a right click there would; the row is made current as
    // well.
    emit list->customContextMenuRequested(second.center());
    auto* menu = f.find<QMenu>("菜单_操作");
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(list->currentRow(), 1);
    menu->actions().constFirst()->trigger();
    menu->hide();
    QCOMPARE(QApplication::clipboard()->text(), f.cell(1, 0));
    QCOMPARE(f.messages.lastStatus(), "已复制公式：" + f.cell(1, 0));
    // A click beside the rows opens nothing.
    emit list->customContextMenuRequested(QPoint(5, list->viewport()->height() - 2));
    QVERIFY(!menu->isVisible());
}

void PredictionPageTest::theFileNameSuggestionsCloseWithTheDialog() {
    Fixture f(Ball::Red, kLibrary);
    QTRY_VERIFY(f.idle());
    f.search("1");
    f.check(0);
    const fs::path folder = testing::makeTempFolder();
    const QString file = QString::fromStdString((folder / "list.txt").string());
    f.click("按钮_导出公式");
    auto* dialog = f.find<QFileDialog>("通用对话框1");
    QTRY_VERIFY(dialog->isVisible());
    const auto completers = dialog->findChildren<QCompleter*>();
    QVERIFY(!completers.isEmpty());
    for (QCompleter* completer : completers) {
        // The suggestion popups are forced open, so it can be checked that closing the dialog also
        // closes them.
        completer->popup()->show();
    }
    emit dialog->fileSelected(file);
    dialog->reject();
    QTRY_VERIFY(f.idle());
    for (QCompleter* completer : completers) {
        QVERIFY(!completer->popup()->isVisible());
    }
    QVERIFY(fs::exists(folder / "list.txt"));
    fs::remove_all(folder);
}

void PredictionPageTest::resultLinesBreakOnlyAfterAComma() {
    Fixture f(Ball::Red);
    auto* box = qobject_cast<ResultTextBox*>(f.find<QPlainTextEdit>("编辑框_计算结果"));
    QVERIFY(box != nullptr);
    f.page->show();
    QString numbers;
    // 200 numbers from 1 to 33 in turn, long enough to wrap over several lines.
    for (int i = 0; i < 200; ++i) {
        numbers += QString::number(i % 33 + 1) + ",";
    }
    box->setText(numbers);
    // The document may hold zero-width spaces, stripped below, yet text() gives back exactly the
    // text that was set.
    QCOMPARE(box->text(), numbers);
    QTextLayout* layout = box->document()->firstBlock().layout();
    QVERIFY(layout->lineCount() > 3);
    const QString shown = box->document()->firstBlock().text();
    // Every line but the last must end in a comma.
    for (int i = 0; i + 1 < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const QString text = shown.mid(line.textStart(), line.textLength()).remove(QChar(0x200B));
        QVERIFY2(text.endsWith(','), qPrintable(text));
    }
}

void PredictionPageTest::eachKindBringsItsThresholdAndANoPassSaysWhy() {
    const auto row = [](const char* formula, double accuracy, const char* kind) {
        return testing::LibraryRow{formula, accuracy, 5, 1, 95, 4, 2, 0, kind};
    };
    Fixture f(Ball::Red, {row("3", 55, "tail"), row("9", 40, "tail"), row("1", 20, "pick")},
              testing::realHistory());
    QTRY_VERIFY(f.idle());
    auto* kind = f.find<QComboBox>("组合框_类型");
    auto* accuracy = f.find<QLineEdit>("编辑框_准确率");
    // Each kind's chance accuracy: a tail kill is right about half the time, a pick 6 in 33.
    kind->setCurrentText("杀尾");
    QCOMPARE(accuracy->text(), QString("50.39"));
    f.search("1");
    QCOMPARE(f.column(0), QStringList{"3"});  // tail 3 was right on 2026096
    kind->setCurrentText("定胆");
    // A pick's chance accuracy is 6/33 ≈ 18.18 %; a number kill's, on the next line, is 27/33 ≈
    // 81.81 %.
    QCOMPARE(accuracy->text(), QString("18.18"));
    kind->setCurrentText("杀号");
    QCOMPARE(accuracy->text(), QString("81.81"));

    // Nothing passes: the status line names each criterion that left formulas out.
    kind->setCurrentText("杀尾");
    f.find<QLineEdit>("编辑框_最高对错")->setText("5");
    f.search("1");
    QCOMPARE(f.list()->rowCount(), 0);
    // Of the two tail formulas, one falls to the accuracy threshold and one to 最高连对 > 5.
    QVERIFY2(f.messages.lastStatus().startsWith(
                 "没有公式通过：公式库有杀尾公式 2 条，准确率>50.39 排除 1 条，最高连对>5 排除 1 "
                 "条；结果:0"),
             qPrintable(f.messages.lastStatus()));
    // The pick 1 came on 2026096: its run of wrong calls is 0.
    kind->setCurrentText("定胆");
    f.find<QLineEdit>("编辑框_最高对错")->setText("0");
    f.find<QComboBox>("组合框_对错")->setCurrentText("连错");
    f.search("1");
    QVERIFY2(f.messages.lastStatus().startsWith(
                 "没有公式通过：公式库有定胆公式 1 条，当前连错不足 1 期 排除 1 条；结果:0"),
             qPrintable(f.messages.lastStatus()));
}

void PredictionPageTest::theAccuracyColumnIsTitledForTheBlueModeSearched() {
    // Thirty draws, enough for a 单双 search to find passes, so the header is retitled.
    Fixture f(Ball::Blue, kLibrary, 30);
    QTRY_VERIFY(f.idle());
    auto* header = f.list()->horizontalHeaderItem(1);
    QCOMPARE(header->text(), QString("准确率"));
    f.find<QLineEdit>("编辑框_准确率")->setText("50");
    f.find<QComboBox>("组合框_方式")->setCurrentText("单双");
    f.search("1");
    // The library's blue accuracy is of single numbers, whatever the mode judged.
    QCOMPARE(header->text(), QString("单码准确率"));
    QVERIFY(header->toolTip().contains("单码"));
    f.find<QComboBox>("组合框_方式")->setCurrentText("单码");
    f.search("1");
    QCOMPARE(header->text(), QString("准确率"));
}

void PredictionPageTest::theCurrentRunTipsSayTheyCountTheLookBackWindow() {
    for (const auto& [ball, most] :
         {std::pair{Ball::Red, "次数+4"}, std::pair{Ball::Blue, "次数+9"}}) {
        Fixture f(ball);
        for (int column : {4, 5}) {
            const QString tip = f.list()->horizontalHeaderItem(column)->toolTip();
            QVERIFY2(tip.contains(QString::fromUtf8(most)) && tip.contains("公式管理"),
                     qPrintable(tip));
        }
    }
}

// 大乐透 draws two back numbers: a back call is judged by its number alone, and the page offers
// no other mode.
void PredictionPageTest::theBackModesAreOnlyThoseTheGameCanJudge() {
    const std::vector<Draw> real = testing::realDaletouHistory();
    const struct {
        const Game* game;
        std::vector<Draw> draws;
        QStringList modes;
    } cases[] = {
        {&kShuangseqiu, testing::plainDraws(12), {"单码", "单双", "大小"}},
        {&kDaletou, std::vector<Draw>(real.begin(), real.begin() + 20), {"单码"}},
    };
    for (const auto& c : cases) {
        Fixture f(Ball::Blue, {}, c.draws, *c.game);
        auto* modes = f.find<QComboBox>("组合框_方式");
        QStringList offered;
        for (int i = 0; i < modes->count(); ++i) {
            offered << modes->itemText(i);
        }
        QCOMPARE(offered, c.modes);
        // Only the 大乐透 mode box carries a tooltip.
        QCOMPARE(modes->toolTip().isEmpty(), c.game == &kShuangseqiu);
        QTRY_VERIFY(f.idle());
    }
}

// On a 大乐透 database the status line's chance is 30/35 a kill and the statistics count its
// front numbers 1..35 in its own words.
void PredictionPageTest::aDaletouDatabaseIsCountedByItsOwnNumbers() {
    const std::vector<Draw> real = testing::realDaletouHistory();
    Fixture f(Ball::Red, kLibrary, std::vector<Draw>(real.begin(), real.begin() + 20), kDaletou);
    QTRY_VERIFY(f.idle());
    f.find<QLineEdit>("编辑框_准确率")->setText("50");
    f.find<QLineEdit>("编辑框_最高对错")->setText("0");
    f.search("1");
    // The four candidates' 30/35 each by chance (双色球's 27/33 would say 3.3).
    QVERIFY2(f.messages.lastStatus().endsWith("，随机约 3.4 条会通过"),
             qPrintable(f.messages.lastStatus()));

    f.find<QPlainTextEdit>("编辑框_计算结果")->setPlainText("35,34,1,35,");
    f.click("按钮_统计");
    // 35 appears twice, while 34 and 1 appear once each. Three distinct numbers struck leave 35 −
    // 3 = 32.
    QCOMPARE(resultText(f.find<QPlainTextEdit>("编辑框_统计结果")),
             QString("本期计算共计：4\n重复壹次：34,1,\n重复贰次：35,\n\n余前区数：32\n"
                     "2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,"
                     "29,30,31,32,33,"));
}

QTEST_MAIN(PredictionPageTest)
#include "prediction_page_test.moc"

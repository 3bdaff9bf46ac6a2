// The 公式挖掘 tab under the offscreen platform: a mining run fills the result list and the
// train-against-hold-out chart, ticked rows go into the library, and stop keeps what was ranked.

#include "app/analysis/mining_tab.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include <QtCharts/QChart>
#include <QtCharts/QScatterSeries>

#include "app/analysis/analysis_page.h"
#include "app/analysis/chart_view.h"
#include "core/db/formula_table.h"
#include "core/db/query.h"
#include "core/history/draw_history.h"
#include "core/mining/mining_messages.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/temp_database.h"

using namespace strikeout;

// Each private slot runs as its own test function, and every slot builds its own Fixture, so no
// tab, database or job runner is shared between tests.
class MiningTabTest : public QObject {
    Q_OBJECT

private slots:
    void minesShowsAndAddsTickedRows();
    void stopKeepsWhatWasRanked();
    void isATabOfTheAnalysisPage();
    void minesAndAddsTheKindChosen();
    void aNewRunClearsTheLastListAndChart();
};

namespace {

// Builds a temporary database from the draws, opens it, and shows a standalone MiningTab on a
// fresh history cache; the resize and show give its widgets real geometry for the layout checks.
struct Fixture {
    // The services init uses database, jobs and messages by reference, which works because those
    // members are declared before services.
    Fixture() : temp(history()), services{database, jobs, messages, {}} {
        database.open(temp.path());
        tab = std::make_unique<MiningTab>(services, std::make_shared<DrawHistoryCache>());
        tab->resize(798, 500);
        tab->show();
    }
    // The tab is destroyed first, and the job runner is shut down here, while the database and
    // message sink it may still touch are alive.
    ~Fixture() {
        tab.reset();
        jobs.shutdown();
    }
    // Only the first 400 draws are used; with a hold-out of 100, that leaves 300 for training.
    static std::vector<Draw> history() {
        const auto real = testing::realHistory();
        return {real.begin(), real.begin() + 400};
    }
    template <class T>
    T* find(const char* name) const {
        return tab->findChild<T*>(QString::fromUtf8(name));
    }
    // Sets leaf count, candidate count, hold-out draws and rows kept, finding each control by
    // object name; the count is text because it sits in a line edit.
    void set(int leaves, const char* count, int holdout, int top) {
        find<QSpinBox>("数值框_叶子数")->setValue(leaves);
        find<QLineEdit>("编辑框_生成个数")->setText(QString::fromUtf8(count));
        find<QSpinBox>("数值框_留出期数")->setValue(holdout);
        find<QSpinBox>("数值框_保留个数")->setValue(top);
    }

    testing::TempDatabase temp;
    Database database;
    JobRunner jobs;
    testing::RecordingMessageSink messages;
    PageServices services;
    std::unique_ptr<MiningTab> tab;
};

}  // namespace

void MiningTabTest::minesShowsAndAddsTickedRows() {
    Fixture f;
    // 3 leaves, 3000 candidates, 100 hold-out draws, top 5 kept.
    f.set(3, "3000", 100, 5);
    QSignalSpy done(f.tab.get(), &MiningTab::miningDone);
    QTest::mouseClick(f.find<QPushButton>("按钮_开始挖掘"), Qt::LeftButton);
    // Start stays disabled while a run is active, so a second run cannot overlap it.
    QVERIFY(!f.find<QPushButton>("按钮_开始挖掘")->isEnabled());
    QVERIFY(done.wait(60000));

    auto* list = f.find<QTreeWidget>("列表_挖掘结果");
    QCOMPARE(list->topLevelItemCount(), 5);
    // The hold-out column reads as a count over a total, so the part after '/' must equal the 100
    // hold-out draws set above.
    QCOMPARE(list->topLevelItem(0)->text(MiningTab::kHoldoutRight).section('/', 1), "100");
    QCOMPARE(list->topLevelItem(0)->toolTip(MiningTab::kFormula),
             list->topLevelItem(0)->text(MiningTab::kFormula));
    // A formula far longer than the list keeps the hold-out columns in view, up to the last.
    auto* longRow = new QTreeWidgetItem(*list->topLevelItem(0));
    // Eight copies of this expression make a formula far wider than the 798-pixel tab.
    longRow->setText(MiningTab::kFormula, QString("(红1+红2*3-abs(红4-红5))%33+").repeated(8));
    list->addTopLevelItem(longRow);
    QHeaderView* header = list->header();
    // QTRY waits for the deferred header resize, which caps the formula column at kFormulaWidth
    // instead of letting it grow.
    QTRY_COMPARE(header->sectionSize(MiningTab::kFormula), MiningTab::kFormulaWidth);
    QVERIFY(header->sectionViewportPosition(MiningTab::kHoldoutRight) +
                header->sectionSize(MiningTab::kHoldoutRight) <=
            list->viewport()->width());
    // Deleting the item takes it out of the tree, so the row indexes below point only at mined
    // rows.
    delete longRow;
    QVERIFY(f.find<QLabel>("标签_挖掘结论")
                ->text()
                .contains(QStringLiteral("训练期最好的 5 个公式在最近 100 期")));
    const QChart* chart = f.find<ChartView>("图表_挖掘")->chart();
    QScatterSeries* points = nullptr;
    // Keeps the first scatter series found; the chart's other series are the chance lines.
    for (QAbstractSeries* series : chart->series()) {
        points = points != nullptr ? points : qobject_cast<QScatterSeries*>(series);
    }
    QVERIFY(points != nullptr);
    QCOMPARE(points->count(), 5);
    QCOMPARE(chart->series().size(), 3);  // the points and the two chance lines
    // The training accuracy is the exact share the chart plots, with two decimals.
    QCOMPARE(list->topLevelItem(0)->text(MiningTab::kTrainAccuracy),
             QString::number(points->at(0).x(), 'f', 2));

    // The tick lives in the formula column; rows 0 and 2 are ticked, so two formulas should be
    // stored.
    list->topLevelItem(0)->setCheckState(MiningTab::kFormula, Qt::Checked);
    list->topLevelItem(2)->setCheckState(MiningTab::kFormula, Qt::Checked);
    QSignalSpy added(f.tab.get(), &MiningTab::addDone);
    QTest::mouseClick(f.find<QPushButton>("按钮_加入公式库"), Qt::LeftButton);
    QVERIFY(added.wait(20000));
    // Waits until the job runner is idle, so the database writes are finished before they are read
    // back.
    QTRY_VERIFY(!f.jobs.isBusy());
    const std::vector<std::string> stored = formulaTexts(f.database);
    QCOMPARE(stored.size(), std::size_t{2});
    // The first stored formula matches list row 0, so rows are stored in list order.
    QCOMPARE(QString::fromStdString(stored[0]), list->topLevelItem(0)->text(MiningTab::kFormula));
    QVERIFY(f.messages.texts().last().startsWith(QStringLiteral("已加入公式库 2 个")));
    // Stored as mined, added at the newest training draw: the hold-out is their forward record.
    const std::string trainedThrough = loadDrawHistory(f.database).value()->issue(100);
    Query rows(f.database, "SELECT origin, added_at FROM gs");
    for (int i = 0; i < 2; ++i) {
        auto row = rows.next();
        // Both the returned row and the value inside it must be set; this fails if fewer than two
        // rows exist.
        QVERIFY(row && *row);
        QCOMPARE(std::string(rows.text(0)), std::string("mined"));
        QCOMPARE(std::string(rows.text(1)), trainedThrough);
    }
}

void MiningTabTest::stopKeepsWhatWasRanked() {
    Fixture f;
    // 7 leaves and 50,000,000 candidates keep the run going long enough to press stop partway
    // through.
    f.set(7, "50000000", 100, 5);
    QSignalSpy done(f.tab.get(), &MiningTab::miningDone);
    // The stop button's place is recorded before the start, so showing the progress bar must not
    // move it.
    const QRect stopBefore = f.find<QPushButton>("按钮_停止挖掘")->geometry();
    QTest::mouseClick(f.find<QPushButton>("按钮_开始挖掘"), Qt::LeftButton);
    auto* stop = f.find<QPushButton>("按钮_停止挖掘");
    QVERIFY(stop->isEnabled());
    auto* progress = f.find<QProgressBar>("进度条_挖掘");
    // Waits up to 60 s for the first progress, so at least one block is ranked before stopping.
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 60000);  // a first block is ranked
    QVERIFY(progress->isVisible());
    QCOMPARE(stop->geometry(), stopBefore);  // the progress bar's place was kept for it
    QTest::mouseClick(stop, Qt::LeftButton);
    QVERIFY(done.wait(60000));
    QVERIFY(f.find<QLabel>("标签_挖掘统计")
                ->text()
                .contains(QString::fromUtf8(mining_messages::kStopped)));
    // After stopping, the five best formulas found so far are still listed.
    QCOMPARE(f.find<QTreeWidget>("列表_挖掘结果")->topLevelItemCount(), 5);
    QVERIFY(f.find<QPushButton>("按钮_开始挖掘")->isEnabled());
    QVERIFY(!stop->isEnabled());
}

// Builds services by hand rather than using Fixture, because the tab is created by AnalysisPage
// here.
void MiningTabTest::isATabOfTheAnalysisPage() {
    testing::TempDatabase temp(Fixture::history());
    Database database;
    database.open(temp.path());
    JobRunner jobs;
    testing::RecordingMessageSink messages;
    PageServices services{database, jobs, messages, {}};
    {
        AnalysisPage page(services);
        auto* tabs = page.findChild<QTabWidget*>(QStringLiteral("选择夹_分析"));
        QVERIFY(tabs != nullptr);
        QCOMPARE(tabs->tabText(tabs->count() - 1), QStringLiteral("公式挖掘"));
        QVERIFY(page.findChild<MiningTab*>(QStringLiteral("窗口_公式挖掘")) != nullptr);
    }
    // The inner scope destroys the page before the job runner is shut down.
    jobs.shutdown();
}

// 杀尾 chosen: the candidates are judged as tail kills (right about half the time) and the
// ticked ones stored as tail kills, though the choice has moved on since.
void MiningTabTest::minesAndAddsTheKindChosen() {
    Fixture f;
    f.set(3, "2000", 100, 3);
    auto* kind = f.find<QComboBox>("组合框_挖掘类型");
    QVERIFY(kind != nullptr);
    // 杀号 is the kind selected by default.
    QCOMPARE(kind->currentText(), QString("杀号"));
    // The settings row fits the tab, each control clear of the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QRect previous;
    for (const char* name : {"组合框_挖掘球色", "组合框_挖掘类型", "组合框_挖掘方式",
                             "数值框_叶子数", "编辑框_生成个数", "数值框_种子"}) {
        auto* w = f.find<QWidget>(name);
        // Maps each control into tab coordinates, so controls in nested layouts can be compared.
        const QRect r(w->mapTo(f.tab.get(), QPoint(0, 0)), w->size());
        // previous starts as a null QRect, which intersects nothing, so the first control is
        // checked only against the tab's right edge.
        QVERIFY2(r.right() < f.tab->width() && !r.intersects(previous), name);
        previous = r;
    }
    kind->setCurrentText("杀尾");
    QSignalSpy done(f.tab.get(), &MiningTab::miningDone);
    QTest::mouseClick(f.find<QPushButton>("按钮_开始挖掘"), Qt::LeftButton);
    QVERIFY(done.wait(60000));
    auto* list = f.find<QTreeWidget>("列表_挖掘结果");
    QCOMPARE(list->topLevelItemCount(), 3);
    // A tail kill is right about half the time, so top training accuracy stays under 70.
    QVERIFY(list->topLevelItem(0)->text(MiningTab::kTrainAccuracy).toDouble() < 70);
    // The kind changes after the run but before adding; the stored kind must still be the one the
    // run used.
    kind->setCurrentText("定胆");
    list->topLevelItem(0)->setCheckState(MiningTab::kFormula, Qt::Checked);
    QSignalSpy added(f.tab.get(), &MiningTab::addDone);
    QTest::mouseClick(f.find<QPushButton>("按钮_加入公式库"), Qt::LeftButton);
    QVERIFY(added.wait(20000));
    QTRY_VERIFY(!f.jobs.isBusy());
    const std::vector<LibraryFormula> stored = libraryFormulas(f.database);
    QCOMPARE(stored.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(stored[0].text),
             list->topLevelItem(0)->text(MiningTab::kFormula));
    QVERIFY(stored[0].kind == FormulaKind::Tail);
}

void MiningTabTest::aNewRunClearsTheLastListAndChart() {
    Fixture f;
    f.set(3, "2000", 100, 3);
    QSignalSpy done(f.tab.get(), &MiningTab::miningDone);
    auto* start = f.find<QPushButton>("按钮_开始挖掘");
    QTest::mouseClick(start, Qt::LeftButton);
    QVERIFY(done.wait(60000));
    auto* list = f.find<QTreeWidget>("列表_挖掘结果");
    QCOMPARE(list->topLevelItemCount(), 3);
    list->topLevelItem(0)->setCheckState(MiningTab::kFormula, Qt::Checked);
    // Adding tells whoever shows the library that it has grown.
    QSignalSpy grown(f.tab.get(), &MiningTab::formulasAdded);
    QSignalSpy added(f.tab.get(), &MiningTab::addDone);
    QTest::mouseClick(f.find<QPushButton>("按钮_加入公式库"), Qt::LeftButton);
    QVERIFY(added.wait(20000));
    QCOMPARE(grown.count(), 1);

    // The second start clears the old results at once, before the worker reports anything.
    QTest::mouseClick(start, Qt::LeftButton);
    // Before the run reports anything, the last list and chart are gone.
    QCOMPARE(list->topLevelItemCount(), 0);
    QCOMPARE(f.find<ChartView>("图表_挖掘")->chart()->title(), QString("计算中…"));
    QVERIFY(f.find<ChartView>("图表_挖掘")->chart()->series().isEmpty());
    QVERIFY(done.wait(60000));
    // The new run lists 3 rows again, none left over from the first run.
    QCOMPARE(list->topLevelItemCount(), 3);
}

// Creates the application object and runs every private slot in order.
QTEST_MAIN(MiningTabTest)
#include "mining_tab_test.moc"

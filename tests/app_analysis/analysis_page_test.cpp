// The analysis page under the offscreen platform: each chart is worked out by its job and drawn,
// with the series the numbers call for, and each can be saved as a PNG picture.

#include "app/analysis/analysis_page.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include "app/analysis/analysis_charts.h"
#include "app/analysis/chart_view.h"
#include "core/analysis/library_chance.h"
#include "core/calls/call_rule.h"
#include "core/db/formula_table.h"
#include "core/db/prize_csv.h"
#include "core/db/prize_table.h"
#include "tests/support/full_disk.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/temp_database.h"

using namespace strikeout;

class AnalysisPageTest : public QObject {
    Q_OBJECT

private slots:
    void drawsEveryChartAndSavesItAsPng();
    void strategyCanBeStopped();
    void formulaOverTimeTakesItsKind();
    void strategyTakesAKind();
    void strategyInMoney();
    void aChartIsSavedWholeOrNotAtAll();
    void aNewStrategyRunClearsTheLastCharts();
    void targetsOverTheCapAreNamedBesideTheKillBacktest();
    void aDaletouStrategyIsReplayedInItsOwnTickets();
};

namespace {

struct Fixture {
    Fixture() : Fixture(history(), kShuangseqiu) {}
    Fixture(const std::vector<Draw>& draws, const Game& game)
        : temp(draws, game), services{database, jobs, messages, {}} {
        database.open(temp.path());
        services.game = &game;
        insertNewFormulas(database, {"红1+红2", "红3*2+蓝", "abs(红6-红1)", "20", "蓝*3+1",
                                     "红1 mod 7+19", "期号 mod 33"});
        page = std::make_unique<AnalysisPage>(services);
        page->resize(798, 561);
        page->show();
    }
    ~Fixture() {
        page.reset();
        jobs.shutdown();
    }
    static std::vector<Draw> history() {
        const auto real = testing::realHistory();
        return {real.begin(), real.begin() + 400};
    }
    template <class T>
    T* find(const char* name) const {
        return page->findChild<T*>(QString::fromUtf8(name));
    }
    ChartView* view(const char* name) const { return find<ChartView>(name); }
    bool idle() const { return !jobs.isBusy(); }

    testing::TempDatabase temp;
    Database database;
    JobRunner jobs;
    testing::RecordingMessageSink messages;
    PageServices services;
    std::unique_ptr<AnalysisPage> page;
};

template <class Series>
QList<Series*> seriesOf(const QChart* chart) {
    QList<Series*> found;
    for (QAbstractSeries* series : chart->series()) {
        if (auto* s = qobject_cast<Series*>(series)) {
            found << s;
        }
    }
    return found;
}

// Every axis says what it measures; an axis of counts ticks at whole numbers only.
void expectReadableAxes(const QChart* chart, bool counts) {
    const QList<QAbstractAxis*> axes = chart->axes();
    QVERIFY(!axes.isEmpty());
    for (const QAbstractAxis* axis : axes) {
        QVERIFY2(!axis->titleText().isEmpty(), qPrintable(chart->title()));
    }
    if (!counts) {
        return;
    }
    const auto* y = qobject_cast<const QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    QVERIFY(y);
    QCOMPARE(y->tickType(), QValueAxis::TicksDynamic);
    QCOMPARE(y->tickAnchor(), 0.0);
    QVERIFY(y->tickInterval() >= 1 && y->tickInterval() == std::floor(y->tickInterval()));
    QCOMPARE(y->min(), 0.0);
}

void expectSaved(ChartView* view) {
    QVERIFY(view->saveAction() != nullptr);
    QCOMPARE(view->contextMenuPolicy(), Qt::ActionsContextMenu);
    const auto folder = testing::makeTempFolder();
    const QString file = QString::fromStdString((folder / "chart.png").string());
    // The menu's action opens Qt's own dialog without waiting; the chosen name is written.
    view->saveAction()->trigger();
    auto* dialog = view->findChild<QFileDialog*>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    QSignalSpy saved(view, &ChartView::saved);
    // The picture is the chart as drawn at the choice; the page may lay itself out again while
    // the file is written.
    const QSize drawn = view->size() * view->devicePixelRatio();
    emit dialog->fileSelected(file);
    dialog->close();
    QVERIFY(saved.wait(10000));
    QCOMPARE(saved.first().first().toBool(), true);
    QImage image(file);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), drawn);
    std::filesystem::remove_all(folder);
}

}  // namespace

void AnalysisPageTest::drawsEveryChartAndSavesItAsPng() {
    Fixture f;
    QCOMPARE(f.page->objectName(), QString("窗口_分析"));

    // Library against chance: bars of the seven formulas, the binomial expectation as a line.
    f.find<QPushButton>("按钮_公式库")->click();
    QTRY_VERIFY(f.idle());
    QChart* library = f.view("图表_公式库")->chart();
    QCOMPARE(seriesOf<QBarSeries>(library).size(), 1);
    const QBarSet* bars = seriesOf<QBarSeries>(library)[0]->barSets()[0];
    double formulas = 0;
    for (int i = 0; i < bars->count(); ++i) {
        formulas += bars->at(i);
    }
    QCOMPARE(formulas, 7.0);
    double expected = 0;
    for (const QPointF& point : seriesOf<QLineSeries>(library)[0]->points()) {
        expected += point.y();
    }
    QVERIFY(qAbs(expected - 7.0) < 1e-6);
    QVERIFY(f.find<QLabel>("标签_公式库")->text().startsWith("7 条红球公式"));
    expectReadableAxes(library, true);
    expectSaved(f.view("图表_公式库"));

    // One formula over time: a point per window of 100 judged calls, and the p-values in words.
    auto* formula = f.find<QComboBox>("组合框_公式");
    formula->setCurrentText("红1+红2");
    f.find<QPushButton>("按钮_单条公式")->click();
    QTRY_VERIFY(f.idle());
    const auto lines = seriesOf<QLineSeries>(f.view("图表_单条公式")->chart());
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0]->count(), 399 - 100 + 1);
    QVERIFY(f.find<QLabel>("标签_显著性")->text().contains("p="));
    expectReadableAxes(f.view("图表_单条公式")->chart(), false);
    expectSaved(f.view("图表_单条公式"));

    // Strategy back-test: a bar per target and the verdict.
    f.find<QLineEdit>("编辑框_准确率")->setText("0");
    f.find<QLineEdit>("编辑框_次数")->setText("1");
    f.find<QSpinBox>("数值框_回测期数")->setValue(30);
    f.page->resize(798, 541);
    f.page->show();
    f.page->findChild<QTabWidget*>()->setCurrentIndex(2);
    const QRect stopBefore = f.find<QPushButton>("按钮_停止回测")->geometry();
    f.find<QPushButton>("按钮_策略回测")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);  // the bar is shown
    QVERIFY(f.find<QProgressBar>("进度条_策略回测")->isVisible());
    QCOMPARE(f.find<QPushButton>("按钮_停止回测")->geometry(), stopBefore);
    QVERIFY(!f.find<QPushButton>("按钮_策略回测")->isEnabled());
    QTRY_VERIFY(f.idle());
    QVERIFY(f.find<QPushButton>("按钮_策略回测")->isEnabled());
    QChart* strategy = f.view("图表_策略回测")->chart();
    QCOMPARE(seriesOf<QBarSeries>(strategy)[0]->barSets()[0]->count(), 30);
    QCOMPARE(seriesOf<QLineSeries>(strategy)[0]->count(), 30);
    QVERIFY(f.find<QLabel>("标签_结论")->text().startsWith("按此条件杀号 30 期"));
    expectReadableAxes(strategy, true);
    expectSaved(f.view("图表_策略回测"));

    // Number frequency over the last 50 draws: 33 red bars adding up to 300, 16 blue to 50.
    f.find<QComboBox>("组合框_期数")->setCurrentIndex(0);
    QTRY_VERIFY(f.idle());
    auto total = [](QChart* chart) {
        const QBarSet* set = seriesOf<QBarSeries>(chart)[0]->barSets()[0];
        double sum = 0;
        for (int i = 0; i < set->count(); ++i) {
            sum += set->at(i);
        }
        return std::make_pair(set->count(), sum);
    };
    QCOMPARE(total(f.view("图表_红球频率")->chart()), std::make_pair(33, 300.0));
    QCOMPARE(total(f.view("图表_蓝球频率")->chart()), std::make_pair(16, 50.0));
    QCOMPARE(seriesOf<QLineSeries>(f.view("图表_红球频率")->chart())[0]->at(0).y(), 50 * 6.0 / 33);
    // Both charts, at the page's size, have the height their count labels need: none is cut to
    // "…", even for 大乐透's back numbers over 100 draws (counts of 14 to 21).
    f.page->resize(798, 541);
    f.page->show();
    f.page->findChild<QTabWidget*>()->setCurrentIndex(3);
    NumberFrequency daletou{100,
                            std::vector<int>(35, 14),
                            {18, 16, 14, 17, 17, 15, 21, 19, 17, 16, 16, 21},
                            14.3,
                            16.7};
    f.view("图表_蓝球频率")->showChart(frequencyChart(daletou, Ball::Blue, kDaletou));
    for (const char* name : {"图表_红球频率", "图表_蓝球频率"}) {
        QChart* chart = f.view(name)->chart();
        expectReadableAxes(chart, true);
        QTRY_VERIFY(chart->plotArea().height() > 0);
        QStringList texts;
        for (const QGraphicsItem* item : f.view(name)->scene()->items()) {
            if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item)) {
                texts << text->toPlainText();
            }
        }
        QVERIFY2(!texts.isEmpty() && !texts.join(QString()).contains(QChar(0x2026)),
                 qPrintable(texts.join(QLatin1Char('|'))));
    }
    expectSaved(f.view("图表_红球频率"));
    QVERIFY(f.messages.shown.empty());
}

void AnalysisPageTest::strategyCanBeStopped() {
    Fixture f;
    // Holds the runner with a job of its own so the stop is seen before the first formula.
    f.jobs.post(f.page.get(), [](JobContext&) { QThread::msleep(200); });
    f.find<QLineEdit>("编辑框_次数")->setText("1");
    f.find<QPushButton>("按钮_策略回测")->click();
    QVERIFY(f.find<QPushButton>("按钮_停止回测")->isEnabled());
    f.find<QPushButton>("按钮_停止回测")->click();
    QTRY_VERIFY(f.idle());
    QCOMPARE(f.find<QLabel>("标签_结论")->text(), QString("分析已停止"));
    QVERIFY(f.find<QPushButton>("按钮_策略回测")->isEnabled());
    QVERIFY(!f.find<QPushButton>("按钮_停止回测")->isEnabled());
}

// The strategy's kind choice: tail kills of the library back-tested as such (the red page's
// controls all in view beside it), picks said in their own words, and a tail kill of a blue
// class refused with the reason.
void AnalysisPageTest::formulaOverTimeTakesItsKind() {
    Fixture f;
    insertNewFormulas(f.database, {{"红2+红3", FormulaKind::Tail}});
    f.page->findChild<QTabWidget*>()->setCurrentIndex(1);
    QTRY_VERIFY(f.idle());
    auto* formula = f.find<QComboBox>("组合框_公式");
    auto* kind = f.find<QComboBox>("组合框_走势类型");
    QCOMPARE(kind->currentText(), QString("杀号"));
    // The tail kill chosen from the library is judged as a tail kill.
    const int tail = formula->findText("红2+红3");
    QVERIFY(tail >= 0);
    formula->setCurrentIndex(tail);
    emit formula->activated(tail);
    QCOMPARE(kind->currentText(), QString("杀尾"));
    f.find<QPushButton>("按钮_单条公式")->click();
    QTRY_VERIFY(f.idle());
    const auto expected =
        formulaOverTime("红2+红3", DrawHistory(Fixture::history()), 100, FormulaKind::Tail);
    QVERIFY(expected);
    const auto lines = seriesOf<QLineSeries>(f.view("图表_单条公式")->chart());
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0]->count(), static_cast<qsizetype>(expected->red.size()));
    for (qsizetype i = 0; i < lines[0]->count(); ++i) {
        QCOMPARE(lines[0]->at(i).y(), expected->red[static_cast<std::size_t>(i)].accuracy);
    }
    // Chance is a tail kill's: well under a number kill's 27 in 33.
    QCOMPARE(lines[2]->at(0).y(), expected->redChance);
    QVERIFY(expected->redChance < 70);
}

void AnalysisPageTest::strategyTakesAKind() {
    Fixture f;
    insertNewFormulas(f.database, {{"红1", FormulaKind::Tail},
                                   {"红2+红3", FormulaKind::Tail},
                                   {"蓝+红1", FormulaKind::Pick}});
    f.page->findChild<QTabWidget*>()->setCurrentIndex(2);
    auto* kind = f.find<QComboBox>("组合框_回测类型");
    QVERIFY(kind != nullptr);
    QCOMPARE(kind->currentText(), QString("杀号"));
    QCOMPARE(kind->count(), 3);
    // The criteria row fits the window, each control clear of the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget* previous = nullptr;
    for (const char* name :
         {"组合框_回测球色", "组合框_回测类型", "组合框_符号", "编辑框_准确率", "组合框_对错",
          "编辑框_次数", "组合框_最高对错", "组合框_符号1", "编辑框_最高对错", "组合框_方式"}) {
        auto* w = f.find<QWidget>(name);
        const QRect r(w->mapTo(f.page.get(), QPoint(0, 0)), w->size());
        QVERIFY2(r.right() < f.page->width(), name);
        if (previous != nullptr) {
            const QRect p(previous->mapTo(f.page.get(), QPoint(0, 0)), previous->size());
            QVERIFY2(!r.intersects(p), name);
        }
        previous = w;
    }

    f.find<QLineEdit>("编辑框_准确率")->setText("0");
    f.find<QLineEdit>("编辑框_次数")->setText("1");
    f.find<QSpinBox>("数值框_回测期数")->setValue(20);
    kind->setCurrentText("杀尾");
    // Each kind brings its chance accuracy as the threshold.
    QCOMPARE(f.find<QLineEdit>("编辑框_准确率")->text(), QString("50.39"));
    f.find<QLineEdit>("编辑框_准确率")->setText("0");
    f.find<QPushButton>("按钮_策略回测")->click();
    QTRY_VERIFY(f.idle());
    QVERIFY2(f.find<QLabel>("标签_结论")->text().startsWith("按此条件杀尾 20 期：共杀 "),
             qPrintable(f.find<QLabel>("标签_结论")->text()));
    QCOMPARE(f.view("图表_策略回测")->chart()->title(), QString("每期错杀个数"));

    kind->setCurrentText("定胆");
    QCOMPARE(f.find<QLineEdit>("编辑框_准确率")->text(), QString("18.18"));
    f.find<QLineEdit>("编辑框_准确率")->setText("0");
    bool pickWords = false;
    for (const QLabel* label : f.page->findChildren<QLabel*>()) {
        pickWords = pickWords || label->text() == "条公式同选才选，";
    }
    QVERIFY(pickWords);
    f.find<QPushButton>("按钮_策略回测")->click();
    QTRY_VERIFY(f.idle());
    QVERIFY(f.find<QLabel>("标签_结论")->text().startsWith("按此条件定胆 20 期：共选 "));
    QCOMPARE(f.view("图表_策略回测")->chart()->title(), QString("每期选中个数"));

    kind->setCurrentText("杀尾");
    f.find<QComboBox>("组合框_回测球色")->setCurrentIndex(1);
    f.find<QComboBox>("组合框_方式")->setCurrentText("单双");
    f.find<QLineEdit>("编辑框_准确率")->setText("0");
    f.find<QPushButton>("按钮_策略回测")->click();
    QTRY_VERIFY(f.idle());
    QCOMPARE(f.find<QLabel>("标签_结论")->text(), QString::fromUtf8(kTailNeedsNumbers));
    QVERIFY(f.messages.shown.empty());
}

// With a ticket rule the strategy is replayed in money: the verdict in money and a chart of the
// cost, the money won and the money expected by chance, each added up from the oldest target.
void AnalysisPageTest::strategyInMoney() {
    Fixture f;
    QVERIFY(storePrizes(f.database, readPrizeCsv(STRIKEOUT_DATA "/ssq_prizes.csv").value()));
    f.page->findChild<QTabWidget*>()->setCurrentIndex(2);
    f.find<QLineEdit>("编辑框_准确率")->setText("0");
    f.find<QLineEdit>("编辑框_次数")->setText("1");
    f.find<QSpinBox>("数值框_回测期数")->setValue(12);
    auto* rule = f.find<QComboBox>("组合框_投注方式");
    auto* guarantee = f.find<QComboBox>("组合框_旋转矩阵");
    QCOMPARE(rule->currentText(), QString("不买"));
    QVERIFY(!guarantee->isEnabled());
    rule->setCurrentText("旋转矩阵");
    QVERIFY(guarantee->isEnabled());
    guarantee->setCurrentText("中3保3");
    QCOMPARE(f.find<QLineEdit>("编辑框_配号")->text(), QString("1-16"));

    // A blue that is no blue is refused before any work.
    f.find<QLineEdit>("编辑框_配号")->setText("17");
    f.find<QPushButton>("按钮_策略回测")->click();
    QVERIFY(f.idle());
    QVERIFY(f.find<QLabel>("标签_结论")->text().startsWith("配蓝球："));

    f.find<QLineEdit>("编辑框_配号")->setText("3,9");
    f.find<QPushButton>("按钮_策略回测")->click();
    QTRY_VERIFY_WITH_TIMEOUT(f.idle(), 60000);
    QVERIFY2(f.find<QLabel>("标签_结论")->text().startsWith("按此条件杀号 12 期"),
             qPrintable(f.find<QLabel>("标签_结论")->text()));
    auto* verdict = f.find<QLabel>("标签_投注结论");
    QVERIFY(verdict->isVisible());
    QVERIFY2(verdict->text().startsWith("花费 ") &&
                 verdict->text().contains("；随机买同样多注平均中奖 ") &&
                 verdict->text().contains("\n同样的号码遇上随机开奖：90% 的结果在 "),
             qPrintable(verdict->text()));
    ChartView* view = f.view("图表_投注金额");
    QVERIFY(view->isVisible());
    const auto lines = seriesOf<QLineSeries>(view->chart());
    QCOMPARE(lines.size(), 3);
    // Chance's band is shaded at every target.
    const auto band = seriesOf<QAreaSeries>(view->chart());
    QCOMPARE(band.size(), 1);
    QCOMPARE(band[0]->upperSeries()->count(), 12);
    for (const QLineSeries* line : lines) {
        QCOMPARE(line->count(), 12);
        for (int i = 1; i < line->count(); ++i) {
            QVERIFY(line->at(i).y() >= line->at(i - 1).y());  // sums only grow
        }
    }
    // The cost line ends at the cost the verdict names.
    // Money is written with thousands commas.
    const QString cost = verdict->text().section(' ', 1, 1).remove(',');
    QCOMPARE(lines[0]->at(11).y(), cost.toDouble());
    expectReadableAxes(view->chart(), true);
    expectSaved(view);

    // Without a ticket rule the money is gone.
    rule->setCurrentText("不买");
    f.find<QPushButton>("按钮_策略回测")->click();
    QTRY_VERIFY(f.idle());
    QVERIFY(!verdict->isVisible());
    QVERIFY(!view->isVisible());
    QVERIFY(f.messages.shown.empty());
}

// On a 大乐透 database the strategy's tickets are its own: wheels of five front numbers, the back
// numbers 1-12 in pairs and 追加 at 1 元 more a ticket; the chance accuracy is 30/35's.
void AnalysisPageTest::aDaletouStrategyIsReplayedInItsOwnTickets() {
    const std::vector<Draw> real = testing::realDaletouHistory();
    Fixture f({real.begin(), real.begin() + 200}, kDaletou);
    f.page->findChild<QTabWidget*>()->setCurrentIndex(2);
    QCOMPARE(f.find<QLineEdit>("编辑框_准确率")->text(), QString("85.71"));
    auto* guarantee = f.find<QComboBox>("组合框_旋转矩阵");
    QCOMPARE(guarantee->itemText(0), QString("中5保5"));
    QCOMPARE(guarantee->currentText(), QString("中5保4"));
    QCOMPARE(f.find<QLineEdit>("编辑框_配号")->text(), QString("1-12"));
    auto* addOn = f.find<QCheckBox>("复选框_追加");
    QVERIFY(addOn->isVisible());

    f.find<QLineEdit>("编辑框_准确率")->setText("0");
    f.find<QLineEdit>("编辑框_次数")->setText("1");
    f.find<QSpinBox>("数值框_回测期数")->setValue(4);
    f.find<QComboBox>("组合框_投注方式")->setCurrentText("旋转矩阵");
    guarantee->setCurrentText("中3保3");
    f.find<QLineEdit>("编辑框_配号")->setText("3,9");
    auto* verdict = f.find<QLabel>("标签_投注结论");
    // Each target buys the wheel's fronts with the one pair 03 09: 2 元 a ticket, 3 with 追加.
    auto cost = [&] {
        f.find<QPushButton>("按钮_策略回测")->click();
        [[maybe_unused]] const bool done = QTest::qWaitFor([&f] { return f.idle(); }, 60000);
        return verdict->text().startsWith("花费 ")
                   ? verdict->text().section(' ', 1, 1).remove(',').toLongLong()
                   : -1;
    };
    const qint64 plain = cost();
    QVERIFY2(plain > 0, qPrintable(verdict->text()));
    addOn->setChecked(true);
    QCOMPARE(cost() * 2, plain * 3);
    QVERIFY(f.messages.shown.empty());

    // 双色球 has no 追加 to offer.
    Fixture first;
    QVERIFY(first.find<QCheckBox>("复选框_追加")->isHidden());
}

// A full disk from each write point on in turn: the old picture stays byte for byte, nothing is
// left beside it, and the message names the file.
void AnalysisPageTest::aChartIsSavedWholeOrNotAtAll() {
    Fixture f;
    ChartView view(QStringLiteral("图表_测试"), f.services);
    view.resize(300, 200);
    const auto folder = std::filesystem::canonical(testing::makeTempFolder());
    const auto file = folder / "chart.png";
    const std::string old = "an older picture";
    // Over the old picture, with the disk full from point k on (0: never).
    const auto save = [&](long long k) {
        std::ofstream(file, std::ios::binary) << old;
        testing::FullDisk::arm(folder.string(), k);
        QSignalSpy saved(&view, &ChartView::saved);
        view.savePng(QString::fromStdString(file.string()));
        return saved.wait(10000) && saved.first().first().toBool();
    };
    testing::FullDiskGuard guard;
    QVERIFY(save(0));
    const long long points = testing::FullDisk::points();
    QVERIFY(points >= 7);  // the last two, the folder's sync and close, follow the rename
    QVERIFY(!QImage(QString::fromStdString(file.string())).isNull());
    const QString said = QString::fromStdString("无法写入文件 " + file.string() + "：磁盘已满");
    for (long long k = 1; k < points - 1; ++k) {
        f.messages.shown.clear();
        QVERIFY(!save(k));
        testing::FullDisk::disarm();
        QVERIFY(testing::fileContents(file) == old);
        QCOMPARE(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
        QCOMPARE(f.messages.texts(), QStringList{said});
    }
    std::filesystem::remove_all(folder);
}

// The charts of a finished run do not stand beside the verdict of the next one while it works.
void AnalysisPageTest::aNewStrategyRunClearsTheLastCharts() {
    Fixture f;
    f.page->findChild<QTabWidget*>()->setCurrentIndex(2);
    f.find<QLineEdit>("编辑框_准确率")->setText("0");
    f.find<QLineEdit>("编辑框_次数")->setText("1");
    f.find<QSpinBox>("数值框_回测期数")->setValue(12);
    auto* run = f.find<QPushButton>("按钮_策略回测");
    run->click();
    QTRY_VERIFY(f.idle());
    QVERIFY(!f.view("图表_策略回测")->chart()->series().isEmpty());
    f.find<QSpinBox>("数值框_回测期数")->setValue(20);
    run->click();
    // Before the run reports anything, the old chart is gone and the page says it works.
    QVERIFY(f.view("图表_策略回测")->chart()->series().isEmpty());
    QCOMPARE(f.view("图表_策略回测")->chart()->title(), QString("计算中…"));
    QCOMPARE(f.find<QLabel>("标签_结论")->text(), QString("计算中…"));
    QTRY_VERIFY(f.idle());
    QVERIFY(f.find<QLabel>("标签_结论")->text().startsWith("按此条件杀号 20 期"));
}

// 全部组合 with every blue: most targets leave far more than 100,000 tickets. The kill back-test
// is still shown, and the money line names the targets over the cap and the tickets each buys.
void AnalysisPageTest::targetsOverTheCapAreNamedBesideTheKillBacktest() {
    Fixture f;
    QVERIFY(storePrizes(f.database, readPrizeCsv(STRIKEOUT_DATA "/ssq_prizes.csv").value()));
    f.page->findChild<QTabWidget*>()->setCurrentIndex(2);
    f.find<QLineEdit>("编辑框_准确率")->setText("0");
    f.find<QLineEdit>("编辑框_次数")->setText("1");
    f.find<QSpinBox>("数值框_回测期数")->setValue(12);
    f.find<QComboBox>("组合框_投注方式")->setCurrentText("全部组合");
    QCOMPARE(f.find<QLineEdit>("编辑框_配号")->text(), QString("1-16"));
    f.find<QPushButton>("按钮_策略回测")->click();
    QTRY_VERIFY_WITH_TIMEOUT(f.idle(), 60000);
    QVERIFY2(f.find<QLabel>("标签_结论")->text().startsWith("按此条件杀号 12 期"),
             qPrintable(f.find<QLabel>("标签_结论")->text()));
    QVERIFY(!f.view("图表_策略回测")->chart()->series().isEmpty());
    auto* verdict = f.find<QLabel>("标签_投注结论");
    QVERIFY(verdict->isVisible());
    QVERIFY2(verdict->text().contains(QRegularExpression(
                 "^有 \\d+ 期超过每期上限 100,000 注，没有按钱回测：20\\d{5} 要买 [\\d,]+ 注")),
             qPrintable(verdict->text()));
    QVERIFY2(verdict->text().contains("每期注数：最少 "), qPrintable(verdict->text()));
    QVERIFY(!f.view("图表_投注金额")->isVisible());
    QVERIFY(f.messages.shown.empty());
}

QTEST_MAIN(AnalysisPageTest)
#include "analysis_page_test.moc"

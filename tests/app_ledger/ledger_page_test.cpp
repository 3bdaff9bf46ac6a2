// The 我的投注 page under the offscreen platform, on a real database of real draws: plays typed
// and recorded, judged once their draw is stored, a bad line refused, a play withdrawn, a changed
// row shown when the page opens, the totals and the chart with the band, and controls that do
// not overlap.

#include "app/ledger/ledger_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>

#include "core/db/draw_table.h"
#include "core/db/history_csv.h"
#include "core/db/prize_csv.h"
#include "core/db/prize_table.h"
#include "core/ledger/ledger_store.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/temp_database.h"

using namespace strikeout;

class LedgerPageTest : public QObject {
    Q_OBJECT

private slots:
    void playsAreRecordedAndJudgedOnceTheirDrawIsStored();
    void aBadLineIsRefusedAndAPlayIsWithdrawn();
    void aChangedRowShowsWhenThePageOpens();
    void theAddOnIsOfferedWhereTheGameHasIt();
    void aWithdrawalShowsWithItsMessageAndTheWindowKeepsTurning();
    void theIssueBoxFollowsTheNextUndrawnIssue();
    void aSmallWindowScrollsAndKeepsTheTotalsWhole();
    void noControlsOverlap();
};

namespace {

// The bundled draws up to 2026095, with the bundled prizes; 2026096 (01 04 16 22 26 31 + 04,
// a first prize of 8,348,282 元) comes once plays for it were recorded.
struct Fixture {
    explicit Fixture(const Game& game = kShuangseqiu) : services{database, jobs, messages, {}} {
        services.game = &game;
        std::vector<Draw> draws;
        if (game == kShuangseqiu) {
            for (const Draw& draw : testing::realHistory()) {
                if (draw.issue == "2026096") {
                    last = draw;
                } else {
                    draws.push_back(draw);
                }
            }
        }
        temp = std::make_unique<testing::TempDatabase>(draws, game);
        database.open(temp->path());
    }
    ~Fixture() {
        page.reset();
        jobs.shutdown();
    }
    void open() {
        page = std::make_unique<LedgerPage>(services);
        page->resize(798, 560);
        page->show();
        QVERIFY(QTest::qWaitFor([this] { return !jobs.isBusy(); }));
    }
    // Stores 2026096 and the bundled prizes, as an update would. The plays were recorded now,
    // so the draw is dated after now: recorded after its sales closed, they would count nowhere.
    void drawComes() {
        Draw later = last;
        later.date = "2099-12-31";
        QVERIFY(insertDraw(database, later).ok());
        auto prizes = readPrizeCsv(STRIKEOUT_DATA "/ssq_prizes.csv");
        QVERIFY(prizes.ok());
        QVERIFY(storePrizes(database, *prizes).ok());
        QSignalSpy refreshed(page.get(), &LedgerPage::refreshed);
        page->refresh();
        QVERIFY(refreshed.wait(10000));
    }
    template <class T>
    T* find(const char* name) const {
        return page->findChild<T*>(QString::fromUtf8(name));
    }
    void record(const char* issue, const char* plays, int multiple = 1) {
        find<QLineEdit>("编辑框_投注期号")->setText(QString::fromUtf8(issue));
        find<QSpinBox>("数值框_倍数")->setValue(multiple);
        find<QPlainTextEdit>("编辑框_投注号码")->setPlainText(QString::fromUtf8(plays));
        QSignalSpy recorded(page.get(), &LedgerPage::recorded);
        QSignalSpy refreshed(page.get(), &LedgerPage::refreshed);
        QTest::mouseClick(find<QPushButton>("按钮_记下"), Qt::LeftButton);
        QVERIFY(recorded.wait(10000));
        if (recorded.front().front().toBool()) {
            QVERIFY(refreshed.count() > 0 || refreshed.wait(10000));
        }
    }
    QString cell(int row, int column) const {
        return find<QTableWidget>("表格_我的投注")->item(row, column)->text();
    }
    QString label(const char* name) const { return find<QLabel>(name)->text(); }

    Draw last;
    std::unique_ptr<testing::TempDatabase> temp;
    Database database;
    JobRunner jobs;
    testing::RecordingMessageSink messages;
    PageServices services;
    std::unique_ptr<LedgerPage> page;
};

}  // namespace

void LedgerPageTest::playsAreRecordedAndJudgedOnceTheirDrawIsStored() {
    Fixture f;
    f.open();
    // The issue offered is the draw after the newest stored one.
    QCOMPARE(f.find<QLineEdit>("编辑框_投注期号")->text(), QStringLiteral("2026096"));
    QCOMPARE(f.label("标签_记录检查"), QStringLiteral("我的投注完好：0 条记录"));
    f.record("2026096", "01 04 16 22 26 31+04\n１，２，３，４，５，６｜７", 2);
    auto* table = f.find<QTableWidget>("表格_我的投注");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(f.cell(0, LedgerPage::kPlay),
             QStringLiteral("01 02 03 04 05 06+07"));  // newest on top
    QCOMPARE(f.cell(0, LedgerPage::kMultiple), QStringLiteral("2"));
    QCOMPARE(f.cell(0, LedgerPage::kOutcome), QStringLiteral("未开奖"));
    QCOMPARE(f.label("标签_我的投注合计"),
             QStringLiteral("全部没有计入合计的投注\n2 条投注未开奖"));

    f.drawComes();
    QCOMPARE(f.cell(1, LedgerPage::kOutcome), QStringLiteral("2 注一等奖 16696564 元"));
    QCOMPARE(f.cell(0, LedgerPage::kOutcome), QStringLiteral("未中奖"));
    const QString totals = f.label("标签_我的投注合计");
    QVERIFY2(totals.startsWith(
                 QStringLiteral("全部 4 注：花费 8 元，中奖 16,696,564 元，净 16,696,556 元")),
             qPrintable(totals));
    QVERIFY2(totals.contains(QStringLiteral("超出运气的常见范围")), qPrintable(totals));
    // The chart: spent, won and the random mean as lines, the band shaded.
    QChart* chart = f.find<QChartView>("图表_我的投注")->chart();
    QCOMPARE(chart->series().size(), 4);
    QVERIFY(qobject_cast<QAreaSeries*>(chart->series().front()) != nullptr);
    // One judged draw is one point: drawn as marks, since a line of one point shows nothing.
    auto* spent = qobject_cast<QLineSeries*>(chart->series()[1]);
    QCOMPARE(spent->count(), 1);
    QVERIFY(spent->pointsVisible());
    // The legend's names differ in their first word, which a narrow legend keeps.
    QSet<QChar> firsts;
    for (const QAbstractSeries* series : chart->series()) {
        firsts.insert(series->name().front());
    }
    QCOMPARE(firsts.size(), chart->series().size());
    // The totals since a chosen draw, named with its date.
    auto* since = f.find<QComboBox>("组合框_合计起始");
    QCOMPARE(since->count(), 2);
    QCOMPARE(since->itemText(1), QStringLiteral("2026096（2099-12-31 开奖）"));
    QSignalSpy refreshed(f.page.get(), &LedgerPage::refreshed);
    since->setCurrentIndex(1);
    emit since->activated(1);
    QVERIFY(refreshed.wait(10000));
    QVERIFY2(f.label("标签_我的投注合计").startsWith(QStringLiteral("自 2026096 期起 4 注")),
             qPrintable(f.label("标签_我的投注合计")));
    QCOMPARE(since->currentIndex(), 1);
}

void LedgerPageTest::aBadLineIsRefusedAndAPlayIsWithdrawn() {
    Fixture f;
    f.open();
    f.record("2026096", "01 04 16 22 26 31+04\n01 04 16 22 26 34+04");
    QCOMPARE(f.messages.texts().size(), 1);
    QVERIFY2(f.messages.texts().front().startsWith(QStringLiteral("第 2 行：")),
             qPrintable(f.messages.texts().front()));
    QCOMPARE(f.find<QTableWidget>("表格_我的投注")->rowCount(), 0);

    f.record("2026096", "01 04 16 22 26 31+04");
    auto* table = f.find<QTableWidget>("表格_我的投注");
    table->setCurrentCell(0, LedgerPage::kPlay);
    QSignalSpy refreshed(f.page.get(), &LedgerPage::refreshed);
    QTest::mouseClick(f.find<QPushButton>("按钮_撤回"), Qt::LeftButton);
    QVERIFY(refreshed.wait(10000));
    QCOMPARE(f.cell(0, LedgerPage::kOutcome), QStringLiteral("已撤回"));
    QCOMPARE(f.label("标签_记录检查"), QStringLiteral("我的投注完好：2 条记录"));
}

void LedgerPageTest::aChangedRowShowsWhenThePageOpens() {
    Fixture f;
    QVERIFY(recordPlays(f.database, "2026096", {{"01 04 16 22 26 31+04", 1, false}},
                        "2026-08-19T08:00:00Z")
                .ok());
    QVERIFY(f.database.execute("DROP TRIGGER ledger_rows_kept_on_update").ok());
    QVERIFY(f.database.execute("UPDATE ledger SET multiple = 50").ok());
    f.open();
    QCOMPARE(f.label("标签_记录检查"),
             QStringLiteral("我的投注有改动的痕迹：\n编号 1 的记录与记下时不同：被改动过"));

    // The last play removed with the head: the rows agree with themselves, not with the copy of
    // the head beside the file.
    Fixture g;
    QVERIFY(recordPlays(g.database, "2026097",
                        {{"01 04 16 22 26 31+04", 1, false}, {"01 04 16 22 26 32+04", 1, false}},
                        "2026-08-19T08:00:00Z")
                .ok());
    QVERIFY(g.database.execute("DROP TRIGGER ledger_rows_kept_on_delete").ok());
    QVERIFY(g.database.execute("DELETE FROM ledger WHERE id = 2").ok());
    QVERIFY(
        g.database.execute("UPDATE ledger_head SET rows = 1, digest = (SELECT digest FROM ledger)")
            .ok());
    g.open();
    QVERIFY2(g.label("标签_记录检查")
                 .contains(QStringLiteral("记着 2 条记录，数据库里只有 1 条：记录被删除过")),
             qPrintable(g.label("标签_记录检查")));
}

void LedgerPageTest::theAddOnIsOfferedWhereTheGameHasIt() {
    Fixture ssq;
    ssq.open();
    QVERIFY(ssq.find<QCheckBox>("复选框_追加") == nullptr);
    Fixture dlt(kDaletou);
    dlt.open();
    QVERIFY(dlt.find<QCheckBox>("复选框_追加") != nullptr);
    QVERIFY(dlt.find<QPlainTextEdit>("编辑框_投注号码")
                ->placeholderText()
                .contains(QStringLiteral("01 05 12 18 25+03 11")));
}

// About 280 plays in a real file: the withdrawal is written by a job while the window goes on,
// and the row and the counts change with its message. Filling a table of that many rows again
// once took the window's thread seconds.
void LedgerPageTest::aWithdrawalShowsWithItsMessageAndTheWindowKeepsTurning() {
    Fixture f;
    std::vector<PlayToRecord> plays;
    for (int i = 0; i < 140; ++i) {
        plays.push_back(
            {i % 3 == 0 ? "01 02 03 04 05 06 07+01 02" : "01 04 16 22 26 31+04", 1 + i % 5, false});
    }
    QVERIFY(recordPlays(f.database, "2026095", plays, "2026-08-17T08:00:00Z").ok());
    QVERIFY(recordPlays(f.database, "2026096", plays, "2026-08-17T08:00:00Z").ok());
    f.open();
    auto* table = f.find<QTableWidget>("表格_我的投注");
    QCOMPARE(table->rowCount(), 280);
    QVERIFY(f.label("标签_我的投注合计").endsWith(QStringLiteral("\n140 条投注未开奖")));
    table->setCurrentCell(0, LedgerPage::kPlay);  // the newest play, 编号 280

    // The worker is held: whatever the click leaves to a job cannot have happened yet.
    std::promise<void> gate;
    std::shared_future<void> held = gate.get_future().share();
    f.jobs.post(f.page.get(), [held](JobContext&) { held.wait(); });
    QTest::mouseClick(f.find<QPushButton>("按钮_撤回"), Qt::LeftButton);
    {
        Database other;
        QVERIFY(other.open(f.temp->path()));
        QCOMPARE(readLedger(other)->size(), 280U);  // nothing written on the window's thread
    }
    QCOMPARE(f.cell(0, LedgerPage::kOutcome), QStringLiteral("未开奖"));

    QString outcomeAtMessage;
    QString totalsAtMessage;
    QString statusAtMessage;
    connect(f.page.get(), &LedgerPage::recorded, f.page.get(), [&] {
        outcomeAtMessage = f.cell(0, LedgerPage::kOutcome);
        totalsAtMessage = f.label("标签_我的投注合计");
        statusAtMessage = f.messages.lastStatus();
    });
    // The window's longest pause from here on, with a tick every 20 ms.
    QElapsedTimer sinceTick;
    qint64 longestPause = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout,
            [&] { longestPause = std::max(longestPause, sinceTick.restart()); });
    sinceTick.start();
    tick.start(20);
    QSignalSpy recorded(f.page.get(), &LedgerPage::recorded);
    QSignalSpy refreshed(f.page.get(), &LedgerPage::refreshed);
    gate.set_value();
    QVERIFY(recorded.wait(10000));
    QCOMPARE(statusAtMessage, QStringLiteral("编号 280 的一注已撤回"));
    QCOMPARE(outcomeAtMessage, QStringLiteral("已撤回"));
    QVERIFY2(totalsAtMessage.endsWith(QStringLiteral("\n139 条投注未开奖")),
             qPrintable(totalsAtMessage));
    QVERIFY(refreshed.count() > 0 || refreshed.wait(30000));
    QTest::qWait(100);
    QCOMPARE(f.cell(0, LedgerPage::kOutcome), QStringLiteral("已撤回"));
    QVERIFY2(longestPause < 2000, qPrintable(QString::number(longestPause)));
}

// The box offers the next undrawn issue and moves on when a draw comes; it reads full-width
// digits; a play for a drawn issue is recorded only once the player says so.
void LedgerPageTest::theIssueBoxFollowsTheNextUndrawnIssue() {
    Fixture f;
    f.open();
    auto* box = f.find<QLineEdit>("编辑框_投注期号");
    QCOMPARE(box->text(), QStringLiteral("2026096"));
    QVERIFY(insertDraw(f.database, f.last).ok());
    QSignalSpy refreshed(f.page.get(), &LedgerPage::refreshed);
    f.page->refresh();  // as the draws page's drawsChanged makes it
    QVERIFY(refreshed.wait(10000));
    QCOMPARE(box->text(), QStringLiteral("2026097"));

    f.record("２０２６０９７", "01 02 03 04 05 06+07");
    QCOMPARE(f.cell(0, LedgerPage::kIssue), QStringLiteral("2026097"));

    f.messages.shown.clear();
    f.messages.answerOk = false;
    f.record("2026096", "01 02 03 04 05 06+07");
    QCOMPARE(f.messages.texts(),
             QStringList{QStringLiteral("第 2026096 期已经开奖：现在记下的投注只留作备查，"
                                        "不计入任何合计。仍要记下吗？")});
    QCOMPARE(f.find<QTableWidget>("表格_我的投注")->rowCount(), 1);
    f.messages.answerOk = true;
    f.record("2026096", "01 02 03 04 05 06+07");
    QCOMPARE(f.find<QTableWidget>("表格_我的投注")->rowCount(), 2);
    QVERIFY(f.cell(0, LedgerPage::kOutcome).endsWith(QStringLiteral("开奖后录入，不计入")));

    f.record("2026000", "01 02 03 04 05 06+07");
    QVERIFY2(f.messages.texts().back().startsWith(QStringLiteral("期号 2026000 没有一期可买")),
             qPrintable(f.messages.texts().back()));
}

// A 1366×768 screen at 200 % leaves the page about 683×300: it scrolls, and the totals keep
// every line.
void LedgerPageTest::aSmallWindowScrollsAndKeepsTheTotalsWhole() {
    Fixture f;
    f.open();
    f.record("2026096", "01 04 16 22 26 31+04\n01 02 03 04 05 06+07");
    f.drawComes();
    f.page->resize(683, 300);
    QTest::qWait(50);
    auto* totals = f.find<QLabel>("标签_我的投注合计");
    QVERIFY(totals->text().count(QLatin1Char('\n')) >= 1);
    QVERIFY2(totals->height() >= totals->heightForWidth(totals->width()),
             qPrintable(QStringLiteral("%1 < %2")
                            .arg(totals->height())
                            .arg(totals->heightForWidth(totals->width()))));
    QVERIFY(f.find<QTableWidget>("表格_我的投注")->height() >= 100);
}

void LedgerPageTest::noControlsOverlap() {
    Fixture f;
    f.open();
    const QWidget* content = f.find<QWidget>("区域_我的投注");
    const auto children = content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QWidget* a : children) {
        if (!a->isVisible() || a->isWindow()) {
            continue;
        }
        QVERIFY2(content->rect().contains(a->geometry()), qPrintable(a->objectName() + " outside"));
        for (const QWidget* b : children) {
            if (a != b && b->isVisible() && !b->isWindow()) {
                QVERIFY2(!a->geometry().intersects(b->geometry()),
                         qPrintable(a->objectName() + " / " + b->objectName()));
            }
        }
    }
}

QTEST_MAIN(LedgerPageTest)
#include "ledger_page_test.moc"

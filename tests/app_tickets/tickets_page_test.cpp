// The 投注 page under the offscreen platform, on a real database of real draws: from the pool to
// a saved ticket file, the filters' two shares and verdict, a wheel built, proved and listed, a
// stop during a long wheel search, and controls that do not overlap.

#include "app/tickets/tickets_page.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include <QtCharts/QChart>
#include <QtCharts/QScatterSeries>

#include "app/analysis/chart_view.h"
#include "core/common/number_text.h"
#include "core/common/utf8_path.h"
#include "core/db/draw_table.h"
#include "core/db/history_csv.h"
#include "core/db/prize_csv.h"
#include "core/db/prize_table.h"
#include "core/history/draw_history.h"
#include "core/tickets/filter_truth.h"
#include "core/tickets/wheel.h"
#include "core/tickets/wheel_check.h"
#include "tests/support/full_disk.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/temp_database.h"

using namespace strikeout;

// Drives the tickets page through its object-named widgets as a user would, then waits on the
// page's signals (ticketsShown, sharesShown, saved, fileOpened, ticketsChecked), because
// generating, share computing, saving, opening and checking all finish later as jobs. Each test
// builds a Fixture that opens a database, shows the page at a fixed size and waits for the job
// runner to go idle. It then sets the pool, bankers, wheel and filter rows, clicks buttons and
// compares labels, listed lines and the recorded messages with exact texts. Where possible the
// page's answer is proved again with core functions (readTicketFile, filterTruth, checkWheel)
// instead of being trusted as shown.
class TicketsPageTest : public QObject {
    Q_OBJECT

private slots:
    void fromThePoolToASavedFile();
    void thePoolIsFilledWithWhatTheResultsLeave();
    void filtersShowTheirSharesAndTheVerdict();
    void aBadFilterRowIsRefused();
    void aWheelIsBuiltProvedAndListed();
    void aWheelWithBankersHoldsThemOnEveryTicket();
    void aStopDuringALongWheelKeepsAProvedWheel();
    void noControlsOverlap();
    void aNewRunClearsTheLastTickets();
    void aTicketFileIsOpenedAndCheckedAtAChosenDraw();
    void aFileOfMultipleAndBankerPlaysIsListedAndChecked();
    void moneyIsGroupedAndAGreyedSaveSaysWhy();
    void aDaletouDatabaseMakesFivePlusTwoTickets();
};

namespace {

// A database of the game in `path` holding its bundled history.
void makeDatabaseOf(const Game& game, const std::string& path) {
    // QVERIFY returns from this helper only, so a failure here is recorded but the calling
    // constructor still goes on to open the path.
    Database made;
    QVERIFY(made.create(path, game).ok());
    auto draws = readHistoryCsv(STRIKEOUT_DATA "/" + std::string(game.historyFile), game);
    QVERIFY(draws.ok());
    // The draws are inserted in the reverse of the order the CSV reader returned them.
    QVERIFY(insertDraws(made, std::vector<Draw>(draws->rbegin(), draws->rend())).ok());
}

// Owns everything one test needs; members are built in declaration order, so the database, runner
// and message sink exist before services refers to them, and the page is built last and destroyed
// first.
struct Fixture {
    // 双色球 on its real draws, or another game on its bundled history.
    explicit Fixture(const Game& game = kShuangseqiu)
        : temp(game == kShuangseqiu ? testing::realHistory() : std::vector<Draw>{}),
          services{database, jobs, messages, {}} {
        // 双色球 uses the temp database already filled with real history; any other game gets a fresh
        // file in the same temp folder, made and filled by makeDatabaseOf.
        std::string path = temp.path();
        if (!(game == kShuangseqiu)) {
            path = (temp.folder() / "other.db").string();
            makeDatabaseOf(game, path);
        }
        database.open(path);
        page = std::make_unique<TicketsPage>(services);
        // The layout test checks overlaps at this size, and the ticket-file test later narrows it
        // to force the summary to wrap.
        page->resize(798, 560);
        page->show();
        // The draws to check tickets against are listed first.
        [[maybe_unused]] const bool listed = QTest::qWaitFor([this] { return !jobs.isBusy(); });
    }
    // The page is dropped while the runner still exists, then the runner is shut down before the
    // database and temp files are destroyed as members.
    ~Fixture() {
        page.reset();
        jobs.shutdown();
    }
    template <class T>
    T* find(const char* name) const {
        // Returns null for a name that is not found, and every helper dereferences the result, so
        // a renamed widget shows up as a crash rather than a failed check.
        return page->findChild<T*>(QString::fromUtf8(name));
    }
    void click(const char* name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    // Both boxes take range text such as "1-8" and comma lists; an empty blue text means no blue
    // is chosen.
    void pool(const char* reds, const char* blues) {
        find<QLineEdit>("编辑框_红球")->setText(QString::fromUtf8(reds));
        find<QLineEdit>("编辑框_蓝球")->setText(QString::fromUtf8(blues));
    }
    void wheel(const char* name, int seconds) {
        auto* box = find<QComboBox>("组合框_旋转矩阵");
        box->setCurrentIndex(box->findText(QString::fromUtf8(name)));
        // Rules out both a name not in the list (-1) and the first entry, so a real wheel is
        // selected.
        QVERIFY(box->currentIndex() > 0);
        find<QSpinBox>("数值框_搜索秒数")->setValue(seconds);
    }
    // Ticks the filter row of this statistic with its range.
    void filter(int row, const char* least, const char* most) {
        auto* table = find<QTableWidget>("表格_缩水条件");
        // Rows are fixed per statistic, so tests pass the row number; ticking the statistic cell
        // is what makes the row take part.
        table->item(row, TicketsPage::kStatistic)->setCheckState(Qt::Checked);
        table->item(row, TicketsPage::kLeast)->setText(QString::fromUtf8(least));
        table->item(row, TicketsPage::kMost)->setText(QString::fromUtf8(most));
    }
    QString cell(int row, int column) const {
        return find<QTableWidget>("表格_缩水条件")->item(row, column)->text();
    }
    QString label(const char* name) const { return find<QLabel>(name)->text(); }
    QStringList listed() const {
        // Empty lines are skipped so a trailing newline does not count as a ticket.
        return find<QPlainTextEdit>("编辑框_注单")->toPlainText().split('\n', Qt::SkipEmptyParts);
    }

    testing::TempDatabase temp;
    Database database;
    JobRunner jobs;
    testing::RecordingMessageSink messages;
    PageServices services;
    std::unique_ptr<TicketsPage> page;
};

// Builds the six reds of every stored draw from a fresh cache, giving the expected shares an input
// independent of the page.
std::vector<std::array<int, 6>> storedReds(Database& db) {
    DrawHistoryCache cache;
    const auto history = cache.get(db);
    std::vector<std::array<int, 6>> reds;
    for (std::size_t i = 0; i < (*history)->size(); ++i) {
        reds.push_back((*history)->reds(i));
    }
    return reds;
}

}  // namespace

void TicketsPageTest::fromThePoolToASavedFile() {
    Fixture f;
    f.pool("1-8", "3,7");
    // The spy is made before the click so a quickly finished job's signal is not missed.
    QSignalSpy shown(f.page.get(), &TicketsPage::ticketsShown);
    f.click("按钮_生成注单");
    QVERIFY(shown.wait(10000));
    // The full combination: C(8,6) red sets, each with both blues, 2 元 a ticket.
    QCOMPARE(f.label("标签_注数"), QString("共 56 注，112 元"));
    const QStringList lines = f.listed();
    QCOMPARE(lines.size(), 56);
    QCOMPARE(lines.first(), QString("01 02 03 04 05 06+03"));
    QCOMPARE(lines.last(), QString("03 04 05 06 07 08+07"));
    f.click("按钮_复制");
    // The copy button puts exactly the listed lines on the clipboard.
    QCOMPARE(QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts), lines);

    const auto folder = testing::makeTempFolder();
    // The path goes through pathFromUtf8 and utf8FromPath so the Chinese file name survives on
    // every platform.
    const QString file = QString::fromStdString(utf8FromPath(folder / pathFromUtf8("注单.txt")));
    QSignalSpy saved(f.page.get(), &TicketsPage::saved);
    f.page->saveTo(file);
    QVERIFY(saved.wait(10000));
    // The saved signal carries whether the write succeeded.
    QCOMPARE(saved.first().first().toBool(), true);
    const auto read = readTicketFile(file.toStdString());
    QVERIFY2(read.ok(), read.ok() ? "" : read.error().c_str());
    // Reading the file back with the core reader must give exactly the page's tickets.
    QCOMPARE(*read, f.page->tickets());

    // On a read-only file system: said in Chinese, naming the file, which stays as it was.
    QVERIFY(f.messages.shown.empty());
    saved.clear();
    testing::FullDiskGuard guard;
    // From here on, writes under the resolved temp folder fail with EROFS until the guard goes out
    // of scope.
    testing::FullDisk::arm(std::filesystem::canonical(folder).string(), 1, EROFS);
    f.page->saveTo(file);
    QVERIFY(saved.wait(10000));
    QCOMPARE(saved.first().first().toBool(), false);
    QCOMPARE(f.messages.texts(), QStringList{"无法写入文件 " + file + "：只读文件系统"});
    QCOMPARE(f.messages.shown[0].icon, MessageIcon::Error);
    // The failed save leaves the earlier file whole: it still reads back as the same tickets.
    QCOMPARE(*readTicketFile(file.toStdString()), f.page->tickets());
    std::filesystem::remove_all(folder);
}

void TicketsPageTest::thePoolIsFilledWithWhatTheResultsLeave() {
    Fixture f;
    // Each source is a function returning a page's result text; entries are killed numbers, 尾n
    // kills every number ending in n, and 胆n is a pick.
    f.page->setResultSources([] { return QString("1,2,尾3,胆4,2,"); },
                             [] { return QString("5,胆7,16,"); });
    f.click("按钮_填入计算结果");
    // Red: 1, 2 and every red ending in 3 are killed; a pick kills nothing.
    QCOMPARE(f.find<QLineEdit>("编辑框_红球")->text(),
             QString("4,5,6,7,8,9,10,11,12,14,15,16,17,18,19,20,21,22,24,25,26,27,28,29,30,31,32"));
    // Blue 1..16 minus 5 and 16 leaves 14 numbers; 7 stays because it is a pick.
    QCOMPARE(f.find<QLineEdit>("编辑框_蓝球")->text(),
             QString("1,2,3,4,6,7,8,9,10,11,12,13,14,15"));

    Fixture empty;
    // With no sources set at all, nothing is filled and one message says both pages have no
    // results.
    empty.click("按钮_填入计算结果");
    QCOMPARE(empty.messages.texts(), QStringList{"红球页和蓝球页还没有计算结果"});

    // 大乐透: what the kills leave of its front 1..35 and back 1..12, in its words.
    Fixture daletou(kDaletou);
    daletou.page->setResultSources([] { return QString("1,2,尾3,34,"); },
                                   [] { return QString("12,尾1,"); });
    daletou.click("按钮_填入计算结果");
    // Front 1..35 minus 1, 2, 3, 13, 23, 33 and 34 leaves 28; back 1..12 minus 12, 1 and 11 leaves
    // 2..10.
    QCOMPARE(daletou.find<QLineEdit>("编辑框_红球")->text(),
             QString("4,5,6,7,8,9,10,11,12,14,15,16,17,18,19,20,21,22,24,25,26,27,28,29,30,31,"
                     "32,35"));
    QCOMPARE(daletou.find<QLineEdit>("编辑框_蓝球")->text(), QString("2,3,4,5,6,7,8,9,10"));
    QCOMPARE(daletou.find<QPushButton>("按钮_填入计算结果")->toolTip(),
             QString("前区页和后区页的计算结果没有杀掉的号码"));
    // Empty functions are treated the same as no results.
    daletou.page->setResultSources({}, {});
    daletou.click("按钮_填入计算结果");
    QCOMPARE(daletou.messages.texts(), QStringList{"前区页和后区页还没有计算结果"});

    // Every blue killed leaves the box empty, and says so.
    Fixture allKilled;
    // Every tail from 0 to 9 kills all blues; the blue box is emptied even though it held 3, while
    // reds are still filled.
    allKilled.page->setResultSources(
        [] { return QString("1,"); },
        [] { return QString("尾1,尾2,尾3,尾4,尾5,尾6,尾7,尾8,尾9,尾0,"); });
    allKilled.find<QLineEdit>("编辑框_蓝球")->setText("3");
    allKilled.click("按钮_填入计算结果");
    QCOMPARE(allKilled.find<QLineEdit>("编辑框_蓝球")->text(), QString());
    QVERIFY(!allKilled.find<QLineEdit>("编辑框_红球")->text().isEmpty());
    QCOMPARE(allKilled.messages.texts(), QStringList{"计算结果杀掉了全部蓝球，蓝球没有填入"});
}

void TicketsPageTest::filtersShowTheirSharesAndTheVerdict() {
    Fixture f;
    f.filter(0, "80", "120");  // 和值
    f.filter(4, "2", "4");     // 奇数个数
    QSignalSpy shown(f.page.get(), &TicketsPage::sharesShown);
    f.click("按钮_计算占比");
    QVERIFY(shown.wait(20000));
    QVERIFY(f.messages.shown.empty());

    // The same two ranges as text, so the expected shares come from filterTruth over the stored
    // reds, not from the page.
    const std::vector<RedFilter> filters = {*parseRedFilter("和值=80-120"),
                                            *parseRedFilter("奇数个数=2-4")};
    const FilterTruth truth = filterTruth(filters, storedReds(f.database));
    // Guards that the share of draws is taken over a real history and not a handful of rows.
    QVERIFY(truth.togetherOfDraws.of > 1000);
    QCOMPARE(f.cell(0, TicketsPage::kShareOfAll),
             QString::fromStdString(percentText(truth.filters[0].ofAll.fraction())));
    QCOMPARE(f.cell(0, TicketsPage::kShareOfDraws),
             QString::fromStdString(percentText(truth.filters[0].ofDraws.fraction())));
    QCOMPARE(f.cell(4, TicketsPage::kShareOfAll),
             QString::fromStdString(percentText(truth.filters[1].ofAll.fraction())));
    QVERIFY(f.cell(1, TicketsPage::kShareOfAll).isEmpty());  // an unticked row shows nothing
    QCOMPARE(f.label("标签_缩水结论"), QString::fromStdString(truth.verdictLine));
    QVERIFY(f.label("标签_缩水结论").startsWith("这些条件保留了 "));

    // The chart: one point per filter and one for all together.
    QChart* chart = f.find<ChartView>("图表_缩水")->chart();
    int points = 0;
    for (QAbstractSeries* series : chart->series()) {
        if (auto* scatter = qobject_cast<QScatterSeries*>(series)) {
            points += static_cast<int>(scatter->count());
        }
    }
    // Two ticked filters give two points and their combination gives the third.
    QCOMPARE(points, 3);

    // Unticking a filter takes away the shares, the verdict and the chart worked out for the old
    // filters.
    f.find<QTableWidget>("表格_缩水条件")
        ->item(4, TicketsPage::kStatistic)
        ->setCheckState(Qt::Unchecked);
    // Unticking row 4 also clears row 0, since shares worked out together no longer match the
    // filters now ticked.
    for (int row : {0, 4}) {
        QVERIFY(f.cell(row, TicketsPage::kShareOfAll).isEmpty());
        QVERIFY(f.cell(row, TicketsPage::kShareOfDraws).isEmpty());
    }
    QCOMPARE(f.label("标签_缩水结论"), QString("缩水条件已改动，请重新计算占比"));
    QVERIFY(f.find<ChartView>("图表_缩水")->chart()->series().isEmpty());

    // A range changed while the shares are being worked out: the late answer is not shown.
    f.click("按钮_计算占比");
    f.find<QTableWidget>("表格_缩水条件")->item(0, TicketsPage::kMost)->setText("100");
    QVERIFY(shown.wait(20000));
    QVERIFY(f.cell(0, TicketsPage::kShareOfAll).isEmpty());
    QCOMPARE(f.label("标签_缩水结论"), QString("缩水条件已改动，请重新计算占比"));
}

void TicketsPageTest::aBadFilterRowIsRefused() {
    Fixture f;
    f.pool("1-8", "");
    // Row 2 (AC) gets a least value that is not a number.
    f.filter(2, "abc", "5");  // AC
    f.click("按钮_计算占比");
    f.click("按钮_生成注单");
    // Each click is refused with one error message, and neither starts a job.
    QCOMPARE(f.messages.shown.size(), std::size_t{2});
    QCOMPARE(f.messages.shown[0].icon, MessageIcon::Error);
    QVERIFY(!f.jobs.isBusy());

    f.messages.shown.clear();
    // A pool of three reds cannot make a six-red ticket, so generating gives one message.
    f.pool("1,2,3", "");
    f.click("按钮_生成注单");
    QCOMPARE(f.messages.shown.size(), std::size_t{1});  // fewer than six reds
}

void TicketsPageTest::aWheelIsBuiltProvedAndListed() {
    Fixture f;
    f.pool("1-10", "");
    // 中5保5 over ten reds with a 20-second search limit.
    f.wheel("中5保5", 20);
    QSignalSpy shown(f.page.get(), &TicketsPage::ticketsShown);
    f.click("按钮_生成注单");
    QVERIFY(shown.wait(60000));
    const QString info = f.label("标签_旋转矩阵");
    QVERIFY2(info.contains("已验证"), qPrintable(info));
    // A covering C(10,6,5): the Schönheim bound and the size on record.
    QVERIFY2(info.contains("下界 44，记录 50"), qPrintable(info));
    // No blue chosen: the red sets, neither saved nor priced as tickets.
    const auto& tickets = f.page->tickets();
    QVERIFY(!tickets.empty());
    QCOMPARE(f.listed().size(), static_cast<qsizetype>(tickets.size()));
    // No wheel can be smaller than the bound of 44 stated in the label.
    QVERIFY(tickets.size() >= 44);
    QVERIFY(info.startsWith(QString("中5保5：%1 注").arg(tickets.size())));
    // Without a blue the red sets can be copied but not saved.
    QVERIFY(!f.find<QPushButton>("按钮_保存")->isEnabled());
    QVERIFY(f.find<QPushButton>("按钮_复制")->isEnabled());

    // What is listed is a wheel: proved again here from the listed tickets alone.
    WheelTask task;
    task.numbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    task.guarantee = Guarantee{5, 5};
    std::vector<NumberSet> sets;
    for (const Ticket& ticket : tickets) {
        sets.push_back(setOf({ticket.reds.begin(), ticket.reds.end()}));
    }
    const WheelCheck check = checkWheel(task, sets);
    QVERIFY(check.holds);
    // C(10,5) = 252 possible five-number draws from the ten, each checked to be covered.
    QCOMPARE(check.cases, std::int64_t{252});
}

void TicketsPageTest::aWheelWithBankersHoldsThemOnEveryTicket() {
    Fixture f;
    f.pool("3-12", "7");
    f.find<QLineEdit>("编辑框_胆码")->setText("1,2");
    // Bankers want a wheel.
    f.click("按钮_生成注单");
    QCOMPARE(f.messages.texts(), QStringList{QString::fromStdString(bankersNeedAWheelText())});
    f.wheel("中4保3", 20);
    // A banker also among the reds is named as the play-text reader names it.
    f.messages.shown.clear();
    // 3 is both a banker and inside the pool 3-12, which is refused.
    f.find<QLineEdit>("编辑框_胆码")->setText("1,3");
    f.click("按钮_生成注单");
    QCOMPARE(f.messages.texts(), QStringList{"红球 03 既是胆码又是拖码"});
    f.find<QLineEdit>("编辑框_胆码")->setText("1,2");
    QSignalSpy shown(f.page.get(), &TicketsPage::ticketsShown);
    f.click("按钮_生成注单");
    QVERIFY(shown.wait(60000));
    const QString info = f.label("标签_旋转矩阵");
    QVERIFY2(info.contains("中4保3：胆码 01 02 每注都有；所选 10 个号码中开出 4 个红球时"),
             qPrintable(info));
    const QStringList lines = f.listed();
    QVERIFY(!lines.isEmpty());
    for (const QString& line : lines) {
        // Every ticket carries both bankers first and the single blue 07 last.
        QVERIFY2(line.startsWith("01 02 ") && line.endsWith("+07"), qPrintable(line));
    }
    // Proved again here over the ten numbers wheeled, from the listed tickets alone.
    WheelTask task;
    task.numbers = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    task.guarantee = Guarantee{4, 3};
    task.bankers = setOf({1, 2});
    std::vector<NumberSet> sets;
    for (const Ticket& ticket : f.page->tickets()) {
        sets.push_back(setOf({ticket.reds.begin(), ticket.reds.end()}));
    }
    const WheelCheck check = checkWheel(task, sets);
    QVERIFY2(check.holds, checkText(check).c_str());
    // C(10,4) = 210 ways for four of the ten wheeled numbers to be drawn.
    QCOMPARE(check.cases, std::int64_t{210});
}

void TicketsPageTest::aStopDuringALongWheelKeepsAProvedWheel() {
    Fixture f;
    f.pool("1-20", "1");
    // A 600-second limit makes sure the search is still running when stop is clicked.
    f.wheel("中6保5", 600);
    QSignalSpy shown(f.page.get(), &TicketsPage::ticketsShown);
    f.click("按钮_生成注单");
    // Right after the click the job is running: stop is enabled and generate is greyed.
    QVERIFY(f.find<QPushButton>("按钮_停止")->isEnabled());
    QVERIFY(!f.find<QPushButton>("按钮_生成注单")->isEnabled());
    // Waits until the search reports progress, so the stop comes mid-search.
    QTRY_VERIFY_WITH_TIMEOUT(f.label("标签_旋转矩阵").startsWith("搜索中"), 60000);
    QVERIFY(f.find<QProgressBar>("进度条_旋转矩阵")->isVisible());
    f.click("按钮_停止");
    QVERIFY(shown.wait(60000));
    const QString info = f.label("标签_旋转矩阵");
    QVERIFY2(info.contains("已停止") && info.contains("已验证"), qPrintable(info));
    QVERIFY(f.find<QPushButton>("按钮_生成注单")->isEnabled());
    QVERIFY(!f.find<QPushButton>("按钮_停止")->isEnabled());
    QVERIFY(f.find<QProgressBar>("进度条_旋转矩阵")->isHidden());
    const auto count = static_cast<qsizetype>(f.page->tickets().size());
    QCOMPARE(f.listed().size(), count);
    // Each ticket costs 2 元, and both counts are grouped with thousands separators.
    QCOMPARE(f.label("标签_注数"), QString::fromStdString("共 " + groupedInteger(count) + " 注，" +
                                                          groupedInteger(2 * count) + " 元"));
    QVERIFY(f.find<QPushButton>("按钮_保存")->isEnabled());
}

void TicketsPageTest::noControlsOverlap() {
    Fixture f;
    // Lets the shown page finish laying out before geometries are read.
    QTest::qWait(50);
    // The page's controls, and those of the filter part beside the chart.
    const auto direct = [](const QWidget* parent) {
        return parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    };
    std::vector<const QWidget*> parents{f.page.get()};
    for (const QWidget* w : direct(f.page.get())) {
        // A splitter's parts that have their own layout are checked as parents too; its handles
        // are skipped.
        if (w->inherits("QSplitter")) {
            for (const QWidget* part : direct(w)) {
                if (!part->inherits("QSplitterHandle") && part->layout() != nullptr) {
                    parents.push_back(part);
                }
            }
        }
    }
    for (const QWidget* parent : parents) {
        const auto children = direct(parent);
        for (const QWidget* a : children) {
            // Hidden widgets and separate windows are not placed by the layout and are skipped.
            if (!a->isVisible() || a->isWindow()) {
                continue;
            }
            QVERIFY2(parent->rect().contains(a->geometry()),
                     qPrintable(a->objectName() + " outside"));
            for (const QWidget* b : children) {
                if (a == b || !b->isVisible() || b->isWindow()) {
                    continue;
                }
                // Every pair is checked in both orders, so the failure message names whichever
                // pair meets first.
                QVERIFY2(!a->geometry().intersects(b->geometry()),
                         qPrintable(a->objectName() + " / " + b->objectName()));
            }
        }
    }
}

// The tickets of the last pool do not stay listed while another pool's are worked out.
void TicketsPageTest::aNewRunClearsTheLastTickets() {
    Fixture f;
    f.pool("1-8", "3,7");
    QSignalSpy shown(f.page.get(), &TicketsPage::ticketsShown);
    f.click("按钮_生成注单");
    QVERIFY(shown.wait(10000));
    QCOMPARE(f.listed().size(), 56);
    f.pool("1-7", "3");
    f.click("按钮_生成注单");
    // Right after the second click, before its answer, the old 56 lines are gone and the summary
    // says it is working.
    QVERIFY(f.listed().isEmpty());
    QCOMPARE(f.label("标签_注数"), QString("计算中…"));
    QVERIFY(!f.find<QPushButton>("按钮_保存")->isEnabled());
    QVERIFY(shown.wait(10000));
    // C(7,6) = 7 red sets with one blue.
    QCOMPARE(f.listed().size(), 7);
}

// 2026096 drew 1 4 16 22 26 31 + 4 and paid 8,348,282 元 for grade 1.
void TicketsPageTest::aTicketFileIsOpenedAndCheckedAtAChosenDraw() {
    Fixture f;
    // Prizes are stored so the check can name amounts for the chosen draw.
    QVERIFY(storePrizes(f.database, readPrizeCsv(STRIKEOUT_DATA "/ssq_prizes.csv").value()));
    auto* issue = f.find<QComboBox>("组合框_对奖期号");
    // Waits for the issue list, filled by a job, to hold more than the "不对奖" entry.
    QTRY_VERIFY(issue->count() > 1);
    QCOMPARE(issue->currentText(), QString("不对奖"));
    const auto folder = testing::makeTempFolder();
    const auto write = [&folder](const char* name, const char* text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return QString::fromStdString((folder / name).string());
    };
    const QString good =
        write("注单.txt", "01 04 16 22 26 31+04\r\n02,03,05,22,26,31|04\n07 08 09 10 11 12 04\n");
    QSignalSpy opened(f.page.get(), &TicketsPage::fileOpened);
    f.page->openFile(good);
    QVERIFY(opened.wait(10000));
    QCOMPARE(opened.last().first().toBool(), true);
    QCOMPARE(f.listed(),
             (QStringList{"01 04 16 22 26 31+04", "02 03 05 22 26 31+04", "07 08 09 10 11 12+04"}));
    QVERIFY(f.find<QPushButton>("按钮_保存")->isEnabled());

    QSignalSpy checked(f.page.get(), &TicketsPage::ticketsChecked);
    issue->setCurrentIndex(issue->findText("2026096"));
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a user's
    // choice would.
    emit issue->activated(issue->currentIndex());
    QVERIFY(checked.wait(10000));
    QCOMPARE(f.listed(),
             (QStringList{"01 04 16 22 26 31+04  红球中 6 个，蓝球中：一等奖 8348282 元",
                          "02 03 05 22 26 31+04  红球中 3 个，蓝球中：五等奖 10 元",
                          "07 08 09 10 11 12+04  红球中 0 个，蓝球中：六等奖 5 元"}));
    // Three tickets cost 6 元, and 8,348,282 + 10 + 5 = 8,348,297 元 won.
    QCOMPARE(f.label("标签_注数"), QString("第 2026096 期：3 注，花费 6 元，中奖 8,348,297 元"));
    // The summary shows whole beside the buttons, on more lines when it must.
    auto* summary = f.find<QLabel>("标签_注数");
    // At the narrower width the summary must wrap onto more than one line and still get the height
    // it needs.
    f.page->resize(683, 560);
    QTRY_VERIFY(summary->height() >= summary->heightForWidth(summary->width()));
    QVERIFY(summary->wordWrap());
    QVERIFY(summary->heightForWidth(summary->width()) > summary->fontMetrics().lineSpacing() + 4);

    // A file with a bad line lists nothing of it and names the file and the line.
    const QString bad = write("坏.txt", "01 04 16 22 26 31+04\n01 02 03+04\n");
    f.page->openFile(bad);
    QVERIFY(opened.wait(10000));
    QCOMPARE(opened.last().first().toBool(), false);
    QVERIFY2(f.messages.texts().last().startsWith(bad + "：第 2 行"),
             qPrintable(f.messages.texts().last()));
    // The three tickets from the good file stay listed.
    QCOMPARE(f.listed().size(), 3);
    std::filesystem::remove_all(folder);
}

// The 复式 stands for 7 tickets (6+1 and six 5+1), the 胆拖 for 5 (three 4+1 and two 3+1).
void TicketsPageTest::aFileOfMultipleAndBankerPlaysIsListedAndChecked() {
    Fixture f;
    QVERIFY(storePrizes(f.database, readPrizeCsv(STRIKEOUT_DATA "/ssq_prizes.csv").value()));
    auto* issue = f.find<QComboBox>("组合框_对奖期号");
    QTRY_VERIFY(issue->count() > 1);
    const auto folder = testing::makeTempFolder();
    const std::string path = utf8FromPath(folder / pathFromUtf8("复式.txt"));
    std::ofstream(pathFromUtf8(path), std::ios::binary)
        << "01 04 16 22 26 31 33+04\r\n(01 04)02 03 05 16 22+04\n07 08 09 10 11 12+04\n";
    QSignalSpy opened(f.page.get(), &TicketsPage::fileOpened);
    f.page->openFile(QString::fromStdString(path));
    QVERIFY(opened.wait(10000));
    QCOMPARE(f.listed(), (QStringList{"01 04 16 22 26 31 33+04", "01 04#02 03 05 16 22+04",
                                      "07 08 09 10 11 12+04"}));
    // 7 + 5 + 1 = 13 tickets at 2 元 = 26 元, with the file name shown.
    QCOMPARE(f.label("标签_注数"), QString("共 13 注，26 元（读自 复式.txt）"));

    QSignalSpy checked(f.page.get(), &TicketsPage::ticketsChecked);
    issue->setCurrentIndex(issue->findText("2026096"));
    emit issue->activated(issue->currentIndex());
    QVERIFY(checked.wait(10000));
    QCOMPARE(
        f.listed(),
        (QStringList{"01 04 16 22 26 31 33+04  复式 7 注，红球中 6 个，蓝球中：一等奖 1 注，三等奖 "
                     "6 注，共 8366282 元",
                     "01 04#02 03 05 16 22+04  胆拖 5 注，红球中 4 个，蓝球中：四等奖 3 注，五等奖 "
                     "2 注，共 620 元",
                     "07 08 09 10 11 12+04  红球中 0 个，蓝球中：六等奖 5 元"}));
    // The 复式 wins 8,348,282 + 6 × 3,000 = 8,366,282; the 胆拖 wins 3 × 200 + 2 × 10 = 620; with the
    // 5 元 ticket that totals 8,366,907.
    QCOMPARE(f.label("标签_注数"), QString("第 2026096 期：13 注，花费 26 元，中奖 8,366,907 元"));

    // Saved, the plays are written back as they were read.
    QSignalSpy saved(f.page.get(), &TicketsPage::saved);
    const std::string copy = utf8FromPath(folder / pathFromUtf8("副本.txt"));
    f.page->saveTo(QString::fromStdString(copy));
    QVERIFY(saved.wait(10000));
    // The banker play read as "(01 04)" is written in the "#" form, and every line ends in CRLF.
    QCOMPARE(testing::fileContents(pathFromUtf8(copy)),
             std::string("01 04 16 22 26 31 33+04\r\n01 04#02 03 05 16 "
                         "22+04\r\n07 08 09 10 11 12+04\r\n"));
    std::filesystem::remove_all(folder);
}

void TicketsPageTest::moneyIsGroupedAndAGreyedSaveSaysWhy() {
    Fixture f;
    auto* save = f.find<QPushButton>("按钮_保存");
    // Before any tickets the save button is greyed and its tooltip says why.
    QVERIFY(!save->isEnabled());
    QVERIFY(!save->toolTip().isEmpty());
    QSignalSpy shown(f.page.get(), &TicketsPage::ticketsShown);
    // C(14,6) = 3003 red sets, each with two blues.
    f.pool("1-14", "1,2");
    f.click("按钮_生成注单");
    QVERIFY(shown.wait(10000));
    // 3003 × 2 = 6,006 tickets and 12,012 元, grouped.
    QCOMPARE(f.label("标签_注数"), QString("共 6,006 注，12,012 元"));
    QVERIFY(save->isEnabled());
    // A pool without blue greys save again, and the tooltip gives that reason.
    f.pool("1-8", "");
    f.click("按钮_生成注单");
    QVERIFY(shown.wait(10000));
    QVERIFY(!save->isEnabled());
    QVERIFY2(save->toolTip().contains("没有选蓝球"), qPrintable(save->toolTip()));
}

// On a 大乐透 database the page asks for its fronts and backs, offers guarantees up to 中5保5,
// and makes tickets of five and two with the shares over its own fronts.
void TicketsPageTest::aDaletouDatabaseMakesFivePlusTwoTickets() {
    Fixture f(kDaletou);
    QCOMPARE(f.find<QLineEdit>("编辑框_红球")->placeholderText(),
             QString("5–35 个前区号码，如 1,5,12,18,25"));
    auto* guarantees = f.find<QComboBox>("组合框_旋转矩阵");
    // The first entry after index 0 is 中5保5, and a six-number guarantee is not offered for
    // five-number fronts.
    QCOMPARE(guarantees->itemText(1), QString("中5保5"));
    QCOMPARE(guarantees->findText("中6保5"), -1);

    f.pool("1-6", "3,7,11");
    QSignalSpy shown(f.page.get(), &TicketsPage::ticketsShown);
    f.click("按钮_生成注单");
    QVERIFY(shown.wait(10000));
    // C(6,5) fronts, each with the three pairs of backs.
    QCOMPARE(f.label("标签_注数"), QString("共 18 注，36 元"));
    QCOMPARE(f.listed().first(), QString("01 02 03 04 05+03 07"));
    // The third line keeps the first front with the pair 07 11, so back pairs change fastest.
    QCOMPARE(f.listed()[2], QString("01 02 03 04 05+07 11"));

    // Row 10 is 三区 on this game.
    f.filter(10, "4", "5");  // 三区: four or five of 25-35
    QSignalSpy shares(f.page.get(), &TicketsPage::sharesShown);
    f.click("按钮_计算占比");
    QVERIFY(shares.wait(20000));
    // C(11,4) × 24 + C(11,5) = 7,920 + 462 = 8,382 of the C(35,5) = 324,632 fronts have four or
    // five of 25..35.
    QCOMPARE(f.cell(10, TicketsPage::kShareOfAll),
             QString::fromStdString(percentText(8382.0 / 324632.0)));

    f.pool("1-8", "");
    // A two-second search still ends in a proved wheel of fronts.
    f.wheel("中4保4", 2);
    shown.clear();
    f.click("按钮_生成注单");
    QVERIFY(shown.wait(20000));
    QVERIFY2(f.label("标签_旋转矩阵").contains("已验证"), qPrintable(f.label("标签_旋转矩阵")));
    for (const QString& line : f.listed()) {
        // With no backs chosen each line holds just the five front numbers.
        QCOMPARE(line.split(' ').size(), 5);
    }
    QVERIFY(f.label("标签_注数").endsWith("组前区（未选后区）"));
    QVERIFY(f.messages.shown.empty());
}

QTEST_MAIN(TicketsPageTest)
#include "tickets_page_test.moc"

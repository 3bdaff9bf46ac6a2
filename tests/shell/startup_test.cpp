#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

#include "app/jobs/job_failures.h"
#include "app/prediction/prediction_page.h"
#include "app/shell/database_start.h"
#include "app/shell/main_window.h"
#include "app/tickets/tickets_page.h"
#include "core/backtest/backtest.h"
#include "core/common/run_statistics.h"
#include "core/db/draw_table.h"
#include "core/db/query.h"
#include "core/history/draw_history.h"
#include "core/ledger/ledger_store.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/temp_database.h"

using namespace strikeout;

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void pagesAndTabsComeInOrder();
    void everyTabKeepsOneSize();
    void theMainMenuAndTheHelpButtonLeadToTheGuide();
    void pagesRunTheirCreationWork();
    void theDrawPageOpensWithTheFocusOnTheFirstRedBox();
    void withoutADatabaseTheMessageShowsOnceAndAllTabsStay();
    void aFirstStartMakesTheDatabaseInOneClick();
    void theHomePageShowsTheNewestDrawAndFollowsChanges();
    void aDeleteRefillsTheIssueListsAndTheProposedIssue();
    void theFormulaPageFollowsANewDraw();
    void aJobThatThrowsIsShownAndThePagesGoOn();
    void theTicketsListedAreOfferedToTheLedger();
};

namespace {

// Starts as the program does: the database is opened before the window is made, and a failure
// is reported once the window is there.
struct Fixture {
    // `answerOk`: what the user answers to the messages shown while the window starts.
    explicit Fixture(const QString& path, bool answerOk = true)
        : answer(setAnswer(answerOk)),
          services{database, jobs, messages, path},
          databaseOpened(openSharedDatabase(services)),
          window(services, [this](const QUrl& url) { opened << url.toString(); }) {
        reportUnopenedDatabase(services, databaseOpened, &window,
                               [this] { window.rereadDatabase(); });
    }
    ~Fixture() { jobs.shutdown(); }
    bool setAnswer(bool ok) {
        messages.answerOk = ok;
        return ok;
    }

    Database database;
    JobRunner jobs;
    testing::RecordingMessageSink messages;
    bool answer;
    PageServices services;
    Status databaseOpened;
    QStringList opened;
    MainWindow window;
};

}  // namespace

void StartupTest::pagesAndTabsComeInOrder() {
    testing::TempDatabase temp(testing::sampleDraws(3));
    Fixture f(QString::fromStdString(temp.path()));
    const QStringList titles{"球友论坛", "公式管理", "红球计算", "蓝球计算",
                             "投注",     "开奖记录", "分析",     "我的投注"};
    const QStringList pages{"窗口_球友论坛", "窗口_公式管理", "窗口_红球计算", "窗口_蓝球计算",
                            "窗口_投注",     "窗口_开奖记录", "窗口_分析",     "窗口_我的投注"};
    QCOMPARE(f.window.objectName(), QString("窗口_主界面"));
    QCOMPARE(f.window.tabCount(), 8);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(f.window.tabTitle(i), titles[i]);
        auto* page = f.window.findChild<QWidget*>(pages[i]);
        QVERIFY(page != nullptr);
        // Only the frame is black: labels on a page must stay readable.
        QVERIFY(page->palette().color(QPalette::Window) != QColor(Qt::black));
        QCOMPARE(f.window.tabButton(i)->geometry(), QRect(5 + 62 * i, 27, 60, 52));
    }
    QCOMPARE(f.window.selectedTab(), 0);
    QVERIFY(f.window.findChild<QWidget*>("窗口_球友论坛")->isVisible());
    QVERIFY(!f.window.findChild<QWidget*>("窗口_公式管理")->isVisible());
    QVERIFY(f.window.findChild<QWidget*>("彗星网页框1") != nullptr);
    QVERIFY(f.messages.shown.empty());
}

void StartupTest::everyTabKeepsOneSize() {
    testing::TempDatabase temp;
    Fixture f(QString::fromStdString(temp.path()));
    QCOMPARE(f.window.size(), QSize(800, 647));
    f.window.tabButton(2)->click();
    QCOMPARE(f.window.selectedTab(), 2);
    QVERIFY(f.window.findChild<QWidget*>("窗口_红球计算")->isVisible());
    QVERIFY(!f.window.findChild<QWidget*>("窗口_球友论坛")->isVisible());
    f.window.tabButton(2)->click();
    QVERIFY(f.window.tabButton(2)->isChecked());
    for (int tab : {6, 5, 4, 3, 1, 0}) {
        f.window.tabButton(tab)->click();
        QCOMPARE(f.window.size(), QSize(800, 647));
    }
}

void StartupTest::theMainMenuAndTheHelpButtonLeadToTheGuide() {
    testing::TempDatabase temp(testing::sampleDraws(3));
    Fixture f(QString::fromStdString(temp.path()));
    QTRY_VERIFY(!f.jobs.isBusy());
    auto* menu = f.window.findChild<QMenu*>("菜单_主菜单");
    QVERIFY(menu);
    f.window.findChild<QToolButton*>("按钮_主菜单")->click();
    QTRY_VERIFY(menu->isVisible());
    QStringList items;
    for (QAction* action : menu->actions()) {
        items << action->text();
    }
    QCOMPARE(items, (QStringList{"关于", "帮助", "数据库位置"}));
    menu->hide();

    menu->actions()[0]->trigger();
    QCOMPARE(f.messages.shown.back().title, QString("关于 Strikeout"));
    QVERIFY(f.messages.shown.back().text.contains("GPL-3.0-or-later"));
    // No address is given that leads nowhere.
    QVERIFY(!f.messages.shown.back().text.contains("example"));

    // The location, and its folder opened when the user wants it.
    f.messages.answerOk = true;
    menu->actions()[2]->trigger();
    QVERIFY(f.messages.shown.back().text.contains(
        QDir::toNativeSeparators(QString::fromStdString(temp.path()))));
    QCOMPARE(f.opened,
             QStringList{
                 QUrl::fromLocalFile(QString::fromStdString(temp.folder().string())).toString()});

    // 帮助 and ? bring the home page to the front at its guide; nothing opens in a browser.
    auto* box = f.window.findChild<QTextBrowser*>("彗星网页框1");
    QVERIFY(box->toHtml().contains("分析"));
    QVERIFY(box->toHtml().contains("公式挖掘"));
    f.window.tabButton(3)->click();
    f.window.findChild<QToolButton*>("按钮_帮助")->click();
    QCOMPARE(f.window.selectedTab(), 0);
    f.window.tabButton(5)->click();
    menu->actions()[1]->trigger();
    QCOMPARE(f.window.selectedTab(), 0);
    QCOMPARE(f.opened.size(), 1);
}

void StartupTest::pagesRunTheirCreationWork() {
    testing::TempDatabase temp(testing::sampleDraws(12, 2026085));
    Fixture f(QString::fromStdString(temp.path()));
    for (const char* name : {"窗口_红球计算", "窗口_蓝球计算"}) {
        auto* issues = f.window.findChild<QWidget*>(name)->findChild<QComboBox*>("组合框_期号");
        QTRY_COMPARE(issues->count(), 10);
        QCOMPARE(issues->currentIndex(), 0);
        QCOMPARE(issues->currentText(), QString("2026096"));
        QCOMPARE(issues->itemText(9), QString("2026087"));
    }
    auto* page = f.window.findChild<QWidget*>("窗口_开奖记录");
    QTRY_COMPARE(page->findChild<QLineEdit*>("编辑框_期号")->text(), QString("2026097"));
    QCOMPARE(page->findChild<QLineEdit*>("编辑框_开奖日期")->text(),
             QDate::currentDate().toString("yyyy-MM-dd"));
    QVERIFY(!f.window.findChild<QPushButton*>("按钮_验证公式")->isEnabled());
}

void StartupTest::theDrawPageOpensWithTheFocusOnTheFirstRedBox() {
    testing::TempDatabase temp(testing::sampleDraws(3));
    Fixture f(QString::fromStdString(temp.path()));
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    auto* red1 = f.window.findChild<QLineEdit*>("编辑框_红1");
    QVERIFY(!red1->hasFocus());  // typing must not go into a page that is not shown
    f.window.tabButton(5)->click();
    QTRY_VERIFY(red1->hasFocus());
}

void StartupTest::withoutADatabaseTheMessageShowsOnceAndAllTabsStay() {
    auto folder = testing::makeTempFolder();
    Fixture f(QString::fromStdString((folder / "Database1.db").string()), false);
    QCOMPARE(f.messages.shown.size(), std::size_t{1});
    // The offer of a new database, declined.
    // The offer alone, not an error before it.
    QVERIFY(f.messages.shown[0].text.startsWith("还没有数据库文件"));
    QVERIFY(f.messages.shown[0].text.contains(
        QString::fromStdString((folder / "Database1.db").string())));
    QCOMPARE(f.messages.shown[0].buttons, MessageButtons::OkCancel);
    QCOMPARE(f.messages.shown[0].title, QString("操作提示"));
    QCOMPARE(f.messages.shown[0].icon, MessageIcon::Information);
    QCOMPARE(f.window.tabCount(), 8);
    auto* issues =
        f.window.findChild<QWidget*>("窗口_红球计算")->findChild<QComboBox*>("组合框_期号");
    QTRY_VERIFY(!f.jobs.isBusy());
    QCOMPARE(issues->count(), 0);
    QCOMPARE(issues->currentIndex(), -1);
    QCOMPARE(f.window.findChild<QLineEdit*>("编辑框_期号")->text(), QString("1"));
    QVERIFY(!std::filesystem::exists(folder / "Database1.db"));
    QCOMPARE(f.messages.shown.size(), std::size_t{1});
    std::filesystem::remove_all(folder);
}

void StartupTest::aFirstStartMakesTheDatabaseInOneClick() {
    auto folder = testing::makeTempFolder();
    const QString path = QString::fromStdString((folder / "Database1.db").string());
    qputenv("STRIKEOUT_DATA_DIR", STRIKEOUT_DATA);
    Fixture f(path);
    QTRY_VERIFY_WITH_TIMEOUT(f.window.statusText().startsWith("已新建数据库"), 30000);
    QVERIFY2(f.window.statusText().contains(path), qPrintable(f.window.statusText()));
    QVERIFY(std::filesystem::exists(folder / "Database1.db"));
    auto* issues =
        f.window.findChild<QWidget*>("窗口_红球计算")->findChild<QComboBox*>("组合框_期号");
    QTRY_COMPARE(issues->count(), 10);
    auto* proposed = f.window.findChild<QLineEdit*>("编辑框_期号");
    QTRY_COMPARE(proposed->text().toLongLong(), issues->itemText(0).toLongLong() + 1);
    QCOMPARE(f.messages.shown.size(), std::size_t{1});
    Database made;
    QVERIFY(made.open(path.toStdString()));
    const auto newest = readDraws(made, 1).value();
    QCOMPARE(newest.size(), std::size_t{1});
    QVERIFY2(newest[0].drawnOrder.has_value(), "the bundled drawn order is loaded");
    Query prizes(made, "SELECT count(*) FROM prizes");
    const auto row = prizes.next();
    QVERIFY(row && *row);
    QVERIFY2(prizes.integer(0) > 3000, "the bundled prize history is loaded");
    made.close();
    std::filesystem::remove_all(folder);
}

void StartupTest::theHomePageShowsTheNewestDrawAndFollowsChanges() {
    testing::TempDatabase temp(testing::sampleDraws(12, 2026085));
    Fixture f(QString::fromStdString(temp.path()));
    auto* home = f.window.findChild<QTextBrowser*>("彗星网页框1");
    QVERIFY(home != nullptr);
    QTRY_VERIFY(home->toPlainText().contains("2026096"));
    QVERIFY(home->toPlainText().contains("开奖记录 12 期"));
    QVERIFY(!home->toHtml().contains("example"));
    // The guide says what every other page does.
    const QString text = home->toPlainText();
    const QString guide = text.mid(text.indexOf("各页做什么"));
    for (int i = 1; i < f.window.tabCount(); ++i) {
        QVERIFY2(guide.left(guide.indexOf("窗口右上角")).contains(f.window.tabTitle(i)),
                 qPrintable(f.window.tabTitle(i)));
    }
    // The page fills the area between the banner and the status line.
    auto* page = f.window.findChild<QWidget*>("窗口_球友论坛");
    QCOMPARE(QRect(page->mapTo(&f.window, QPoint(0, 0)), page->size()),
             QRect(0, 80, 800, 647 - 80 - 26));
    QCOMPARE(home->geometry().size(), QSize(800, 647 - 80 - 26));
}

void StartupTest::aDeleteRefillsTheIssueListsAndTheProposedIssue() {
    testing::TempDatabase temp(testing::sampleDraws(12, 2026085));
    Fixture f(QString::fromStdString(temp.path()));
    auto* issues =
        f.window.findChild<QWidget*>("窗口_蓝球计算")->findChild<QComboBox*>("组合框_期号");
    QTRY_COMPARE(issues->currentText(), QString("2026096"));
    f.window.tabButton(5)->click();
    f.window.findChild<QPushButton*>("按钮_查看")->click();
    auto* list = f.window.findChild<QTableWidget*>("超级列表框1");
    QTRY_COMPARE(list->rowCount(), 12);
    list->setCurrentCell(0, 1);
    f.window.findChild<QWidget*>("窗口_开奖记录")
        ->findChild<QMenu*>("菜单_操作")
        ->actions()
        .constFirst()
        ->trigger();
    QTRY_VERIFY2(issues->currentText() == "2026095", qPrintable(f.messages.texts().join("/")));
    QCOMPARE(issues->findText("2026096"), -1);
    QTRY_COMPARE(f.window.findChild<QLineEdit*>("编辑框_期号")->text(), QString("2026096"));
    QTRY_COMPARE(list->rowCount(), 11);
}

namespace {

QStringList rowTexts(const QTreeWidget* list, int row) {
    QStringList texts;
    for (int c = 0; c < list->columnCount(); ++c) {
        texts << list->topLevelItem(row)->text(c);
    }
    return texts;
}

}  // namespace

// A draw added: the formula page's tried formula shows its figures over the new draws, as a
// back-test of them gives, and the verified library rows (of the draws before) are cleared.
void StartupTest::theFormulaPageFollowsANewDraw() {
    testing::TempDatabase temp(testing::sampleDraws(12, 2026085));
    Fixture f(QString::fromStdString(temp.path()));
    QTRY_VERIFY(!f.jobs.isBusy());
    auto* formula = f.window.findChild<QLineEdit*>("编辑框_公式");
    auto* tried = f.window.findChild<QTreeWidget*>("超级列表框_单条验证");
    auto* library = f.window.findChild<QTreeWidget*>("超级列表框2");
    formula->setText("红1+1");
    f.window.findChild<QPushButton*>("按钮_验证公式2")->click();
    QTRY_COMPARE(tried->topLevelItemCount(), 1);
    tried->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    library->addTopLevelItem(new QTreeWidgetItem(QStringList{"20", "杀号", "90"}));
    const QStringList before = rowTexts(tried, 0);

    // Any new draw changes the figures: one call more, and the current run grows or ends.
    Draw added;
    added.issue = "2026097";
    added.date = "2020-01-02";
    added.reds = {1, 8, 15, 22, 29, 33};
    added.blue = 1;
    QVERIFY(insertDraw(f.database, added));
    f.window.rereadDatabase();
    QTRY_VERIFY(rowTexts(tried, 0) != before);
    QTRY_VERIFY(!f.jobs.isBusy());
    const auto expected = backtestFormula("红1+1", **loadDrawHistory(f.database));
    QVERIFY(expected);
    QStringList figures{"红1+1", "杀号"};
    for (const std::string& cell : statisticsCells(expected->red)) {
        figures << QString::fromStdString(cell);
    }
    QCOMPARE(rowTexts(tried, 0).mid(0, figures.size()), figures);
    QCOMPARE(tried->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QCOMPARE(library->topLevelItemCount(), 0);
    QCOMPARE(f.messages.lastStatus(),
             QString("开奖记录已改变：验证结果属于原来的开奖记录，已清空，请重新验证"));
}

void StartupTest::aJobThatThrowsIsShownAndThePagesGoOn() {
    testing::TempDatabase temp(testing::sampleDraws(12, 2026085));
    Fixture f(QString::fromStdString(temp.path()));
    auto* red = f.window.findChild<PredictionPage*>("窗口_红球计算");
    auto* issues = red->findChild<QComboBox*>("组合框_期号");
    QTRY_COMPARE(issues->count(), 10);
    issues->clear();
    f.jobs.post(&f.window, [](JobContext&) { throw std::runtime_error("broken"); });
    red->refillIssues();  // runs after the job that threw
    QTRY_VERIFY(!f.jobs.isBusy());
    QCOMPARE(f.messages.texts(), QStringList{jobFailedText("broken")});
    QCOMPARE(f.messages.shown[0].icon, MessageIcon::Error);
    QCOMPARE(issues->count(), 10);
}

// The 投注 page's tickets go to 我的投注's box, to be recorded once the player checks the issue.
void StartupTest::theTicketsListedAreOfferedToTheLedger() {
    testing::TempDatabase temp(testing::sampleDraws(3));
    Fixture f(QString::fromStdString(temp.path()));
    auto* tickets = f.window.findChild<TicketsPage*>("窗口_投注");
    tickets->findChild<QLineEdit*>("编辑框_红球")->setText("1-7");
    tickets->findChild<QLineEdit*>("编辑框_蓝球")->setText("3");
    QSignalSpy shown(tickets, &TicketsPage::ticketsShown);
    tickets->makeTickets();
    QVERIFY(shown.wait(10000));
    auto* offer = tickets->findChild<QPushButton*>("按钮_记入我的投注");
    QVERIFY(offer->isEnabled());
    QTest::mouseClick(offer, Qt::LeftButton);
    QCOMPARE(f.window.tabTitle(f.window.selectedTab()), QString("我的投注"));
    const QString box = f.window.findChild<QPlainTextEdit*>("编辑框_投注号码")->toPlainText();
    QCOMPARE(box.count('\n'), 7);
    QVERIFY2(box.startsWith("01 02 03 04 05 06+03\n"), qPrintable(box));
    // Nothing is recorded before the player says so.
    QVERIFY(readLedger(f.database).value().empty());
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"

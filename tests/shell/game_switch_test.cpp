// The window shows one game at a time: the 游戏 menu closes the open database and opens the
// chosen game's own file, the pages are made again in that game's words and numbers, and the
// choice is kept for the next start.

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/prediction/result_text_box.h"
#include "app/shell/database_start.h"
#include "app/shell/game_choice.h"
#include "app/shell/main_window.h"
#include "core/db/draw_table.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/temp_database.h"

using namespace strikeout;

class GameSwitchTest : public QObject {
    Q_OBJECT

private slots:
    void theMenuOpensTheOtherGamesFileAndThePagesFollow();
    void aDaletouDrawTypedByHandIsStoredFivePlusTwo();
    void theOtherGamesFirstFileIsOfferedFromItsOwnBundledFiles();
    void theGameDoesNotChangeWhileAJobRuns();
    void theLastGameIsRemembered();
    void theComputedKillsAndTheStrategyStayWithTheirGame();
};

namespace {

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The three newest real 大乐透 draws, newest first.
std::vector<Draw> newestDaletouDraws() {
    return {
        Draw{"26093", "2026-08-17", {8, 10, 22, 26, 29, 0}, 3, std::nullopt, 10},
        Draw{"26092", "2026-08-15", {12, 16, 19, 29, 33, 0}, 7, std::nullopt, 9},
        Draw{"26091", "2026-08-12", {3, 4, 7, 12, 32, 0}, 1, std::nullopt, 2},
    };
}

// A folder with both games' default files (双色球's Database1.db, 大乐透's Daletou.db) and the
// program's settings, and the window started on 双色球 as the program starts it.
struct Fixture {
    explicit Fixture(bool withDaletou = true)
        : temp(testing::sampleDraws(3)),
          settings(QString::fromStdString((temp.folder() / "strikeout.ini").string()),
                   QSettings::IniFormat),
          made(makeDaletou(withDaletou)),
          services{database, jobs, messages, QString::fromStdString(temp.path())},
          databaseOpened(openSharedDatabase(services)),
          window(services, [](const QUrl&) {}) {
        window.setGameFiles([this](const Game& game) { return pathOf(game); },
                            [this](const Game& game) { rememberGame(settings, game); });
        reportUnopenedDatabase(services, databaseOpened, &window,
                               [this] { window.rereadDatabase(); });
    }
    ~Fixture() { jobs.shutdown(); }

    QString pathOf(const Game& game) const {
        return QString::fromStdString((temp.folder() / std::string(game.databaseFile)).string());
    }
    bool makeDaletou(bool wanted) {
        if (!wanted) {
            return false;
        }
        Database db;
        const std::string path = pathOf(kDaletou).toStdString();
        return db.create(path, kDaletou) && db.open(path) && insertDraws(db, newestDaletouDraws());
    }
    // Chosen once the pages' first reads have ended (a game never changes under a running job).
    void choose(const Game& game) {
        QTRY_VERIFY(!jobs.isBusy());
        trigger(game);
    }
    void trigger(const Game& game) {
        auto* action =
            window.findChild<QAction*>(QStringLiteral("动作_游戏_") + fromView(game.word));
        QVERIFY(action);
        action->trigger();
    }
    template <class Widget>
    Widget* find(const char* name) {
        return window.findChild<Widget*>(QString::fromUtf8(name));
    }

    testing::TempDatabase temp;
    QSettings settings;
    bool made;
    Database database;
    JobRunner jobs;
    testing::RecordingMessageSink messages;
    PageServices services;
    Status databaseOpened;
    MainWindow window;
};

// The words and boxes of each page, as the game lays them out.
struct GameLook {
    const Game* game;
    QString title, redTab, blueTab, redCaption, blueCaption, button;
    QStringList listColumns;
    QStringList ballBoxes;  // the entry boxes there are
    QStringList noBoxes;    // and those there are not
    QStringList libraryColours;
};

const GameLook kLooks[] = {
    {&kShuangseqiu,
     "Strikeout 双色球杀号公式",
     "红球计算",
     "蓝球计算",
     "红球",
     "蓝球",
     "游戏：双色球 ▾",
     {"开奖日期", "期号", "红1", "红2", "红3", "红4", "红5", "红6", "蓝"},
     {"编辑框_红1", "编辑框_红6", "编辑框_蓝", "编辑框_出6"},
     {"编辑框_蓝2"},
     {"红球", "蓝球"}},
    {&kDaletou,
     "Strikeout 大乐透杀号公式",
     "前区计算",
     "后区计算",
     "前区",
     "后区",
     "游戏：大乐透 ▾",
     {"开奖日期", "期号", "前1", "前2", "前3", "前4", "前5", "后1", "后2"},
     {"编辑框_红1", "编辑框_红5", "编辑框_蓝", "编辑框_蓝2", "编辑框_出5"},
     {"编辑框_红6", "编辑框_出6"},
     {"前区", "后区"}},
};

void checkLook(Fixture& f, const GameLook& look) {
    QCOMPARE(f.window.windowTitle(), look.title);
    // The tabs keep their names; their titles follow the game.
    QCOMPARE(f.find<QToolButton>("标签页_红球计算")->text(), look.redTab);
    QCOMPARE(f.find<QToolButton>("标签页_蓝球计算")->text(), look.blueTab);
    QCOMPARE(f.find<QToolButton>("按钮_游戏")->text(), look.button);
    for (const GameLook& other : kLooks) {
        auto* action =
            f.window.findChild<QAction*>(QStringLiteral("动作_游戏_") + fromView(other.game->word));
        QCOMPARE(action->isChecked(), other.game == look.game);
    }
    QWidget* draws = f.find<QWidget>("窗口_开奖记录");
    QCOMPARE(draws->findChild<QLabel*>("标签3")->text(), look.redCaption);
    QCOMPARE(draws->findChild<QLabel*>("标签5")->text(), look.blueCaption);
    auto* list = draws->findChild<QTableWidget*>("超级列表框1");
    QStringList columns;
    for (int i = 0; i < list->columnCount(); ++i) {
        columns << list->horizontalHeaderItem(i)->text();
    }
    QCOMPARE(columns, look.listColumns);
    for (const QString& box : look.ballBoxes) {
        QVERIFY2(draws->findChild<QLineEdit*>(box), qPrintable(box));
    }
    for (const QString& box : look.noBoxes) {
        QVERIFY2(!draws->findChild<QLineEdit*>(box), qPrintable(box));
    }
    auto* colours = f.find<QComboBox>("组合框_库球色");
    QCOMPARE((QStringList{colours->itemText(0), colours->itemText(1)}), look.libraryColours);
    QCOMPARE(f.window.findChildren<QWidget*>("窗口_开奖记录").size(), 1);
}

}  // namespace

void GameSwitchTest::theMenuOpensTheOtherGamesFileAndThePagesFollow() {
    Fixture f;
    QVERIFY(f.made);
    QVERIFY(f.databaseOpened);
    QTRY_VERIFY(!f.jobs.isBusy());
    checkLook(f, kLooks[0]);

    f.choose(kDaletou);
    QCOMPARE(f.services.databasePath, f.pathOf(kDaletou));
    QVERIFY(f.database.isOpen());
    QCOMPARE(f.database.game(), kDaletou);
    QCOMPARE(f.services.game, &kDaletou);
    checkLook(f, kLooks[1]);
    QVERIFY(f.messages.shown.empty());
    // The pages read the other file: its newest draw, five fronts and two backs.
    auto* home = f.find<QTextBrowser>("彗星网页框1");
    QTRY_VERIFY(home->toPlainText().contains("26093"));
    QVERIFY(home->toPlainText().contains("08 10 22 26 29 + 03 10"));
    QVERIFY(home->toPlainText().contains("游戏：大乐透"));
    QVERIFY(home->toPlainText().contains("前1 到 前5、后1、后2"));
    QTRY_COMPARE(f.find<QLineEdit>("编辑框_期号")->text(), QString("26094"));
    auto* list = f.find<QTableWidget>("超级列表框1");
    f.find<QPushButton>("按钮_查看")->click();
    QTRY_COMPARE(list->rowCount(), 3);
    QStringList newest;
    for (int column = 0; column < list->columnCount(); ++column) {
        newest << list->item(0, column)->text();
    }
    QCOMPARE(newest,
             (QStringList{"2026-08-17", "26093", "08", "10", "22", "26", "29", "03", "10"}));

    f.choose(kShuangseqiu);
    QTRY_VERIFY(!f.jobs.isBusy());
    QCOMPARE(f.services.databasePath, QString::fromStdString(f.temp.path()));
    QCOMPARE(f.database.game(), kShuangseqiu);
    checkLook(f, kLooks[0]);
    QTRY_COMPARE(f.find<QLineEdit>("编辑框_期号")->text(), QString("2020004"));
}

void GameSwitchTest::aDaletouDrawTypedByHandIsStoredFivePlusTwo() {
    Fixture f;
    f.choose(kDaletou);
    QTRY_COMPARE(f.find<QLineEdit>("编辑框_期号")->text(), QString("26094"));
    f.find<QLineEdit>("编辑框_开奖日期")->setText("2026-08-19");
    const char* fronts[] = {"3", "9", "17", "28", "35"};
    for (int k = 0; k < 5; ++k) {
        f.find<QLineEdit>(("编辑框_红" + std::to_string(k + 1)).c_str())->setText(fronts[k]);
    }
    f.find<QLineEdit>("编辑框_蓝")->setText("12");
    f.find<QLineEdit>("编辑框_蓝2")->setText("12");
    f.find<QPushButton>("按钮3")->click();
    QTRY_COMPARE(f.messages.shown.size(), std::size_t{1});
    QCOMPARE(f.messages.shown[0].text, QString("请输入正确信息\n后2 与后1 都是 12，后区不能重复"));

    f.find<QLineEdit>("编辑框_蓝2")->setText("2");
    f.find<QPushButton>("按钮3")->click();
    QTRY_COMPARE(f.messages.shown.size(), std::size_t{2});
    QCOMPARE(f.messages.shown[1].text, QString("添加成功"));
    QTRY_VERIFY(!f.jobs.isBusy());
    const auto stored = readDraws(f.database, 1).value();
    QCOMPARE(stored.size(), std::size_t{1});
    QVERIFY(stored[0] == (Draw{"26094",
                               "2026-08-19",
                               {3, 9, 17, 28, 35, 0},
                               2,
                               std::array<int, 6>{3, 9, 17, 28, 35, 0},
                               12}));  // the back numbers typed 12 2 are stored smallest first
}

void GameSwitchTest::theOtherGamesFirstFileIsOfferedFromItsOwnBundledFiles() {
    qputenv("STRIKEOUT_DATA_DIR", STRIKEOUT_DATA);
    Fixture f(false);
    QTRY_VERIFY(!f.jobs.isBusy());
    f.choose(kDaletou);
    QCOMPARE(f.messages.shown.size(), std::size_t{1});
    QVERIFY2(f.messages.shown[0].text.startsWith("还没有大乐透的数据库文件。"),
             qPrintable(f.messages.shown[0].text));
    QVERIFY(f.messages.shown[0].text.contains(QDir::toNativeSeparators(f.pathOf(kDaletou))));
    checkLook(f, kLooks[1]);
    QTRY_VERIFY_WITH_TIMEOUT(f.window.statusText().startsWith("已新建数据库"), 60000);
    QVERIFY2(f.window.statusText().contains("2933 期开奖记录"), qPrintable(f.window.statusText()));
    QCOMPARE(f.database.game(), kDaletou);
    QTRY_COMPARE(f.find<QLineEdit>("编辑框_期号")->text(), QString("26116"));
}

void GameSwitchTest::theGameDoesNotChangeWhileAJobRuns() {
    Fixture f;
    QTRY_VERIFY(!f.jobs.isBusy());
    std::atomic<bool> release = false;
    f.jobs.post(&f.window, [&release](JobContext&) {
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    f.trigger(kDaletou);
    release = true;
    QCOMPARE(f.messages.shown.size(), std::size_t{1});
    QCOMPARE(f.messages.shown[0].text, QString("正在进行的工作结束后才能切换游戏"));
    QCOMPARE(f.services.databasePath, QString::fromStdString(f.temp.path()));
    checkLook(f, kLooks[0]);
    QVERIFY(!f.settings.contains("game"));
}

void GameSwitchTest::theLastGameIsRemembered() {
    {
        Fixture f;
        QCOMPARE(rememberedGame(f.settings), kShuangseqiu);  // a fresh start
        f.choose(kDaletou);
        QCOMPARE(rememberedGame(f.settings), kDaletou);
        QSettings again(f.settings.fileName(), QSettings::IniFormat);
        QCOMPARE(rememberedGame(again), kDaletou);
        f.choose(kShuangseqiu);
        QCOMPARE(rememberedGame(QSettings(f.settings.fileName(), QSettings::IniFormat)),
                 kShuangseqiu);
        f.settings.setValue("game", "kl8");
        QCOMPARE(rememberedGame(f.settings), kShuangseqiu);  // no game this program knows
    }
}

// What was worked out for one game waits while the other is shown, and comes back with it.
void GameSwitchTest::theComputedKillsAndTheStrategyStayWithTheirGame() {
    Fixture f;
    QTRY_VERIFY(!f.jobs.isBusy());
    auto box = [&f](const char* page) {
        return f.window.findChild<QWidget*>(page)->findChild<QPlainTextEdit*>("编辑框_计算结果");
    };
    auto result = [&box](const char* page) { return resultText(box(page)); };
    box("窗口_红球计算")->setPlainText("5,12,尾3,");
    box("窗口_蓝球计算")->setPlainText("7,");
    f.find<QLabel>("标签_结论")->setText("策略的结论");

    f.choose(kDaletou);
    QCOMPARE(result("窗口_红球计算"), QString());
    QCOMPARE(f.find<QLabel>("标签_结论")->text(), QString());
    box("窗口_红球计算")->setPlainText("35,");

    f.choose(kShuangseqiu);
    QCOMPARE(result("窗口_红球计算"), QString("5,12,尾3,"));
    QCOMPARE(result("窗口_蓝球计算"), QString("7,"));
    QCOMPARE(f.find<QLabel>("标签_结论")->text(), QString("策略的结论"));
    // Still there once the pages have read their issues.
    QTRY_VERIFY(!f.jobs.isBusy());
    QCOMPARE(result("窗口_红球计算"), QString("5,12,尾3,"));

    f.choose(kDaletou);
    QCOMPARE(result("窗口_红球计算"), QString("35,"));
}

QTEST_MAIN(GameSwitchTest)
#include "game_switch_test.moc"

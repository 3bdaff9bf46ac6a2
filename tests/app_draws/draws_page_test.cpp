/*
 * Qt Test suite that drives a DrawsPage through its named child widgets and checks both what the
 * user sees and what reaches the database. A Fixture seeds a temporary database, opens a Database
 * on it, and passes that connection, a JobRunner and a recording message sink to the page through
 * PageServices, while a QSignalSpy counts drawsChanged. Each test types into the boxes and clicks
 * buttons or menu actions, then waits with QTRY_VERIFY until the runner is no longer busy. It then
 * compares list cells, recorded dialogs and status lines, and rows read back through the temporary
 * database's own connection. Updates run against a local results server or a stub HTTP site,
 * imports go through the page's file dialog, and the prize tests also call drawPrizeView directly.
 */
#include "app/draws/draws_page.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "app/draws/draw_prize_view.h"
#include "core/db/draw_table.h"
#include "core/db/prize_csv.h"
#include "core/db/prize_table.h"
#include "core/ledger/ledger_store.h"
#include "tests/draws/results_server.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/temp_database.h"

using namespace strikeout;

// QTest runs these private slots in the order declared. Every slot that touches the page builds
// its own Fixture, so no widget or database state passes from one slot to the next; only the
// static busy timeout is shared, and the slot that lowers it sets it back.
class DrawsPageTest : public QObject {
    Q_OBJECT

private slots:
    void controlsStandWhereTheyBelong();
    void viewListsTheLatestDrawsNewestFirst();
    void addThenChangeTellsTheUserAndRefillsTheIssueLists();
    void badEntriesAreToldAndStoreNothing();
    void eachMistakeIsNamedInTheDialog();
    void theDrawnOrderIsTypedOrTakenFromTheReds();
    void redsTypedOutOfOrderAreStoredAsTheUserChooses();
    void deleteAsksFirstAndViewsAgain();
    void aClickDuringAViewWaitsForIt();
    void updateAddsTheSitesDrawsAfterTheListedOnes();
    void importAddsTheFilesDrawsAndSaysSo();
    void anUpdateThatCannotStoreSaysSo();
    void anUnreachableSiteIsTold();
    void otherWorkGoesOnDuringAnUpdateAndStopEndsIt();
    void theListReachesThePagesBottom();
    void theSelectedDrawsPrizesAreShown();
    void daletouPrizesListTheGradesOfTheRuleInForce();
    void aSuccessReplacesTheLastMistakeInTheStatusLine();
};

namespace {

// Members are built in declaration order, and that order is load-bearing. The seeded temp file
// comes first, then the connection, the runner and the sink, then services, which holds references
// to the three before it. The page comes last, so it is built over an open database. Moving
// services above the members it refers to would hand it references to unbuilt objects.
struct Fixture {
    // Tests that pass no server get the default site, and anUnreachableSiteIsTold runs its update
    // against it. Draws passed here are written into the temporary file before anything opens it.
    explicit Fixture(const std::vector<Draw>& draws = {}, std::string site = "http://127.0.0.1:9")
        : temp(draws), services{database, jobs, messages, QString::fromStdString(temp.path())} {
        // The shared connection is opened before the page is constructed, so anything the
        // constructor starts can already read the seeded draws.
        database.open(temp.path());
        page = std::make_unique<DrawsPage>(services, nullptr, std::move(site));
        // The spy only records emissions after it exists, so drawsChanged emitted inside the
        // page's constructor never counts; counts seen by tests start from zero at this point.
        changed = std::make_unique<QSignalSpy>(page.get(), &DrawsPage::drawsChanged);
    }
    // The page is reset explicitly so it is gone before the runner is shut down. The remaining
    // members are then destroyed in reverse declaration order.
    ~Fixture() {
        page.reset();
        jobs.shutdown();
    }
    template <class T>
    T* find(const char* name) const {
        return page->findChild<T*>(QString::fromUtf8(name));
    }
    QTableWidget* list() const { return find<QTableWidget>("超级列表框1"); }
    // There is no null check: row and column must already hold an item, which in practice means a
    // view has finished filling at least that many rows.
    QString cell(int row, int column) const { return list()->item(row, column)->text(); }
    // texts must hold at least nine strings in box order: issue, date, six reds, blue. Setting the
    // text does not emit editingFinished, so only the click that follows acts on them.
    void type(const QStringList& texts) {
        const char* boxes[] = {"编辑框_期号", "编辑框_开奖日期", "编辑框_红1",
                               "编辑框_红2",  "编辑框_红3",      "编辑框_红4",
                               "编辑框_红5",  "编辑框_红6",      "编辑框_蓝"};
        for (int i = 0; i < 9; ++i) {
            find<QLineEdit>(boxes[i])->setText(texts[i]);
        }
    }
    void typeOrder(const QStringList& texts) {
        // Builds the names of the six drawn-order boxes, suffixes 1 to 6. texts needs six entries,
        // and an empty string leaves its box blank.
        for (int k = 0; k < 6; ++k) {
            // The temporary std::string lives until the end of the full expression, so the c_str
            // pointer stays valid for the whole find call.
            find<QLineEdit>(("编辑框_出" + std::to_string(k + 1)).c_str())->setText(texts[k]);
        }
    }
    // QPushButton::click emits clicked synchronously, but the work it starts may be queued on the
    // runner. Callers therefore follow a click with a wait on idle before reading results.
    void click(const char* button) { find<QPushButton>(button)->click(); }
    // Every wait for page work goes through this check: a queued or running job counts as busy.
    bool idle() const { return !jobs.isBusy(); }
    void viewAll() {
        // Picks the last entry of the count box so a view lists every stored draw instead of a
        // fixed number.
        find<QComboBox>("组合框_几期")->setCurrentText("全部");
        click("按钮_查看");
    }

    // Holds the seeded draws and offers its own connection through db(), which tests use to read
    // back or write rows independently of the page's connection.
    testing::TempDatabase temp;
    Database database;
    JobRunner jobs;
    // Tests script replies through answer and answerOk, read every dialog from shown, and read or
    // set the status line through status and lastStatus.
    testing::RecordingMessageSink messages;
    PageServices services;
    std::unique_ptr<DrawsPage> page;
    std::unique_ptr<QSignalSpy> changed;
};

}  // namespace

void DrawsPageTest::controlsStandWhereTheyBelong() {
    Fixture f;
    QCOMPARE(f.page->objectName(), QString("窗口_开奖记录"));
    QCOMPARE(f.page->size(), QSize(798, 489));
    struct Control {
        const char* name;
        QRect place;
        const char* text;
    };
    const Control controls[] = {
        {"组合框_几期", {13, 21, 56, 20}, "50"},
        {"按钮_查看", {73, 16, 60, 25}, "查看"},
        {"按钮_更新记录", {141, 16, 60, 25}, "更新"},
        {"标签1", {242, 12, 340, 38}, ""},
        {"超级列表框1", {4, 52, 576, 434}, ""},
        {"标签4", {590, 51, 56, 24}, "期号"},
        {"编辑框_期号", {648, 51, 80, 20}, "1"},
        {"标签2", {590, 83, 56, 24}, "开奖日期"},
        {"编辑框_开奖日期", {648, 83, 80, 20}, nullptr},
        {"标签3", {593, 116, 39, 24}, "红球"},
        {"编辑框_红1", {648, 117, 23, 20}, ""},
        {"编辑框_红2", {673, 117, 23, 20}, ""},
        {"编辑框_红3", {698, 117, 23, 20}, ""},
        {"编辑框_红4", {723, 117, 23, 20}, ""},
        {"编辑框_红5", {748, 117, 23, 20}, ""},
        {"编辑框_红6", {773, 117, 23, 20}, ""},
        {"标签5", {594, 143, 39, 24}, "蓝球"},
        {"编辑框_蓝", {648, 144, 23, 20}, ""},
        {"按钮_停止更新", {204, 16, 36, 25}, "停止"},
        {"按钮3", {648, 200, 80, 32}, "添加"},
        {"按钮_导入", {648, 238, 80, 28}, "导入"},
        {"标签_出球顺序", {593, 170, 39, 24}, "出球"},
        {"编辑框_出1", {648, 171, 23, 20}, ""},
        {"编辑框_出6", {773, 171, 23, 20}, ""},
    };
    // Waits for any startup work before reading box texts, since the proposed issue and similar
    // defaults may be filled in after construction.
    QTRY_VERIFY(f.idle());
    for (const Control& control : controls) {
        auto* widget = f.find<QWidget>(control.name);
        QVERIFY2(widget, control.name);
        QCOMPARE(widget->geometry(), control.place);
        // A null text skips the text check; the date box uses it because its text is today's date,
        // which is compared separately below.
        if (!control.text) {
            continue;
        }
        QString text;
        // Only these four widget kinds are read; any other kind leaves text empty, so an entry
        // with a non-empty text must be one of them.
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            text = button->text();
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            text = edit->text();
        } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
            text = box->currentText();
        }
        QCOMPARE(text, QString::fromUtf8(control.text));
    }
    auto* count = f.find<QComboBox>("组合框_几期");
    QStringList items;
    for (int i = 0; i < count->count(); ++i) {
        items << count->itemText(i);
    }
    // Exactly these five counts in this order, and the box is not editable, so a view can only ask
    // for one of them.
    QCOMPARE(items, (QStringList{"50", "100", "200", "500", "全部"}));
    QVERIFY(!count->isEditable());
    // The date box starts at today's date in the same year-month-day form the dialogs use for
    // dates.
    QCOMPARE(f.find<QLineEdit>("编辑框_开奖日期")->text(),
             QDate::currentDate().toString("yyyy-MM-dd"));

    QTableWidget* list = f.list();
    const QStringList titles{"开奖日期", "期号", "红1", "红2", "红3", "红4", "红5", "红6", "蓝"};
    // Expected pixel widths for the nine columns, in the same order as titles.
    const int widths[] = {80, 80, 50, 50, 50, 50, 50, 50, 50};
    QCOMPARE(list->columnCount(), 9);
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(list->horizontalHeaderItem(i)->text(), titles[i]);
        QCOMPARE(list->columnWidth(i), widths[i]);
    }
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(list->showGrid());
    // Nothing is listed until a view runs, even though the database may hold draws.
    QCOMPARE(list->rowCount(), 0);
    auto* menu = f.find<QMenu>("菜单_操作");
    QCOMPARE(menu->title(), QString("操作"));
    // The context menu carries exactly one action, which the delete tests trigger by index 0.
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions()[0]->text(), QString("删除"));
}

void DrawsPageTest::viewListsTheLatestDrawsNewestFirst() {
    // 120 draws with issues 2026001 to 2026120; sampleDraws returns them newest first, so front()
    // is 2026120.
    Fixture f(testing::sampleDraws(120, 2026001));
    f.click("按钮_查看");
    QTRY_VERIFY(f.idle());
    // The default count of 50 lists rows 0 to 49, newest first, so row 49 is 2026120 − 49 =
    // 2026071.
    QCOMPARE(f.list()->rowCount(), 50);
    const Draw newest = testing::sampleDraws(120, 2026001).front();
    QCOMPARE(f.cell(0, 0), QString::fromStdString(newest.date));
    QCOMPARE(f.cell(0, 1), QString("2026120"));
    // Every ball in two digits, reds in red and the blue in blue.
    QCOMPARE(f.cell(0, 2), QString::asprintf("%02d", newest.reds[0]));
    QCOMPARE(f.cell(0, 8), QString::asprintf("%02d", newest.blue));
    const QColor red = f.list()->item(0, 2)->foreground().color();
    const QColor blue = f.list()->item(0, 8)->foreground().color();
    // The colour checks use loose channel thresholds, so any clearly red or clearly blue
    // foreground passes rather than one exact shade.
    QVERIFY(red.red() > 150 && red.blue() < 100);
    QVERIFY(blue.blue() > 150 && blue.red() < 100);
    QCOMPARE(f.cell(49, 1), QString("2026071"));

    f.find<QComboBox>("组合框_几期")->setCurrentText("100");
    f.click("按钮_查看");
    QTRY_VERIFY(f.idle());
    // Switching to 100 and then to all gives 100 and 120 rows; with all listed, the last row is
    // the oldest draw, 2026001.
    QCOMPARE(f.list()->rowCount(), 100);
    f.viewAll();
    QTRY_VERIFY(f.idle());
    QCOMPARE(f.list()->rowCount(), 120);
    QCOMPARE(f.cell(119, 1), QString("2026001"));
    // Successful views raise no dialog at all.
    QVERIFY(f.messages.shown.empty());
}

void DrawsPageTest::addThenChangeTellsTheUserAndRefillsTheIssueLists() {
    // Three draws 2026094 to 2026096 are stored, so the issue box proposes the next one, 2026097,
    // once startup work ends.
    Fixture f(testing::sampleDraws(3, 2026094));
    QTRY_COMPARE(f.find<QLineEdit>("编辑框_期号")->text(), QString("2026097"));
    // The issue carries a leading zero and is stored as 2026097. The reds are not ascending, so
    // the page first asks how to store them.
    f.type({"02026097", "2026-08-22", "33", "1", "17", "5", "30", "9", "16"});
    // Second means storing the reds as typed, so both reds and drawnOrder become 33 1 17 5 30 9,
    // as the read-back below checks.
    f.messages.answer = MessageAnswer::Second;  // the reds as typed
    f.click("按钮3");
    QTRY_VERIFY(f.idle());
    // The two dialogs are the three-way order question and then the success note; the question is
    // dropped so the remaining texts can be compared alone.
    QCOMPARE(f.messages.shown.size(), std::size_t{2});
    QCOMPARE(f.messages.shown[0].buttons, MessageButtons::TwoAnswersCancel);
    f.messages.shown.erase(f.messages.shown.begin());
    QCOMPARE(f.messages.texts(), QStringList{"添加成功"});
    QCOMPARE(f.messages.shown[0].icon, MessageIcon::Information);
    QCOMPARE(f.messages.shown[0].title, QString("操作提示"));
    QCOMPARE(f.changed->count(), 1);
    QCOMPARE(readDraws(f.temp.db(), 1).value().front(),
             (Draw{"2026097",
                   "2026-08-22",
                   {33, 1, 17, 5, 30, 9},
                   16,
                   std::array<int, 6>{33, 1, 17, 5, 30, 9}}));
    // The list starts again at the new draw.
    QCOMPARE(f.list()->rowCount(), 4);
    QCOMPARE(f.cell(0, 1), QString("2026097"));

    // A stored issue is replaced only after the user has seen the old and the new draw.
    f.type({"2026097", "2026-08-23", "1", "2", "3", "4", "5", "6", "7"});
    // Refusing the replace leaves the stored draw, its 2026-08-22 date and the signal count all
    // unchanged.
    f.messages.answerOk = false;
    f.click("按钮3");
    QTRY_VERIFY(f.idle());
    const QString question(
        "期号 2026097 已存在，确定要改成新的号码吗?\n"
        "原来：2026-08-22  红 33 01 17 05 30 09  蓝 16\n"
        "改为：2026-08-23  红 01 02 03 04 05 06  蓝 07");
    QCOMPARE(f.messages.texts(), (QStringList{"添加成功", question}));
    QCOMPARE(f.messages.shown[1].buttons, MessageButtons::OkCancel);
    QCOMPARE(f.changed->count(), 1);
    QCOMPARE(readDraws(f.temp.db(), 1).value().front().date, std::string("2026-08-22"));
    // A play of that draw is judged again by the change, and the message says so.
    QVERIFY(recordPlays(f.temp.db(), "2026097", {{"01 02 03 04 05 06+07", 1, false}},
                        "2026-08-22T08:00:00Z")
                .ok());

    f.messages.answerOk = true;
    f.click("按钮3");
    QTRY_VERIFY(f.idle());
    // The question appears twice, once for the refused click and once for the accepted one,
    // followed by the success note that counts one re-judged play whose result changed.
    QCOMPARE(f.messages.texts(),
             (QStringList{"添加成功", question, question,
                          "修改成功\n我的投注里第 2026097 期的 1 条投注重新对奖：1 条的结果变了"}));
    QCOMPARE(f.changed->count(), 2);
    QCOMPARE(f.cell(0, 2), QString("01"));
    // Still four draws: a confirmed change replaces the row for that issue rather than adding one.
    QCOMPARE(readDraws(f.temp.db(), std::nullopt).value().size(), std::size_t{4});
    QCOMPARE(
        readDraws(f.temp.db(), 1).value().front(),
        (Draw{
            "2026097", "2026-08-23", {1, 2, 3, 4, 5, 6}, 7, std::array<int, 6>{1, 2, 3, 4, 5, 6}}));
    QCOMPARE(f.find<QLineEdit>("编辑框_红1")->text(), QString("1"));  // boxes keep their texts
}

void DrawsPageTest::badEntriesAreToldAndStoreNothing() {
    // One stored draw, 2026096, so the good entry for 2026097 would otherwise be accepted.
    Fixture f(testing::sampleDraws(1, 2026096));
    const QStringList good{"2026097", "2026-08-22", "1", "2", "3", "4", "5", "6", "7"};
    for (int box = 0; box < 9; ++box) {
        // Each of the nine boxes gets each of three bad texts (empty, a letter, a digit with a
        // quote) while the other eight stay good: 9 × 3 = 27 clicks, sent without waiting between
        // them.
        for (const QString& bad : {QString(), QString("x"), QString("3'")}) {
            QStringList texts = good;
            texts[box] = bad;
            f.type(texts);
            f.click("按钮3");
        }
    }
    QTRY_VERIFY(f.idle());
    // One error dialog per click, 27 in all, and the stored draws below equal the seed exactly, so
    // no bad click stored anything.
    QCOMPARE(f.messages.shown.size(), std::size_t{27});
    for (const Message& message : f.messages.shown) {
        // The short word first, then which box and what is wrong.
        const QStringList lines = message.text.split('\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QString("请输入正确信息"));
        QVERIFY2(!lines[1].isEmpty(), qPrintable(message.text));
        QCOMPARE(message.icon, MessageIcon::Error);
    }
    QCOMPARE(f.changed->count(), 0);
    QCOMPARE(readDraws(f.temp.db(), std::nullopt).value(), testing::sampleDraws(1, 2026096));
}

void DrawsPageTest::eachMistakeIsNamedInTheDialog() {
    std::vector<Draw> stored = testing::sampleDraws(1, 2026096);
    // Giving the stored draw a known date makes the last case's message predictable: 2026-08-19 is
    // earlier than the 2026-08-20 of 2026096.
    stored[0].date = "2026-08-20";
    Fixture f(stored);
    const QStringList good{"2026097", "2026-08-22", "1", "2", "3", "4", "5", "6", "7"};
    struct Case {
        int box;
        const char* text;
        const char* why;
    };
    // Each case replaces one box of the good entry. Box indices follow type(): 0 issue, 1 date, 2
    // to 7 reds 1 to 6, 8 blue. For example box 3 set to 1 makes red 2 equal red 1.
    const Case cases[] = {
        {3, "1", "红2 与红1 都是 1，红球不能重复"},
        {4, "34", "红3 是 34，红球应为 1–33 号"},
        {8, "17", "蓝球是 17，应为 1–16 号"},
        {1, "2026-13-40", "开奖日期 2026-13-40 不是真实日期（应为 年-月-日，如 2026-08-20）"},
        {0, "20261", "期号 20261 不是 7 位数字"},
        {5, "", "请填写红4"},
        {0, "", "请填写期号"},
        {7, "x", "红6 应为整数，不是“x”"},
        {1, "2026-08-19",
         "期号 2026097 的开奖日期 2026-08-19 早于上一期 2026096 的开奖日期 "
         "2026-08-20"},
    };
    for (const Case& sample : cases) {
        QStringList texts = good;
        texts[sample.box] = QString::fromUtf8(sample.text);
        f.type(texts);
        // Clearing before each click makes the comparison see only the dialog of this one case.
        f.messages.shown.clear();
        f.click("按钮3");
        QTRY_VERIFY(f.idle());
        QCOMPARE(f.messages.texts(),
                 QStringList{"请输入正确信息\n" + QString::fromUtf8(sample.why)});
    }
    // The dialog says it all: the status line keeps no mistake after the draw is stored.
    QVERIFY(f.messages.lastStatus().isEmpty());
    QCOMPARE(f.changed->count(), 0);
    // None of the nine cases stored anything: the stored draw and the signal count are unchanged.
    QCOMPARE(readDraws(f.temp.db(), std::nullopt).value(), stored);
}

// A draw read without its drawn order is completed by typing it again with the order: the
// question shows what is missing, and a wrong order names its box.
void DrawsPageTest::theDrawnOrderIsTypedOrTakenFromTheReds() {
    std::vector<Draw> stored = testing::sampleDraws(1, 2026096);
    stored[0].date = "2026-08-20";
    // With drawnOrder cleared, the stored draw counts as one whose order is unknown, which the
    // replace question below reports.
    stored[0].drawnOrder.reset();
    Fixture f(stored);
    QTRY_VERIFY(f.idle());  // the proposed next issue is in its box
    const Draw& old = stored[0];
    QStringList texts{QString::fromStdString(old.issue), QString::fromStdString(old.date)};
    for (int red : old.reds) {
        texts << QString::number(red);
    }
    texts << QString::number(old.blue);
    f.type(texts);
    // A drawn order that is a permutation of the stored reds: positions 3, 1, 5, 0, 2, 4.
    const std::array<int, 6> order{old.reds[3], old.reds[1], old.reds[5],
                                   old.reds[0], old.reds[2], old.reds[4]};
    QStringList orderTexts;
    for (int red : order) {
        orderTexts << QString::number(red);
    }

    struct Case {
        int box;
        QString text;
        QString why;
    };
    // Three wrong orders: box 2 left empty while the others are filled, 34 in box 1 which is not
    // one of this draw's reds, and box 6 repeating box 1's red. Each wrong order names the box in
    // the error dialog.
    const Case mistakes[] = {
        {1, QString(), "请填写出2（出球顺序可以全空，或填满六个）"},
        {0, "34", "出1 是 34，不是这一期的红球"},
        {5, orderTexts[0], "出6 与出1 都是 " + orderTexts[0] + "，每个红球只出一次"},
    };
    for (const Case& mistake : mistakes) {
        QStringList wrong = orderTexts;
        wrong[mistake.box] = mistake.text;
        f.typeOrder(wrong);
        f.messages.shown.clear();
        f.click("按钮3");
        QTRY_VERIFY(f.idle());
        QCOMPARE(f.messages.texts(), QStringList{"请输入正确信息\n" + mistake.why});
    }

    // With a valid order the same issue is replaced after the question, which is answered yes by
    // answerOk. It yields two dialogs: the question, ending in the order as two-digit numbers, and
    // the success note.
    f.typeOrder(orderTexts);
    f.messages.shown.clear();
    f.messages.answerOk = true;
    f.click("按钮3");
    QTRY_VERIFY(f.idle());
    QVERIFY2(f.messages.texts().size() == 2, qPrintable(f.messages.texts().join(" | ")));
    const QString question = f.messages.texts()[0];
    QString orderLine = "  出";
    for (int red : order) {
        orderLine += QStringLiteral(" %1").arg(red, 2, 10, QLatin1Char('0'));
    }
    QVERIFY2(question.contains("  出球顺序未知\n改为：") && question.endsWith(orderLine),
             qPrintable(question));
    QCOMPARE(f.messages.texts()[1], QString("修改成功"));
    QCOMPARE(readDraws(f.temp.db(), 1).value().front().drawnOrder, std::optional(order));

    // Empty boxes: the order the reds are typed in (over the same draw again: the issue box now
    // proposes the next issue, which cannot be drawn on the same day).
    f.type(texts);
    // With all six order boxes empty, the order is taken from the reds as typed; texts lists them
    // in stored order, so drawnOrder equals old.reds.
    f.typeOrder({"", "", "", "", "", ""});
    f.click("按钮3");
    QTRY_VERIFY(f.idle());
    QCOMPARE(readDraws(f.temp.db(), 1).value().front().drawnOrder, std::optional(old.reds));
}

// Reds typed out of order: the user chooses to store them smallest first (the order typed then
// being the drawn order), as typed, or not at all. Full-width digits are read as plain ones.
void DrawsPageTest::redsTypedOutOfOrderAreStoredAsTheUserChooses() {
    Fixture f(testing::sampleDraws(1, 2026096));
    // Full-width ３, ８ and １６ are read as 3, 8 and 16, so the reds are 3 5 12 30 20 8: not
    // ascending, which triggers the three-way question.
    f.type({"2026097", "2026-08-22", "３", "5", "12", "30", "20", "８", "１６"});
    const QString question(
        "红球没有按从小到大的顺序输入：03 05 12 30 20 08\n"
        "从开奖网站读到的每一期，红球都从小到大存放，\n公式里的红1–红6 也按这个顺序读。\n"
        "从小到大存入：红 03 05 08 12 20 30，出球顺序 03 05 12 30 20 08\n"
        "按输入顺序存入：红 03 05 12 30 20 08，出球顺序 03 05 12 30 20 08");
    const std::array<int, 6> typed{3, 5, 12, 30, 20, 8};
    const std::array<int, 6> ascending{3, 5, 8, 12, 20, 30};

    // Cancel stores nothing: the database keeps its single draw and no signal is emitted.
    f.messages.answer = MessageAnswer::Cancel;
    f.click("按钮3");
    QTRY_VERIFY(f.idle());
    QCOMPARE(f.messages.texts(), QStringList{question});
    QCOMPARE(f.messages.shown[0].buttons, MessageButtons::TwoAnswersCancel);
    QCOMPARE(f.messages.shown[0].icon, MessageIcon::None);
    QCOMPARE(f.messages.shown[0].answers[0], QString("从小到大存入"));
    QCOMPARE(f.messages.shown[0].answers[1], QString("按输入顺序存入"));
    QCOMPARE(f.changed->count(), 0);
    QCOMPARE(readDraws(f.temp.db(), std::nullopt).value().size(), std::size_t{1});

    // First stores the reds sorted, 3 5 8 12 20 30, and keeps the typed sequence as drawnOrder.
    // The question text appears twice because the cancelled click's dialog was not cleared.
    f.messages.answer = MessageAnswer::First;
    f.click("按钮3");
    QTRY_VERIFY(f.idle());
    QCOMPARE(f.messages.texts(), (QStringList{question, question, "添加成功"}));
    Draw stored = readDraws(f.temp.db(), 1).value().front();
    QCOMPARE(stored.reds, ascending);
    QCOMPARE(stored.drawnOrder, std::optional(typed));
    QCOMPARE(stored.blue, 16);

    // As typed, over the stored draw: asked first how, then whether to replace it.
    f.type({"2026097", "2026-08-22", "3", "5", "12", "30", "20", "8", "16"});
    f.messages.answer = MessageAnswer::Second;
    f.messages.shown.clear();
    f.click("按钮3");
    QTRY_VERIFY(f.idle());
    QVERIFY2(f.messages.texts().size() == 3, qPrintable(f.messages.texts().join(" | ")));
    QCOMPARE(f.messages.texts()[0], question);
    QVERIFY2(f.messages.texts()[1].startsWith("期号 2026097 已存在"),
             qPrintable(f.messages.texts()[1]));
    QCOMPARE(f.messages.texts()[2], QString("修改成功"));
    stored = readDraws(f.temp.db(), 1).value().front();
    QCOMPARE(stored.reds, typed);
    QCOMPARE(stored.drawnOrder, std::optional(typed));

    // Reds typed smallest first are stored so without a question.
    f.type({"2026098", "2026-08-25", "1", "2", "3", "4", "5", "6", "7"});
    f.messages.shown.clear();
    f.click("按钮3");
    QTRY_VERIFY(f.idle());
    QCOMPARE(f.messages.texts(), QStringList{"添加成功"});
}

void DrawsPageTest::deleteAsksFirstAndViewsAgain() {
    // Five draws 2026001 to 2026005; after a view, row 0 is 2026005 and row 1 is 2026004.
    Fixture f(testing::sampleDraws(5, 2026001));
    QTableWidget* list = f.list();
    auto* menu = f.find<QMenu>("菜单_操作");
    // The list is empty and has no current row yet, so the request shows no menu.
    emit list->customContextMenuRequested(QPoint(10, 10));
    QVERIFY(!menu->isVisible());  // no current row: no menu

    f.click("按钮_查看");
    QTRY_VERIFY(f.idle());
    list->setCurrentCell(1, 0);
    emit list->customContextMenuRequested(QPoint(10, 30));
    QTRY_VERIFY(menu->isVisible());
    // The shown menu is hidden before its action is triggered directly, so no popup stays open
    // during the rest of the test.
    menu->hide();

    // Refusing the question deletes nothing: all five draws remain.
    f.messages.answerOk = false;
    menu->actions()[0]->trigger();
    QTRY_VERIFY(f.idle());
    // The question names the draw it deletes: the second row, 2026004.
    const Draw doomed = testing::sampleDraws(5, 2026001)[1];
    QString numbers;
    for (int red : doomed.reds) {
        numbers += QStringLiteral(" %1").arg(red, 2, 10, QLatin1Char('0'));
    }
    QCOMPARE(
        f.messages.texts(),
        QStringList{
            "删除后只能手动添加,确定要删除吗?\n期号 2026004：2020-01-01  红" + numbers +
            QStringLiteral("  蓝 %1  出球顺序未知").arg(doomed.blue, 2, 10, QLatin1Char('0'))});
    QCOMPARE(f.messages.shown[0].icon, MessageIcon::None);
    QCOMPARE(f.messages.shown[0].buttons, MessageButtons::OkCancel);
    QCOMPARE(readDraws(f.temp.db(), std::nullopt).value().size(), std::size_t{5});

    f.messages.answerOk = true;
    menu->actions()[0]->trigger();
    QTRY_VERIFY(f.idle());
    QCOMPARE(f.messages.texts().last(), QString("删除成功"));
    QCOMPARE(f.messages.shown.back().icon, MessageIcon::Information);
    // After the confirmed delete the list is viewed again: four rows, and row 1 now holds 2026003.
    QCOMPARE(list->rowCount(), 4);
    QCOMPARE(f.cell(1, 1), QString("2026003"));
    QCOMPARE(latestIssues(f.temp.db()).value(),
             (std::vector<std::string>{"2026005", "2026003", "2026002", "2026001"}));
    // The issue lists are filled again and the next issue proposed again.
    QCOMPARE(f.changed->count(), 1);
}

void DrawsPageTest::aClickDuringAViewWaitsForIt() {
    // 1200 stored draws make the full view long enough that the add and the second view are
    // clicked while it is still running.
    Fixture f(testing::sampleDraws(1200, 2020001));
    f.viewAll();
    f.type({"2026001", "2026-01-01", "1", "2", "3", "4", "5", "6", "7"});
    f.click("按钮3");
    f.click("按钮_查看");
    // Waits up to 20 seconds because the first view lists 1200 rows.
    QTRY_VERIFY_WITH_TIMEOUT(f.idle(), 20000);
    QCOMPARE(f.messages.texts(), QStringList{"添加成功"});
    // 1200 stored plus the added one: 1201 rows, with the new 2026001 on top and the oldest,
    // 2020001, on row 1200. That is only possible if the second view ran after the add had stored.
    QCOMPARE(f.list()->rowCount(), 1201);  // the second view ran after the add
    QCOMPARE(f.cell(0, 1), QString("2026001"));
    QCOMPARE(f.cell(1200, 1), QString("2020001"));
}

void DrawsPageTest::updateAddsTheSitesDrawsAfterTheListedOnes() {
    testing::ResultsServer server;
    // The local server answers pages 1 to 3 with saved list pages, so the update reads known
    // content without the network.
    for (int page = 1; page <= 3; ++page) {
        server.serve(page, testing::fixturePage("list_" + std::to_string(page) + ".html"));
    }
    std::vector<Draw> stored;
    for (const Draw& draw : testing::realHistory()) {
        // Issues are seven-digit strings, so string comparison selects 2017001 to 2017010
        // inclusive.
        if (draw.issue >= "2017001" && draw.issue <= "2017010") {
            stored.push_back(draw);
        }
    }
    Fixture f(stored, server.site());
    f.click("按钮_查看");
    auto* button = f.find<QPushButton>("按钮_更新记录");
    auto* label = f.find<QLabel>("标签1");
    const std::uint64_t versionBefore = f.database.drawsVersion();
    button->click();
    // The button is disabled at once by the click and enabled again when the update ends, so
    // waiting for it to come back is waiting for the update.
    QVERIFY(!button->isEnabled());
    QTRY_VERIFY(button->isEnabled());
    // Stored on the update's own connection: the shared one's cached draws are out of date.
    QVERIFY(f.database.drawsVersion() > versionBefore);
    QTRY_VERIFY(f.idle());
    QCOMPARE(label->text(), QString("开奖记录更新完成！共更新 10 条（来源：pages）"));
    // Once stored, the list starts again at the newest stored draw.
    QCOMPARE(f.list()->rowCount(), 20);
    QCOMPARE(f.cell(0, 1), QString("2017018"));
    QCOMPARE(f.cell(0, 2), QString("01"));
    QCOMPARE(f.cell(0, 8), QString("09"));
    QCOMPARE(f.cell(19, 1), QString("2016152"));  // the newest 20 stored draws
    QCOMPARE(f.changed->count(), 1);
    QCOMPARE(latestIssues(f.temp.db(), 1).value().front(), std::string("2017018"));
    QVERIFY(f.messages.shown.empty());
    // "添加" must not overwrite what the update stored.
    QTRY_COMPARE(f.find<QLineEdit>("编辑框_期号")->text(), QString("2017019"));
    // The status line carries the same completion text as the label.
    QCOMPARE(f.messages.lastStatus(), label->text());
}

void DrawsPageTest::anUnreachableSiteIsTold() {
    // No server is passed, so the update goes to the Fixture's default site.
    Fixture f(testing::sampleDraws(3, 2026001));  // the site is a closed port
    QTRY_VERIFY(f.idle());
    f.click("按钮_更新记录");
    // Waits up to 20 seconds because a failed connection can take longer than the default QTRY
    // timeout of five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(f.find<QPushButton>("按钮_更新记录")->isEnabled(), 20000);
    // Longer than the label's two lines: they end in "…" and the whole text is the tooltip.
    auto* label = f.find<QLabel>("标签1");
    QVERIFY2(label->text().startsWith("无法读取开奖网站"), qPrintable(label->text()));
    QVERIFY(label->text().endsWith(QChar(0x2026)));
    // The label shows a shortened text while the tooltip and the status line carry the whole
    // message, which ends in a full-width closing parenthesis.
    QCOMPARE(label->toolTip(), f.messages.lastStatus());
    QVERIFY(f.messages.lastStatus().endsWith("）"));
    QCOMPARE(f.changed->count(), 1);
}

void DrawsPageTest::otherWorkGoesOnDuringAnUpdateAndStopEndsIt() {
    // A site that does not answer until the test lets it.
    httplib::Server site;
    std::atomic<bool> answer{false};
    // The handler answers every path with 404, but first sleeps in 5 ms steps until answer is set,
    // up to 2000 × 5 ms = 10 seconds. That keeps the update waiting on the site.
    site.Get(R"(/.*)", [&answer](const httplib::Request&, httplib::Response& response) {
        for (int i = 0; i < 2000 && !answer; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        response.status = 404;
    });
    // Binding to any port picks a free one, which the Fixture's site URL then uses; listening runs
    // on its own thread so the test's event loop stays free.
    const int port = site.bind_to_any_port("127.0.0.1");
    std::thread serving([&site] { site.listen_after_bind(); });

    Fixture f(testing::sampleDraws(3, 2026001), "http://127.0.0.1:" + std::to_string(port));
    QTRY_VERIFY(f.idle());
    auto* update = f.find<QPushButton>("按钮_更新记录");
    auto* stop = f.find<QPushButton>("按钮_停止更新");
    // Stop is only enabled while an update runs: disabled before the click, enabled right after
    // it.
    QVERIFY(!stop->isEnabled());
    update->click();
    QVERIFY(stop->isEnabled());
    f.click("按钮_查看");
    f.type({"2026004", "2026-01-09", "1", "2", "3", "4", "5", "6", "7"});
    f.click("按钮3");
    // The view and the add are done while the update still waits for the site.
    QTRY_COMPARE(f.messages.texts(), QStringList{"添加成功"});
    QTRY_COMPARE(f.list()->rowCount(), 4);
    QVERIFY(!update->isEnabled());

    stop->click();
    // After stop, the update button comes back within ten seconds and stop is disabled again.
    QTRY_VERIFY_WITH_TIMEOUT(update->isEnabled(), 10000);
    QVERIFY(!stop->isEnabled());
    QCOMPARE(f.find<QLabel>("标签1")->text(), QString("已停止"));
    // Letting the handler return lets site.stop() and join finish without sitting out the
    // remaining sleep loop.
    answer = true;
    site.stop();
    serving.join();
    // The draw added during the update, 2026004, is the newest stored one, so nothing the update
    // did replaced it.
    QCOMPARE(latestIssues(f.temp.db(), 1).value().front(), std::string("2026004"));
}

void DrawsPageTest::theListReachesThePagesBottom() {
    Fixture f;
    f.page->show();
    // QRect::bottom is top + height − 1, so for a 541-pixel page the list's last row of pixels is
    // 537, leaving three pixels of margin at the bottom.
    f.page->resize(800, 541);
    QTRY_COMPARE(f.page->height(), 541);
    QCOMPARE(f.list()->geometry().bottom(), 541 - 3 - 1);
}

void DrawsPageTest::importAddsTheFilesDrawsAndSaysSo() {
    std::vector<Draw> stored;
    for (const Draw& draw : testing::realHistory()) {
        // Keeps the real draws from 2026001 on as the seed, so the imported file's earlier rows
        // meet draws already stored.
        if (draw.issue >= "2026001") {
            stored.push_back(draw);
        }
    }
    Fixture f(stored);
    f.click("按钮_导入");
    auto* dialog = f.find<QFileDialog>("对话框_导入");
    QVERIFY(dialog->isVisible());
    // selectFile and the accept below stand in for the user picking the file and pressing open.
    dialog->selectFile(QString::fromUtf8(STRIKEOUT_FIXTURES "/sources/17500/"
                                                            "ssq_asc_2026_31_fields_tail.txt"));
    static_cast<QDialog*>(dialog)->accept();  // the dialog's own accept, as its 打开 button does
    QTRY_VERIFY(f.idle());
    QCOMPARE(
        f.find<QLabel>("标签1")->text(),
        QString(
            "导入完成：读取 115 条，新增 19 条（来源：文件（17500 文本））；补全出球顺序 96 条"));
    QCOMPARE(f.changed->count(), 1);
    QCOMPARE(latestIssues(f.temp.db(), 1).value().front(), std::string("2026115"));
    QVERIFY(f.find<QPushButton>("按钮_导入")->isEnabled());
    // After the import, the list is viewed again at the default count of 50, with the newest
    // imported issue, 2026115, on top.
    QCOMPARE(f.list()->rowCount(), 50);
    QCOMPARE(f.cell(0, 1), QString("2026115"));

    // A completion list left open by the file name box closes with the dialog.
    f.page->show();
    f.click("按钮_导入");
    QVERIFY(dialog->isVisible());
    auto* completer = dialog->findChild<QCompleter*>();
    QVERIFY(completer);
    completer->setCompletionPrefix(QString::fromUtf8(STRIKEOUT_FIXTURES "/sources/17500/ss"));
    completer->complete();
    QTRY_VERIFY(completer->popup()->isVisible());
    dialog->selectFile(QString::fromUtf8(STRIKEOUT_FIXTURES "/sources/17500/"
                                                            "ssq_asc_2026_31_fields_tail.txt"));
    static_cast<QDialog*>(dialog)->accept();
    // Checked at once, without waiting: the popup must already be hidden when accept returns.
    QVERIFY(!completer->popup()->isVisible());
    QTRY_VERIFY(f.idle());
}

void DrawsPageTest::anUpdateThatCannotStoreSaysSo() {
    testing::ResultsServer server;
    server.serve(1, testing::fixturePage("list_1.html"));
    // A 50 ms busy timeout makes the locked write fail quickly instead of waiting out the lock.
    Database::setBusyTimeoutMs(50);
    Fixture f({}, server.site());
    // Another connection holds the write lock for the whole update.
    QVERIFY(f.temp.db().execute("BEGIN IMMEDIATE"));
    f.click("按钮_更新记录");
    QTRY_VERIFY(f.find<QPushButton>("按钮_更新记录")->isEnabled());
    // The timeout is restored before any comparison, because a failing QCOMPARE returns from the
    // test and would otherwise leave the short timeout for later tests.
    Database::setBusyTimeoutMs(5000);
    const QString failed = QString("更新失败，开奖记录未存入数据库：database is locked");
    QCOMPARE(f.find<QLabel>("标签1")->text(), failed);
    QCOMPARE(f.messages.texts(), QStringList{failed});
    QCOMPARE(f.messages.shown[0].icon, MessageIcon::Error);
    // The draws read stay listed, though none was stored.
    QTRY_VERIFY(f.idle());
    // The 20 rows listed come from what the update read from the page, though the empty database
    // received none of them.
    QCOMPARE(f.list()->rowCount(), 20);
    // Releasing the lock lets the read confirm that no draw was stored.
    QVERIFY(f.temp.db().execute("ROLLBACK"));
    QVERIFY(readDraws(f.temp.db(), std::nullopt).value().empty());
}

void DrawsPageTest::daletouPrizesListTheGradesOfTheRuleInForce() {
    // 26087 as the official list gives it (seven grades, 追加 after grades 1 and 2); the same
    // values under an issue of the nine-grade rule; and one before every held rule.
    DrawPrizes prizes;
    prizes.issue = "26087";
    prizes.sales = 306098479;
    prizes.pool = 768406559;
    // Counts and per-bet amounts for grades 1 to 7, copied into grades in order; addOn holds the
    // two extra rows for grades 1 and 2.
    const std::int64_t counts[] = {9, 172, 1692, 22409, 85514, 837692, 8145266};
    const std::int64_t amounts[] = {6547013, 82652, 6666, 380, 200, 18, 7};
    for (std::size_t i = 0; i < 7; ++i) {
        prizes.grades[i] = {counts[i], amounts[i]};
    }
    prizes.addOn = {GradePrize{2, 5237610}, GradePrize{33, 66122}};
    const DrawPrizeView view = drawPrizeView(prizes, kDaletou);
    // Seven grades plus two 追加 rows give nine rows. Each 追加 row follows its grade, at rows 1 and
    // 3, and amounts get comma thousands separators.
    QCOMPARE(view.rows.size(), std::size_t(9));
    QCOMPARE(view.rows[1], (std::array<std::string, 3>{"追加", "2", "5,237,610"}));
    QCOMPARE(view.rows[3], (std::array<std::string, 3>{"追加", "33", "66,122"}));
    QCOMPARE(view.rows[8], (std::array<std::string, 3>{"七等奖", "8,145,266", "7"}));
    // Under an issue of the nine-grade rule the same values give 9 grades plus 2 追加 rows, 11 in
    // all, and the ninth grade, never filled in, shows 未公布 in both columns.
    prizes.issue = "26013";
    const DrawPrizeView nine = drawPrizeView(prizes, kDaletou);
    QCOMPARE(nine.rows.size(), std::size_t(11));
    QCOMPARE(nine.rows[10], (std::array<std::string, 3>{"九等奖", "未公布", "未公布"}));
    // An issue before every known rule gives no rows; the summary still shows sales and pool and
    // says the rule is not recorded.
    prizes.issue = "18001";
    const DrawPrizeView old = drawPrizeView(prizes, kDaletou);
    QVERIFY(old.rows.empty());
    QCOMPARE(old.summary,
             std::string("销售额：306,098,479 元\n奖池：768,406,559 元\n该期奖级规则未收录"));

    // The bundled 26107: what it paid as stored (the rich amounts, whose pool before is not
    // known), its sales and pool not published; 一等奖's 追加 was won by nobody.
    const auto bundled = readPrizeCsv(STRIKEOUT_DATA "/dlt_prizes.csv", kDaletou).value();
    const auto row = std::find_if(bundled.begin(), bundled.end(),
                                  [](const DrawPrizes& r) { return r.issue == "26107"; });
    QVERIFY(row != bundled.end());
    const DrawPrizeView newest = drawPrizeView(*row, kDaletou);
    QCOMPARE(newest.summary, std::string("销售额：未公布\n奖池：未公布"));
    // A 追加 with no winners shows count 0 and — in place of an amount, while the summary shows both
    // sales and pool as unpublished.
    QCOMPARE(newest.rows, (std::vector<std::array<std::string, 3>>{{"一等奖", "3", "10,000,000"},
                                                                   {"追加", "0", "—"},
                                                                   {"二等奖", "77", "264,830"},
                                                                   {"追加", "11", "211,864"},
                                                                   {"三等奖", "995", "6,666"},
                                                                   {"四等奖", "16,929", "380"},
                                                                   {"五等奖", "66,439", "200"},
                                                                   {"六等奖", "765,764", "18"},
                                                                   {"七等奖", "8,096,524", "7"}}));
}

void DrawsPageTest::theSelectedDrawsPrizesAreShown() {
    std::vector<Draw> stored;
    for (const Draw& draw : testing::realHistoryWithDrawnOrder()) {
        if (draw.issue >= "2026001") {
            stored.push_back(draw);
        }
    }
    // The history is newest first, so back() is 2026001, whose drawn order is cleared.
    stored.back().drawnOrder.reset();  // 2026001, as read from a source of sorted reds
    Fixture f(stored);
    // The bundled rows of three draws, and one whose source left values unknown.
    std::vector<DrawPrizes> rows;
    const auto bundled = readPrizeCsv(STRIKEOUT_DATA "/ssq_prizes.csv");
    QVERIFY(bundled);
    for (const DrawPrizes& row : *bundled) {
        if (row.issue == "2026013" || row.issue == "2026048" || row.issue == "2026083") {
            rows.push_back(row);
        }
    }
    // A row with only the pool, one first-grade count and a source: every other value stays
    // unknown, which the 2026002 case expects to see as 未公布.
    DrawPrizes partial;
    partial.issue = "2026002";
    partial.pool = 2717326577;
    partial.grades[0].count = 12;
    partial.source = "17500";
    rows.push_back(partial);
    QVERIFY(storePrizes(f.temp.db(), rows));
    f.viewAll();
    QTRY_VERIFY(f.idle());
    // Waits until the full view has listed more than 90 rows, so every issue the cases select is
    // already in the list.
    QTRY_VERIFY(f.list()->rowCount() > 90);

    auto* label = f.find<QLabel>("标签_奖金");
    auto* table = f.find<QTableWidget>("表格_奖金");
    QVERIFY(label && table);
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QString("每注奖金(元)"));
    struct Case {
        const char* issue;
        const char* summary;
        int rows;
        int row;  // one row to look at, when there are rows
        QStringList cells;
    };
    // Each case selects one issue and expects the summary text, the table's row count and, when
    // there are rows, the three cells of one row. A grade nobody won is listed as 0 and — for the
    // first grade, but dropped for the seventh.
    const Case cases[] = {
        // Nobody won the first grade; the seventh was paid in this draw.
        {"2026048", "销售额：381,163,108 元\n奖池：1,520,262,206 元", 7, 0, {"一等奖", "0", "—"}},
        {"2026048",
         "销售额：381,163,108 元\n奖池：1,520,262,206 元",
         7,
         6,
         {"福运奖", "8,625,585", "5"}},
        // Nobody won the seventh grade: it is not listed.
        {"2026083",
         "销售额：348,240,258 元\n奖池：480,802,779 元",
         6,
         5,
         {"六等奖", "9,708,655", "5"}},
        {"2026013",
         "销售额：380,549,690 元\n奖池：2,961,315,457 元",
         6,
         2,
         {"三等奖", "1,162", "3,000"}},
        {"2026002", "销售额：未公布\n奖池：2,717,326,577 元", 6, 0, {"一等奖", "12", "未公布"}},
        {"2026001", "本期无奖级数据", 0, 0, {}},
    };
    auto* drawnOrder = f.find<QLabel>("标签_出球");
    QVERIFY(drawnOrder);
    for (const Case& c : cases) {
        const QString issue = QString::fromUtf8(c.issue);
        const auto found = f.list()->findItems(issue, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), c.issue);
        // Selecting the row drives the prize label, table and order label; the summary is awaited
        // with QTRY because it may fill in after the selection.
        f.list()->selectRow(found.front()->row());
        QTRY_COMPARE(label->text(), QString::fromUtf8(c.summary));
        if (issue == "2026048") {
            // The list keeps the reds smallest first; the order drawn stands beside the prizes.
            QCOMPARE(f.cell(found.front()->row(), 2), QString("09"));
            QCOMPARE(drawnOrder->text(), QString("出球顺序：18 33 09 15 24 28"));
        } else if (issue == "2026001") {
            QCOMPARE(drawnOrder->text(), QString("出球顺序：未知"));
        }
        QCOMPARE(table->rowCount(), c.rows);
        // Cases with no cells check only the row count, so 2026001 with zero rows reads no item.
        for (int column = 0; column < c.cells.size(); ++column) {
            QCOMPARE(table->item(c.row, column)->text(), c.cells[column]);
        }
    }
    // Every row and column of a seven-grade draw shows whole in the table as placed.
    f.page->show();
    f.list()->selectRow(f.list()->findItems("2026048", Qt::MatchExactly).front()->row());
    QTRY_COMPARE(table->rowCount(), 7);
    // Header height plus the total height of all rows plus two frame widths must fit in the
    // table's height, which is why no vertical scroll bar may appear.
    QVERIFY(table->horizontalHeader()->sizeHint().height() + table->verticalHeader()->length() +
                2 * table->frameWidth() <=
            table->height());
    QVERIFY(!table->verticalScrollBar()->isVisible());
    int width = 0;
    for (int column = 0; column < table->columnCount(); ++column) {
        width += table->columnWidth(column);
        const QString title = table->horizontalHeaderItem(column)->text();
        // Each title and every cell, plus six pixels of slack, must fit its column, and the summed
        // column widths must fit the viewport, so nothing is cut off.
        QVERIFY2(table->horizontalHeader()->fontMetrics().horizontalAdvance(title) + 6 <=
                     table->columnWidth(column),
                 qPrintable(title));
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString text = table->item(row, column)->text();
            QVERIFY2(table->fontMetrics().horizontalAdvance(text) + 6 <= table->columnWidth(column),
                     qPrintable(text));
        }
    }
    QVERIFY(width <= table->viewport()->width());
    // Top to bottom the stack must be: import button, drawn-order label, summary label, table,
    // with no overlap; the order label's text must fit its width.
    QVERIFY(label->geometry().bottom() < table->geometry().top());
    QVERIFY(drawnOrder->geometry().bottom() < label->geometry().top());
    QVERIFY(f.find<QPushButton>("按钮_导入")->geometry().bottom() < drawnOrder->geometry().top());
    QVERIFY(drawnOrder->fontMetrics().horizontalAdvance(drawnOrder->text()) <= drawnOrder->width());
}

// The status line names a mistake while it stands; a draw then stored or deleted replaces it.
void DrawsPageTest::aSuccessReplacesTheLastMistakeInTheStatusLine() {
    std::vector<Draw> stored = testing::sampleDraws(1, 2026096);
    // The stored draw's date makes 2026-08-22 a valid next date, so the only mistake in the first
    // entry is red 6 = 34.
    stored[0].date = "2026-08-20";
    Fixture f(stored);
    QTRY_VERIFY(f.idle());
    f.type({"2026097", "2026-08-22", "1", "2", "3", "4", "5", "34", "7"});
    f.click("按钮3");
    QTRY_VERIFY(f.idle());
    // The reason stands in the dialog; an earlier fault may still stand in the status line.
    const QString mistake = f.messages.texts().last();
    QVERIFY(mistake.contains("34"));
    // Puts the mistake in the status line by hand, so the next success has something to replace.
    f.messages.status(mistake);
    f.type({"2026097", "2026-08-22", "1", "2", "3", "4", "5", "6", "7"});
    f.click("按钮3");
    QTRY_VERIFY(f.idle());
    QCOMPARE(f.changed->count(), 1);
    // After the successful add, the status line holds the success text shown last in the dialogs,
    // not the mistake.
    QCOMPARE(f.messages.lastStatus(), f.messages.texts().last());

    f.messages.status(mistake);
    f.click("按钮_查看");
    QTRY_VERIFY(f.idle());
    // Row 0 is the draw just added; deleting it, once confirmed, sets the status line to the
    // deletion note over the planted mistake.
    f.list()->setCurrentCell(0, 0);
    f.messages.answerOk = true;
    f.find<QMenu>("菜单_操作")->actions()[0]->trigger();
    QTRY_VERIFY(f.idle());
    QCOMPARE(f.messages.lastStatus(), QString("删除成功"));
}

// QTEST_MAIN builds the application object the widgets need and runs every slot of DrawsPageTest.
QTEST_MAIN(DrawsPageTest)
#include "draws_page_test.moc"

// A small screen (a 1366 × 768 laptop at 200 % gives 683 × 384 points) leaves every page usable:
// the window can be made that small, and each page scrolls where it must rather than cutting its
// controls off or squeezing its lists to nothing.

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "app/shell/database_start.h"
#include "app/shell/main_window.h"
#include "tests/shell/window_fixture.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/temp_database.h"

using namespace strikeout;

class SmallWindowTest : public QObject {
    Q_OBJECT

private slots:
    void everyPageKeepsItsRoomAndScrolls_data();
    void everyPageKeepsItsRoomAndScrolls();
};

namespace {

using Fixture = testing::WindowFixture;

const char* const kPages[] = {"球友论坛", "公式管理", "红球计算", "蓝球计算",
                              "投注",     "开奖记录", "分析",     "我的投注"};

// Whether the control shows whole inside the scroll area's view once scrolled to.
bool reachable(QScrollArea* area, QWidget* control) {
    area->ensureWidgetVisible(control, 0, 0);
    const QRect shown(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
    return control->isVisible() && area->viewport()->rect().contains(shown);
}

}  // namespace

void SmallWindowTest::everyPageKeepsItsRoomAndScrolls_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("683x384") << QSize(683, 384);
    QTest::newRow("500x400") << QSize(500, 400);
}

void SmallWindowTest::everyPageKeepsItsRoomAndScrolls() {
    QFETCH(QSize, size);
    testing::TempDatabase temp(testing::sampleDraws(12));
    Fixture f(QString::fromStdString(temp.path()));
    f.window.resize(size);
    QCOMPARE(f.window.size(), size);
    for (int i = 0; i < f.window.tabCount(); ++i) {
        f.window.tabButton(i)->click();
        auto* area = f.window.findChild<QScrollArea*>(QStringLiteral("滚动区_") + kPages[i]);
        QVERIFY2(area != nullptr && area->isVisible(), kPages[i]);
        QWidget* page = area->widget();
        // The page keeps the room its controls need; the area scrolls over it.
        const QSize least =
            page->layout() != nullptr ? page->minimumSizeHint() : page->minimumSize();
        QVERIFY2(page->width() >= least.width() && page->height() >= least.height(), kPages[i]);
        QVERIFY2(area->geometry().bottom() < f.window.height() - 20, kPages[i]);
    }

    // The draw page's entry form stands beside its list at 683 points, and its buttons are
    // reached by scrolling down.
    auto* draws = f.window.findChild<QScrollArea*>(QStringLiteral("滚动区_开奖记录"));
    f.window.tabButton(5)->click();
    for (const char* button : {"按钮3", "按钮_导入", "按钮_查看"}) {
        QVERIFY2(reachable(draws, draws->findChild<QPushButton*>(button)), button);
    }
    if (size.width() >= 683) {
        QCOMPARE(draws->horizontalScrollBar()->maximum(), 0);
    }
    QVERIFY(draws->verticalScrollBar()->maximum() > 0);

    // The tickets page's filters show rows, and so does its list.
    f.window.tabButton(4)->click();
    auto* tickets = f.window.findChild<QScrollArea*>(QStringLiteral("滚动区_投注"));
    auto* filters = tickets->findChild<QTableWidget*>("表格_缩水条件");
    QVERIFY(reachable(tickets, filters));
    QVERIFY2(filters->viewport()->height() >= 3 * filters->rowHeight(0),
             qPrintable(QString::number(filters->viewport()->height())));
    QVERIFY(reachable(tickets, tickets->findChild<QPushButton*>("按钮_生成注单")));
}

QTEST_MAIN(SmallWindowTest)
#include "small_window_test.moc"

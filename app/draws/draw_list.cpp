#include "app/draws/draw_list.h"

#include <QHeaderView>
#include <array>

#include "app/jobs/column_tips.h"

namespace strikeout {
namespace {

struct Column {
    const char* title;
    int width;
};

constexpr std::array<Column, 9> kColumns{{
    {"开奖日期", 80},
    {"期号", 80},
    {"红1", 50},
    {"红2", 50},
    {"红3", 50},
    {"红4", 50},
    {"红5", 50},
    {"红6", 50},
    {"蓝", 50},
}};

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// Every ball is written with two digits, whether it came from the database or from a page.
QString ballText(int number) {
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString ballText(const std::string& text) {
    bool isNumber = false;
    const int number = fromStd(text).trimmed().toInt(&isNumber);
    return isNumber ? ballText(number) : fromStd(text);
}

constexpr int kFirstRedColumn = 2;
constexpr int kBlueColumn = 8;

}  // namespace

DrawList::DrawList(QWidget* parent) : QTableWidget(parent) {
    setObjectName(QStringLiteral("超级列表框1"));
    setColumnCount(static_cast<int>(kColumns.size()));
    QStringList titles;
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        titles << QString::fromUtf8(kColumns[i].title);
        setColumnWidth(static_cast<int>(i), kColumns[i].width);
    }
    setHorizontalHeaderLabels(titles);
    for (int i = 0; i < columnCount(); ++i) {
        horizontalHeaderItem(i)->setToolTip(columnTip(titles[i]));
    }
    verticalHeader()->hide();
    // Report-style rows: one line of text each, so a view shows as many draws as it can.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void DrawList::appendDraws(const std::vector<Draw>& draws) {
    setUpdatesEnabled(false);
    for (const Draw& draw : draws) {
        QStringList cells{fromStd(draw.date), fromStd(draw.issue)};
        for (int red : draw.reds) {
            cells << ballText(red);
        }
        cells << ballText(draw.blue);
        appendRow(cells);
    }
    setUpdatesEnabled(true);
}

void DrawList::appendPageDraws(const std::vector<PageDraw>& draws) {
    for (const PageDraw& draw : draws) {
        QStringList cells{fromStd(draw.date), fromStd(draw.issue)};
        for (const std::string& red : draw.reds) {
            cells << ballText(red);
        }
        cells << ballText(draw.blue);
        appendRow(cells);
    }
}

QString DrawList::currentIssue() const {
    const QTableWidgetItem* cell = currentRow() < 0 ? nullptr : item(currentRow(), 1);
    return cell ? cell->text() : QString();
}

void DrawList::appendRow(const QStringList& cells) {
    const int row = rowCount();
    insertRow(row);
    static const QColor kRed(200, 30, 30);
    static const QColor kBlue(30, 70, 200);
    for (int column = 0; column < cells.size(); ++column) {
        auto* cell = new QTableWidgetItem(cells[column]);
        if (column >= kFirstRedColumn) {
            cell->setForeground(column == kBlueColumn ? kBlue : kRed);
        }
        setItem(row, column, cell);
    }
}

}  // namespace strikeout

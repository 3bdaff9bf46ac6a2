#include "app/draws/draw_list.h"

#include <QHeaderView>
#include <array>

#include "app/jobs/column_tips.h"

namespace strikeout {
namespace {

constexpr int kDateWidth = 80;
constexpr int kIssueWidth = 80;
constexpr int kBallWidth = 50;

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

}  // namespace

DrawList::DrawList(const Game& game, QWidget* parent) : QTableWidget(parent), game_(game) {
    setObjectName(QStringLiteral("超级列表框1"));
    QStringList titles{QStringLiteral("开奖日期"), QStringLiteral("期号")};
    for (int k = 0; k < game.redsDrawn; ++k) {
        titles << QString::fromUtf8(game.redNames[static_cast<std::size_t>(k)]);
    }
    for (int k = 0; k < game.bluesDrawn; ++k) {
        titles << QString::fromUtf8(game.blueNames[static_cast<std::size_t>(k)]);
    }
    setColumnCount(static_cast<int>(titles.size()));
    setColumnWidth(0, kDateWidth);
    setColumnWidth(1, kIssueWidth);
    for (int i = kFirstRedColumn; i < columnCount(); ++i) {
        setColumnWidth(i, kBallWidth);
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
        for (int k = 0; k < game_.redsDrawn; ++k) {
            cells << ballText(draw.reds[static_cast<std::size_t>(k)]);
        }
        cells << ballText(draw.blue);
        if (game_.bluesDrawn > 1) {
            cells << ballText(draw.blue2);
        }
        appendRow(cells);
    }
    setUpdatesEnabled(true);
}

void DrawList::appendPageDraws(const std::vector<PageDraw>& draws) {
    for (const PageDraw& draw : draws) {
        QStringList cells{fromStd(draw.date), fromStd(draw.issue)};
        for (int k = 0; k < game_.redsDrawn; ++k) {
            cells << ballText(draw.reds[static_cast<std::size_t>(k)]);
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
            cell->setForeground(column >= kFirstRedColumn + game_.redsDrawn ? kBlue : kRed);
        }
        setItem(row, column, cell);
    }
}

}  // namespace strikeout

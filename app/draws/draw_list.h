#pragma once
// 超级列表框1: the list of draws on the draw-record page (date, issue, the game's front numbers
// and back numbers: 双色球 红1–红6 and 蓝, 大乐透 前1–前5, 后1 and 后2), every cell text, one
// row per draw, full-row selection and grid lines.

#include <QTableWidget>
#include <vector>

#include "core/common/game_rules.h"
#include "core/db/draw.h"
#include "core/draws/results_page.h"

namespace strikeout {

class DrawList final : public QTableWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrawList)

public:
    explicit DrawList(const Game& game, QWidget* parent = nullptr);

    // Stored draws, numbers in plain decimal.
    void appendDraws(const std::vector<Draw>& draws);
    // Draws as the results page writes them ("05").
    void appendPageDraws(const std::vector<PageDraw>& draws);
    void removeAllRows() { setRowCount(0); }
    // Column 1 of the current row, or empty when there is none.
    QString currentIssue() const;

private:
    void appendRow(const QStringList& cells);

    const Game& game_;
};

}  // namespace strikeout

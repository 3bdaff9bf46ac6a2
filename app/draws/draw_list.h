#pragma once
// 超级列表框1: the nine-column list of draws on the draw-record page (date, issue, six reds,
// blue), every cell text, one row per draw, full-row selection and grid lines.

#include <QTableWidget>
#include <vector>

#include "core/db/draw.h"
#include "core/draws/results_page.h"

namespace strikeout {

class DrawList final : public QTableWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrawList)

public:
    explicit DrawList(QWidget* parent = nullptr);

    // Stored draws, numbers in plain decimal.
    void appendDraws(const std::vector<Draw>& draws);
    // Draws as the results page writes them ("05").
    void appendPageDraws(const std::vector<PageDraw>& draws);
    void removeAllRows() { setRowCount(0); }
    // Column 1 of the current row, or empty when there is none.
    QString currentIssue() const;

private:
    void appendRow(const QStringList& cells);
};

}  // namespace strikeout

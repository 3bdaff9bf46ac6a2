#pragma once
// 窗口_我的投注: the plays the player bought, recorded before their draw (typed, or from a ticket
// file), each judged at its draw's real amounts once the draw is stored; the totals since a
// chosen draw beside what as many random tickets win (the mean and the band), and a chart of
// both over time. When the page opens it checks that no recorded row was changed or removed and
// says what it found. The 期号 box follows the next undrawn issue as draws come, unless the
// player typed another. Every rule is core/ledger's; every database touch runs in a job, and
// what a job changed shows with its message. UI thread only.

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/jobs/page_services.h"
#include "core/common/result.h"
#include "core/ledger/ledger_report.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace strikeout {

class ChartView;

class LedgerPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LedgerPage)

public:
    explicit LedgerPage(PageServices& services, QWidget* parent = nullptr);

    // The table's columns.
    enum Column { kId, kIssue, kPlay, kMultiple, kRecorded, kOutcome, kColumns };

public slots:
    // 按钮_记下: the plays typed in 编辑框_投注号码 for the issue in 编辑框_投注期号.
    void recordTyped();
    // The plays of a ticket file (按钮_从文件记下 asks for it).
    void recordFile(const QString& fileName);
    // Plays made elsewhere (the 投注 page's list), one a line: put in 编辑框_投注号码, to be
    // recorded once the player has checked the issue and the multiple (按钮_记下).
    void offerPlays(const QString& lines);
    // 按钮_撤回: withdraws the play of the table's current row.
    void withdrawSelected();
    // Reads the ledger again: the table, the totals and the chart; and the check of the rows.
    void refresh();

signals:
    // The page shows the ledger as it is now.
    void refreshed();
    // A recording or a withdrawal ended (ok: stored).
    void recorded(bool ok);

private:
    using PlayReader = std::function<Result<std::vector<std::string>>(const Game&)>;
    // Records the plays `read` gives for the issue in the box; a play for a drawn issue only
    // once the player has said so (`lateAgreed`).
    void record(PlayReader read, bool lateAgreed = false);
    void askForFile();
    void setBusy(bool busy);
    void showTotals();

    PageServices& services_;
    QLabel* check_;
    QLineEdit* issue_;
    QSpinBox* multiple_;
    QCheckBox* addOn_ = nullptr;  // only in a game with 追加
    QPlainTextEdit* plays_;
    QPushButton* record_;
    QPushButton* fromFile_;
    QPushButton* withdraw_;
    QTableWidget* table_;
    QComboBox* since_;
    QLabel* totals_;
    ChartView* chart_;
    LedgerReport shown_;  // what the table and the totals show
    QString proposed_;    // the issue the page last put in the box
};

}  // namespace strikeout

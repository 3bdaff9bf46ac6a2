#pragma once
// 窗口_投注: from the numbers left to the tickets bought. The pool (typed, or the numbers the red
// and blue pages' computed results did not kill), the filters (缩水) with what each keeps of all
// combinations and of the stored draws and the verdict under them, a wheel (旋转矩阵) proved case
// by case before it is listed, the tickets with their count and cost, saved or copied, and a
// chart of the filters' two shares. Every rule is core/tickets'; the work runs in jobs. UI thread
// only.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/jobs/page_services.h"
#include "core/common/cancellation.h"
#include "core/tickets/play.h"
#include "core/tickets/ticket_file.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace strikeout {

class ChartView;

class TicketsPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TicketsPage)

public:
    explicit TicketsPage(PageServices& services, QWidget* parent = nullptr);
    ~TicketsPage() override;

    // Where 按钮_填入计算结果 reads the red and the blue page's computed results (their result
    // texts, "5,12,尾3,").
    using ResultSource = std::function<QString()>;
    void setResultSources(ResultSource reds, ResultSource blues);

    // The filter table's columns.
    enum Column { kStatistic, kLeast, kMost, kShareOfAll, kShareOfDraws, kColumns };

    // The tickets listed now (the red sets alone when no blue is chosen); of a ticket file, its
    // 单式 (its 复式 and 胆拖 are listed as plays).
    const std::vector<Ticket>& tickets() const { return tickets_; }

public slots:
    void fillFromResults();  // 按钮_填入计算结果
    void showShares();       // 按钮_计算占比
    void makeTickets();      // 按钮_生成注单
    void stop();             // 按钮_停止
    void saveTo(const QString& fileName);
    void copyTickets();  // 按钮_复制
    // 按钮_记入我的投注: offers the plays listed to 我的投注 (offerToLedger).
    void offerListedToLedger();
    // 按钮_打开: lists the tickets of a ticket file, checked against the chosen draw if any.
    void openFile(const QString& fileName);
    // Fills 组合框_对奖期号 with the latest stored issues.
    void refillIssues();

signals:
    // The plays listed, one a line, to be recorded in 我的投注 once the player checks them.
    void offerToLedger(const QString& lines);
    // The shares, the tickets or the saving have ended and the page shows them.
    void sharesShown();
    void ticketsShown();
    void saved(bool ok);
    // The tickets listed were checked against the chosen draw (or could not be).
    void ticketsChecked();
    // A ticket file was read (or refused).
    void fileOpened(bool ok);

private:
    void askForFile();
    void askForTicketFile();
    // The tickets listed against the draw chosen in 组合框_对奖期号: the grade and money of each.
    void checkListed();
    void setBusy(bool busy);
    void clearShares();
    // A filter was ticked, unticked or given another range: the shares shown, the verdict and
    // the chart no longer describe the filters, so they go (and a computation still running is
    // not shown when it ends).
    void forgetShares();
    // Lists the plays when a blue is chosen, the red sets of the tickets otherwise.
    void showListed();
    // The words, hints and guarantees of the open database's game (once per game).
    void layOutForGame();

    PageServices& services_;
    std::shared_ptr<DrawHistoryCache> history_;
    std::shared_ptr<CancelFlag> stop_ = std::make_shared<CancelFlag>();
    ResultSource redResults_;
    ResultSource blueResults_;
    std::vector<Ticket> tickets_;
    std::vector<Play> plays_;  // listed when a blue is chosen: the tickets made, or a file's plays
    bool blueChosen_ = false;
    int filtersEdited_ = 0;  // counts edits of the filters, so a late computation knows it is stale

    const Game* laidOutFor_ = nullptr;
    QLabel* redsLabel_ = nullptr;
    QLabel* bluesLabel_ = nullptr;
    QLineEdit* reds_ = nullptr;
    QLineEdit* blues_ = nullptr;
    QLineEdit* bankers_ = nullptr;  // a wheel's bankers
    QPushButton* fill_ = nullptr;
    QTableWidget* filters_ = nullptr;
    QPushButton* sharesButton_ = nullptr;
    QLabel* verdict_ = nullptr;
    QComboBox* wheel_ = nullptr;
    QSpinBox* seconds_ = nullptr;
    QPushButton* makeButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* wheelInfo_ = nullptr;
    QPlainTextEdit* list_ = nullptr;
    QLabel* count_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* toLedger_ = nullptr;
    QPushButton* open_ = nullptr;
    QComboBox* checkIssue_ = nullptr;  // 组合框_对奖期号: "不对奖", then the latest issues
    ChartView* chart_ = nullptr;
};

}  // namespace strikeout

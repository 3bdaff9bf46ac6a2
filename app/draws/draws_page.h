#pragma once
// 窗口_开奖记录: the draw-record page, laid out for the open database's game (one entry box a
// number drawn, the game's words in its captions). Its creation proposes the next issue and today's
// date; it views the stored draws, runs the web update (which 停止 cuts short), imports a saved
// results file, adds or changes a draw typed by hand (asking whether reds typed out of order are
// stored smallest first or as typed) and deletes one, named in the question, through the list's
// pop-up menu. After every change of the stored draws it proposes the next issue again and tells
// the other pages (drawsChanged). The web update, slow as the network, runs on its own thread and
// its own connection to the database file, so views, searches and computations never wait for it.
// Every database step is a job on the shared runner, so a click while another step runs waits its
// turn instead of cutting that step short. Beside the list it shows the selected draw's drawn order
// and prizes: sales, pool, and each grade's winners and amount per ticket.

#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/jobs/page_services.h"
#include "core/common/cancellation.h"

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace strikeout {

class DrawList;
struct DrawEntry;

class DrawsPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrawsPage)

public:
    // `site`, when not empty, replaces the scheme, host and port of the sources the update
    // reads (a mirror, a test server).
    explicit DrawsPage(PageServices& services, QWidget* parent = nullptr, std::string site = {});
    // Asks a running update to stop at its next step (so does the end of the program).
    ~DrawsPage() override;

    // Whether a web update is running (on its own connection to the database file).
    bool isUpdating() const { return updateJobs_.isBusy(); }

signals:
    // The stored draws changed: the issue lists elsewhere should be filled again.
    void drawsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void proposeNewDraw();
    void proposeNextIssue();
    void view();
    void runUpdate();
    void importFile(const QString& path);
    void addOrChange();
    void addEntry(const DrawEntry& entry, bool askRedOrder);
    void showMenu(const QPoint& position);
    void deleteCurrent();
    void deleteAnswered(const QString& issue);
    void showPrizes(const QString& issue);

    PageServices& services_;
    // The game of the database open when the page was made: its boxes and words.
    const Game& game_;
    std::string site_;
    std::shared_ptr<CancelFlag> stop_ = std::make_shared<CancelFlag>();
    QComboBox* countBox_;
    QPushButton* viewButton_;
    QPushButton* updateButton_;
    QPushButton* stopButton_;
    QLabel* progressLabel_;
    DrawList* list_;
    QLineEdit* issueEdit_;
    QLineEdit* dateEdit_;
    // One box a number the game draws: 双色球 six reds and a blue, 大乐透 five fronts and two
    // backs.
    std::vector<QLineEdit*> redEdits_;
    std::vector<QLineEdit*> blueEdits_;
    std::vector<QLineEdit*> orderEdits_;  // 出1.., may stay empty
    QPushButton* addButton_;
    QPushButton* importButton_;
    QFileDialog* importDialog_;
    QMenu* menu_;
    QLabel* drawnOrderLabel_;
    QLabel* prizeLabel_;
    QTableWidget* prizeTable_;
    bool shownBefore_ = false;
    // The controls right of the list, each with the left edge it was laid out at.
    std::vector<std::pair<QWidget*, int>> formColumn_;
    // Last member: destroyed first, it waits for a stopped update to end.
    JobRunner updateJobs_;
};

}  // namespace strikeout

#pragma once
// 窗口_主界面: the skinned main window. Creating it loads the pages in order and adds their
// tabs, laid out for services.game; closing it ends the program. ≡ opens the main menu (关于,
// 帮助, 数据库位置); ? shows the guide on the home page. The database of `services` is opened
// before (see database_start.h). The banner's 游戏 button (按钮_游戏, naming the game shown)
// opens 游戏 → 双色球 / 大乐透 (one checked: the game shown); choosing the other closes the
// open database, opens the chosen game's own file (offering to make it when there is none yet),
// keeps the choice, and makes the pages again for that game; not while a job runs. The computed
// kills of the red and blue pages and the strategy back-test's result stay with their game and
// are shown again when it is chosen again.

#include <QUrl>

class QMenu;
class QToolButton;
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/jobs/page_services.h"
#include "app/shell/skinned_window.h"

namespace strikeout {

class ForumPage;
class FormulaPage;
class PredictionPage;
class TicketsPage;
class DrawsPage;
class AnalysisPage;
class LedgerPage;

class MainWindow final : public SkinnedWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    using UrlOpener = std::function<void(const QUrl&)>;

    // openUrl opens an address in the user's browser; its outcome is not looked at.
    MainWindow(PageServices& services, UrlOpener openUrl, QWidget* parent = nullptr);

    // Every page reads the database afresh, as after an update: for a database made at start.
    void rereadDatabase();

    // Where each game's default database lies, and how the game chosen from the menu is kept
    // for the next start. Until given, each game's file lies beside the open one and the choice
    // is not kept.
    void setGameFiles(std::function<QString(const Game&)> databasePathOf,
                      std::function<void(const Game&)> remember);

    // Made smaller when the screen's free room is smaller than the window: the pages scroll.
    void fitScreen();

    // One size for every tab: the pages are laid out for this width. The window may be made
    // smaller, down to the smallest size, and larger.
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 647;
    static constexpr int kSmallestWidth = 480;
    static constexpr int kSmallestHeight = 320;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showGuide();
    void buildPages();
    void chooseGame(const Game& game);
    void buildMenuChecks();
    void placeGameButton();

    PageServices& services_;
    std::function<QString(const Game&)> databasePathOf_;
    std::function<void(const Game&)> remember_;
    QMenu* gameMenu_ = nullptr;
    QToolButton* gameButton_ = nullptr;
    ForumPage* forumPage_;
    FormulaPage* formulaPage_;
    PredictionPage* redPage_;
    PredictionPage* bluePage_;
    TicketsPage* ticketsPage_;
    DrawsPage* drawsPage_;
    AnalysisPage* analysisPage_;
    LedgerPage* ledgerPage_;
    QMenu* mainMenu_;
    // What the pages of a game not shown worked out (the computed kills, the strategy's
    // result), by the game's word: given back when that game is chosen again.
    struct KeptPages;
    std::map<std::string, std::shared_ptr<KeptPages>> kept_;
};

}  // namespace strikeout

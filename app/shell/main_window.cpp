#include "app/shell/main_window.h"

#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QToolButton>

#include "app/analysis/analysis_icon.h"
#include "app/analysis/analysis_page.h"
#include "app/draws/draws_page.h"
#include "app/formula/formula_page.h"
#include "app/jobs/job_failures.h"
#include "app/ledger/ledger_icon.h"
#include "app/ledger/ledger_page.h"
#include "app/prediction/prediction_page.h"
#include "app/shell/database_start.h"
#include "app/shell/forum_page.h"
#include "app/shell/game_texts.h"
#include "app/shell/tab_icons.h"
#include "app/tickets/tickets_icon.h"
#include "app/tickets/tickets_page.h"
#include "core/common/version.h"

namespace strikeout {
namespace {

const QString kStatusLineText = QStringLiteral("Strikeout — 公式杀号、回测与开奖记录");
// The caption buttons' width from the window's right edge, and a gap.
constexpr int kGameButtonRight = 4 + 4 * 28 + 8;
constexpr char kSwitchWaits[] = "正在进行的工作结束后才能切换游戏";

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

struct MainWindow::KeptPages {
    PredictionPage::KeptResult red;
    PredictionPage::KeptResult blue;
    std::optional<AnalysisPage::KeptStrategy> strategy;
};

MainWindow::MainWindow(PageServices& services, UrlOpener openUrl, QWidget* parent)
    : SkinnedWindow(parent), services_(services) {
    setObjectName(QStringLiteral("窗口_主界面"));
    setWindowIcon(programIcon());
    resize(kWidth, kHeight);

    SkinOptions skin;
    skin.minimiseButton = true;
    skin.maximiseButton = false;
    skin.helpButton = true;
    skin.mainMenuButton = true;
    // A small screen (a laptop at 200 %) gets a smaller window; its pages scroll.
    skin.resizable = true;
    skin.minimumWidth = kSmallestWidth;
    skin.minimumHeight = kSmallestHeight;
    attachSkin(skin);
    setBackgroundColour(Qt::black);
    setStatusText(kStatusLineText);
    show();

    services.messages.setStatusRoutine([this](const QString& text) { setStatusText(text); });
    showJobFailures(services.jobs, services.messages);
    // The game's files: by default each game's file lies beside the open one, and the choice is
    // not kept (the composition root gives the program's own).
    databasePathOf_ = [this](const Game& game) {
        return QFileInfo(services_.databasePath).dir().filePath(fromView(game.databaseFile));
    };

    // 游戏: a menu of its own, under a button in the banner that names the game shown.
    gameMenu_ = new QMenu(QStringLiteral("游戏"), this);
    gameMenu_->setObjectName(QStringLiteral("菜单_游戏"));
    gameButton_ = new QToolButton(this);
    gameButton_->setObjectName(QStringLiteral("按钮_游戏"));
    gameButton_->setToolTip(QStringLiteral("游戏：切换双色球、大乐透，各用自己的数据库"));
    gameButton_->setMenu(gameMenu_);
    gameButton_->setPopupMode(QToolButton::InstantPopup);
    gameButton_->setFocusPolicy(Qt::NoFocus);
    gameButton_->setStyleSheet(QStringLiteral(
        "QToolButton { color: #f0f0f0; border: 1px solid #707070; border-radius: 3px;"
        " padding: 1px 6px; }"
        "QToolButton:hover { background: #3a3a3a; }"
        "QToolButton::menu-indicator { image: none; }"));
    placeGameButton();
    gameButton_->show();
    auto* games = new QActionGroup(this);
    games->setExclusive(true);
    for (const Game* game : kGames) {
        QAction* action = gameMenu_->addAction(QString::fromStdString(gameMenuText(*game)));
        action->setObjectName(QStringLiteral("动作_游戏_") + fromView(game->word));
        action->setCheckable(true);
        games->addAction(action);
        connect(action, &QAction::triggered, this, [this, game] { chooseGame(*game); });
    }
    mainMenu_ = new QMenu(this);
    mainMenu_->setObjectName(QStringLiteral("菜单_主菜单"));
    MessageSink& messages = services.messages;
    connect(mainMenu_->addAction(QStringLiteral("关于")), &QAction::triggered, this, [this] {
        services_.messages.show(Message{
            QStringLiteral("%1 %2\n\n"
                           "用公式杀号：回测公式、搜索公式库、计算下一期要杀的号码，"
                           "并与随机比较。\n\n许可证：GPL-3.0-or-later")
                .arg(QString::fromStdString(programTitle(*services_.game)),
                     QString::fromUtf8(programVersion())),
            MessageIcon::Information, MessageButtons::Ok, QStringLiteral("关于 Strikeout")});
    });
    connect(mainMenu_->addAction(QStringLiteral("帮助")), &QAction::triggered, this,
            &MainWindow::showGuide);
    connect(
        mainMenu_->addAction(QStringLiteral("数据库位置")), &QAction::triggered, this,
        [this, &messages, openUrl] {
            const QString path = services_.databasePath;
            const QString shown = QDir::toNativeSeparators(path);
            const QString folder = QFileInfo(path).absolutePath();
            messages.show(
                Message{QStringLiteral("数据库文件：\n%1\n\n要打开它所在的文件夹吗？").arg(shown),
                        MessageIcon::Information, MessageButtons::OkCancel,
                        QStringLiteral("数据库位置")},
                [openUrl, folder](bool accepted) {
                    if (accepted) {
                        openUrl(QUrl::fromLocalFile(folder));
                    }
                });
        });
    setMainMenuRoutine([this] {
        const QToolButton* button = findChild<QToolButton*>(QStringLiteral("按钮_主菜单"));
        mainMenu_->popup(button ? button->mapToGlobal(QPoint(0, button->height()))
                                : mapToGlobal(QPoint(width() - 100, 26)));
    });
    setHelpRoutine([this] { showGuide(); });
    buildPages();
}

void MainWindow::fitScreen() {
    const QScreen* shown = screen();
    if (shown == nullptr) {
        return;
    }
    const QRect room = shown->availableGeometry();
    const QSize fitted = size().boundedTo(room.size()).expandedTo(minimumSize());
    if (fitted != size()) {
        resize(fitted);
        move(room.topLeft());
    }
}

void MainWindow::setGameFiles(std::function<QString(const Game&)> databasePathOf,
                              std::function<void(const Game&)> remember) {
    databasePathOf_ = std::move(databasePathOf);
    remember_ = std::move(remember);
}

// The pages are made for the game of services_.game: its words, its boxes. Made again when the
// game changes, they start as at the program's start.
void MainWindow::buildPages() {
    const Game& game = *services_.game;
    setWindowTitle(QString::fromStdString(programTitle(game)));
    buildMenuChecks();
    formulaPage_ = new FormulaPage(services_);
    forumPage_ = new ForumPage(services_);
    redPage_ = new PredictionPage(Ball::Red, services_);
    bluePage_ = new PredictionPage(Ball::Blue, services_);
    ticketsPage_ = new TicketsPage(services_);
    ticketsPage_->setResultSources([this] { return redPage_->computedResult(); },
                                   [this] { return bluePage_->computedResult(); });
    drawsPage_ = new DrawsPage(services_);
    analysisPage_ = new AnalysisPage(services_);
    ledgerPage_ = new LedgerPage(services_);

    // A tab click clears what the page before it left in the status line. The tabs keep the
    // first game's names whatever their titles say.
    auto clearStatus = [this] { setStatusText(kStatusLineText); };
    const QString redTitle = QString::fromStdString(ballPageTitle(game, true));
    const QString blueTitle = QString::fromStdString(ballPageTitle(game, false));
    addTabPage(QStringLiteral("球友论坛"), tabIcon(TabPicture::Forum), forumPage_, clearStatus);
    addTabPage(QStringLiteral("公式管理"), tabIcon(TabPicture::Formulas), formulaPage_,
               clearStatus);
    addTabPage(redTitle, tabIcon(TabPicture::RedBall, fromView(game.words.redShort)), redPage_,
               clearStatus, QStringLiteral("红球计算"));
    addTabPage(blueTitle, tabIcon(TabPicture::BlueBall, fromView(game.words.blueShort)), bluePage_,
               clearStatus, QStringLiteral("蓝球计算"));
    addTabPage(QStringLiteral("投注"), ticketsTabIcon(), ticketsPage_, clearStatus);
    addTabPage(QStringLiteral("开奖记录"), tabIcon(TabPicture::Records), drawsPage_, clearStatus);
    addTabPage(QStringLiteral("分析"), analysisTabIcon(), analysisPage_, clearStatus);
    addTabPage(QStringLiteral("我的投注"), ledgerTabIcon(), ledgerPage_, clearStatus);
    selectTabPage(QStringLiteral("球友论坛"));
    const QString tips[] = {
        QStringLiteral("首页：使用说明、最新一期和数据库状态"),
        QStringLiteral("输入、验证和管理杀号公式"),
        QString::fromStdString(ballPageTip(game, true)),
        QString::fromStdString(ballPageTip(game, false)),
        QStringLiteral("投注：号码池、缩水条件的真实占比、验证过的旋转矩阵和注单"),
        QStringLiteral("查看、更新和修改开奖记录"),
        QStringLiteral("与随机比较：公式库、单条公式、策略回测和号码频率的图表"),
        QStringLiteral("我的投注：开奖前记下买的号码，开奖后对奖，与随机买同样多注比较")};
    for (int i = 0; i < tabCount(); ++i) {
        tabButton(i)->setToolTip(tips[i]);
    }

    // Every page that shows figures worked out from the draws follows them.
    connect(drawsPage_, &DrawsPage::drawsChanged, formulaPage_, &FormulaPage::drawsChanged);
    connect(drawsPage_, &DrawsPage::drawsChanged, redPage_, &PredictionPage::refillIssues);
    connect(drawsPage_, &DrawsPage::drawsChanged, bluePage_, &PredictionPage::refillIssues);
    connect(drawsPage_, &DrawsPage::drawsChanged, forumPage_, &ForumPage::refresh);
    connect(drawsPage_, &DrawsPage::drawsChanged, ticketsPage_, &TicketsPage::refillIssues);
    connect(drawsPage_, &DrawsPage::drawsChanged, ledgerPage_, &LedgerPage::refresh);
    connect(ticketsPage_, &TicketsPage::offerToLedger, this, [this](const QString& lines) {
        selectTabPage(QStringLiteral("我的投注"));
        ledgerPage_->offerPlays(lines);
    });
    connect(analysisPage_, &AnalysisPage::libraryChanged, formulaPage_,
            &FormulaPage::libraryChanged);
}

void MainWindow::chooseGame(const Game& game) {
    if (services_.jobs.isBusy() || drawsPage_->isUpdating()) {
        // The running work belongs to the open database: the game may be chosen once it ends.
        buildMenuChecks();
        services_.messages.notice(QString::fromUtf8(kSwitchWaits));
        return;
    }
    const QString path = databasePathOf_(game);
    if (game == *services_.game && path == services_.databasePath && services_.database.isOpen()) {
        return;
    }
    if (remember_) {
        remember_(game);
    }
    kept_[std::string(services_.game->word)] = std::make_shared<KeptPages>(
        KeptPages{redPage_->keptResult(), bluePage_->keptResult(), analysisPage_->takeStrategy()});
    services_.database.close();
    services_.databasePath = path;
    services_.game = &game;
    // A fresh cache: the one before holds the other file's draws.
    services_.history = std::make_shared<DrawHistoryCache>();
    const Status opened = openSharedDatabase(services_);
    removeTabPages();
    buildPages();
    if (const auto found = kept_.find(std::string(game.word)); found != kept_.end()) {
        KeptPages& kept = *found->second;
        redPage_->restoreResult(kept.red);
        bluePage_->restoreResult(kept.blue);
        if (kept.strategy) {
            analysisPage_->restoreStrategy(std::move(*kept.strategy));
        }
        kept_.erase(found);
    }
    setStatusText(kStatusLineText);
    reportUnopenedDatabase(services_, opened, this, [this] { rereadDatabase(); });
}

void MainWindow::buildMenuChecks() {
    for (QAction* action : gameMenu_->actions()) {
        action->setChecked(action->objectName() ==
                           QStringLiteral("动作_游戏_") + fromView(services_.game->word));
    }
    gameButton_->setText(QStringLiteral("游戏：%1 ▾").arg(fromView(services_.game->name)));
    placeGameButton();
}

// Left of the caption buttons (≡ ? — ✕), at their height.
void MainWindow::placeGameButton() {
    if (gameButton_ == nullptr) {
        return;  // a resize while the window is being made
    }
    const QSize size = gameButton_->sizeHint();
    gameButton_->setGeometry(width() - kGameButtonRight - size.width(), 3, size.width(), 22);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    SkinnedWindow::resizeEvent(event);
    placeGameButton();
}

// The guide is the home page's: its tab comes to the front at the guide's first heading.
void MainWindow::showGuide() {
    tabButton(0)->click();
    forumPage_->showGuide();
}

void MainWindow::rereadDatabase() {
    emit drawsPage_->drawsChanged();
}

}  // namespace strikeout

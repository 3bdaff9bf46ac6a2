#include "app/shell/main_window.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

#include "app/analysis/analysis_icon.h"
#include "app/analysis/analysis_page.h"
#include "app/draws/draws_page.h"
#include "app/formula/formula_page.h"
#include "app/jobs/job_failures.h"
#include "app/prediction/prediction_page.h"
#include "app/shell/forum_page.h"
#include "app/shell/tab_icons.h"
#include "app/tickets/tickets_icon.h"
#include "app/tickets/tickets_page.h"
#include "core/common/version.h"

namespace strikeout {
namespace {

const QString kStatusLineText = QStringLiteral("Strikeout — 公式杀号、回测与开奖记录");

}  // namespace

MainWindow::MainWindow(PageServices& services, UrlOpener openUrl, QWidget* parent)
    : SkinnedWindow(parent) {
    setObjectName(QStringLiteral("窗口_主界面"));
    setWindowTitle(QStringLiteral("Strikeout 双色球杀号公式"));
    setWindowIcon(programIcon());
    resize(kWidth, kHeight);

    SkinOptions skin;
    skin.minimiseButton = true;
    skin.maximiseButton = false;
    skin.helpButton = true;
    skin.mainMenuButton = true;
    skin.resizable = false;
    attachSkin(skin);
    setBackgroundColour(Qt::black);
    setStatusText(kStatusLineText);
    show();

    services.messages.setStatusRoutine([this](const QString& text) { setStatusText(text); });
    showJobFailures(services.jobs, services.messages);
    formulaPage_ = new FormulaPage(services);
    forumPage_ = new ForumPage(services);
    redPage_ = new PredictionPage(Ball::Red, services);
    bluePage_ = new PredictionPage(Ball::Blue, services);
    ticketsPage_ = new TicketsPage(services);
    ticketsPage_->setResultSources([this] { return redPage_->computedResult(); },
                                   [this] { return bluePage_->computedResult(); });
    drawsPage_ = new DrawsPage(services);
    analysisPage_ = new AnalysisPage(services);

    mainMenu_ = new QMenu(this);
    mainMenu_->setObjectName(QStringLiteral("菜单_主菜单"));
    MessageSink& messages = services.messages;
    connect(mainMenu_->addAction(QStringLiteral("关于")), &QAction::triggered, this, [&messages] {
        messages.show(Message{
            QStringLiteral("Strikeout 双色球杀号公式 %1\n\n"
                           "用公式杀号：回测公式、搜索公式库、计算下一期要杀的号码，"
                           "并与随机比较。\n\n许可证：GPL-3.0-or-later")
                .arg(QString::fromUtf8(programVersion())),
            MessageIcon::Information, MessageButtons::Ok, QStringLiteral("关于 Strikeout")});
    });
    connect(mainMenu_->addAction(QStringLiteral("帮助")), &QAction::triggered, this,
            &MainWindow::showGuide);
    connect(
        mainMenu_->addAction(QStringLiteral("数据库位置")), &QAction::triggered, this,
        [&messages, openUrl, path = services.databasePath] {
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

    // A tab click clears what the page before it left in the status line.
    auto clearStatus = [this] { setStatusText(kStatusLineText); };
    addTabPage(QStringLiteral("球友论坛"), tabIcon(TabPicture::Forum), forumPage_, clearStatus);
    addTabPage(QStringLiteral("公式管理"), tabIcon(TabPicture::Formulas), formulaPage_,
               clearStatus);
    addTabPage(QStringLiteral("红球计算"), tabIcon(TabPicture::RedBall), redPage_, clearStatus);
    addTabPage(QStringLiteral("蓝球计算"), tabIcon(TabPicture::BlueBall), bluePage_, clearStatus);
    addTabPage(QStringLiteral("投注"), ticketsTabIcon(), ticketsPage_, clearStatus);
    addTabPage(QStringLiteral("开奖记录"), tabIcon(TabPicture::Records), drawsPage_, clearStatus);
    addTabPage(QStringLiteral("分析"), analysisTabIcon(), analysisPage_, clearStatus);
    selectTabPage(QStringLiteral("球友论坛"));
    const char* tips[] = {"首页：使用说明、最新一期和数据库状态",
                          "输入、验证和管理杀号公式",
                          "搜索公式，计算下一期要杀的红球",
                          "搜索公式，计算下一期要杀的蓝球",
                          "投注：号码池、缩水条件的真实占比、验证过的旋转矩阵和注单",
                          "查看、更新和修改开奖记录",
                          "与随机比较：公式库、单条公式、策略回测和号码频率的图表"};
    for (int i = 0; i < tabCount(); ++i) {
        tabButton(i)->setToolTip(QString::fromUtf8(tips[i]));
    }

    connect(drawsPage_, &DrawsPage::drawsChanged, redPage_, &PredictionPage::refillIssues);
    connect(drawsPage_, &DrawsPage::drawsChanged, bluePage_, &PredictionPage::refillIssues);
    connect(drawsPage_, &DrawsPage::drawsChanged, forumPage_, &ForumPage::refresh);
    connect(drawsPage_, &DrawsPage::drawsChanged, ticketsPage_, &TicketsPage::refillIssues);
    connect(analysisPage_, &AnalysisPage::libraryChanged, formulaPage_,
            &FormulaPage::libraryChanged);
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

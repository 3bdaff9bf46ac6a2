#include "app/shell/main_window.h"

#include "app/analysis/analysis_icon.h"
#include "app/analysis/analysis_page.h"
#include "app/draws/draws_page.h"
#include "app/formula/formula_page.h"
#include "app/prediction/prediction_page.h"
#include "app/shell/forum_address.h"
#include "app/shell/forum_page.h"
#include "app/shell/tab_icons.h"

namespace strikeout {

MainWindow::MainWindow(PageServices& services, UrlOpener openUrl, QWidget* parent)
    : SkinnedWindow(parent) {
    setObjectName(QStringLiteral("窗口_主界面"));
    setWindowTitle(QStringLiteral("Strikeout 双色球杀号公式"));
    setWindowIcon(programIcon());
    resize(kForumWidth, kHeight);

    SkinOptions skin;
    skin.minimiseButton = true;
    skin.maximiseButton = false;
    skin.helpButton = true;
    skin.mainMenuButton = true;
    skin.resizable = false;
    attachSkin(skin);
    setBackgroundColour(Qt::black);
    setStatusText(QStringLiteral("Strikeout — 公式杀号、回测与开奖记录"));
    show();

    // The formula page opens the database, so it comes before the pages that read it.
    forumPage_ = new ForumPage;
    formulaPage_ = new FormulaPage(services);
    redPage_ = new PredictionPage(Ball::Red, services);
    bluePage_ = new PredictionPage(Ball::Blue, services);
    drawsPage_ = new DrawsPage(services);
    analysisPage_ = new AnalysisPage(services);

    setMainMenuRoutine([openUrl] { openUrl(QUrl(forumTopic(56))); });
    setHelpRoutine([openUrl] { openUrl(QUrl(forumTopic(57))); });

    auto widthTo = [this](int width) { return [this, width] { setFixedWidth(width); }; };
    addTabPage(QStringLiteral("球友论坛"), tabIcon(TabPicture::Forum), forumPage_,
               widthTo(kForumWidth));
    addTabPage(QStringLiteral("公式管理"), tabIcon(TabPicture::Formulas), formulaPage_,
               widthTo(kPageWidth));
    addTabPage(QStringLiteral("红球计算"), tabIcon(TabPicture::RedBall), redPage_,
               widthTo(kPageWidth));
    addTabPage(QStringLiteral("蓝球计算"), tabIcon(TabPicture::BlueBall), bluePage_,
               widthTo(kPageWidth));
    addTabPage(QStringLiteral("开奖记录"), tabIcon(TabPicture::Records), drawsPage_,
               widthTo(kPageWidth));
    addTabPage(QStringLiteral("分析"), analysisTabIcon(), analysisPage_, widthTo(kPageWidth));
    selectTabPage(QStringLiteral("球友论坛"));

    connect(drawsPage_, &DrawsPage::drawsChanged, redPage_, &PredictionPage::refillIssues);
    connect(drawsPage_, &DrawsPage::drawsChanged, bluePage_, &PredictionPage::refillIssues);
    for (PredictionPage* page : {redPage_, bluePage_}) {
        connect(page, &PredictionPage::statusMessage, this, &SkinnedWindow::setStatusText);
    }
    connect(formulaPage_, &FormulaPage::statusMessage, this, &SkinnedWindow::setStatusText);
}

}  // namespace strikeout

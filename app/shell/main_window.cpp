#include "app/shell/main_window.h"

#include <QToolButton>

#include "app/analysis/analysis_icon.h"
#include "app/analysis/analysis_page.h"
#include "app/draws/draws_page.h"
#include "app/formula/formula_page.h"
#include "app/jobs/job_failures.h"
#include "app/prediction/prediction_page.h"
#include "app/shell/forum_address.h"
#include "app/shell/forum_page.h"
#include "app/shell/tab_icons.h"

namespace strikeout {
namespace {

const QString kStatusLineText = QStringLiteral("Strikeout — 公式杀号、回测与开奖记录");

}  // namespace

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
    setStatusText(kStatusLineText);
    show();

    services.messages.setStatusRoutine([this](const QString& text) { setStatusText(text); });
    showJobFailures(services.jobs, services.messages);
    formulaPage_ = new FormulaPage(services);
    forumPage_ = new ForumPage(services);
    redPage_ = new PredictionPage(Ball::Red, services);
    bluePage_ = new PredictionPage(Ball::Blue, services);
    drawsPage_ = new DrawsPage(services);
    analysisPage_ = new AnalysisPage(services);

    setMainMenuRoutine([openUrl] { openUrl(QUrl(forumTopic(56))); });
    setHelpRoutine([openUrl] { openUrl(QUrl(forumTopic(57))); });

    // A tab click sets the width and clears what the page before it left in the status line.
    auto widthTo = [this](int width) {
        return [this, width] {
            setFixedWidth(width);
            setStatusText(kStatusLineText);
        };
    };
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
    const char* tips[] = {"首页：使用说明、最新一期和数据库状态",
                          "输入、验证和管理杀号公式",
                          "搜索公式，计算下一期要杀的红球",
                          "搜索公式，计算下一期要杀的蓝球",
                          "查看、更新和修改开奖记录",
                          "与随机比较：公式库、单条公式、策略回测和号码频率的图表"};
    for (int i = 0; i < tabCount(); ++i) {
        tabButton(i)->setToolTip(QString::fromUtf8(tips[i]));
    }

    connect(drawsPage_, &DrawsPage::drawsChanged, redPage_, &PredictionPage::refillIssues);
    connect(drawsPage_, &DrawsPage::drawsChanged, bluePage_, &PredictionPage::refillIssues);
    connect(drawsPage_, &DrawsPage::drawsChanged, forumPage_, &ForumPage::refresh);
}

void MainWindow::rereadDatabase() {
    emit drawsPage_->drawsChanged();
}

}  // namespace strikeout

/*
 * Runs the analysis page: five tabs for the formula library against chance, one formula's trend,
 * strategy back-tests, number frequency and mining. Each draw slot reads its inputs on the UI
 * thread, then runs the work through services_.jobs. With run, the work's return value goes to a
 * second lambda that updates the widgets. With post, the work sends progress and results back
 * through context.toUi. Each draw slot emits chartDrawn when it is done, except that drawFrequency
 * returns early without it when the work fails. The stop_ token is cleared before a back-test and
 * requested by the stop button, by quitting and by the destructor. takeStrategy and
 * restoreStrategy move the back-test's texts and charts out of the tab and back in.
 */
#include "app/analysis/analysis_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

#include "app/analysis/analysis_charts.h"
#include "app/analysis/chart_view.h"
#include "app/analysis/mining_tab.h"
#include "app/analysis/named_widgets.h"
#include "app/analysis/offered_guarantees.h"
#include "app/jobs/game_words.h"
#include "app/jobs/plain_spin_box.h"
#include "app/jobs/progress_throttle.h"
#include "core/analysis/analysis_messages.h"
#include "core/analysis/chance_model.h"
#include "core/analysis/library_chance.h"
#include "core/analysis/strategy_backtest.h"
#include "core/analysis/strategy_money.h"
#include "core/common/game_rules.h"
#include "core/db/formula_table.h"
#include "core/db/prize_table.h"
#include "core/history/draw_history.h"
#include "core/prediction/formula_search.h"
#include "core/prediction/page_choices.h"
#include "core/prediction/search_criteria.h"
#include "core/prizes/chance_band.h"
#include "core/tickets/guarantee.h"
#include "core/tickets/number_pool.h"

namespace strikeout {
namespace {

// Number of accuracy bins asked of storedLibraryAgainstChance, which gives one bar per bin in
// libraryChart.
constexpr int kBins = 20;
constexpr int kFormulaChoices = 2000;  // library formulas offered in the formula box
// The least height of each 号码频率 chart.
constexpr int kLeastFrequencyHeight = 210;

std::string text(const QComboBox* box) {
    return box->currentText().toStdString();
}

QLineEdit* lineEdit(const char* name, const QString& initial, int width) {
    auto* edit = new QLineEdit(initial);
    edit->setObjectName(QString::fromUtf8(name));
    edit->setFixedWidth(width);
    return edit;
}

// Created hidden. Callers show it with range 0 to 0, a busy bar, until the first progress report
// gives a real total.
QProgressBar* progressBar(const char* name) {
    auto* bar = new QProgressBar;
    bar->setObjectName(QString::fromUtf8(name));
    bar->setTextVisible(false);
    bar->setMaximumHeight(14);
    // Its place is kept while it is hidden, so the buttons before it stay where they are.
    QSizePolicy keepPlace = bar->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(keepPlace);
    bar->hide();
    return bar;
}

// A sentence label keeps room for two lines, so the chart below does not squeeze it.
void keepTwoLines(QLabel* label) {
    label->setMinimumHeight(2 * label->fontMetrics().lineSpacing() + 4);
}

// Index 1 means blue. Any other index, including -1 for an empty box, means red.
Ball ballOf(const QComboBox* box) {
    return box->currentIndex() == 1 ? Ball::Blue : Ball::Red;
}

// The words after the kill threshold, with the comma that closes them (a label of its own
// would stand a space apart): "条公式同杀才杀，", or for picks "条公式同选才选，".
QString killAtWords(FormulaKind kind) {
    return kind == FormulaKind::Pick ? QStringLiteral("条公式同选才选，")
                                     : QStringLiteral("条公式同杀才杀，");
}

// The ticket rules of the strategy in money, in the order of the list.
constexpr std::string_view kTicketRuleNames[] = {"不买", "全部组合", "旋转矩阵"};
// Indexes into kTicketRuleNames. Any index above kAllCombinations is taken as the wheel rule, both
// when the guarantee box is enabled and in runStrategy.
constexpr int kNoTickets = 0;
constexpr int kAllCombinations = 1;

// The other colour's numbers a strategy buys with: every blue for a red strategy; a blue
// strategy's reds are the player's to type.
QString otherColourWords(Ball ball, const Game& game) {
    return gameWords(ball == Ball::Red ? QStringLiteral("配蓝球") : QStringLiteral("配红球"), game);
}
// A red strategy starts with every blue typed in; a blue strategy starts with an empty box.
QString otherColourInitial(Ball ball, const Game& game) {
    return ball == Ball::Red ? allBlues(game) : QString();
}

// What the strategy back-test gives, with its money when a ticket rule was chosen.
struct StrategyRun {
    StrategyResult strategy;
    std::optional<StrategyMoney> money;
    // With a ticket rule: the tickets each target buys, and why there is no money when there
    // is none (targets over the cap, a wheel that could not be built, a stop).
    std::string ticketsEstimate;
    std::string moneyFault;
};

}  // namespace

// The tab order matters: the currentChanged lambda below relies on index 1 being the formula tab
// and index 3 the frequency tab.
AnalysisPage::AnalysisPage(PageServices& services, QWidget* parent)
    : QWidget(parent), services_(services), history_(services.history) {
    setObjectName(QStringLiteral("窗口_分析"));
    resize(798, 541);  // the room between the banner and the status line
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("选择夹_分析"));
    tabs_->addTab(buildLibraryTab(), QStringLiteral("公式库与随机"));
    tabs_->addTab(buildFormulaTab(), QStringLiteral("单条公式走势"));
    tabs_->addTab(buildStrategyTab(), QStringLiteral("策略回测"));
    tabs_->addTab(buildFrequencyTab(), QStringLiteral("号码频率"));
    auto* mining = new MiningTab(services_, history_);
    tabs_->addTab(mining, QStringLiteral("公式挖掘"));
    connect(mining, &MiningTab::formulasAdded, this, &AnalysisPage::libraryChanged);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tabs_);
    // The formula list and the frequency charts are loaded only on the first visit to their tab.
    // The formula list waits until the box is empty; the frequency charts wait until the red chart
    // has no series.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1 && formulaBox_->count() == 0) {
            fillFormulaChoices();
        }
        if (index == 3 && redFrequencyView_->chart()->series().isEmpty()) {
            drawFrequency();
        }
    });
    // A running strategy back-test must not keep the program from ending.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        // stop_ is captured by value rather than reached through this.
        connect(application, &QCoreApplication::aboutToQuit, this,
                [stop = stop_] { stop->request(); });
    }
}

AnalysisPage::~AnalysisPage() {
    // Lets a back-test still running in the job system see the stop request.
    stop_->request();
}

QWidget* AnalysisPage::buildLibraryTab() {
    auto* tab = new QWidget;
    libraryBall_ = comboBox("组合框_库球色", {"红球", "蓝球"});
    followGame(libraryBall_, *services_.game);
    libraryButton_ = button("按钮_公式库", QStringLiteral("与随机比较"));
    libraryProgress_ = progressBar("进度条_公式库");
    libraryView_ = new ChartView(QStringLiteral("图表_公式库"), services_);
    librarySummary_ = new QLabel;
    librarySummary_->setObjectName(QStringLiteral("标签_公式库"));
    librarySummary_->setWordWrap(true);
    librarySummary_->setToolTip(QString::fromUtf8(analysis_messages::kQValueTip));
    keepTwoLines(librarySummary_);
    auto* row = new QHBoxLayout;
    row->addWidget(libraryBall_);
    row->addWidget(libraryButton_);
    row->addWidget(libraryProgress_, 1);
    row->addStretch();
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(row);
    layout->addWidget(librarySummary_);
    layout->addWidget(libraryView_, 1);
    connect(libraryButton_, &QPushButton::clicked, this, &AnalysisPage::drawLibrary);
    return tab;
}

QWidget* AnalysisPage::buildFormulaTab() {
    auto* tab = new QWidget;
    formulaBox_ = new QComboBox;
    formulaBox_->setObjectName(QStringLiteral("组合框_公式"));
    formulaBox_->setEditable(true);
    formulaBox_->setInsertPolicy(QComboBox::NoInsert);
    formulaBox_->setMinimumWidth(360);
    formulaKind_ = kindBox("组合框_走势类型");
    formulaKind_->setToolTip(QStringLiteral("按哪种公式判断对错：杀号、杀尾、定胆、路k 或段w"));
    formulaButton_ = button("按钮_单条公式", QStringLiteral("画走势"));
    formulaWords_ = new QLabel;
    formulaWords_->setObjectName(QStringLiteral("标签_显著性"));
    formulaWords_->setWordWrap(true);
    keepTwoLines(formulaWords_);
    formulaView_ = new ChartView(QStringLiteral("图表_单条公式"), services_);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("公式")));
    row->addWidget(formulaBox_, 1);
    row->addWidget(formulaKind_);
    row->addWidget(formulaButton_);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(row);
    layout->addWidget(formulaWords_);
    layout->addWidget(formulaView_, 1);
    connect(formulaButton_, &QPushButton::clicked, this, &AnalysisPage::drawFormula);
    // A formula chosen from the library is judged as the kind it is stored under.
    connect(formulaBox_, &QComboBox::activated, this, [this](int index) {
        const QVariant kind = formulaBox_->itemData(index);
        if (kind.isValid()) {
            chooseKind(formulaKind_, FormulaKind::ofCode(kind.toInt()));
        }
    });
    return tab;
}

QWidget* AnalysisPage::buildStrategyTab() {
    auto* tab = new QWidget;
    strategyBall_ = comboBox("组合框_回测球色", {"红球", "蓝球"});
    followGame(strategyBall_, *services_.game);
    strategyKind_ = kindBox("组合框_回测类型", false);
    // The accuracy box starts with the chance accuracy for red number formulas, matching the
    // defaults of the ball and kind boxes.
    sign_ = comboBox("组合框_符号", kSignTexts);
    accuracy_ =
        lineEdit("编辑框_准确率",
                 fromStd(chanceAccuracyText(*services_.game, Ball::Red, FormulaKind::Number)), 48);
    runKind_ = comboBox("组合框_对错", kRunKindTexts);
    count_ = lineEdit("编辑框_次数", QStringLiteral("3"), 32);
    longestRun_ = comboBox("组合框_最高对错", kLongestRunTexts);
    sign1_ = comboBox("组合框_符号1", kSignTexts);
    longestValue_ = lineEdit("编辑框_最高对错", QStringLiteral("0"), 36);
    blueMode_ = comboBox("组合框_方式", kBlueModeTexts);
    // Enabled only while blue is chosen; runStrategy reads it only for blue.
    blueMode_->setEnabled(false);
    killAt_ = new PlainSpinBox;
    killAt_->setObjectName(QStringLiteral("数值框_杀号门槛"));
    killAt_->setRange(1, 100000);
    killAt_->setValue(1);
    killAt_->setFixedWidth(80);
    targets_ = new PlainSpinBox;
    targets_->setObjectName(QStringLiteral("数值框_回测期数"));
    targets_->setRange(1, 5000);
    targets_->setValue(100);
    targets_->setFixedWidth(80);
    strategyButton_ = button("按钮_策略回测", QStringLiteral("开始回测"));
    stopButton_ = button("按钮_停止回测", QStringLiteral("停止"));
    stopButton_->setEnabled(false);
    strategyProgress_ = progressBar("进度条_策略回测");
    strategyProgress_->setFixedWidth(160);
    verdict_ = new QLabel;
    verdict_->setObjectName(QStringLiteral("标签_结论"));
    verdict_->setWordWrap(true);
    keepTwoLines(verdict_);
    strategyView_ = new ChartView(QStringLiteral("图表_策略回测"), services_);
    ticketRule_ = comboBox("组合框_投注方式", kTicketRuleNames);
    guarantee_ = new QComboBox;
    guarantee_->setObjectName(QStringLiteral("组合框_旋转矩阵"));
    for (const Guarantee& g : offeredGuarantees(*services_.game)) {
        // Each item carries guaranteeText as its data, which runStrategy parses back with
        // parseGuarantee.
        guarantee_->addItem(fromStd(guaranteeName(g)), fromStd(guaranteeText(g)));
    }
    guarantee_->setCurrentIndex(1);  // 中6保5 (大乐透 中5保4)
    guarantee_->setEnabled(false);
    maxTickets_ = new PlainSpinBox;
    maxTickets_->setObjectName(QStringLiteral("数值框_注数上限"));
    maxTickets_->setRange(1, 100'000'000);
    maxTickets_->setValue(static_cast<int>(kDefaultMaxTickets));
    maxTickets_->setFixedWidth(110);
    otherColourWords_ = new QLabel(otherColourWords(Ball::Red, *services_.game));
    otherColour_ = lineEdit("编辑框_配号", otherColourInitial(Ball::Red, *services_.game), 150);
    otherColour_->setPlaceholderText(
        QStringLiteral("如 %1 或 3,7,12").arg(allBlues(*services_.game)));
    addOn_ = new QCheckBox(QStringLiteral("追加"));
    addOn_->setObjectName(QStringLiteral("复选框_追加"));
    addOn_->setToolTip(QStringLiteral("每注多花 %1 元买追加").arg(services_.game->addOnPrice));
    // Hidden when the game has no add-on price. runStrategy also checks the price, so a checked
    // box alone never adds it.
    addOn_->setHidden(services_.game->addOnPrice == 0);
    moneyVerdict_ = new QLabel;
    moneyVerdict_->setObjectName(QStringLiteral("标签_投注结论"));
    moneyVerdict_->setWordWrap(true);
    moneyVerdict_->hide();
    moneyView_ = new ChartView(QStringLiteral("图表_投注金额"), services_);
    moneyView_->hide();

    auto* criteria = new QHBoxLayout;
    criteria->addWidget(strategyBall_);
    criteria->addWidget(strategyKind_);
    criteria->addWidget(new QLabel(QStringLiteral("准确率")));
    for (QWidget* w : std::initializer_list<QWidget*>{
             sign_, accuracy_, runKind_, count_, longestRun_, sign1_, longestValue_, blueMode_}) {
        criteria->addWidget(w);
    }
    criteria->addStretch();
    auto* run = new QHBoxLayout;
    run->addWidget(new QLabel(QStringLiteral("至少")));
    run->addWidget(killAt_);
    killAtWords_ = new QLabel(killAtWords(FormulaKind::Number));
    run->addWidget(killAtWords_);
    run->addWidget(new QLabel(QStringLiteral("回测最近")));
    run->addWidget(targets_);
    run->addWidget(new QLabel(QStringLiteral("期")));
    run->addStretch();
    run->addWidget(strategyButton_);
    run->addWidget(stopButton_);
    run->addWidget(strategyProgress_);
    auto* tickets = new QHBoxLayout;
    tickets->addWidget(new QLabel(QStringLiteral("投注")));
    tickets->addWidget(ticketRule_);
    tickets->addWidget(guarantee_);
    tickets->addWidget(new QLabel(QStringLiteral("每期至多")));
    tickets->addWidget(maxTickets_);
    tickets->addWidget(new QLabel(QStringLiteral("注，")));
    tickets->addWidget(otherColourWords_);
    tickets->addWidget(otherColour_);
    tickets->addWidget(addOn_);
    tickets->addStretch();
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(criteria);
    layout->addLayout(run);
    layout->addLayout(tickets);
    layout->addWidget(verdict_);
    layout->addWidget(moneyVerdict_);
    // The money chart stands beside the back-test's: one above the other leaves neither room
    // for its axis labels.
    auto* charts = new QHBoxLayout;
    charts->addWidget(strategyView_, 1);
    charts->addWidget(moneyView_, 1);
    layout->addLayout(charts, 1);

    // Changing the colour rewrites the accuracy text and the other-colour numbers, so anything
    // typed there is replaced.
    connect(strategyBall_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const Ball ball = index == 1 ? Ball::Blue : Ball::Red;
        accuracy_->setText(
            fromStd(chanceAccuracyText(*services_.game, ball, kindOf(strategyKind_))));
        blueMode_->setEnabled(ball == Ball::Blue);
        otherColourWords_->setText(otherColourWords(ball, *services_.game));
        otherColour_->setText(otherColourInitial(ball, *services_.game));
    });
    connect(ticketRule_, &QComboBox::currentIndexChanged, this,
            [this](int index) { guarantee_->setEnabled(index > kAllCombinations); });
    connect(strategyKind_, &QComboBox::currentIndexChanged, this, [this] {
        // The threshold words switch between kill and pick wording to match the chosen kind.
        const FormulaKind kind = kindOf(strategyKind_);
        killAtWords_->setText(killAtWords(kind));
        // Each kind is right by chance as often as its own chance accuracy.
        const Ball ball = strategyBall_->currentIndex() == 1 ? Ball::Blue : Ball::Red;
        accuracy_->setText(fromStd(chanceAccuracyText(*services_.game, ball, kind)));
    });
    connect(strategyButton_, &QPushButton::clicked, this, &AnalysisPage::runStrategy);
    connect(stopButton_, &QPushButton::clicked, this, &AnalysisPage::stopStrategy);
    return tab;
}

QWidget* AnalysisPage::buildFrequencyTab() {
    auto* tab = new QWidget;
    frequencyRange_ = comboBox("组合框_期数", {"最近 50 期", "最近 100 期", "全部"});
    frequencyRange_->setCurrentIndex(1);
    auto* drawButton = button("按钮_号码频率", QStringLiteral("统计"));
    redFrequencyView_ = new ChartView(QStringLiteral("图表_红球频率"), services_);
    blueFrequencyView_ = new ChartView(QStringLiteral("图表_蓝球频率"), services_);
    auto* row = new QHBoxLayout;
    row->addWidget(frequencyRange_);
    row->addWidget(drawButton);
    row->addStretch();
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(row);
    // Each chart tall enough for its title, its axes' titles and their labels: the page
    // scrolls in a window too small for both.
    for (ChartView* view : {redFrequencyView_, blueFrequencyView_}) {
        view->setMinimumHeight(kLeastFrequencyHeight);
        layout->addWidget(view, 1);
    }
    connect(drawButton, &QPushButton::clicked, this, &AnalysisPage::drawFrequency);
    connect(frequencyRange_, &QComboBox::currentIndexChanged, this, &AnalysisPage::drawFrequency);
    return tab;
}

void AnalysisPage::fillFormulaChoices() {
    Database& db = services_.database;
    services_.jobs.run<std::vector<LibraryFormula>>(
        this, [&db] { return libraryFormulas(db); },
        [this](std::vector<LibraryFormula> formulas) {
            // Text typed before the list loads is kept. Only an empty box gets the first library
            // formula.
            const QString typed = formulaBox_->currentText();
            formulaBox_->clear();
            // At most kFormulaChoices items are added. Each carries its kind code, which the
            // activated handler reads back.
            const std::size_t count = std::min<std::size_t>(formulas.size(), kFormulaChoices);
            for (std::size_t i = 0; i < count; ++i) {
                formulaBox_->addItem(QString::fromStdString(formulas[i].text),
                                     formulas[i].kind.code());
            }
            formulaBox_->setCurrentText(typed.isEmpty() && count > 0 ? formulaBox_->itemText(0)
                                                                     : typed);
        });
}

void AnalysisPage::drawLibrary() {
    const Ball ball = ballOf(libraryBall_);
    libraryButton_->setEnabled(false);
    // A busy bar until the first progress report sets a real range.
    libraryProgress_->setRange(0, 0);
    libraryProgress_->show();
    Database& db = services_.database;
    // history_ and ball are copied into the job; db is held by reference into services_.
    services_.jobs.post(this, [this, &db, ball, history = history_](JobContext& context) {
        const auto draws = history->get(db);
        ProgressThrottle throttle;
        // A failure to read the draws becomes the job's error without running the comparison.
        auto result = !draws
                          ? Result<LibraryChance>(Error{draws.error()})
                          : storedLibraryAgainstChance(
                                db, **draws, ball, kBins, [&](long long done, long long total) {
                                    // The throttle limits how often progress is sent to the UI
                                    // thread; reports in between are dropped.
                                    if (throttle.due()) {
                                        context.toUi([this, done, total] {
                                            libraryProgress_->setRange(0, static_cast<int>(total));
                                            libraryProgress_->setValue(static_cast<int>(done));
                                        });
                                    }
                                });
        context.toUi([this, result = std::move(result)] {
            libraryButton_->setEnabled(true);
            libraryProgress_->hide();
            if (!result) {
                services_.messages.error(fromStd(result.error()));
            } else {
                librarySummary_->setText(librarySummaryText(*result, *services_.game));
                libraryView_->showChart(libraryChart(*result, *services_.game));
            }
            // Emitted on failure as well, so anything waiting on this signal learns that the draw
            // has ended.
            emit chartDrawn(libraryView_->objectName());
        });
    });
}

void AnalysisPage::drawFormula() {
    // An empty or blank formula returns at once, leaving the button enabled and the chart
    // unchanged.
    const std::string formula = formulaBox_->currentText().trimmed().toStdString();
    if (formula.empty()) {
        return;
    }
    const FormulaKind kind = kindOf(formulaKind_);
    formulaButton_->setEnabled(false);
    Database& db = services_.database;
    services_.jobs.run<Result<FormulaOverTime>>(
        this,
        [&db, formula, kind, history = history_] {
            const auto draws = history->get(db);
            // The same kMovingWindow is passed to formulaChart, so the title matches the window
            // used here.
            return draws ? formulaOverTime(formula, **draws, kMovingWindow, kind)
                         : Result<FormulaOverTime>(Error{draws.error()});
        },
        [this](Result<FormulaOverTime> over) {
            formulaButton_->setEnabled(true);
            if (!over) {
                formulaWords_->setText(fromStd(over.error()));
                services_.messages.error(fromStd(over.error()));
            } else {
                // The p-value text of a successful run replaces any earlier error in the label.
                formulaWords_->setText(fromStd(over->pValues));
                formulaView_->showChart(formulaChart(*over, kMovingWindow, *services_.game));
            }
            emit chartDrawn(formulaView_->objectName());
        });
}

void AnalysisPage::runStrategy() {
    const Ball ball = ballOf(strategyBall_);
    const std::string sign = text(sign_);
    const std::string accuracy = accuracy_->text().toStdString();
    const std::string longestRun = text(longestRun_);
    const std::string longestSign = text(sign1_);
    const std::string longest = longestValue_->text().toStdString();
    CriteriaTexts texts;
    texts.accuracySign = sign;
    texts.accuracy = accuracy;
    texts.longestRun = longestRun;
    texts.longestSign = longestSign;
    texts.longest = longest;
    // readCriteria yields a CandidateFilter or a CriteriaFault.
    auto criteria = readCriteria(texts);
    const auto* fault = std::get_if<CriteriaFault>(&criteria);
    const auto runKind = choiceOf(kRunKindChoices, text(runKind_));
    // Only a fault in the List field or an unknown run kind stops here. Other faults go on with
    // settings.criteria left as it is.
    if ((fault != nullptr && fault->field == CriteriaField::List) || !runKind) {
        verdict_->setText(fromStd(kUnknownCriteriaText));
        return;
    }
    StrategySettings settings;
    settings.ball = ball;
    settings.kind = kindOf(strategyKind_);
    // A number that is no number leaves the run without candidates.
    if (const auto* filter = std::get_if<CandidateFilter>(&criteria)) {
        settings.criteria = *filter;
    }
    settings.runKind = *runKind;
    settings.count = searchCount(count_->text().toStdString());
    settings.blueMode =
        ball == Ball::Blue ? choiceOf(kBlueModeChoices, text(blueMode_)) : std::nullopt;
    settings.killAt = killAt_->value();
    settings.targets = targets_->value();
    std::optional<StrategyMoneySettings> money;
    if (ticketRule_->currentIndex() != kNoTickets) {
        StrategyMoneySettings chosen;
        // Any rule other than 全部组合 becomes a wheel, built from the guarantee text stored with the
        // chosen item.
        if (ticketRule_->currentIndex() != kAllCombinations) {
            chosen.rule.kind = TicketRuleKind::Wheel;
            chosen.rule.guarantee =
                parseGuarantee(guarantee_->currentData().toString().toStdString(), *services_.game)
                    .value();
        }
        chosen.rule.maxTickets = maxTickets_->value();
        const bool red = ball == Ball::Red;
        // The other colour's numbers are checked against 1 up to that colour's count in the game.
        // A parse error is shown in the verdict and nothing runs.
        auto numbers = parseNumberList(otherColour_->text().toStdString(), 1,
                                       red ? services_.game->blues : services_.game->reds);
        if (!numbers) {
            verdict_->setText(otherColourWords(ball, *services_.game) + QStringLiteral("：") +
                              fromStd(numbers.error()));
            return;
        }
        (red ? chosen.blues : chosen.reds) = *numbers;
        chosen.addOn = services_.game->addOnPrice > 0 && addOn_->isChecked();
        money = std::move(chosen);
    }
    strategyButton_->setEnabled(false);
    stopButton_->setEnabled(true);
    // Clearing first keeps a stop left from an earlier run from cancelling this one.
    stop_->clear();
    strategyProgress_->setRange(0, 0);
    strategyProgress_->show();
    verdict_->setText(QString::fromUtf8(analysis_messages::kWorking));
    moneyVerdict_->clear();
    // The charts of the last run go at once: they do not describe this one.
    strategyView_->showWorking();
    moneyView_->showWorking();
    Database& db = services_.database;
    // settings and money are copied into the job, so later edits to the boxes do not reach it.
    services_.jobs.post(this, [this, &db, settings, money, history = history_,
                               stop = stop_](JobContext& context) {
        const auto draws = history->get(db);
        const auto formulas = libraryFormulas(db);
        ProgressThrottle throttle;
        StrategyOptions options;
        options.cancel = stop.get();
        options.progress = [&](long long done, long long total) {
            if (throttle.due()) {
                context.toUi([this, done, total] {
                    strategyProgress_->setRange(0, static_cast<int>(total));
                    strategyProgress_->setValue(static_cast<int>(done));
                });
            }
        };
        // Called at once so each failure can return early. A failure before the back-test is an
        // error; a failure after it only fills moneyFault.
        auto result = [&]() -> Result<StrategyRun> {
            if (!draws) {
                return Error{draws.error()};
            }
            auto strategy = runStrategyBacktest(formulas, **draws, settings, options);
            if (!strategy) {
                return Error{strategy.error()};
            }
            StrategyRun run{std::move(*strategy), std::nullopt, {}, {}};
            if (!money) {
                return run;
            }
            // The kill back-test stands whatever becomes of the money: the tickets each target
            // would buy are shown before any is bought, and targets over the cap buy nothing.
            const TicketsEstimate estimate = estimateTickets(run.strategy, *money);
            run.ticketsEstimate = ticketsEstimateText(estimate);
            // The ticket estimate is shown before prizes are read or the money is replayed.
            context.toUi([this, words = fromStd(run.ticketsEstimate)] {
                moneyVerdict_->setText(words + QStringLiteral("；") +
                                       QString::fromUtf8(analysis_messages::kWorking));
                moneyVerdict_->show();
            });
            // If any target is over the ticket cap, the money replay is skipped and only the fault
            // text explains why.
            if (!estimate.overCap.empty()) {
                run.moneyFault = overCapTargetsText(estimate);
                return run;
            }
            auto prizes = readAllPrizes(db);
            if (!prizes) {
                run.moneyFault = prizes.error();
                return run;
            }
            StrategyMoneyOptions replay;
            replay.cancel = stop.get();
            // The money replay shares the back-test's progress callback, so the bar restarts with
            // the replay's own total.
            replay.progress = options.progress;
            auto inMoney = strategyInMoney(run.strategy, **draws, *prizes, *money, replay);
            if (!inMoney) {
                run.moneyFault = inMoney.error();
            } else {
                run.money = std::move(*inMoney);
            }
            return run;
        }();
        context.toUi([this, result = std::move(result)] {
            strategyButton_->setEnabled(true);
            stopButton_->setEnabled(false);
            strategyProgress_->hide();
            // The money verdict shows whenever a ticket rule was used, even without money. The
            // money chart shows only when the replay succeeded.
            const bool inMoney = result && result->money;
            const bool moneyAsked = result && !result->ticketsEstimate.empty();
            moneyVerdict_->setVisible(moneyAsked);
            moneyView_->setVisible(inMoney);
            if (!result) {
                verdict_->setText(fromStd(result.error()));
                // An empty chart replaces the working state, so no old picture is left on failure.
                strategyView_->showChart(new QChart);
            } else {
                verdict_->setText(fromStd(result->strategy.summary.verdict));
                // Beside the money chart the back-test's has half the width.
                strategyView_->showChart(strategyChart(result->strategy, inMoney ? 3 : 6));
                if (inMoney) {
                    const StrategyMoney& money = *result->money;
                    moneyVerdict_->setText(fromStd(moneyVerdict(money.total, true)) +
                                           QStringLiteral("\n") +
                                           fromStd(chanceBandText(money.band, true)) +
                                           QStringLiteral("\n") + fromStd(result->ticketsEstimate));
                    std::vector<MoneyBand> band;
                    // The money bands are converted to the chart's MoneyBand pairs, one per point.
                    for (const ChanceBand& b : money.bands) {
                        band.push_back({static_cast<double>(b.low), static_cast<double>(b.high)});
                    }
                    moneyView_->showChart(moneyChart(cumulativeMoney(money), band));
                } else if (moneyAsked) {
                    moneyVerdict_->setText(fromStd(result->moneyFault) + QStringLiteral("\n") +
                                           fromStd(result->ticketsEstimate));
                }
            }
            emit chartDrawn(strategyView_->objectName());
        });
    });
}

std::optional<AnalysisPage::KeptStrategy> AnalysisPage::takeStrategy() {
    // An empty verdict means nothing has ended yet or it was already taken. A disabled start
    // button means a run is in progress.
    if (verdict_->text().isEmpty() || !strategyButton_->isEnabled()) {
        return std::nullopt;  // no run has ended, or one is running
    }
    KeptStrategy kept;
    kept.verdict = verdict_->text();
    kept.moneyVerdict = moneyVerdict_->text();
    // Read before the charts are taken, so restoreStrategy can show the money parts again exactly
    // as they were.
    kept.moneyShown = !moneyView_->isHidden();
    kept.chart.reset(strategyView_->takeChart());
    kept.moneyChart.reset(moneyView_->takeChart());
    // Clearing the verdict makes a second call return nothing until another run ends.
    verdict_->clear();
    moneyVerdict_->clear();
    return kept;
}

void AnalysisPage::restoreStrategy(KeptStrategy kept) {
    verdict_->setText(kept.verdict);
    moneyVerdict_->setText(kept.moneyVerdict);
    moneyVerdict_->setVisible(kept.moneyShown);
    moneyView_->setVisible(kept.moneyShown);
    // release hands each chart back to its view.
    strategyView_->showChart(kept.chart.release());
    moneyView_->showChart(kept.moneyChart.release());
}

void AnalysisPage::stopStrategy() {
    stop_->request();
}

void AnalysisPage::drawFrequency() {
    // 0 stands for the 全部 choice and is passed to numberFrequency as is. The clamp maps an index
    // of -1 to the 50-draw range.
    static constexpr int kRanges[] = {50, 100, 0};
    const int last = kRanges[std::clamp(frequencyRange_->currentIndex(), 0, 2)];
    Database& db = services_.database;
    services_.jobs.run<Result<NumberFrequency>>(
        this,
        [&db, last, history = history_] {
            const auto draws = history->get(db);
            return draws ? Result<NumberFrequency>(numberFrequency(**draws, last))
                         : Result<NumberFrequency>(Error{draws.error()});
        },
        [this](Result<NumberFrequency> frequency) {
            // On failure both charts keep their last picture and no chartDrawn is emitted.
            if (!frequency) {
                services_.messages.error(fromStd(frequency.error()));
                return;
            }
            redFrequencyView_->showChart(frequencyChart(*frequency, Ball::Red, *services_.game));
            blueFrequencyView_->showChart(frequencyChart(*frequency, Ball::Blue, *services_.game));
            // One signal, naming the red view, stands for both charts.
            emit chartDrawn(redFrequencyView_->objectName());
        });
}

}  // namespace strikeout

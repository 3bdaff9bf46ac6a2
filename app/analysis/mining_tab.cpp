/*
 * Runs formula mining in a job and lets the player keep what it finds. start reads the settings
 * from the widgets, clears the last result and posts a job that loads the draw history and mines
 * with a shared stop flag and throttled progress. The result is sent back to the UI thread, where
 * showResult fills the list and the chart. showResult also records that run's training period and
 * call kind, which addTicked passes with the ticked formulas to a second job that stores them in
 * the library. The stop flag is raised by 停止, by the tab's destructor and when the application is
 * about to quit.
 */
#include "app/analysis/mining_tab.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <string_view>

#include "app/analysis/chart_view.h"
#include "app/analysis/mining_chart.h"
#include "app/analysis/named_widgets.h"
#include "app/jobs/game_words.h"
#include "app/jobs/plain_spin_box.h"
#include "app/jobs/progress_throttle.h"
#include "core/analysis/analysis_messages.h"
#include "core/analysis/significance_report.h"
#include "core/common/number_text.h"
#include "core/history/draw_history.h"
#include "core/mining/formula_mining.h"
#include "core/mining/mined_library.h"
#include "core/mining/mining_messages.h"
#include "core/mining/mining_report.h"
#include "core/prediction/page_choices.h"

namespace strikeout {
namespace {

// Makes a number box with the given object name, range, start value and fixed width; every number
// box of this tab comes from here.
QSpinBox* spinBox(const char* name, int low, int high, int value, int width) {
    auto* box = new PlainSpinBox;
    box->setObjectName(QString::fromUtf8(name));
    box->setRange(low, high);
    box->setValue(value);
    box->setFixedWidth(width);
    return box;
}

}  // namespace

MiningTab::MiningTab(PageServices& services, std::shared_ptr<DrawHistoryCache> history,
                     QWidget* parent)
    : QWidget(parent), services_(services), history_(std::move(history)) {
    setObjectName(QStringLiteral("窗口_公式挖掘"));
    ball_ = comboBox("组合框_挖掘球色", {"红球", "蓝球"});
    followGame(ball_, *services_.game);
    blueMode_ = comboBox("组合框_挖掘方式", kBlueModeTexts);
    kind_ = kindBox("组合框_挖掘类型");
    // Stays disabled until the ball box's index changes to 1 (蓝球), through the connection made
    // below.
    blueMode_->setEnabled(false);
    leaves_ = spinBox("数值框_叶子数", 1, kMaxLeaves, 4, 56);
    count_ = new QLineEdit(QStringLiteral("100000"));
    count_->setObjectName(QStringLiteral("编辑框_生成个数"));
    count_->setFixedWidth(90);
    seed_ = spinBox("数值框_种子", 0, 999999999, 1, 96);
    holdout_ = spinBox("数值框_留出期数", 1, 5000, 300, 70);
    top_ = spinBox("数值框_保留个数", 1, 10000, 50, 70);
    rank_ = comboBox("组合框_排序", {"按 p 值", "按准确率", "按最高连对"});
    startButton_ = button("按钮_开始挖掘", QStringLiteral("开始挖掘"));
    stopButton_ = button("按钮_停止挖掘", QStringLiteral("停止"));
    stopButton_->setEnabled(false);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("进度条_挖掘"));
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(14);
    progress_->setFixedWidth(160);
    // Its place is kept while it is hidden, so 开始挖掘 and 停止 stay where they are.
    QSizePolicy keepPlace = progress_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    progress_->setSizePolicy(keepPlace);
    progress_->hide();
    counts_ = new QLabel;
    counts_->setObjectName(QStringLiteral("标签_挖掘统计"));
    verdict_ = new QLabel;
    verdict_->setObjectName(QStringLiteral("标签_挖掘结论"));
    verdict_->setToolTip(QString::fromUtf8(analysis_messages::kQValueTip));
    // Sentences wrap onto further lines rather than run past the window's edge.
    for (QLabel* sentence : {counts_, verdict_}) {
        sentence->setWordWrap(true);
        // A minimum of one line spacing plus two pixels keeps each label one line high while it is
        // empty, so the rows below do not shift when text arrives.
        sentence->setMinimumHeight(sentence->fontMetrics().lineSpacing() + 2);
    }

    list_ = new QTreeWidget;
    list_->setObjectName(QStringLiteral("列表_挖掘结果"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setColumnCount(kColumns);
    // Two-line titles keep the figures' columns as narrow as the figures, so all of them fit
    // beside the formula.
    list_->setHeaderLabels({QStringLiteral("公式"), QStringLiteral("训练\n准确率"),
                            QStringLiteral("留出\n准确率"), QStringLiteral("训练p"),
                            QStringLiteral("留出p"), QStringLiteral("留出\n对/期"),
                            QStringLiteral("训练\n最长连错"), QStringLiteral("训练\n最长连对")});
    const char* tips[] = {
        "挖掘出的公式；勾选后点“加入公式库”",
        "训练期判对的期数占判定期数的百分比（两位小数，四舍五入）",
        "留出的最近几期判对的期数占判定期数的百分比",
        "训练期的 p 值：随机猜也能猜对这么多的概率，越小越不像碰巧",
        "留出期的 p 值：随机猜也能猜对这么多的概率，越小越不像碰巧",
        "留出的最近几期里判对的期数 / 判定的期数",
        "训练期里最长的连错期数",
        "训练期里最长的连对期数",
    };
    // tips holds one entry per column, in header order, so index i gives column i its tooltip.
    for (int i = 0; i < kColumns; ++i) {
        list_->headerItem()->setToolTip(i, QString::fromUtf8(tips[i]));
    }
    // The figures take the room they need; the formula column keeps its width (the player may
    // drag it wider) and a longer formula ends in "…", its whole text being the row's tooltip,
    // so the hold-out columns beside it stay in view.
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Set after the blanket ResizeToContents, so only the formula column is sized by hand,
    // starting at kFormulaWidth.
    list_->header()->setSectionResizeMode(kFormula, QHeaderView::Interactive);
    list_->header()->resizeSection(kFormula, kFormulaWidth);
    list_->setTextElideMode(Qt::ElideRight);
    addButton_ = button("按钮_加入公式库", QStringLiteral("加入公式库"));
    addButton_->setEnabled(false);
    view_ = new ChartView(QStringLiteral("图表_挖掘"), services_);

    auto* settings = new QHBoxLayout;
    settings->addWidget(ball_);
    settings->addWidget(kind_);
    settings->addWidget(blueMode_);
    auto* leavesWords = new QLabel(QStringLiteral("公式项数至多"));
    const Game& game = *services_.game;
    const QString leavesTip =
        QStringLiteral("一个公式里数字和号码加起来至多几个，例如 %1+%2*3 有 3 项")
            .arg(fromStd(game.redNames[0]), fromStd(game.redNames[1]));
    leavesWords->setToolTip(leavesTip);
    leaves_->setToolTip(leavesTip);
    settings->addWidget(leavesWords);
    settings->addWidget(leaves_);
    settings->addWidget(new QLabel(QStringLiteral("生成")));
    settings->addWidget(count_);
    settings->addWidget(new QLabel(QStringLiteral("个，种子")));
    settings->addWidget(seed_);
    settings->addStretch();
    auto* run = new QHBoxLayout;
    run->addWidget(new QLabel(QStringLiteral("留出最近")));
    run->addWidget(holdout_);
    run->addWidget(new QLabel(QStringLiteral("期，保留最好的")));
    run->addWidget(top_);
    run->addWidget(new QLabel(QStringLiteral("个")));
    run->addWidget(rank_);
    run->addStretch();
    run->addWidget(startButton_);
    run->addWidget(stopButton_);
    run->addWidget(progress_);
    auto* listPart = new QWidget;
    auto* listLayout = new QVBoxLayout(listPart);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(list_, 1);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(new QLabel(QStringLiteral("勾选要保存的公式")));
    addRow->addStretch();
    addRow->addWidget(addButton_);
    listLayout->addLayout(addRow);
    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(listPart);
    split->addWidget(view_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setSizes({510, 280});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(settings);
    layout->addLayout(run);
    layout->addWidget(counts_);
    layout->addWidget(verdict_);
    layout->addWidget(split, 1);

    connect(ball_, &QComboBox::currentIndexChanged, this,
            [this](int index) { blueMode_->setEnabled(index == 1); });
    connect(startButton_, &QPushButton::clicked, this, &MiningTab::start);
    connect(stopButton_, &QPushButton::clicked, this, &MiningTab::stop);
    connect(addButton_, &QPushButton::clicked, this, &MiningTab::addTicked);
    // A running mining must not keep the program from ending.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        // The lambda holds its own copy of the shared stop flag, so it raises the flag without
        // touching the tab.
        connect(application, &QCoreApplication::aboutToQuit, this,
                [stop = stop_] { stop->request(); });
    }
}

MiningTab::~MiningTab() {
    // Raising the flag lets a job that is still running stop; the job keeps the flag alive through
    // its own shared copy.
    stop_->request();
}

void MiningTab::start() {
    MiningSettings settings;
    settings.rule.ball = ball_->currentIndex() == 1 ? Ball::Blue : Ball::Red;
    // An unknown blue-mode text falls back to a single number.
    settings.rule.blueMode = choiceOf(kBlueModeChoices, blueMode_->currentText().toStdString())
                                 .value_or(BlueMode::SingleNumber);
    settings.rule.kind = kindOf(kind_);
    settings.leaves = leaves_->value();
    // Text that does not parse as an integer gives a count of 0, which is passed on to mining as
    // it is.
    settings.count = parseInteger(count_->text().trimmed().toStdString()).value_or(0);
    settings.seed = static_cast<std::uint64_t>(seed_->value());
    settings.holdout = holdout_->value();
    settings.top = top_->value();
    static constexpr MiningRank kRanks[] = {MiningRank::PValue, MiningRank::Accuracy,
                                            MiningRank::LongestRight};
    // kRanks lists the ranks in the order of the combo box's items; the clamp maps an index of -1
    // (no item) to the first rank.
    settings.rank = kRanks[std::clamp(rank_->currentIndex(), 0, 2)];

    startButton_->setEnabled(false);
    stopButton_->setEnabled(true);
    addButton_->setEnabled(false);
    // The flag is cleared before posting, so a stop left over from the previous run does not
    // cancel this one.
    stop_->clear();
    // A 0..0 range shows a busy bar until the first progress report sets a real range.
    progress_->setRange(0, 0);
    progress_->show();
    counts_->clear();
    verdict_->setText(QString::fromUtf8(analysis_messages::kWorking));
    // The last run's formulas and chart go at once: they do not describe this one.
    list_->clear();
    view_->showWorking();
    Database& db = services_.database;
    // settings is copied into the job, and history and stop are shared copies; widgets are touched
    // only inside the toUi callbacks.
    services_.jobs.post(
        this, [this, &db, settings, history = history_, stop = stop_](JobContext& context) {
            // The draw history is fetched inside the job, off the UI thread.
            const auto draws = history->get(db);
            ProgressThrottle throttle;
            MiningOptions options;
            options.cancel = stop.get();
            options.progress = [&](long long done, long long total) {
                // Only the reports the throttle lets through are forwarded to the UI thread.
                if (throttle.due()) {
                    // The bar counts thousands so that any count fits its int range.
                    context.toUi([this, done, total] {
                        // For example, a total of 2,500,000 and done at 1,234,567 give a range of
                        // 0..2501 and a value of 1234. The +1 keeps the maximum above zero when
                        // the total is under 1000, since a 0..0 range would mean the busy state
                        // again.
                        progress_->setRange(0, static_cast<int>(total / 1000 + 1));
                        progress_->setValue(static_cast<int>(done / 1000));
                    });
                }
            };
            // A failure to load the history becomes the mining's failed result, which is shown in
            // the verdict line.
            auto result = draws ? mineFormulas(**draws, settings, options)
                                : Result<MiningResult>(Error{draws.error()});
            context.toUi([this, result = std::move(result)] {
                startButton_->setEnabled(true);
                stopButton_->setEnabled(false);
                progress_->hide();
                if (!result) {
                    verdict_->setText(fromStd(result.error()));
                } else {
                    showResult(*result);
                }
                // Emitted after both failure and success, once the buttons are back in their idle
                // state.
                emit miningDone();
            });
        });
}

void MiningTab::showResult(const MiningResult& result) {
    // Kept for addTicked, so formulas are stored with the training period and kind of the run
    // shown, even if the boxes have changed since.
    trainedThrough_ = result.trainedThrough;
    kindShown_ = result.rule.kind;
    counts_->setText(fromStd(miningCountsText(result)));
    verdict_->setText(fromStd(result.summary.verdict));
    list_->clear();
    QList<QTreeWidgetItem*> rows;
    for (const MinedFormulaResult& mined : result.top) {
        auto* row = new QTreeWidgetItem;
        row->setText(kFormula, fromStd(mined.formula));
        row->setToolTip(kFormula, fromStd(mined.formula));
        // Each row starts unticked; addTicked reads both the tick and the formula text from this
        // column.
        row->setCheckState(kFormula, Qt::Unchecked);
        // The exact share of right training calls, as the hold-out's and the chart's.
        row->setText(kTrainAccuracy, fromStd(sharePercentText(mined.trainRight, mined.trainCalls)));
        row->setText(kTrainLongestWrong, QString::number(mined.train.longestWrong));
        row->setText(kTrainLongestRight, QString::number(mined.train.longestRight));
        row->setText(kTrainP, fromStd(probabilityText(mined.trainPValue)));
        row->setText(kHoldoutRight,
                     QStringLiteral("%1/%2").arg(mined.holdout.right).arg(mined.holdout.calls));
        row->setText(kHoldoutAccuracy,
                     fromStd(sharePercentText(mined.holdout.right, mined.holdout.calls)));
        row->setText(kHoldoutP, fromStd(probabilityText(mined.holdout.pValue)));
        rows << row;
    }
    list_->addTopLevelItems(rows);
    // Adding is offered only when the run kept at least one formula.
    addButton_->setEnabled(!rows.isEmpty());
    view_->showChart(miningChart(result, result.summary.chanceAccuracy));
}

void MiningTab::stop() {
    stop_->request();
}

void MiningTab::addTicked() {
    std::vector<std::string> formulas;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list_->topLevelItem(i);
        // Rows are read in list order, which is the order of result.top.
        if (row->checkState(kFormula) == Qt::Checked) {
            formulas.push_back(row->text(kFormula).toStdString());
        }
    }
    // With nothing ticked there is only a notice, but addDone still follows, as it does on every
    // other path.
    if (formulas.empty()) {
        services_.messages.notice(QString::fromUtf8(mining_messages::kTickFirst));
        emit addDone();
        return;
    }
    Database& db = services_.database;
    // The formulas, the recorded period and kind, and the shared history are captured by value;
    // the database is used by reference inside the job.
    services_.jobs.run<Result<MinedAddition>>(
        this,
        [&db, formulas = std::move(formulas), history = history_, trained = trainedThrough_,
         kind = kindShown_] {
            const auto draws = history->get(db);
            return draws ? addMinedFormulas(db, **draws, formulas, trained, kind)
                         : Result<MinedAddition>(Error{draws.error()});
        },
        [this](Result<MinedAddition> added) {
            if (!added) {
                services_.messages.error(fromStd(added.error()));
            } else {
                services_.messages.notice(fromStd(minedAdditionText(*added)));
                // Emitted only when at least one formula was stored, not when the call succeeded
                // but stored none.
                if (added->added > 0) {
                    emit formulasAdded();
                }
            }
            emit addDone();
        });
}

}  // namespace strikeout

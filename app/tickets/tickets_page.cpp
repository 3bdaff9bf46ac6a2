#include "app/tickets/tickets_page.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <tuple>

#include <QtCharts/QChart>

#include "app/analysis/chart_view.h"
#include "app/analysis/named_widgets.h"
#include "app/analysis/offered_guarantees.h"
#include "app/jobs/file_dialog.h"
#include "app/jobs/game_words.h"
#include "app/jobs/plain_spin_box.h"
#include "app/jobs/progress_throttle.h"
#include "app/tickets/tickets_chart.h"
#include "core/analysis/analysis_messages.h"
#include "core/common/game_rules.h"
#include "core/common/number_text.h"
#include "core/db/draw_table.h"
#include "core/history/draw_history.h"
#include "core/prediction/result_numbers.h"
#include "core/prizes/plays_checked.h"
#include "core/tickets/filter_truth.h"
#include "core/tickets/number_pool.h"
#include "core/tickets/play_text.h"
#include "core/tickets/ticket_plan.h"
#include "core/tickets/wheel.h"

namespace strikeout {
namespace {

// The most tickets the list holds; a larger plan shows its count and cost alone.
constexpr std::int64_t kMostListed = 200'000;
// The draws 组合框_对奖期号 offers, newest first.
constexpr int kIssuesToCheck = 50;
const QString kNoCheck = QStringLiteral("不对奖");

QString numbersLine(const std::vector<int>& numbers) {
    QStringList parts;
    for (int n : numbers) {
        parts << QString::number(n);
    }
    return parts.join(QStringLiteral(","));
}

// The numbers of a set of reds that are not 0 (a game of five leaves the sixth place 0).
std::vector<int> drawnNumbers(const std::array<int, kMostRedsDrawn>& reds) {
    std::vector<int> numbers;
    for (int n : reds) {
        if (n != 0) {
            numbers.push_back(n);
        }
    }
    return numbers;
}

struct Made {
    std::int64_t count = 0;
    std::int64_t cost = 0;
    std::vector<Ticket> tickets;  // empty when too many to list
    bool listed = true;
    bool blueChosen = false;
    std::optional<Wheel> wheel;
};

}  // namespace

TicketsPage::TicketsPage(PageServices& services, QWidget* parent)
    : QWidget(parent), services_(services), history_(services.history) {
    setObjectName(QStringLiteral("窗口_投注"));
    reds_ = new QLineEdit;
    reds_->setObjectName(QStringLiteral("编辑框_红球"));
    blues_ = new QLineEdit;
    blues_->setObjectName(QStringLiteral("编辑框_蓝球"));
    blues_->setFixedWidth(150);
    bankers_ = new QLineEdit;
    bankers_->setObjectName(QStringLiteral("编辑框_胆码"));
    bankers_->setFixedWidth(110);
    bankers_->setPlaceholderText(QStringLiteral("胆码"));
    fill_ = button("按钮_填入计算结果", QStringLiteral("填入计算结果"));

    filters_ = new QTableWidget(static_cast<int>(kRedStatisticCount), kColumns);
    filters_->setObjectName(QStringLiteral("表格_缩水条件"));
    filters_->setHorizontalHeaderLabels({QStringLiteral("条件"), QStringLiteral("下限"),
                                         QStringLiteral("上限"), QStringLiteral("组合占比"),
                                         QStringLiteral("开奖占比")});
    filters_->verticalHeader()->hide();
    filters_->verticalHeader()->setDefaultSectionSize(filters_->fontMetrics().height() + 6);
    filters_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int row = 0; row < static_cast<int>(kRedStatisticCount); ++row) {
        auto* name = new QTableWidgetItem(fromStd(kRedStatisticNames[row].name));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        name->setCheckState(Qt::Unchecked);
        filters_->setItem(row, kStatistic, name);
        filters_->setItem(row, kLeast, new QTableWidgetItem);
        filters_->setItem(row, kMost, new QTableWidgetItem);
        for (int c : {kShareOfAll, kShareOfDraws}) {
            auto* share = new QTableWidgetItem;
            share->setFlags(Qt::ItemIsEnabled);
            filters_->setItem(row, c, share);
        }
    }
    sharesButton_ = button("按钮_计算占比", QStringLiteral("计算占比"));
    verdict_ = new QLabel;
    verdict_->setObjectName(QStringLiteral("标签_缩水结论"));
    verdict_->setWordWrap(true);
    verdict_->setMinimumHeight(2 * verdict_->fontMetrics().lineSpacing() + 2);
    chart_ = new ChartView(QStringLiteral("图表_缩水"), services_);

    wheel_ = new QComboBox;
    wheel_->setObjectName(QStringLiteral("组合框_旋转矩阵"));
    seconds_ = new PlainSpinBox;
    seconds_->setObjectName(QStringLiteral("数值框_搜索秒数"));
    seconds_->setRange(1, 600);
    seconds_->setValue(static_cast<int>(kDefaultWheelSeconds));
    seconds_->setSuffix(QStringLiteral(" 秒"));
    seconds_->setToolTip(fromStd(wheelSecondsHint()));
    makeButton_ = button("按钮_生成注单", QStringLiteral("生成注单"));
    stopButton_ = button("按钮_停止", QStringLiteral("停止"));
    stopButton_->setEnabled(false);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("进度条_旋转矩阵"));
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(14);
    progress_->setFixedWidth(120);
    QSizePolicy keepPlace = progress_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    progress_->setSizePolicy(keepPlace);
    progress_->hide();
    wheelInfo_ = new QLabel;
    wheelInfo_->setObjectName(QStringLiteral("标签_旋转矩阵"));
    wheelInfo_->setWordWrap(true);
    wheelInfo_->setMinimumHeight(2 * wheelInfo_->fontMetrics().lineSpacing() + 2);

    list_ = new QPlainTextEdit;
    list_->setObjectName(QStringLiteral("编辑框_注单"));
    list_->setReadOnly(true);
    list_->setLineWrapMode(QPlainTextEdit::NoWrap);
    count_ = new QLabel;
    count_->setObjectName(QStringLiteral("标签_注数"));
    save_ = button("按钮_保存", QStringLiteral("保存…"));
    copy_ = button("按钮_复制", QStringLiteral("复制"));
    toLedger_ = button("按钮_记入我的投注", QStringLiteral("记入我的投注"));
    toLedger_->setToolTip(QStringLiteral("开奖前把列出的注记入“我的投注”"));
    toLedger_->setEnabled(false);
    save_->setEnabled(false);
    save_->setToolTip(QStringLiteral("先生成或打开注单"));
    copy_->setEnabled(false);
    open_ = button("按钮_打开", QStringLiteral("打开…"));
    checkIssue_ = new QComboBox;
    checkIssue_->setObjectName(QStringLiteral("组合框_对奖期号"));
    checkIssue_->addItem(kNoCheck);
    // As wide as its widest issue, which come once the draws are read.
    checkIssue_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    redsLabel_ = new QLabel;
    bluesLabel_ = new QLabel;
    layOutForGame();

    auto* poolRow = new QHBoxLayout;
    poolRow->addWidget(redsLabel_);
    poolRow->addWidget(reds_, 1);
    poolRow->addWidget(bankers_);
    poolRow->addWidget(bluesLabel_);
    poolRow->addWidget(blues_);
    poolRow->addWidget(fill_);

    auto* filterPart = new QWidget;
    auto* filterLayout = new QVBoxLayout(filterPart);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    auto* filterHead = new QHBoxLayout;
    filterHead->addWidget(new QLabel(QStringLiteral("缩水：勾选条件，填下限和上限")));
    filterHead->addStretch();
    filterHead->addWidget(sharesButton_);
    filterLayout->addLayout(filterHead);
    filterLayout->addWidget(filters_, 1);
    auto* top = new QSplitter(Qt::Horizontal);
    top->addWidget(filterPart);
    top->addWidget(chart_);
    top->setStretchFactor(0, 3);
    top->setStretchFactor(1, 2);
    top->setSizes({460, 320});

    auto* wheelRow = new QHBoxLayout;
    wheelRow->addWidget(new QLabel(QStringLiteral("旋转矩阵")));
    wheelRow->addWidget(wheel_);
    wheelRow->addWidget(new QLabel(QStringLiteral("搜索至多")));
    wheelRow->addWidget(seconds_);
    wheelRow->addStretch();
    wheelRow->addWidget(progress_);
    wheelRow->addWidget(makeButton_);
    wheelRow->addWidget(stopButton_);

    // The count, or a check's summary, wraps onto more lines beside the buttons: it is never
    // cut.
    count_->setWordWrap(true);
    count_->setMinimumHeight(count_->fontMetrics().lineSpacing() + 4);
    auto* listHead = new QHBoxLayout;
    listHead->addWidget(count_, 1);
    listHead->addWidget(checkIssue_);
    listHead->addWidget(open_);
    listHead->addWidget(copy_);
    listHead->addWidget(toLedger_);
    listHead->addWidget(save_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(poolRow);
    layout->addWidget(top, 3);
    layout->addWidget(verdict_);
    layout->addLayout(wheelRow);
    layout->addWidget(wheelInfo_);
    layout->addLayout(listHead);
    layout->addWidget(list_, 2);
    // However small the window, the filters and the list show some rows: the page scrolls.
    filters_->setMinimumHeight(filters_->horizontalHeader()->sizeHint().height() +
                               4 * filters_->verticalHeader()->defaultSectionSize() + 4);
    list_->setMinimumHeight(4 * list_->fontMetrics().lineSpacing() + 12);

    connect(fill_, &QPushButton::clicked, this, &TicketsPage::fillFromResults);
    connect(sharesButton_, &QPushButton::clicked, this, &TicketsPage::showShares);
    connect(filters_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == kStatistic || item->column() == kLeast || item->column() == kMost) {
            forgetShares();
        }
    });
    connect(makeButton_, &QPushButton::clicked, this, &TicketsPage::makeTickets);
    connect(stopButton_, &QPushButton::clicked, this, &TicketsPage::stop);
    connect(save_, &QPushButton::clicked, this, &TicketsPage::askForFile);
    connect(copy_, &QPushButton::clicked, this, &TicketsPage::copyTickets);
    connect(toLedger_, &QPushButton::clicked, this, &TicketsPage::offerListedToLedger);
    connect(open_, &QPushButton::clicked, this, &TicketsPage::askForTicketFile);
    refillIssues();
    connect(checkIssue_, &QComboBox::activated, this, [this] {
        if (tickets_.empty() && plays_.empty()) {
            return;
        }
        if (checkIssue_->currentIndex() > 0) {
            checkListed();
        } else {
            showListed();  // back to the plain list
        }
    });
    // A running search must not keep the program from ending.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this,
                [stop = stop_] { stop->request(); });
    }
}

TicketsPage::~TicketsPage() {
    stop_->request();
}

void TicketsPage::layOutForGame() {
    const Game& game = services_.database.game();
    if (&game == laidOutFor_) {
        return;
    }
    laidOutFor_ = &game;
    fill_->setToolTip(gameWords(QStringLiteral("红球页和蓝球页的计算结果没有杀掉的号码"), game));
    redsLabel_->setText(fromStd(std::string(game.words.red)));
    bluesLabel_->setText(fromStd(std::string(game.words.blue)));
    reds_->setPlaceholderText(fromStd(poolRedsHint(game)));
    blues_->setPlaceholderText(fromStd(poolBluesHint(game)));
    bankers_->setToolTip(fromStd(wheelBankersHint(game)));
    open_->setToolTip(
        QStringLiteral("读入注单文件（%1），列出其中的注").arg(fromStd(playFormsHint(game))));
    checkIssue_->setToolTip(
        QStringLiteral("选一期开奖对奖：列出每注中了几个%1、%2，奖级和奖金")
            .arg(fromStd(redNumbersWord(game)), fromStd(blueNumbersWord(game))));
    wheel_->clear();
    wheel_->addItem(QStringLiteral("不用旋转矩阵"));
    for (const Guarantee& g : offeredGuarantees(game)) {
        wheel_->addItem(fromStd(guaranteeName(g)), fromStd(guaranteeText(g)));
    }
}

void TicketsPage::refillIssues() {
    layOutForGame();
    Database& db = services_.database;
    services_.jobs.run<std::vector<std::string>>(
        this,
        [&db] {
            auto issues = db.isOpen() ? latestIssues(db, kIssuesToCheck)
                                      : Result<std::vector<std::string>>(Error{{}});
            return issues ? *issues : std::vector<std::string>{};
        },
        [this](std::vector<std::string> issues) {
            const QString chosen = checkIssue_->currentText();
            checkIssue_->clear();
            checkIssue_->addItem(kNoCheck);
            for (const std::string& issue : issues) {
                checkIssue_->addItem(fromStd(issue));
            }
            checkIssue_->setCurrentIndex(std::max(0, checkIssue_->findText(chosen)));
        });
}

void TicketsPage::askForTicketFile() {
    auto* dialog = new QFileDialog(this, QStringLiteral("打开注单"));
    dialog->setObjectName(QStringLiteral("对话框_打开注单"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("注单 (*.txt);;所有文件 (*)"));
    dressFileDialog(dialog);
    connect(dialog, &QFileDialog::fileSelected, this, &TicketsPage::openFile);
    dialog->open();
}

void TicketsPage::openFile(const QString& fileName) {
    setBusy(true);
    services_.jobs.run<Result<std::vector<Play>>>(
        this,
        [path = fileName.toStdString(), game = &services_.database.game()] {
            return playsOfFile(path, *game);
        },
        [this, fileName](Result<std::vector<Play>> read) {
            setBusy(false);
            if (!read) {
                services_.messages.error(fromStd(read.error()));
                emit fileOpened(false);
                return;
            }
            plays_ = std::move(*read);
            tickets_.clear();
            std::int64_t cost = 0;
            for (const Play& play : plays_) {
                if (play.form == PlayForm::Single) {
                    tickets_.push_back(ticketOf(play));
                }
                cost += play.cost();
            }
            blueChosen_ = true;
            wheelInfo_->clear();
            count_->setToolTip(QString());
            count_->setText(QStringLiteral("共 %1 注，%2 元（读自 %3）")
                                .arg(fromStd(groupedInteger(ticketCount(plays_))))
                                .arg(fromStd(groupedInteger(cost)))
                                .arg(QFileInfo(fileName).fileName()));
            showListed();
            emit fileOpened(true);
            if (checkIssue_->currentIndex() > 0) {
                checkListed();
            }
        });
}

void TicketsPage::checkListed() {
    if (!blueChosen_ || plays_.empty()) {
        return;
    }
    const std::string issue = checkIssue_->currentText().toStdString();
    Database& db = services_.database;
    services_.jobs.run<Result<std::vector<std::string>>>(
        this,
        [&db, issue, plays = plays_]() -> Result<std::vector<std::string>> {
            auto found = checkPlaysAt(db, issue, plays);
            if (!found) {
                return Error{found.error()};
            }
            if (!*found) {
                return Error{drawNotStoredText(issue)};
            }
            const PlaysChecked& checked = **found;
            // The summary first, then one line a play.
            std::vector<std::string> lines{
                ticketsCheckedSummary(issue, checked.tickets, checked, true)};
            for (std::size_t i = 0; i < plays.size(); ++i) {
                lines.push_back(playCheckLine(plays[i], checked.checks[i]));
            }
            return lines;
        },
        [this, issue](Result<std::vector<std::string>> lines) {
            if (!lines) {
                services_.messages.error(fromStd(lines.error()));
            } else if (checkIssue_->currentText().toStdString() == issue) {
                count_->setText(fromStd(lines->front()));
                count_->setToolTip(count_->text());
                QString text;
                for (std::size_t i = 1; i < lines->size(); ++i) {
                    text += fromStd((*lines)[i]) + QLatin1Char('\n');
                }
                list_->setPlainText(text);
            }
            emit ticketsChecked();
        });
}

void TicketsPage::setResultSources(ResultSource reds, ResultSource blues) {
    redResults_ = std::move(reds);
    blueResults_ = std::move(blues);
}

void TicketsPage::fillFromResults() {
    const QString reds = redResults_ ? redResults_() : QString();
    const QString blues = blueResults_ ? blueResults_() : QString();
    const Game& game = services_.database.game();
    if (reds.trimmed().isEmpty() && blues.trimmed().isEmpty()) {
        services_.messages.notice(gameWords(QStringLiteral("红球页和蓝球页还没有计算结果"), game));
        return;
    }
    // A side whose every number was killed leaves its box empty, and the player is told why.
    QStringList allKilled;
    for (const auto& [ball, results, box] :
         {std::tuple{Ball::Red, reds, reds_}, std::tuple{Ball::Blue, blues, blues_}}) {
        if (results.trimmed().isEmpty()) {
            continue;
        }
        const std::vector<int> left = numbersLeft(ball, results.toStdString(), game);
        if (left.empty()) {
            allKilled << fromStd(std::string(ball == Ball::Red ? game.words.red : game.words.blue));
        }
        box->setText(numbersLine(left));
    }
    if (!allKilled.isEmpty()) {
        services_.messages.notice(QStringLiteral("计算结果杀掉了全部%1，%1没有填入")
                                      .arg(allKilled.join(QStringLiteral("和"))));
    }
}

namespace {

// The checked rows of the table as filters; the first fault when a row cannot be read.
Result<std::vector<RedFilter>> readFilters(const QTableWidget* table) {
    std::vector<RedFilter> filters;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, TicketsPage::kStatistic)->checkState() != Qt::Checked) {
            continue;
        }
        const QString name = table->item(row, TicketsPage::kStatistic)->text();
        const QString least = table->item(row, TicketsPage::kLeast)->text().trimmed();
        const QString most = table->item(row, TicketsPage::kMost)->text().trimmed();
        const QString text = most.isEmpty() ? QStringLiteral("%1=%2").arg(name, least)
                                            : QStringLiteral("%1=%2-%3").arg(name, least, most);
        auto filter = parseRedFilter(text.toStdString());
        if (!filter) {
            return Error{filter.error()};
        }
        filters.push_back(*filter);
    }
    return filters;
}

QString percent(const Share& share) {
    return fromStd(percentText(share.fraction()));
}

}  // namespace

void TicketsPage::showShares() {
    auto filters = readFilters(filters_);
    if (!filters) {
        services_.messages.error(fromStd(filters.error()));
        return;
    }
    setBusy(true);
    Database& db = services_.database;
    const Game* game = &db.game();
    const int asked = ++filtersEdited_;
    services_.jobs.run<Result<FilterTruth>>(
        this,
        [&db, game, history = history_, filters = *filters]() -> Result<FilterTruth> {
            std::vector<std::array<int, kMostRedsDrawn>> drawn;
            if (db.isOpen()) {
                const auto draws = history->get(db);
                if (!draws) {
                    return Error{draws.error()};
                }
                drawn.reserve((*draws)->size());
                for (std::size_t i = 0; i < (*draws)->size(); ++i) {
                    drawn.push_back((*draws)->reds(i));
                }
            }
            return filterTruth(filters, drawn, *game);
        },
        [this, asked](Result<FilterTruth> truth) {
            setBusy(false);
            if (asked != filtersEdited_) {  // the filters changed while they were worked out
                emit sharesShown();
                return;
            }
            clearShares();
            if (!truth) {
                services_.messages.error(fromStd(truth.error()));
                emit sharesShown();
                return;
            }
            for (const FilterShare& share : truth->filters) {
                const int row = static_cast<int>(share.filter.statistic);
                filters_->item(row, kShareOfAll)->setText(percent(share.ofAll));
                filters_->item(row, kShareOfDraws)->setText(percent(share.ofDraws));
            }
            verdict_->setText(fromStd(truth->verdictLine));
            chart_->showChart(filterChart(*truth));
            emit sharesShown();
        });
}

void TicketsPage::clearShares() {
    for (int row = 0; row < filters_->rowCount(); ++row) {
        filters_->item(row, kShareOfAll)->setText(QString());
        filters_->item(row, kShareOfDraws)->setText(QString());
    }
}

void TicketsPage::forgetShares() {
    ++filtersEdited_;
    const bool shown = !verdict_->text().isEmpty();
    clearShares();
    if (shown) {
        verdict_->setText(QStringLiteral("缩水条件已改动，请重新计算占比"));
        chart_->showChart(new QChart);
    }
}

void TicketsPage::makeTickets() {
    layOutForGame();
    const Game* game = &services_.database.game();
    auto reds = parseNumberList(reds_->text().toStdString(), 1, game->reds);
    auto blues = parseNumberList(blues_->text().toStdString(), 1, game->blues);
    if (!reds || !blues) {
        services_.messages.error(fromStd(!reds ? reds.error() : blues.error()));
        return;
    }
    auto bankers = parseNumberList(bankers_->text().toStdString(), 1, game->reds);
    if (!bankers) {
        services_.messages.error(fromStd(bankers.error()));
        return;
    }
    if (!bankers->empty() && wheel_->currentIndex() == 0) {
        services_.messages.error(fromStd(bankersNeedAWheelText()));
        return;
    }
    // With bankers the reds typed are the wheel's drags; the pool's checks see them together.
    for (int banker : *bankers) {
        if (std::find(reds->begin(), reds->end(), banker) != reds->end()) {
            services_.messages.error(
                fromStd(bankerAlsoDragText(std::string(game->words.red), banker)));
            return;
        }
    }
    std::vector<int> all = *reds;
    all.insert(all.end(), bankers->begin(), bankers->end());
    auto pool = makeNumberPool(all, *blues, *game);
    if (!pool) {
        services_.messages.error(fromStd(pool.error()));
        return;
    }
    auto filters = readFilters(filters_);
    if (!filters) {
        services_.messages.error(fromStd(filters.error()));
        return;
    }
    std::optional<Guarantee> guarantee;
    if (wheel_->currentIndex() > 0) {
        auto parsed = parseGuarantee(wheel_->currentData().toString().toStdString(), *game);
        if (!parsed) {
            services_.messages.error(fromStd(parsed.error()));
            return;
        }
        guarantee = *parsed;
    }
    if (!bankers->empty()) {
        WheelRequest probe;
        probe.numbers = *reds;
        probe.bankers = *bankers;
        probe.game = game;
        probe.guarantee = *guarantee;
        auto task = wheelTaskOf(probe);
        if (!task) {
            services_.messages.error(fromStd(task.error()));
            return;
        }
        pool->reds = task->numbers;
    }
    setBusy(true);
    stop_->clear();
    stopButton_->setEnabled(guarantee.has_value());
    if (guarantee) {
        progress_->setRange(0, seconds_->value() * 10);
        progress_->setValue(0);
        progress_->show();
    }
    wheelInfo_->clear();
    // The last tickets go at once: they are not those of the pool and filters now asked for.
    tickets_.clear();
    plays_.clear();
    showListed();
    count_->setText(QString::fromUtf8(analysis_messages::kWorking));
    services_.jobs.post(this, [this, game, pool = *pool, bankers = *bankers, filters = *filters,
                               guarantee, seconds = seconds_->value(),
                               stop = stop_](JobContext& context) {
        Result<Made> made = Made{};
        if (guarantee) {
            WheelRequest request;
            request.numbers = pool.reds;
            request.bankers = bankers;
            request.guarantee = *guarantee;
            request.filters = filters;
            request.seconds = seconds;
            request.game = game;
            ProgressThrottle throttle;
            auto wheel = buildWheel(request, stop.get(), [&](const CoverSearchProgress& p) {
                if (throttle.due()) {
                    context.toUi([this, p] {
                        progress_->setValue(static_cast<int>(p.elapsedSeconds * 10));
                        wheelInfo_->setText(
                            QStringLiteral("搜索中：目前最少 %1 注").arg(p.bestSize));
                    });
                }
            });
            if (!wheel) {
                made = Error{wheel.error()};
            } else {
                const TicketPlan plan = wheelPlan(*wheel, pool.blues);
                made->wheel = std::move(*wheel);
                made->count = plan.count();
                made->cost = plan.cost();
                made->blueChosen = !pool.blues.empty();
                made->tickets = plan.tickets();
                if (!made->blueChosen) {
                    for (const NumberSet set : plan.redSets) {
                        made->tickets.push_back(Ticket{sixOf(set), 0});
                    }
                }
            }
        } else {
            const TicketPlan plan = fullCombination(pool, filters, *game);
            made->count = plan.count();
            made->cost = plan.cost();
            made->blueChosen = !pool.blues.empty();
            made->listed = plan.count() <= kMostListed;
            if (made->listed) {
                made->tickets = plan.tickets();
                if (!made->blueChosen) {
                    for (const NumberSet set : plan.redSets) {
                        made->tickets.push_back(Ticket{sixOf(set), 0});
                    }
                }
            }
        }
        context.toUi([this, game, made = std::move(made)]() mutable {
            setBusy(false);
            progress_->hide();
            stopButton_->setEnabled(false);
            if (!made) {
                wheelInfo_->setText(fromStd(made.error()));
                tickets_.clear();
                plays_.clear();
                showListed();
                count_->clear();
                emit ticketsShown();
                return;
            }
            if (made->wheel) {
                const Wheel& w = *made->wheel;
                QString info = QStringLiteral("%1：%2 注")
                                   .arg(fromStd(guaranteeName(w.task.guarantee)))
                                   .arg(w.tickets.size());
                info +=
                    QStringLiteral("，下界 %1，记录 %2")
                        .arg(w.lowerBound ? QString::number(*w.lowerBound) : QStringLiteral("无"),
                             w.record ? QString::number(*w.record) : QStringLiteral("无"));
                if (w.check.holds) {
                    info += QStringLiteral("，已验证");
                }
                if (w.stopped) {
                    info += QStringLiteral("（已停止，这是停止前找到的最小矩阵）");
                }
                info += QStringLiteral("\n%1；%2")
                            .arg(fromStd(wheelStatement(w)), fromStd(checkText(w.check)));
                wheelInfo_->setText(info);
            } else {
                wheelInfo_->clear();
            }
            QString count =
                QStringLiteral("共 %1 注，%2 元")
                    .arg(fromStd(groupedInteger(made->count)), fromStd(groupedInteger(made->cost)));
            if (!made->listed) {
                count += QStringLiteral("（注数太多，不列出）");
            } else if (!made->blueChosen) {
                count = QStringLiteral("共 %1 组%2（未选%3）")
                            .arg(fromStd(groupedInteger(made->count)),
                                 fromStd(std::string(game->words.red)),
                                 fromStd(std::string(game->words.blue)));
            }
            count_->setText(count);
            tickets_ = std::move(made->tickets);
            blueChosen_ = made->blueChosen;
            plays_.clear();
            if (blueChosen_) {
                plays_.reserve(tickets_.size());
                for (const Ticket& ticket : tickets_) {
                    plays_.push_back(singlePlay(ticket, *game));
                }
            }
            showListed();
            emit ticketsShown();
            if (checkIssue_->currentIndex() > 0) {
                checkListed();
            }
        });
    });
}

void TicketsPage::showListed() {
    QString text;
    if (blueChosen_) {
        for (const Play& play : plays_) {
            text += fromStd(playLine(play)) + QLatin1Char('\n');
        }
    } else {
        for (const Ticket& ticket : tickets_) {
            text += fromStd(numbersText(drawnNumbers(ticket.reds))) + QLatin1Char('\n');
        }
    }
    list_->setPlainText(text);
    const bool listed = blueChosen_ ? !plays_.empty() : !tickets_.empty();
    save_->setEnabled(blueChosen_ && listed);
    toLedger_->setEnabled(blueChosen_ && listed);
    copy_->setEnabled(listed);
    // A greyed 保存… says why.
    save_->setToolTip(!listed ? QStringLiteral("先生成或打开注单")
                      : blueChosen_
                          ? QStringLiteral("把注单存成文本文件，每行一注")
                          : QStringLiteral("没有选%1：列出的只是%2组合，不是完整的注，"
                                           "不能存成注单；填上%1再生成注单")
                                .arg(fromStd(std::string(services_.database.game().words.blue)),
                                     fromStd(std::string(services_.database.game().words.red))));
}

void TicketsPage::stop() {
    stop_->request();
}

void TicketsPage::setBusy(bool busy) {
    for (QWidget* control : std::initializer_list<QWidget*>{makeButton_, sharesButton_, fill_,
                                                            save_, copy_, open_, toLedger_}) {
        control->setEnabled(!busy);
    }
    if (!busy) {
        const bool listed = blueChosen_ ? !plays_.empty() : !tickets_.empty();
        save_->setEnabled(blueChosen_ && listed);
        toLedger_->setEnabled(blueChosen_ && listed);
        copy_->setEnabled(listed);
    }
}

void TicketsPage::copyTickets() {
    if (QClipboard* clipboard = QApplication::clipboard()) {
        clipboard->setText(list_->toPlainText());
    }
    const std::int64_t count =
        blueChosen_ ? ticketCount(plays_) : static_cast<std::int64_t>(tickets_.size());
    services_.messages.status(QStringLiteral("已复制 %1 注").arg(count));
}

void TicketsPage::offerListedToLedger() {
    QString lines;
    for (const Play& play : plays_) {
        lines += fromStd(playLine(play)) + QLatin1Char('\n');
    }
    emit offerToLedger(lines);
}

void TicketsPage::askForFile() {
    auto* dialog = new QFileDialog(this, QStringLiteral("保存注单"));
    dialog->setObjectName(QStringLiteral("对话框_保存注单"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QStringLiteral("注单 (*.txt)"));
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    dressFileDialog(dialog);
    dialog->selectFile(QStringLiteral("注单.txt"));
    connect(dialog, &QFileDialog::fileSelected, this, &TicketsPage::saveTo);
    dialog->open();
}

void TicketsPage::saveTo(const QString& fileName) {
    setBusy(true);
    services_.jobs.run<Status>(
        this,
        [plays = plays_, path = fileName.toStdString()] { return writePlayFile(path, plays); },
        [this, fileName](Status written) {
            setBusy(false);
            if (!written) {
                services_.messages.error(fromStd(written.error()));
            } else {
                services_.messages.status(
                    QStringLiteral("已保存 %1 注到 %2").arg(ticketCount(plays_)).arg(fileName));
            }
            emit saved(written.ok());
        });
}

}  // namespace strikeout

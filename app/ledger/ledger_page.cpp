#include "app/ledger/ledger_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include <QtCharts/QChart>

#include "app/analysis/analysis_charts.h"
#include "app/analysis/chart_view.h"
#include "app/analysis/named_widgets.h"
#include "app/jobs/file_dialog.h"
#include "app/jobs/plain_spin_box.h"
#include "core/common/half_width.h"
#include "core/db/draw_check.h"
#include "core/db/draw_table.h"
#include "core/ledger/ledger_check.h"
#include "core/ledger/ledger_issue.h"
#include "core/ledger/ledger_play.h"
#include "core/ledger/ledger_report.h"
#include "core/ledger/ledger_store.h"
#include "core/tickets/ticket_plan.h"

namespace strikeout {
namespace {

const QString kEverything = QStringLiteral("全部");

// What a refresh reads, in a job.
struct LedgerView {
    std::string failure;  // why the ledger could not be read
    LedgerFindings findings;
    LedgerReport report;
    // The plays' issues, newest first, each with its words (ledgerSinceText).
    std::vector<std::pair<std::string, std::string>> issues;
    std::string nextIssue;    // the next undrawn draw
    std::string newestIssue;  // the newest stored draw ("" none)
};

// What a recording did: stored the plays, failed, or stopped to ask first about a drawn issue.
struct RecordOutcome {
    bool drawn = false;  // the issue's draw is stored and the player has not agreed yet
    Result<std::vector<LedgerEntry>> stored = std::vector<LedgerEntry>{};
};

std::chrono::year_month_day today() {
    return beijingDayOf(utcNow()).value_or(localToday());
}

LedgerView readView(Database& db, const std::string& since) {
    LedgerView view;
    if (!db.isOpen()) {
        view.failure = "没有打开数据库";
        return view;
    }
    auto entries = readLedger(db);
    if (!entries) {
        view.failure = entries.error();
        return view;
    }
    std::set<std::string, std::greater<>> issues;
    for (const LedgerEntry& entry : *entries) {
        if (entry.kind == LedgerKind::Play) {
            issues.insert(entry.issue);
        }
    }
    for (const std::string& issue : issues) {
        auto draw = readDraw(db, issue);
        const std::string date = draw && *draw ? (*draw)->date : std::string();
        view.issues.emplace_back(issue, ledgerSinceText(issue, date));
    }
    auto report = ledgerReport(db, since, true);
    if (!report) {
        view.failure = report.error();
        return view;
    }
    view.report = std::move(*report);
    // Checked with the rows the totals are made of, read at one moment.
    view.findings = view.report.findings;
    auto newest = greatestIssue(db);
    if (newest && *newest) {
        view.newestIssue = **newest;
    }
    if (auto next = nextUndrawnIssue(db, today())) {
        view.nextIssue = std::move(*next);
    }
    return view;
}

QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

LedgerPage::LedgerPage(PageServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
    setObjectName(QStringLiteral("窗口_我的投注"));
    const Game& game = *services_.game;
    check_ = new QLabel;
    check_->setObjectName(QStringLiteral("标签_记录检查"));
    check_->setWordWrap(true);
    issue_ = new QLineEdit;
    issue_->setObjectName(QStringLiteral("编辑框_投注期号"));
    issue_->setFixedWidth(90);
    multiple_ = new PlainSpinBox;
    multiple_->setObjectName(QStringLiteral("数值框_倍数"));
    multiple_->setRange(1, kMostMultiple);
    multiple_->setSuffix(QStringLiteral(" 倍"));
    if (game.addOnPrice > 0) {
        addOn_ = new QCheckBox(QStringLiteral("追加"));
        addOn_->setObjectName(QStringLiteral("复选框_追加"));
    }
    plays_ = new QPlainTextEdit;
    plays_->setObjectName(QStringLiteral("编辑框_投注号码"));
    plays_->setPlaceholderText(QStringLiteral("开奖前记下买的号码，一行一注，如 %1")
                                   .arg(fromStd(exampleTicketLine(game))));
    plays_->setMaximumHeight(4 * plays_->fontMetrics().lineSpacing() + 12);
    record_ = button("按钮_记下", QStringLiteral("记下"));
    fromFile_ = button("按钮_从文件记下", QStringLiteral("从文件记下…"));
    withdraw_ = button("按钮_撤回", QStringLiteral("撤回所选"));
    withdraw_->setToolTip(QStringLiteral("开奖前可撤回；记录保留，标为已撤回"));

    table_ = new QTableWidget(0, kColumns);
    table_->setObjectName(QStringLiteral("表格_我的投注"));
    table_->setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("期号"),
                                       QStringLiteral("号码"), QStringLiteral("倍数"),
                                       QStringLiteral("记录时间 (UTC)"), QStringLiteral("结果")});
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The columns are fitted once a fill is done: fitted to their contents item by item, a
    // table of a few hundred rows took seconds on the window's thread.
    table_->horizontalHeader()->setStretchLastSection(true);
    since_ = new QComboBox;
    since_->setObjectName(QStringLiteral("组合框_合计起始"));
    since_->addItem(kEverything, QString());
    totals_ = new QLabel;
    totals_->setObjectName(QStringLiteral("标签_我的投注合计"));
    totals_->setWordWrap(true);
    totals_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chart_ = new ChartView(QStringLiteral("图表_我的投注"), services_);

    auto* entryRow = new QHBoxLayout;
    entryRow->addWidget(new QLabel(QStringLiteral("期号")));
    entryRow->addWidget(issue_);
    entryRow->addWidget(multiple_);
    if (addOn_ != nullptr) {
        entryRow->addWidget(addOn_);
    }
    entryRow->addStretch();
    entryRow->addWidget(record_);
    entryRow->addWidget(fromFile_);
    entryRow->addWidget(withdraw_);

    auto* sinceRow = new QHBoxLayout;
    sinceRow->addWidget(new QLabel(QStringLiteral("合计自")));
    sinceRow->addWidget(since_);
    sinceRow->addWidget(totals_, 1);

    auto* lower = new QSplitter(Qt::Horizontal);
    lower->addWidget(table_);
    lower->addWidget(chart_);
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 2);
    lower->setSizes({480, 300});
    lower->setMinimumHeight(180);

    // In a small window the page scrolls rather than squeezing the totals out of sight.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("区域_我的投注"));
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(check_);
    layout->addLayout(entryRow);
    layout->addWidget(plays_);
    layout->addLayout(sinceRow);
    layout->addWidget(lower, 1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("滚动区_我的投注"));
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    connect(record_, &QPushButton::clicked, this, &LedgerPage::recordTyped);
    connect(fromFile_, &QPushButton::clicked, this, &LedgerPage::askForFile);
    connect(withdraw_, &QPushButton::clicked, this, &LedgerPage::withdrawSelected);
    connect(since_, &QComboBox::activated, this, &LedgerPage::refresh);
    refresh();
}

void LedgerPage::refresh() {
    Database& db = services_.database;
    const std::string since = since_->currentData().toString().toStdString();
    services_.jobs.run<LedgerView>(
        this, [&db, since] { return readView(db, since); },
        [this](LedgerView view) {
            if (!view.failure.empty()) {
                check_->setText(fromStd(view.failure));
                emit refreshed();
                return;
            }
            check_->setText(fromStd(ledgerFindingsText(view.findings)));
            check_->setStyleSheet(view.findings.whole()
                                      ? QStringLiteral("color: #606060;")
                                      : QStringLiteral("color: #c03030; font-weight: bold;"));
            // The box follows the next undrawn issue unless the player typed another one that
            // is still to come.
            const QString typed = issue_->text().trimmed();
            if (typed.isEmpty() || typed == proposed_ ||
                drawStoredBy(view.newestIssue, halfWidth(typed.toStdString()))) {
                issue_->setText(fromStd(view.nextIssue));
            }
            proposed_ = fromStd(view.nextIssue);
            const QVariant chosen = since_->currentData();
            since_->clear();
            since_->addItem(kEverything, QString());
            for (const auto& [issue, words] : view.issues) {
                since_->addItem(fromStd(words), fromStd(issue));
            }
            since_->setCurrentIndex(std::max(0, since_->findData(chosen)));

            shown_ = std::move(view.report);
            const auto& plays = shown_.plays;
            table_->setUpdatesEnabled(false);
            table_->setRowCount(static_cast<int>(plays.size()));
            for (int row = 0; row < static_cast<int>(plays.size()); ++row) {
                const PlayResult& play = plays[static_cast<std::size_t>(plays.size()) - 1 -
                                               static_cast<std::size_t>(row)];  // newest on top
                const LedgerEntry& entry = play.entry;
                table_->setItem(row, kId, cell(QString::number(entry.id)));
                table_->setItem(row, kIssue, cell(fromStd(entry.issue)));
                table_->setItem(row, kPlay, cell(fromStd(entry.play)));
                table_->setItem(row, kMultiple,
                                cell(QStringLiteral("%1%2")
                                         .arg(entry.multiple)
                                         .arg(entry.addOn ? QStringLiteral(" 追加") : QString())));
                table_->setItem(row, kRecorded, cell(fromStd(entry.recordedAt)));
                QTableWidgetItem* outcome = cell(fromStd(playOutcomeText(*services_.game, play)));
                outcome->setToolTip(outcome->text());
                table_->setItem(row, kOutcome, outcome);
            }
            table_->resizeColumnsToContents();
            table_->setUpdatesEnabled(true);
            showTotals();
            std::vector<MoneyPoint> points;
            std::vector<MoneyBand> band;
            for (const LedgerPoint& p : shown_.timeline) {
                points.push_back({p.issue, p.spent, p.won, p.expected});
                band.push_back({static_cast<double>(p.low), static_cast<double>(p.high)});
            }
            if (points.empty()) {
                auto* empty = new QChart;
                empty->setTitle(QStringLiteral("开奖后画出累计花费与中奖"));
                chart_->showChart(empty);
            } else {
                chart_->showChart(moneyChart(points, band));
            }
            emit refreshed();
        });
}

void LedgerPage::showTotals() {
    totals_->setText(fromStd(ledgerTotalsText(shown_, true)));
}

void LedgerPage::recordTyped() {
    const std::string text = plays_->toPlainText().toStdString();
    record([text](const Game& game) { return playLinesOfText(text, game); });
}

void LedgerPage::offerPlays(const QString& lines) {
    plays_->setPlainText(lines);
    plays_->setFocus();
    services_.messages.status(QStringLiteral("已填入 %1 条投注：核对期号和倍数后按“记下”")
                                  .arg(lines.count(QLatin1Char('\n'))));
}

void LedgerPage::recordFile(const QString& fileName) {
    const std::string path = fileName.toStdString();
    record([path](const Game& game) { return playLinesOfFile(path, game); });
}

void LedgerPage::record(PlayReader read, bool lateAgreed) {
    Database& db = services_.database;
    const std::string issue = halfWidth(issue_->text().trimmed().toStdString());
    const int multiple = multiple_->value();
    const bool addOn = addOn_ != nullptr && addOn_->isChecked();
    setBusy(true);
    services_.jobs.run<RecordOutcome>(
        this,
        [&db, read, issue, multiple, addOn, lateAgreed] {
            RecordOutcome outcome;
            auto lines = read(db.game());
            if (!lines) {
                outcome.stored = Error{lines.error()};
                return outcome;
            }
            auto fault = playIssueFault(db, issue, today());
            if (!fault || *fault) {
                outcome.stored = Error{fault ? **fault : fault.error()};
                return outcome;
            }
            if (!lateAgreed) {
                auto drawn = issueDrawn(db, issue);
                if (!drawn) {
                    outcome.stored = Error{drawn.error()};
                    return outcome;
                }
                if (*drawn) {
                    outcome.drawn = true;
                    return outcome;
                }
            }
            std::vector<PlayToRecord> plays;
            for (std::string& line : *lines) {
                plays.push_back({std::move(line), multiple, addOn});
            }
            outcome.stored = strikeout::recordPlays(db, issue, plays, utcNow());
            return outcome;
        },
        [this, read, issue](RecordOutcome outcome) {
            setBusy(false);
            if (outcome.drawn) {
                QPointer<LedgerPage> page(this);
                services_.messages.show(Message{fromStd(lateIssueQuestion(issue)),
                                                MessageIcon::Information, MessageButtons::OkCancel},
                                        [page, read](bool agreed) {
                                            if (page.isNull()) {
                                                return;
                                            }
                                            if (agreed) {
                                                page->record(read, true);
                                            } else {
                                                emit page->recorded(false);
                                            }
                                        });
                return;
            }
            auto& stored = outcome.stored;
            if (!stored) {
                services_.messages.error(fromStd(stored.error()));
                emit recorded(false);
                return;
            }
            plays_->clear();
            QString said =
                QStringLiteral("已记下第 %1 期 %2 条投注").arg(fromStd(issue)).arg(stored->size());
            if (!stored->empty() && stored->front().late()) {
                said += QStringLiteral("；") + fromStd(latePlaysText(issue));
                services_.messages.notice(said);
            }
            services_.messages.status(said);
            refresh();
            emit recorded(true);
        });
}

void LedgerPage::withdrawSelected() {
    const int row = table_->currentRow();
    if (row < 0 || table_->item(row, kId) == nullptr) {
        services_.messages.notice(QStringLiteral("先在表格里选中要撤回的一注"));
        return;
    }
    const std::int64_t id = table_->item(row, kId)->text().toLongLong();
    Database& db = services_.database;
    setBusy(true);
    services_.jobs.run<Result<LedgerEntry>>(
        this, [&db, id] { return withdrawPlay(db, id, utcNow()); },
        [this, id](Result<LedgerEntry> withdrawn) {
            setBusy(false);
            if (!withdrawn) {
                services_.messages.error(fromStd(withdrawn.error()));
                emit recorded(false);
                return;
            }
            // The row and the counts change with the message; the refresh that follows reads
            // the check of the rows and the chart again.
            if (markWithdrawn(shown_, id)) {
                for (int row = 0; row < table_->rowCount(); ++row) {
                    if (table_->item(row, kId)->text().toLongLong() != id) {
                        continue;
                    }
                    const PlayResult& play =
                        shown_.plays[static_cast<std::size_t>(table_->rowCount() - 1 - row)];
                    const QString outcome = fromStd(playOutcomeText(*services_.game, play));
                    table_->item(row, kOutcome)->setText(outcome);
                    table_->item(row, kOutcome)->setToolTip(outcome);
                }
                showTotals();
            }
            services_.messages.status(QStringLiteral("编号 %1 的一注已撤回").arg(id));
            refresh();
            emit recorded(true);
        });
}

void LedgerPage::askForFile() {
    auto* dialog = new QFileDialog(this, QStringLiteral("从注单文件记下"));
    dialog->setObjectName(QStringLiteral("对话框_从文件记下"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("注单 (*.txt);;所有文件 (*)"));
    dressFileDialog(dialog);
    connect(dialog, &QFileDialog::fileSelected, this, &LedgerPage::recordFile);
    dialog->open();
}

void LedgerPage::setBusy(bool busy) {
    for (QPushButton* b : {record_, fromFile_, withdraw_}) {
        b->setEnabled(!busy);
    }
}

}  // namespace strikeout

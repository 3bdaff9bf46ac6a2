#include "app/prediction/prediction_page.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <variant>

#include "app/jobs/progress_throttle.h"
#include "app/prediction/formula_list_files.h"
#include "app/prediction/list_sort.h"
#include "app/prediction/live_choice.h"
#include "app/prediction/result_list.h"
#include "app/prediction/result_text_box.h"
#include "core/analysis/chance_model.h"
#include "core/analysis/search_chance.h"
#include "core/backtest/backtest_report.h"
#include "core/common/run_statistics.h"
#include "core/db/draw_table.h"
#include "core/history/draw_history.h"
#include "core/prediction/formula_list_file.h"
#include "core/prediction/page_choices.h"
#include "core/prediction/result_computation.h"
#include "core/prediction/result_statistics.h"
#include "core/prediction/search_criteria.h"
#include "core/prediction/search_shortfall.h"

namespace strikeout {
namespace {

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string text(const QComboBox* list) {
    return list != nullptr ? list->currentText().toStdString() : std::string();
}

// The chosen blue mode; none on the red page, which has no such list.
std::optional<BlueMode> blueModeOf(const QComboBox* list) {
    return list != nullptr ? choiceOf(kBlueModeChoices, text(list)) : std::nullopt;
}

// A checked row's formula, as the list shows it, and its kind.
struct KindedFormula {
    std::string text;
    FormulaKind kind = FormulaKind::Number;
};

// Whether the blue mode can judge formulas of the kind: 单双 and 大小 have no tails.
bool modeFitsKind(std::optional<BlueMode> mode, FormulaKind kind) {
    return !mode || kindFitsMode(CallRule::blue(*mode, kind));
}

}  // namespace

PredictionPage::PredictionPage(Ball ball, PageServices& services, QWidget* parent)
    : QWidget(parent),
      ball_(ball),
      services_(services),
      stop_(std::make_shared<CancelFlag>()),
      history_(services.history),
      choice_(std::make_shared<LiveChoice>()),
      candidateHook_(std::make_shared<std::function<void(long long)>>()) {
    setObjectName(ball_ == Ball::Red ? QStringLiteral("窗口_红球计算")
                                     : QStringLiteral("窗口_蓝球计算"));
    resize(798, 561);
    ui_ = buildPredictionControls(this, ball_, *services_.game);
    choice_->setBlueMode(blueModeOf(ui_.blueMode));
    connectControls();
    refillIssues();
    // A running search must not keep the program from ending.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this,
                [stop = stop_] { stop->request(); });
    }
}

PredictionPage::~PredictionPage() {
    stop_->request();
}

void PredictionPage::setCandidateHook(std::function<void(long long)> hook) {
    // Read by the worker only while a search runs; set it before starting one.
    *candidateHook_ = std::move(hook);
}

void PredictionPage::connectControls() {
    connect(ui_.search, &QPushButton::clicked, this, &PredictionPage::startSearch);
    // Enter in a search box searches, unless a search is running.
    for (QLineEdit* box : {ui_.accuracy, ui_.count, ui_.longest}) {
        connect(box, &QLineEdit::returnPressed, this, [this] {
            if (ui_.search->isEnabled()) {
                startSearch();
            }
        });
    }
    connect(ui_.results, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QTableWidgetItem* item = ui_.results->itemAt(at)) {
            ui_.results->setCurrentItem(item);
            ui_.menu->popup(ui_.results->viewport()->mapToGlobal(at));
        }
    });
    connect(ui_.menu->actions().constFirst(), &QAction::triggered, this, [this] {
        const int row = ui_.results->currentRow();
        if (row >= 0) {
            QApplication::clipboard()->setText(cellText(ui_.results, row, 0));
            services_.messages.status(QStringLiteral("已复制公式：") +
                                      cellText(ui_.results, row, 0));
        }
    });
    connect(ui_.stop, &QPushButton::clicked, this, [this] { stop_->request(); });
    connect(ui_.selectAll, &QPushButton::clicked, this, [this] { setChecks(CheckCommand::All); });
    connect(ui_.invert, &QPushButton::clicked, this, [this] { setChecks(CheckCommand::Invert); });
    connect(ui_.clearChecks, &QPushButton::clicked, this,
            [this] { setChecks(CheckCommand::None); });
    connect(ui_.compute, &QPushButton::clicked, this, &PredictionPage::computeResults);
    connect(ui_.statistics, &QPushButton::clicked, this, &PredictionPage::showStatistics);
    connect(ui_.exportList, &QPushButton::clicked, this, [this] {
        if (ui_.results->rowCount() == 0) {
            return;
        }
        for (int row = 0; row < ui_.results->rowCount(); ++row) {
            if (isRowChecked(ui_.results, row)) {
                askForFile(FileDirection::Export);
                return;
            }
        }
        services_.messages.notice(qText(kNothingToExportText));
    });
    connect(ui_.importList, &QPushButton::clicked, this,
            [this] { askForFile(FileDirection::Import); });
    connect(ui_.fileDialog, &QFileDialog::fileSelected, this, &PredictionPage::onFileChosen);
    connect(ui_.results->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &PredictionPage::onHeaderClicked);
    connect(ui_.issueList, &QComboBox::currentTextChanged, this,
            [this](const QString& issue) { choice_->setIssue(issue.toStdString()); });
    // The list's current runs were counted up to the issue searched at: when the player picks
    // another issue they no longer hold, so the list is emptied for a new search.
    connect(ui_.issueList, &QComboBox::activated, this, [this] { forgetOtherIssue(); });
    // Each kind is right by chance as often as its own chance accuracy: the threshold follows.
    connect(ui_.kind, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        if (const auto kind = kindOfName(name.toStdString())) {
            ui_.accuracy->setText(qText(chanceAccuracyText(*services_.game, ball_, *kind)));
        }
    });
    if (ui_.blueMode != nullptr) {
        connect(ui_.blueMode, &QComboBox::currentTextChanged, this, [this](const QString& mode) {
            choice_->setBlueMode(choiceOf(kBlueModeChoices, mode.toStdString()));
        });
    }
}

void PredictionPage::refillIssues() {
    Database& db = services_.database;
    services_.jobs.run<Result<std::vector<std::string>>>(
        this,
        [&db] {
            // Without a database there is nothing to list; the start-up says why.
            return db.isOpen() ? latestIssues(db, 10)
                               : Result<std::vector<std::string>>(std::vector<std::string>{});
        },
        [this](Result<std::vector<std::string>> read) {
            if (!read) {
                services_.messages.error(QString::fromStdString(read.error()));
            }
            const std::vector<std::string> issues = read ? *read : std::vector<std::string>();
            ui_.issueList->clear();
            for (const std::string& issue : issues) {
                ui_.issueList->addItem(QString::fromStdString(issue));
            }
            const int kept = ui_.issueList->findText(QString::fromStdString(issueToChoose_));
            issueToChoose_.clear();
            ui_.issueList->setCurrentIndex(issues.empty() ? -1 : std::max(0, kept));
            choice_->setIssue(text(ui_.issueList));
            // New draws move the issue on: what was searched and computed before is of the old.
            forgetOtherIssue();
        });
}

void PredictionPage::forgetOtherIssue() {
    const std::string issue = text(ui_.issueList);
    const bool listOfOther = !searchedIssue_.empty() && issue != searchedIssue_ &&
                             ui_.search->isEnabled() && ui_.results->rowCount() > 0;
    const bool resultOfOther =
        !computedIssue_.empty() && issue != computedIssue_ && !ui_.computeResult->text().isEmpty();
    if (listOfOther) {
        searchedIssue_.clear();
        ui_.results->setRowCount(0);
        ui_.lastCount->setText(QString());
        ui_.total->setText(QString());
    }
    if (listOfOther || resultOfOther) {
        computedIssue_.clear();
        ui_.computeResult->setText(QString());
        ui_.statisticsResult->setText(QString());
        services_.messages.status(
            listOfOther ? QStringLiteral(
                              "期号已改变：列表的当前连对、连错属于原来的期号，已清空，请重新搜索")
                        : QStringLiteral("期号已改变：计算结果属于原来的期号，已清空，请重新计算"));
    }
}

void PredictionPage::startSearch() {
    const long long count = searchCount(ui_.count->text().toStdString());
    if (count == 0) {
        services_.messages.status(qText(kNoCountText));
        return;
    }
    const std::string accuracySign = text(ui_.accuracySign);
    const std::string accuracy = ui_.accuracy->text().toStdString();
    const std::string longestRun = text(ui_.longestRun);
    const std::string longestSign = text(ui_.longestSign);
    const std::string longest = ui_.longest->text().toStdString();
    const std::string kind = text(ui_.kind);
    CriteriaTexts texts;
    texts.kind = kind;
    texts.accuracySign = accuracySign;
    texts.accuracy = accuracy;
    texts.longestRun = longestRun;
    texts.longestSign = longestSign;
    texts.longest = longest;
    const auto criteria = readCriteria(texts);
    const auto* fault = std::get_if<CriteriaFault>(&criteria);
    const auto runKind = choiceOf(kRunKindChoices, text(ui_.runKind));
    if ((fault != nullptr && fault->field == CriteriaField::List) || !runKind) {
        services_.messages.status(qText(kUnknownCriteriaText));
        return;
    }
    if (!modeFitsKind(blueModeOf(ui_.blueMode), kindOfName(kind).value_or(FormulaKind::Number))) {
        services_.messages.status(
            QString::fromUtf8(kindNeedsNumbers(kindOfName(kind).value_or(FormulaKind::Tail))));
        return;
    }
    ui_.search->setEnabled(false);
    ui_.stop->setEnabled(true);

    SearchSettings settings;
    settings.ball = ball_;
    // Numbers that cannot be read find nothing, as ever: the search runs with no candidate, and
    // the status line and its end say why.
    const QString criteriaFault =
        fault != nullptr ? QString::fromStdString(fault->message) : QString();
    if (fault == nullptr) {
        settings.criteria = std::get<CandidateFilter>(criteria);
    }
    settings.issue = text(ui_.issueList);
    searchedIssue_ = settings.issue;
    settings.count = count;
    settings.runKind = *runKind;
    settings.blueMode = blueModeOf(ui_.blueMode);
    services_.messages.status(criteriaFault);
    showAccuracyTitle(ui_.results, ball_, settings.blueMode);

    Database& db = services_.database;
    services_.jobs.post(this, [this, &db, settings, criteriaFault, stop = stop_, history = history_,
                               hook = candidateHook_, game = services_.game](JobContext& context) {
        // Only the toUi functions touch the page: they are dropped if it is gone by then.
        const auto loaded = history->get(db);
        if (const std::string fault =
                loaded ? issueFault(**loaded, settings.issue) : loaded.error();
            !fault.empty()) {
            context.toUi(
                [this, fault = QString::fromStdString(fault)] { refuseIssue(fault, true); });
            return;
        }
        const DrawHistoryPtr draws = *loaded;
        ProgressThrottle throttle;
        SearchEvents events;
        events.readingStarted = [&] {
            context.toUi([this] {
                ui_.progress->setRange(0, 0);
                ui_.progress->show();
                ui_.total->setText(qText(kReadingFormulasText));
                ui_.results->setRowCount(0);
            });
        };
        events.checkingStarted = [&](long long candidates) {
            context.toUi([this, candidates] {
                ui_.progress->hide();
                ui_.progress->setRange(0, static_cast<int>(candidates));
                ui_.progress->setValue(0);
                ui_.progress->show();
                ui_.total->setText(qText(kCandidatesPrefix) + QString::number(candidates));
            });
        };
        // Passing rows go to the list in small batches, the first one at once.
        std::vector<std::vector<std::string>> pendingRows;
        const FormulaKind kind = settings.kind();  // every pass is of the kind searched
        long long passCount = 0;
        ProgressThrottle rowThrottle;
        auto flushRows = [&] {
            if (pendingRows.empty()) {
                return;
            }
            context.toUi([this, rows = std::move(pendingRows), passCount, kind] {
                for (const auto& row : rows) {
                    appendResultRow(ui_.results, row);
                    setRowKind(ui_.results, ui_.results->rowCount() - 1, kind);
                }
                ui_.lastCount->setText(QString::number(passCount));
            });
            pendingRows.clear();
        };
        events.passed = [&](const SearchPass& pass, long long passes) {
            const auto cells = statisticsRow(pass.formula, pass.statistics);
            pendingRows.emplace_back(cells.begin(), cells.end());
            pendingRows.back().push_back(forwardCallsText(pass.forward));
            pendingRows.back().push_back(forwardAccuracyText(pass.forward));
            passCount = passes;
            if (rowThrottle.due()) {
                flushRows();
            }
        };
        events.progress = [&](long long checked, long long candidates) {
            if (throttle.due(checked, candidates)) {
                // Rows held back by the batching go out with the progress, so a pass is shown
                // soon even when no further pass follows it.
                flushRows();
                context.toUi(
                    [this, checked] { ui_.progress->setValue(static_cast<int>(checked)); });
            }
            if (*hook) {
                (*hook)(checked);
            }
        };
        const SearchOutcome outcome = runFormulaSearch(db, *draws, settings, *stop, events);
        flushRows();
        QString status =
            qText(kPassesPrefix) + QString::number(outcome.passes) + QStringLiteral("，") +
            QString::fromStdString(
                passesByChanceText(passesByChance(outcome.candidates, settings, *game)));
        // A search that passed nothing says which criterion left the formulas out.
        if (outcome.passes == 0 && outcome.end == SearchEnd::Completed && settings.criteria) {
            if (const auto shortfall =
                    searchShortfall(db, settings.ball, *settings.criteria, outcome)) {
                status = QString::fromStdString(shortfallText(*shortfall, settings)) +
                         QStringLiteral("；") + status;
            }
        }
        // Criteria that could not be read keep their explanation on the status line.
        context.toUi([this, outcome, status, criteriaFault] {
            if (criteriaFault.isEmpty()) {
                services_.messages.status(status);
            }
            finishSearch(outcome, criteriaFault);
        });
    });
}

void PredictionPage::finishSearch(const SearchOutcome& outcome, const QString& criteriaFault) {
    ui_.progress->hide();
    ui_.lastCount->setText(qText(kPassesPrefix) + QString::number(outcome.passes));
    stop_->clear();
    // Disabled again, so a stray click between searches cannot stop the next one at once.
    ui_.stop->setEnabled(false);
    // One message: criteria that could not be read say why rather than that the search is done.
    const auto messages = searchMessages(outcome.end);
    const Message end = criteriaFault.isEmpty() ? Message{qText(messages.back())}
                                                : Message{criteriaFault, MessageIcon::Error};
    QPointer<PredictionPage> self(this);
    services_.messages.show(end, [self](bool) {
        if (self) {
            self->ui_.search->setEnabled(true);
        }
    });
}

void PredictionPage::refuseIssue(const QString& fault, bool searching) {
    ui_.progress->hide();
    if (searching) {
        ui_.stop->setEnabled(false);
        ui_.search->setEnabled(true);
    }
    services_.messages.status(fault);
    services_.messages.error(fault);
}

void PredictionPage::setChecks(CheckCommand command) {
    const int rows = ui_.results->rowCount();
    for (int row = 0; row < rows; ++row) {
        const bool checked = command == CheckCommand::All ||
                             (command == CheckCommand::Invert && !isRowChecked(ui_.results, row));
        setRowChecked(ui_.results, row, checked);
    }
}

void PredictionPage::computeResults() {
    const int rows = ui_.results->rowCount();
    // One entry per row: the formula of a checked row with its kind, nothing for an unchecked
    // one.
    std::vector<std::optional<KindedFormula>> formulas;
    formulas.reserve(static_cast<std::size_t>(rows));
    std::optional<FormulaKind> someClass;  // a class kill's kind among the rows
    for (int row = 0; row < rows; ++row) {
        if (!isRowChecked(ui_.results, row)) {
            formulas.emplace_back();
            continue;
        }
        formulas.push_back(
            KindedFormula{cellText(ui_.results, row, 0).toStdString(), rowKind(ui_.results, row)});
        if (!someClass && namesClass(formulas.back()->kind)) {
            someClass = formulas.back()->kind;
        }
    }
    if (someClass && !modeFitsKind(blueModeOf(ui_.blueMode), *someClass)) {
        services_.messages.status(QString::fromUtf8(kindNeedsNumbers(*someClass)));
        return;
    }
    ui_.computeResult->setText(QString());
    // The totals of 统计 belong to the results they counted.
    ui_.statisticsResult->setText(QString());
    computedIssue_ = text(ui_.issueList);
    ui_.progress->setRange(0, rows);
    ui_.progress->show();
    ui_.progress->setValue(0);

    Database& db = services_.database;
    services_.jobs.post(this, [this, &db, ball = ball_, formulas = std::move(formulas),
                               history = history_, choice = choice_](JobContext& context) {
        const auto loaded = history->get(db);
        if (const std::string fault =
                loaded ? issueFault(**loaded, choice->read().issue) : loaded.error();
            !fault.empty()) {
            context.toUi(
                [this, fault = QString::fromStdString(fault)] { refuseIssue(fault, false); });
            return;
        }
        const DrawHistoryPtr draws = *loaded;
        ProgressThrottle throttle;
        // Tokens reach the end of the result box in small batches, as if each were appended.
        std::string pendingTokens;
        auto flushTokens = [&] {
            if (!pendingTokens.empty()) {
                context.toUi([this, tokens = QString::fromStdString(pendingTokens)] {
                    ui_.computeResult->appendText(tokens);
                });
                pendingTokens.clear();
            }
        };
        const auto total = static_cast<long long>(formulas.size());
        for (long long row = 0; row < total; ++row) {
            if (const auto& formula = formulas[static_cast<std::size_t>(row)]) {
                const LiveChoice::Snapshot now = choice->read();
                const auto token = resultToken(ball, formula->text, *draws, now.issue, now.blueMode,
                                               formula->kind);
                if (token) {
                    appendToken(pendingTokens, *token);
                }
            }
            if (throttle.due(row + 1, total)) {
                flushTokens();
                context.toUi([this, row] { ui_.progress->setValue(static_cast<int>(row + 1)); });
            }
        }
        flushTokens();
        context.toUi([this] { ui_.progress->hide(); });
    });
}

QString PredictionPage::computedResult() const {
    return ui_.computeResult->text();
}

PredictionPage::KeptResult PredictionPage::keptResult() const {
    return {ui_.computeResult->text(), ui_.statisticsResult->text(), computedIssue_};
}

void PredictionPage::restoreResult(const KeptResult& kept) {
    ui_.computeResult->setText(kept.result);
    ui_.statisticsResult->setText(kept.statistics);
    computedIssue_ = kept.issue;
    issueToChoose_ = kept.issue;
}

void PredictionPage::showStatistics() {
    const std::string results = ui_.computeResult->text().toStdString();
    ui_.statisticsResult->setText(
        QString::fromStdString(statisticsText(ball_, results, *services_.game)));
}

void PredictionPage::askForFile(FileDirection direction) {
    fileDirection_ = direction;
    QFileDialog* dialog = ui_.fileDialog;
    const bool save = direction == FileDirection::Export;
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("*.txt"));
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog->setDefaultSuffix(QString());
    dialog->selectFile(lastFileName_);
    dialog->open();
}

void PredictionPage::onFileChosen(const QString& fileName) {
    lastFileName_ = fileName;
    // The name box's suggestions close with the dialog, not at the next click.
    for (QCompleter* completer : ui_.fileDialog->findChildren<QCompleter*>()) {
        if (completer->popup() != nullptr) {
            completer->popup()->hide();
        }
    }
    if (fileDirection_ == FileDirection::Export) {
        exportFormulaList(this, ui_.results, fileName, services_);
    } else {
        importFormulaList(this, ui_.results, fileName, services_);
    }
}

void PredictionPage::onHeaderClicked(int column) {
    if (column == 0) {
        return;
    }
    sortListByColumn(ui_.results, column, false, false, static_cast<int>(SortKey::Integer));
}

}  // namespace strikeout

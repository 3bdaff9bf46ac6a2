/*
 * Manages the formula library page: it loads stored formulas into a chooser, backtests one or all
 * of them against the draw history and stores their statistics, verifies typed formulas into a
 * short ticked list, adds ticked ones to the library, and lists hot and cold numbers. Every
 * database step is a job on services_.jobs. run takes a job function and a function that receives
 * its result on the page. post hands the job a JobContext, whose toUi queues closures for the page
 * in order, so large work arrives in slices. loaded_ mirrors formulaList shifted by one, because
 * item 0 is 全部. An enabled verify button means a library has been loaded.
 */
#include "app/formula/formula_page.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "app/formula/statistics_row.h"
#include "core/analysis/significance_report.h"
#include "core/backtest/backtest.h"
#include "core/backtest/backtest_messages.h"
#include "core/common/formula_with_kind.h"
#include "core/db/formula_table.h"
#include "core/db/hot_cold.h"
#include "core/db/verified_formula.h"
#include "core/history/draw_history.h"

namespace strikeout {
namespace {

// The page's own words.
const QString kStartLoading = QStringLiteral("开始加载公式");
// The status reads prefix, count, suffix, e.g. 共加载公式 + 120 + 条.
const QString kLoadedPrefix = QStringLiteral("共加载公式");
const QString kLoadedSuffix = QStringLiteral("条");
const QString kAll = QStringLiteral("全部");
const QString kAllVerified = QStringLiteral("全部验证完毕");
const QString kVerifyFirst = QStringLiteral("请先验证公式");
const QString kFormulaError = QString::fromUtf8(backtest_messages::kFormulaError);
const QString kDatabaseError = QStringLiteral("数据库错误：");
// %1 receives the total number rejected, not the remainder: 13 rejected shows ten lines and then
// ……共13条公式错误.
const QString kMoreRejected = QStringLiteral("……共%1条公式错误");
const QString kLoadedWhere = QString::fromUtf8(backtest_messages::kLoadedWhere);
const QString kDrawsChangedClears =
    QStringLiteral("开奖记录已改变：验证结果属于原来的开奖记录，已清空，请重新验证");

// Items and rows reach the lists in slices, so a library of any size keeps the window
// responsive and the progress bar moving.
constexpr std::size_t kSlice = 1000;
// A verify-all lists this many rejected formulas in its one message; the rest are counted.
constexpr std::size_t kRejectedShown = 10;

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// The history the jobs evaluate against; an error when it cannot be read.
Result<DrawHistoryPtr> historyOf(DrawHistoryCache& cache, Database& db) {
    // Each job reads the history through the shared cache inside its job function, never on the
    // page side.
    return cache.get(db);
}

// The caller owns the new item until a tree takes it.
QTreeWidgetItem* libraryRow(const BacktestResult& result) {
    return new QTreeWidgetItem(libraryRowTexts(result));
}

// The two fields give four outcomes. A result with empty writeError is stored. A result with
// writeError was verified but not stored. No result with writeError means the draws could not be
// read, and both fields then carry the same text. No result with empty writeError means the
// formula was rejected.
struct VerifiedOne {
    Result<BacktestResult> result;
    // Empty when the statistics were written; without a result, why the draws could not be read.
    std::string writeError;
};

struct Rejected {
    LibraryFormula formula;
    std::string reason;
};

// A formula as the page names it: its text, with its kind's name unless it is a number kill.
QString shownFormula(std::string_view formula, FormulaKind kind) {
    return QString::fromStdString(withKindName(formula, kind));
}

// Example: 12 rejected formulas give ten lines of kFormulaError, formula and reason, then one
// count line, joined by newlines.
QString rejectedMessage(const std::vector<Rejected>& rejected) {
    QStringList lines;
    for (std::size_t i = 0; i < rejected.size() && i < kRejectedShown; ++i) {
        lines << kFormulaError + shownFormula(rejected[i].formula.text, rejected[i].formula.kind) +
                     QStringLiteral("：") + fromStd(rejected[i].reason);
    }
    if (rejected.size() > kRejectedShown) {
        lines << kMoreRejected.arg(rejected.size());
    }
    return lines.join(QLatin1Char('\n'));
}

// Example: 5 ticked and 3 added gives the text naming 3, plus 另有 2 条 for those already stored or
// repeated.
QString addedFormulasText(int added, int verified) {
    if (added == verified) {
        return QStringLiteral("已把 %1 条公式存入公式库").arg(added);
    }
    return QStringLiteral("已把 %1 条公式存入公式库（另有 %2 条已在库中或重复）")
        .arg(added)
        .arg(verified - added);
}

}  // namespace

FormulaPage::FormulaPage(PageServices& services, QWidget* parent)
    : QWidget(parent),
      services_(services),
      controls_(buildFormulaPageControls(this, *services.game)),
      history_(services.history) {
    setObjectName(QStringLiteral("窗口_公式管理"));
    resize(798, 540);
    // A click passes true so the status bar also explains where formulas come from; libraryChanged
    // reloads with false.
    connect(controls_.loadButton, &QPushButton::clicked, this, [this] { loadLibrary(true); });
    connect(controls_.verifyButton, &QPushButton::clicked, this, &FormulaPage::verifyLibrary);
    connect(controls_.singleVerifyButton, &QPushButton::clicked, this, &FormulaPage::verifySingle);
    connect(controls_.addButton, &QPushButton::clicked, this, &FormulaPage::addVerified);
    connect(controls_.hotColdButton, &QPushButton::clicked, this, &FormulaPage::showHotCold);
    connect(controls_.formulaEdit, &QLineEdit::returnPressed, this, &FormulaPage::verifySingle);
    // Both result lists share the same copy menu, opened at the right-clicked row.
    for (QTreeWidget* list : {controls_.singleList, controls_.libraryList}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { showFormulaMenu(list, at); });
    }
    // 验证公式 waits for a loaded library.
    controls_.verifyButton->setEnabled(false);
}

FormulaPage::~FormulaPage() = default;

void FormulaPage::showFormulaMenu(QTreeWidget* list, const QPoint& at) {
    // A click on empty space opens nothing; making the row current lets the highlight match what
    // is copied.
    QTreeWidgetItem* item = list->itemAt(at);
    if (item == nullptr) {
        return;
    }
    list->setCurrentItem(item);
    // A new menu is made for each click, and WA_DeleteOnClose frees it after it closes. Column 0's
    // text is captured when the menu opens, so a later change to the row does not alter what is
    // copied.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("复制公式"), this, [this, text = item->text(0)] {
        QApplication::clipboard()->setText(text);
        services_.messages.status(QStringLiteral("已复制公式：") + text);
    });
    menu->popup(list->viewport()->mapToGlobal(at));
}

void FormulaPage::showProgressStart(int maximum) {
    controls_.progress->setRange(0, maximum);
    controls_.progress->setValue(0);
    controls_.progress->show();
}

void FormulaPage::showRejected(const std::string& reason) {
    services_.messages.error(kFormulaError + fromStd(reason));
}

void FormulaPage::loadLibrary(bool explain) {
    // Shown at the click, even when the load has to wait for a job still running.
    controls_.loadStatus->setText(kStartLoading);
    Database& db = services_.database;
    // The job reads every formula at once, then queues page closures in order: reset, one per
    // slice, finish. Because they run in that order, loaded_ grows in step with the chooser's
    // items.
    services_.jobs.post(this, [this, &db, explain](JobContext& context) {
        const std::vector<LibraryFormula> formulas = libraryFormulas(db);
        const int total = static_cast<int>(formulas.size());
        context.toUi([this, total] {
            controls_.formulaList->clear();
            controls_.formulaList->addItem(kAll);
            // loaded_ is cleared together with the chooser on the page side, so the two never
            // disagree about indices.
            loaded_.clear();
            showProgressStart(total);
        });
        // Example: 2500 formulas go in slices [0,1000), [1000,2000) and [2000,2500), moving the
        // progress bar to 1000, 2000 and 2500.
        for (std::size_t first = 0; first < formulas.size(); first += kSlice) {
            const std::size_t end = std::min(formulas.size(), first + kSlice);
            std::vector<LibraryFormula> slice(formulas.begin() + static_cast<std::ptrdiff_t>(first),
                                              formulas.begin() + static_cast<std::ptrdiff_t>(end));
            context.toUi([this, slice = std::move(slice), done = static_cast<int>(end)] {
                QStringList items;
                items.reserve(static_cast<qsizetype>(slice.size()));
                for (const LibraryFormula& formula : slice) {
                    items << shownFormula(formula.text, formula.kind);
                }
                controls_.formulaList->addItems(items);
                loaded_.insert(loaded_.end(), slice.begin(), slice.end());
                controls_.progress->setValue(done);
            });
        }
        context.toUi([this, total, explain] {
            controls_.progress->hide();
            // Index 0 is 全部, so a new load proposes verifying everything.
            controls_.formulaList->setCurrentIndex(0);
            controls_.loadStatus->setText(kLoadedPrefix + QString::number(total) + kLoadedSuffix);
            controls_.loadStatus->setToolTip(kLoadedWhere);
            if (explain) {
                services_.messages.status(kLoadedWhere);
            }
            // This also marks the library as loaded, which libraryChanged and verifyLibrary rely
            // on.
            controls_.verifyButton->setEnabled(true);
        });
    });
}

void FormulaPage::libraryChanged() {
    // Only a list already loaded is read again; before the first load it says nothing to update.
    if (controls_.verifyButton->isEnabled()) {
        loadLibrary(false);
    }
}

void FormulaPage::drawsChanged() {
    // Library results are cleared, and the status shown, only when there were results from the old
    // draws.
    if (controls_.libraryList->topLevelItemCount() > 0) {
        controls_.libraryList->clear();
        controls_.verifyProgress->clear();
        services_.messages.status(kDrawsChangedClears);
    }
    QTreeWidget* list = controls_.singleList;
    // Only rows that carry a result are re-verified, each keeping its formula and kind.
    std::vector<LibraryFormula> tried;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (const BacktestResult* result = verifiedResult(*list->topLevelItem(i))) {
            tried.push_back({result->formula, result->kind});
        }
    }
    if (tried.empty()) {
        return;
    }
    Database& db = services_.database;
    // When the history cannot be read, every entry carries that same error, and the rows it names
    // stay as they were.
    services_.jobs.run<std::vector<Result<BacktestResult>>>(
        this,
        [&db, history = history_, tried] {
            std::vector<Result<BacktestResult>> results;
            const auto draws = historyOf(*history, db);
            for (const LibraryFormula& formula : tried) {
                results.push_back(draws ? backtestFormula(formula.text, **draws, {}, formula.kind)
                                        : Result<BacktestResult>(Error{draws.error()}));
            }
            return results;
        },
        [this](std::vector<Result<BacktestResult>> results) {
            // Each row is replaced by its formula's new figures, where it still stands.
            QTreeWidget* rows = controls_.singleList;
            // Rows are matched by position and then checked by formula and kind. A row removed or
            // moved meanwhile is skipped, and a failed backtest keeps the old figures.
            for (std::size_t i = 0; i < results.size(); ++i) {
                const int index = static_cast<int>(i);
                QTreeWidgetItem* old = rows->topLevelItem(index);
                const BacktestResult* shown = old != nullptr ? verifiedResult(*old) : nullptr;
                if (!results[i] || shown == nullptr || shown->formula != results[i]->formula ||
                    shown->kind != results[i]->kind) {
                    continue;
                }
                QTreeWidgetItem* row = verifiedRow(std::move(*results[i]));
                // The user's tick carries over to the new row.
                row->setCheckState(0, old->checkState(0));
                // Taking the old item out, deleting it and inserting the new one at the same index
                // keeps the list's order.
                delete rows->takeTopLevelItem(index);
                rows->insertTopLevelItem(index, row);
            }
        });
}

void FormulaPage::verifyLibrary() {
    // Index 0 (全部) or -1 (empty chooser) verifies everything; chosen 3 verifies loaded_[2]. An
    // index past loaded_ also falls back to everything.
    const int chosen = controls_.formulaList->currentIndex();
    if (chosen > 0 && static_cast<std::size_t>(chosen) <= loaded_.size()) {
        verifyOne(loaded_[static_cast<std::size_t>(chosen - 1)]);
        return;
    }
    // loaded_ is passed by value, so a reload during the job does not change the formulas being
    // verified.
    verifyAllFormulas(loaded_);
}

void FormulaPage::verifyOne(const LibraryFormula& formula) {
    Database& db = services_.database;
    services_.jobs.run<VerifiedOne>(
        this,
        [&db, history = history_, formula] {
            const auto draws = historyOf(*history, db);
            if (!draws) {
                // Both fields get the error so the page reports it as a database fault, not as a
                // rejected formula.
                return VerifiedOne{Error{draws.error()}, draws.error()};
            }
            VerifiedOne verified{backtestFormula(formula.text, **draws, {}, formula.kind), {}};
            if (verified.result) {
                // Statistics are written only for a formula that backtested; a failed write keeps
                // the result and only records why.
                if (Status written = writeStatistics(db, *verified.result, **draws); !written) {
                    verified.writeError = written.error();
                }
            }
            return verified;
        },
        [this](VerifiedOne verified) {
            // The database fault is checked first because it also leaves no result.
            if (!verified.result && !verified.writeError.empty()) {
                services_.messages.error(kDatabaseError + fromStd(verified.writeError));
                return;
            }
            if (!verified.result) {
                showRejected(verified.result.error());
                return;
            }
            // The row is shown even when storing failed, followed by the error.
            controls_.libraryList->addTopLevelItem(libraryRow(*verified.result));
            if (!verified.writeError.empty()) {
                services_.messages.error(kDatabaseError + fromStd(verified.writeError));
            }
        });
}

void FormulaPage::verifyAllFormulas(std::vector<LibraryFormula> formulas) {
    Database& db = services_.database;
    services_.jobs.post(
        this, [this, &db, history = history_, formulas = std::move(formulas)](JobContext& context) {
            const long long total = static_cast<long long>(formulas.size());
            context.toUi([this, total] { showProgressStart(static_cast<int>(total)); });

            // Every step shows on a small library; a large one moves in hundredths, so the window
            // is not flooded with updates.
            const long long step = std::max(1LL, total / 100);
            long long shown = 0;
            VerifyAllOptions options;
            options.cancel = &context.closing();  // a closing program writes nothing half done
            // shown is captured by reference and advanced only when an update is sent; the last
            // formula always reports.
            options.progress = [&](long long done, long long all) {
                if (done == all || done - shown >= step) {
                    shown = done;
                    context.toUi([this, done] {
                        controls_.progress->setValue(static_cast<int>(done));
                        controls_.verifyProgress->setText(QString::number(done));
                    });
                }
            };
            // An empty library verifies nothing, so it needs no database either.
            using Results = Result<std::vector<Result<BacktestResult>>>;
            // An empty library reads no history and ends with only the finishing message.
            const auto draws = formulas.empty() ? Result<DrawHistoryPtr>(DrawHistoryPtr())
                                                : historyOf(*history, db);
            auto results = formulas.empty() ? Results(std::vector<Result<BacktestResult>>{})
                           : !draws         ? Results(Error{draws.error()})
                                            : verifyAll(db, formulas, **draws, options);
            // A failure of the whole run hides the progress bar and adds no rows.
            if (!results) {
                // Nothing was written: a fault of the database, not of any formula.
                context.toUi([this, error = results.error()] {
                    controls_.progress->hide();
                    services_.messages.error(kDatabaseError + fromStd(error));
                });
                return;
            }

            std::vector<Rejected> rejected;
            std::vector<BacktestResult> slice;
            // The slice is moved into the closure and then reset, because a moved-from vector is
            // left in an unspecified state.
            auto sendSlice = [&] {
                context.toUi([this, rows = std::move(slice)] {
                    QList<QTreeWidgetItem*> items;
                    items.reserve(static_cast<qsizetype>(rows.size()));
                    for (const BacktestResult& row : rows) {
                        items << libraryRow(row);
                    }
                    controls_.libraryList->addTopLevelItems(items);
                });
                slice = {};
            };
            // Results are paired with formulas by index, so formulas[i] names the rejected one.
            for (std::size_t i = 0; i < results->size(); ++i) {
                auto& result = (*results)[i];
                if (!result) {
                    rejected.push_back({formulas[i], result.error()});
                    continue;
                }
                slice.push_back(std::move(*result));
                // Rows reach the list in groups of kSlice, each group as one closure.
                if (slice.size() == kSlice) {
                    sendSlice();
                }
            }
            if (!slice.empty()) {
                sendSlice();
            }
            // Queued after the last slice, so the done text appears only once every row is listed.
            context.toUi([this, rejected = std::move(rejected)] {
                controls_.progress->hide();
                controls_.verifyProgress->setText(kAllVerified);
                if (!rejected.empty()) {
                    services_.messages.error(rejectedMessage(rejected));
                }
            });
        });
}

void FormulaPage::verifySingle() {
    // The text is kept to compare with the box when the result arrives.
    const QString typed = controls_.formulaEdit->text();
    // The kind comes from the code stored as the kind chooser's item data.
    const auto kind = FormulaKind::ofCode(controls_.formulaKindList->currentData().toInt());
    Database& db = services_.database;
    services_.jobs.run<VerifiedOne>(
        this,
        [&db, history = history_, text = typed.toStdString(), kind] {
            const auto draws = historyOf(*history, db);
            // A typed formula writes no statistics, so writeError is set only when the draws are
            // unreadable.
            return draws ? VerifiedOne{backtestFormula(text, **draws, {}, kind), {}}
                         : VerifiedOne{Error{draws.error()}, draws.error()};
        },
        [this, typed](VerifiedOne verified) {
            if (!verified.result && !verified.writeError.empty()) {
                services_.messages.error(kDatabaseError + fromStd(verified.writeError));
                return;
            }
            const Result<BacktestResult>& result = verified.result;
            if (!result) {
                // The text stays in the box, to be mended rather than typed again.
                showRejected(result.error());
                return;
            }
            // The box is cleared only if it still holds the verified text, so anything typed
            // meanwhile is kept.
            if (controls_.formulaEdit->text() == typed) {
                controls_.formulaEdit->clear();
            }
            QTreeWidgetItem* row = verifiedRow(*result);
            controls_.singleList->addTopLevelItem(row);
            // The list is three rows high: the row just verified comes into view.
            controls_.singleList->scrollToItem(row);
            services_.messages.status(
                QStringLiteral("已验证：") + shownFormula(result->formula, result->kind) +
                QStringLiteral("  ") + QString::fromStdString(significanceStatus(*result)) +
                QStringLiteral("；点“添加公式”存入公式库"));
        });
}

void FormulaPage::addVerified() {
    QTreeWidget* list = controls_.singleList;
    // An empty list gets a hint to verify first rather than a silent no-op.
    if (list->topLevelItemCount() == 0) {
        services_.messages.notice(kVerifyFirst);
        return;
    }
    std::vector<VerifiedFormula> formulas;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        if (row->checkState(0) != Qt::Checked) {
            continue;  // unticked: a formula verified by mistake, say
        }
        // Rows without a result are skipped even when ticked.
        if (const BacktestResult* result = verifiedResult(*row)) {
            formulas.push_back(
                {.formula = result->formula, .red = result->red, .kind = result->kind});
        }
    }
    if (formulas.empty()) {
        services_.messages.notice(QString::fromUtf8(backtest_messages::kTickToAdd));
        return;
    }
    // The ticked count is kept so the message can tell how many were already stored or repeated.
    const int count = static_cast<int>(formulas.size());
    Database& db = services_.database;
    services_.jobs.run<Result<int>>(
        this, [&db, formulas = std::move(formulas)] { return addVerifiedFormulas(db, formulas); },
        [this, count](Result<int> added) {
            controls_.formulaEdit->setFocus();
            if (!added) {
                services_.messages.error(kDatabaseError + fromStd(added.error()));
                return;
            }
            services_.messages.status(addedFormulasText(*added, count));
            // The library is reloaded only when something was added, and libraryChanged does so
            // only if it had been loaded.
            if (*added > 0) {
                libraryChanged();
            }
        });
}

void FormulaPage::showHotCold() {
    // The query is built from the three choosers' texts and the open game; an unrecognised
    // combination gives no query.
    auto query =
        hotColdQueryFromTexts(controls_.positionList->currentText().toStdString(),
                              controls_.kindList->currentText().toStdString(),
                              controls_.takeList->currentText().toStdString(), *services_.game);
    if (!query) {
        return;  // the lists offer only known choices
    }
    Database& db = services_.database;
    services_.jobs.run<Result<std::vector<NumberCount>>>(
        this, [&db, query = *query] { return hotColdNumbers(db, query); },
        [this](Result<std::vector<NumberCount>> numbers) {
            // The list is cleared before the check, so a failed query leaves it empty rather than
            // showing stale counts.
            controls_.hotColdList->clear();
            if (!numbers) {
                return;  // as with every read, a failed query lists nothing
            }
            QList<QTreeWidgetItem*> rows;
            for (const NumberCount& entry : *numbers) {
                rows << new QTreeWidgetItem(
                    QStringList{QString::number(entry.number), QString::number(entry.count)});
            }
            controls_.hotColdList->addTopLevelItems(rows);
        });
}

}  // namespace strikeout

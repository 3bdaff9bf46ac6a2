#pragma once
// 窗口_红球计算 and 窗口_蓝球计算: one page class, two configurations. The page reads its
// controls, runs the search, the computation and the list files as jobs, and shows what they
// report; the rules themselves live in core/prediction.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/jobs/page_services.h"
#include "app/prediction/prediction_controls.h"
#include "core/calls/call_rule.h"
#include "core/common/cancellation.h"
#include "core/prediction/formula_search.h"

namespace strikeout {

class DrawHistoryCache;
class LiveChoice;

class PredictionPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PredictionPage)

public:
    PredictionPage(Ball ball, PageServices& services, QWidget* parent = nullptr);
    ~PredictionPage() override;

    Ball ball() const { return ball_; }

    // The computed result as 编辑框_计算结果 holds it ("5,12,尾3,"); empty before a computation.
    QString computedResult() const;

    // What a computation left: the result, its totals and the issue it was computed at. The
    // shell keeps it while another game is shown, and gives it back to the page made again.
    struct KeptResult {
        QString result;
        QString statistics;
        std::string issue;
    };
    KeptResult keptResult() const;
    // Shows a kept result; its issue is chosen again once the issues are listed, if still there.
    void restoreResult(const KeptResult& kept);

    // Called on the worker thread after each candidate of a search has been checked; lets a
    // test act between two candidates. Empty by default.
    void setCandidateHook(std::function<void(long long checked)> hook);

public slots:
    // Fills 组合框_期号 with the latest ten issues, newest first and current.
    void refillIssues();

private:
    enum class CheckCommand { All, Invert, None };
    enum class FileDirection { Export, Import };

    void connectControls();
    void startSearch();
    // Ends a search with one message: the search's own end, or why the criteria found nothing.
    void finishSearch(const SearchOutcome& outcome, const QString& criteriaFault);
    // The chosen issue cannot be searched or computed for: say why and stand ready again.
    void refuseIssue(const QString& fault, bool searching);
    // The chosen issue is no longer the one the list was searched at or the result computed
    // at: those are emptied, with a word on the status line.
    void forgetOtherIssue();
    void setChecks(CheckCommand command);
    void computeResults();
    void showStatistics();
    void askForFile(FileDirection direction);
    void onFileChosen(const QString& fileName);
    void onHeaderClicked(int column);

    Ball ball_;
    PageServices& services_;
    PredictionControls ui_;
    std::shared_ptr<CancelFlag> stop_;
    std::shared_ptr<DrawHistoryCache> history_;
    std::shared_ptr<LiveChoice> choice_;
    std::shared_ptr<std::function<void(long long)>> candidateHook_;
    FileDirection fileDirection_ = FileDirection::Import;
    QString lastFileName_;
    // The issue the list's rows were searched at; empty when no search filled it.
    std::string searchedIssue_;
    // The issue the result was computed at; empty when no computation filled it.
    std::string computedIssue_;
    // The issue to choose when the issues are next listed (a kept result's); empty: the newest.
    std::string issueToChoose_;
};

}  // namespace strikeout

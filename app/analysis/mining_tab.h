#pragma once
// 公式挖掘: the analysis page's tab for formula mining. The settings, a start and a stop button
// with a progress bar, the kept formulas with their training and hold-out statistics side by
// side, the training accuracy of each against its hold-out accuracy with the chance lines, and
// "加入公式库" for the ticked rows. The mining itself runs in a job; the tab holds no rule of
// its own. UI thread only.

#include <QWidget>
#include <memory>
#include <string>

#include "app/jobs/page_services.h"
#include "core/common/cancellation.h"
#include "core/common/formula_kind.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace strikeout {

class ChartView;
class DrawHistoryCache;
struct MiningResult;

class MiningTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MiningTab)

public:
    MiningTab(PageServices& services, std::shared_ptr<DrawHistoryCache> history,
              QWidget* parent = nullptr);
    ~MiningTab() override;

    // The result list's columns: each training figure beside its hold-out counterpart.
    enum Column {
        kFormula,
        kTrainAccuracy,
        kHoldoutAccuracy,
        kTrainP,
        kHoldoutP,
        kHoldoutRight,
        kTrainLongestWrong,
        kTrainLongestRight,
        kColumns
    };
    // The formula column's width: a longer formula ends in "…".
    static constexpr int kFormulaWidth = 110;

public slots:
    void start();      // 按钮_开始挖掘
    void stop();       // 按钮_停止挖掘
    void addTicked();  // 按钮_加入公式库

signals:
    // The mining has ended (finished, stopped or failed) and the list and chart show it.
    void miningDone();
    // The ticked formulas have been added (or refused) and the user told so.
    void addDone();
    // Formulas were stored in the library.
    void formulasAdded();

private:
    void showResult(const MiningResult& result);

    PageServices& services_;
    std::shared_ptr<DrawHistoryCache> history_;
    std::shared_ptr<CancelFlag> stop_ = std::make_shared<CancelFlag>();
    std::string trainedThrough_;                   // the newest training draw of the result shown
    FormulaKind kindShown_ = FormulaKind::Number;  // the kind the result shown was mined as

    QComboBox* ball_ = nullptr;
    QComboBox* blueMode_ = nullptr;
    QComboBox* kind_ = nullptr;  // 杀号, 杀尾, 定胆
    QSpinBox* leaves_ = nullptr;
    QLineEdit* count_ = nullptr;
    QSpinBox* seed_ = nullptr;
    QSpinBox* holdout_ = nullptr;
    QSpinBox* top_ = nullptr;
    QComboBox* rank_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* counts_ = nullptr;  // generated, merged, distinct; the stop notice
    QLabel* verdict_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPushButton* addButton_ = nullptr;
    ChartView* view_ = nullptr;
};

}  // namespace strikeout

#pragma once
// 窗口_分析: the analysis page. Four charts, each worked out by the core in a job on the shared
// runner and drawn when it comes back: the library's accuracies against chance, one formula's
// accuracy over time, the strategy back-test of a search (and, with a ticket rule, the same in
// money: what its tickets cost and won beside as many random tickets), and how often each
// number came up;
// and a fifth tab, 公式挖掘 (mining_tab.h). The page holds no rule of its own. UI thread only.

#include <QWidget>
#include <memory>
#include <optional>

#include <QtCharts/QChart>

#include "app/jobs/page_services.h"
#include "core/common/cancellation.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace strikeout {

class ChartView;
class DrawHistoryCache;

class AnalysisPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnalysisPage)

public:
    explicit AnalysisPage(PageServices& services, QWidget* parent = nullptr);
    ~AnalysisPage() override;

    static constexpr int kMovingWindow = 100;

    // The strategy back-test's last result (its verdicts and charts), which the shell keeps
    // while another game is shown and gives back to the page made again.
    struct KeptStrategy {
        QString verdict;
        QString moneyVerdict;
        bool moneyShown = false;
        std::unique_ptr<QChart> chart;
        std::unique_ptr<QChart> moneyChart;
    };
    // Takes the result shown (the tab is left empty); none when no run has ended.
    std::optional<KeptStrategy> takeStrategy();
    // Shows a kept result; the views own its charts from now on.
    void restoreStrategy(KeptStrategy kept);

public slots:
    void drawLibrary();    // 按钮_公式库
    void drawFormula();    // 按钮_单条公式
    void runStrategy();    // 按钮_策略回测
    void stopStrategy();   // 按钮_停止回测
    void drawFrequency();  // 按钮_号码频率

signals:
    // A chart has been drawn again (or its job failed): for tests and the status line.
    void chartDrawn(const QString& chartName);
    // Mined formulas were stored in the library.
    void libraryChanged();

private:
    QWidget* buildLibraryTab();
    QWidget* buildFormulaTab();
    QWidget* buildStrategyTab();
    QWidget* buildFrequencyTab();
    void fillFormulaChoices();

    PageServices& services_;
    std::shared_ptr<DrawHistoryCache> history_;
    std::shared_ptr<CancelFlag> stop_ = std::make_shared<CancelFlag>();

    QTabWidget* tabs_ = nullptr;
    // 公式库与随机
    QComboBox* libraryBall_ = nullptr;
    QPushButton* libraryButton_ = nullptr;
    QProgressBar* libraryProgress_ = nullptr;
    QLabel* librarySummary_ = nullptr;
    ChartView* libraryView_ = nullptr;
    // 单条公式走势
    QComboBox* formulaBox_ = nullptr;
    QComboBox* formulaKind_ = nullptr;  // how the formula's calls are judged: 杀号, 杀尾, 定胆
    QPushButton* formulaButton_ = nullptr;
    QLabel* formulaWords_ = nullptr;
    ChartView* formulaView_ = nullptr;
    // 策略回测
    QComboBox* strategyBall_ = nullptr;
    QComboBox* strategyKind_ = nullptr;  // 杀号, 杀尾, 定胆
    QComboBox* sign_ = nullptr;
    QLineEdit* accuracy_ = nullptr;
    QComboBox* runKind_ = nullptr;
    QLineEdit* count_ = nullptr;
    QComboBox* longestRun_ = nullptr;
    QComboBox* sign1_ = nullptr;
    QLineEdit* longestValue_ = nullptr;
    QComboBox* blueMode_ = nullptr;
    QSpinBox* killAt_ = nullptr;
    QLabel* killAtWords_ = nullptr;
    QSpinBox* targets_ = nullptr;
    QPushButton* strategyButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QProgressBar* strategyProgress_ = nullptr;
    QLabel* verdict_ = nullptr;
    ChartView* strategyView_ = nullptr;
    // The strategy in money: the ticket rule, the cap, the other colour; its verdict and chart.
    QComboBox* ticketRule_ = nullptr;  // 不买, 全部组合, 旋转矩阵
    QComboBox* guarantee_ = nullptr;   // 中m保t
    QSpinBox* maxTickets_ = nullptr;
    QLabel* otherColourWords_ = nullptr;  // 配蓝球 / 配红球
    QLineEdit* otherColour_ = nullptr;
    QCheckBox* addOn_ = nullptr;  // 追加, shown for a game that has it
    QLabel* moneyVerdict_ = nullptr;
    ChartView* moneyView_ = nullptr;
    // 号码频率
    QComboBox* frequencyRange_ = nullptr;
    ChartView* redFrequencyView_ = nullptr;
    ChartView* blueFrequencyView_ = nullptr;
};

}  // namespace strikeout

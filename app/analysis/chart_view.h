#pragma once
// ChartView: a chart with "保存为 PNG…" on its right-click menu. UI thread only.

#include <QtCharts/QChartView>

class QAction;

namespace strikeout {

class ChartView final : public QChartView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartView)

public:
    explicit ChartView(const QString& name, QWidget* parent = nullptr);

    // Replaces the chart shown (the view owns it from now on).
    void showChart(QChart* chart);

    // Replaces the chart with an empty one that says a new one is being worked out.
    void showWorking();

    // Writes the chart as it is drawn now; false when the file cannot be written.
    bool savePng(const QString& fileName);

    QAction* saveAction() const { return saveAction_; }

private:
    void askAndSave();

    QAction* saveAction_;
};

}  // namespace strikeout

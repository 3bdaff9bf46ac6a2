#pragma once
// ChartView: a chart with "保存为 PNG…" on its right-click menu. UI thread only.

#include <QtCharts/QChartView>

class QAction;

namespace strikeout {

struct PageServices;

class ChartView final : public QChartView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartView)

public:
    // The file is written by a job of `services`, which also tells a failure.
    ChartView(const QString& name, PageServices& services, QWidget* parent = nullptr);

    // Replaces the chart shown (the view owns it from now on).
    void showChart(QChart* chart);

    // Gives the chart shown to the caller, who owns it from now on, and shows an empty one.
    QChart* takeChart();

    // Replaces the chart with an empty one that says a new one is being worked out.
    void showWorking();

    // Writes the chart as it is drawn now, whole or not at all (a failure is shown, naming the
    // file); `saved(ok)` follows once the file is written or refused.
    void savePng(const QString& fileName);

    QAction* saveAction() const { return saveAction_; }

signals:
    void saved(bool ok);

private:
    void askAndSave();

    PageServices& services_;
    QAction* saveAction_;
};

}  // namespace strikeout

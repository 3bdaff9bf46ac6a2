/*
 * Builds a scatter chart of mined formulas: each point puts its training accuracy on x and its
 * hold-out accuracy on y. Two dashed lines at the chance accuracy cross the plot, one level and
 * one upright, so points above or to the right of them beat chance. Both axes share one range,
 * worked out from the points and the chance value.
 */
#include "app/analysis/mining_chart.h"

#include <algorithm>

#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

namespace strikeout {
namespace {

const QColor kPoints(0xd0, 0x30, 0x30);
const QColor kChance(0x20, 0x20, 0x20);

QLineSeries* chanceLine(const QString& name) {
    auto* line = new QLineSeries;
    line->setName(name);
    QPen pen(kChance);
    pen.setWidth(2);
    pen.setStyle(Qt::DashLine);
    line->setPen(pen);
    return line;
}

}  // namespace

QChart* miningChart(const MiningResult& result, double chanceAccuracy) {
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("训练期准确率与留出期准确率"));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));

    auto* points = new QScatterSeries;
    points->setName(QStringLiteral("保留的公式"));
    points->setColor(kPoints);
    points->setMarkerSize(8);
    // Starting the range at the chance value keeps both chance lines inside the axes, even when
    // every point lies on one side of them.
    double low = chanceAccuracy;
    double high = chanceAccuracy;
    for (const MinedFormulaResult& mined : result.top) {
        // A formula with no judged calls in either period has no accuracy to plot; skipping it
        // also avoids dividing by zero.
        if (mined.holdout.calls == 0 || mined.trainCalls == 0) {
            continue;
        }
        // Both as right calls among judged calls, so the two axes measure the same thing.
        const double train = 100.0 * mined.trainRight / mined.trainCalls;
        points->append(train, mined.holdout.accuracy);
        low = std::min({low, train, mined.holdout.accuracy});
        high = std::max({high, train, mined.holdout.accuracy});
    }
    // Padding is 8% of the span but at least one point, then clamped to 0–100. For example, chance
    // 20 and points from 18 to 30 give a margin of max(1, 0.96) = 1 and axes from 17 to 31.
    const double margin = std::max(1.0, (high - low) * 0.08);
    low = std::max(0.0, low - margin);
    high = std::min(100.0, high + margin);

    QLineSeries* across = chanceLine(QStringLiteral("随机 %1%").arg(chanceAccuracy, 0, 'f', 2));
    across->append(low, chanceAccuracy);
    across->append(high, chanceAccuracy);
    QLineSeries* up = chanceLine(QString());
    up->append(chanceAccuracy, low);
    up->append(chanceAccuracy, high);

    chart->addSeries(points);
    chart->addSeries(across);
    chart->addSeries(up);
    // The upright line stands for the same chance value, so its legend entry is hidden and only
    // the named level line is listed.
    chart->legend()->markers(up).first()->setVisible(false);
    auto* x = new QValueAxis;
    x->setTitleText(QStringLiteral("训练期准确率 %"));
    x->setRange(low, high);
    x->setLabelFormat(QStringLiteral("%.2f"));
    auto* y = new QValueAxis;
    y->setTitleText(QStringLiteral("留出期准确率 %"));
    y->setRange(low, high);
    y->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Every series, both chance lines included, is attached to the same two axes, so all share one
    // coordinate frame.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    return chart;
}

}  // namespace strikeout

/*
 * Builds the Qt Charts pictures of the analysis page from results the core has already worked out.
 * A few helpers set up each chart: newChart gives the common title, legend and margins. countAxis
 * picks a whole-number tick step. barsWithLine lays bars and a dashed chance line over one
 * category axis, with bar i standing at x = i. roomForLastLabel widens the right margin for the
 * last axis label. libraryChart, strategyChart and frequencyChart fill a bar set and a line, find
 * the highest value and hand them to barsWithLine. formulaChart and moneyChart build their own
 * axes. Every chart, series and axis is created with new and handed to the chart or its caller.
 */
#include "app/analysis/analysis_charts.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include "app/jobs/game_words.h"
#include "core/analysis/chance_model.h"
#include "core/common/formula_kind.h"

namespace strikeout {
namespace {

// Colours for red-ball and blue-ball series; the money chart also uses them for the money won, the
// chance mean and the shaded band.
const QColor kRed(0xd0, 0x30, 0x30);
const QColor kBlue(0x30, 0x60, 0xd0);
// Near-black colour shared by every dashed chance line and by the money-spent line.
const QColor kChance(0x20, 0x20, 0x20);

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// Each chart starts here, so every chart gets the same bottom legend and thin 4 px margins that
// roomForLastLabel may later widen.
QChart* newChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setShowToolTips(true);  // a name cut short in a narrow chart
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// An issue label stands centred under its point: the chart keeps room on its right for half
// of the last one, so a label under the newest draw is not cut.
void roomForLastLabel(QChart* chart, QCategoryAxis* x) {
    const QStringList labels = x->categoriesLabels();
    if (labels.isEmpty()) {
        return;
    }
    // Half the pixel width of the last label, plus 4 px of slack. The margin only ever grows, so a
    // wider margin set earlier is kept.
    const int half = QFontMetrics(x->labelsFont()).horizontalAdvance(labels.last()) / 2;
    QMargins margins = chart->margins();
    margins.setRight(std::max(margins.right(), half + 4));
    chart->setMargins(margins);
}

// A 2 px dashed line in kChance. Callers may later change its colour or dash style, as
// formulaChart does for blue and moneyChart does for the mean.
QLineSeries* chanceLine(const QString& name) {
    auto* line = new QLineSeries;
    line->setName(name);
    QPen pen(kChance);
    pen.setWidth(2);
    pen.setStyle(Qt::DashLine);
    line->setPen(pen);
    return line;
}

// The 号码频率 charts share the tab: each is half as tall as the others, so fewer steps.
constexpr int kFrequencyIntervals = 3;
// Money from this sum on is drawn in 万元.
constexpr double kTenThousandsFrom = 100000;

// A count axis from 0 to at least `top`, with ticks at whole numbers 1, 2 or 5 times a power of
// ten apart (about `intervals` of them), never at fractions of a count.
void countAxis(QValueAxis* axis, double top, int intervals = 5) {
    // The top is padded by 10 % and kept at least 1, then split into `intervals` parts. With top =
    // 37 and intervals = 5: 40.7 / 5 = 8.14.
    const double wanted = std::max(1.0, top * 1.1) / intervals;
    double magnitude = 1;
    // Largest power of ten not above the wanted step. With 8.14 it stays 1; with 81.4 it becomes
    // 10. A wanted step below 1 also leaves it at 1, so no step is ever a fraction.
    while (magnitude * 10 <= wanted) {
        magnitude *= 10;
    }
    double step = magnitude;
    // Takes the first of 1, 2, 5 or 10 times the magnitude that reaches the wanted step. For 8.14
    // that is 10.
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = magnitude * factor;
        if (step >= wanted) {
            break;
        }
    }
    // The axis ends on a whole number of steps at or above the padded top, and never below one
    // step. For top 37: ceil(40.7 / 10) * 10 = 50, so ticks fall at 0, 10, … 50. For top 0: step
    // 1, end 1.
    const double end = std::max(step, std::ceil(std::max(1.0, top * 1.1) / step) * step);
    axis->setRange(0, end);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%.0f"));
}

// Bars at x = 0, 1, … with a line drawn over the same x; a label under every `labelStep`-th
// bar. A category axis would shorten labels to "…" once bars are narrow. The bars are counts.
// `intervals`: about how many steps the count axis takes from 0 to the top (fewer for a chart
// of little height, whose labels would otherwise be cut to "…").
QChart* barsWithLine(const QString& title, const QStringList& labels, QBarSet* bars,
                     QLineSeries* line, double top, const QString& xTitle, const QString& yTitle,
                     int labelStep = 1, int intervals = 5) {
    QChart* chart = newChart(title);
    auto* barSeries = new QBarSeries;
    barSeries->append(bars);
    barSeries->setBarWidth(0.9);
    chart->addSeries(barSeries);
    chart->addSeries(line);
    auto* x = new QCategoryAxis;
    // The half-unit overhang on each side centres bar i on x = i, so the line's points at x = i
    // sit over their bars.
    x->setRange(-0.5, static_cast<double>(labels.size()) - 0.5);
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setGridLineVisible(false);
    // Only every labelStep-th bar is named. The max with 1 keeps a step of 0 or below from looping
    // forever.
    for (int i = 0; i < labels.size(); i += std::max(1, labelStep)) {
        x->append(labels[i], i);
    }
    x->setTitleText(xTitle);
    auto* y = new QValueAxis;
    countAxis(y, top, intervals);
    y->setTitleText(yTitle);
    // Both axes must be on the chart before the series attach to them. roomForLastLabel then
    // measures the labels already appended.
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    roomForLastLabel(chart, x);
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(barSeries), static_cast<QAbstractSeries*>(line)}) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    return chart;
}

}  // namespace

QChart* libraryChart(const LibraryChance& chance, const Game& game) {
    auto* bars = new QBarSet(QStringLiteral("公式库"));
    bars->setColor(chance.ball == Ball::Red ? kRed : kBlue);
    QLineSeries* line = chanceLine(QStringLiteral("全部随机猜时的期望"));
    QStringList categories;
    double top = 0;
    // One bar per accuracy bin. Its label is the bin's midpoint with two decimals, and the chance
    // line takes the bin's expected count at the same x. The top covers both, so neither is cut
    // off.
    for (std::size_t b = 0; b < chance.bins.size(); ++b) {
        const AccuracyBin& bin = chance.bins[b];
        categories << QString::number((bin.low + bin.high) / 2, 'f', 2);
        bars->append(static_cast<double>(bin.count));
        line->append(static_cast<double>(b), bin.expected);
        top = std::max({top, static_cast<double>(bin.count), bin.expected});
    }
    const QString title =
        QStringLiteral("%1准确率分布")
            .arg(chance.ball == Ball::Red ? gameWords(QStringLiteral("红球"), game)
                                          : gameWords(QStringLiteral("蓝球"), game));
    // A label step of 2 names only the even bins, at x = 0, 2, 4, ….
    return barsWithLine(title, categories, bars, line, top,
                        QStringLiteral("准确率 %（每组的中点）"), QStringLiteral("公式条数"), 2);
}

QString librarySummaryText(const LibraryChance& chance, const Game& game) {
    QString text = QStringLiteral(
                       "%1 条%2公式（另有 %3 条无法验证），随机猜对 %4%；扣除碰巧之后仍显著好于随机"
                       "（q<0.05）的 %5 条")
                       .arg(chance.formulas)
                       .arg(chance.ball == Ball::Red ? gameWords(QStringLiteral("红球"), game)
                                                     : gameWords(QStringLiteral("蓝球"), game))
                       .arg(chance.rejected)
                       .arg(chance.chance, 0, 'f', 2)
                       .arg(chance.significant);
    // A line about mined formulas left out is added only when minedLeftOutText returns non-empty
    // text.
    if (const std::string leftOut = minedLeftOutText(chance); !leftOut.empty()) {
        text += QStringLiteral("\n") + QString::fromStdString(leftOut);
    }
    return text;
}

QChart* formulaChart(const FormulaOverTime& over, int window, const Game& game) {
    QChart* chart =
        newChart(QStringLiteral("%1：每 %2 期的准确率").arg(fromStd(over.formula)).arg(window));
    auto* red = new QLineSeries;
    red->setName(gameWords(QStringLiteral("红球"), game));
    red->setColor(kRed);
    auto* blue = new QLineSeries;
    blue->setName(gameWords(QStringLiteral("蓝球"), game));
    blue->setColor(kBlue);
    double low = 100;
    // Each point is one moving window, indexed from 0. low starts at 100 and falls to the lowest
    // accuracy of either colour.
    for (std::size_t i = 0; i < over.red.size(); ++i) {
        red->append(static_cast<double>(i), over.red[i].accuracy);
        low = std::min(low, over.red[i].accuracy);
    }
    for (std::size_t i = 0; i < over.blue.size(); ++i) {
        blue->append(static_cast<double>(i), over.blue[i].accuracy);
        low = std::min(low, over.blue[i].accuracy);
    }
    // The x range comes from the red series only. It is held at 1 or more so that zero or one
    // window still gives a non-empty range.
    const double last = std::max<double>(1, static_cast<double>(over.red.size()) - 1);
    QLineSeries* redChance = chanceLine(gameWords(QStringLiteral("红球随机"), game));
    QLineSeries* blueChance = chanceLine(gameWords(QStringLiteral("蓝球随机"), game));
    const double redP0 = over.redChance;
    const double blueP0 = over.blueChance;
    redChance->append(0, redP0);
    redChance->append(last, redP0);
    blueChance->append(0, blueP0);
    blueChance->append(last, blueP0);
    // The blue chance line is dotted rather than dashed, so the two flat chance lines stay apart
    // where their levels are close.
    QPen bluePen = blueChance->pen();
    bluePen.setStyle(Qt::DotLine);
    blueChance->setPen(bluePen);
    auto* x = new QValueAxis;
    x->setRange(0, last);
    x->setLabelFormat(QStringLiteral("%.0f"));
    // The axis title gives the first and last issue of the red windows; with no red windows the
    // axis has no title.
    if (!over.red.empty()) {
        x->setTitleText(QStringLiteral("%1 — %2").arg(fromStd(over.red.front().issue),
                                                      fromStd(over.red.back().issue)));
    }
    auto* y = new QValueAxis;
    // The y axis starts 2 points below the lowest accuracy or chance level, never below 0. For a
    // low of 75 and chances of 81.82 and 90 it runs from 73 to 100.
    y->setRange(std::max(0.0, std::min({low, redP0, blueP0}) - 2), 100);
    y->setTitleText(QStringLiteral("准确率 %"));
    y->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QLineSeries* series : {red, blue, redChance, blueChance}) {
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }
    return chart;
}

QChart* strategyChart(const StrategyResult& result, int labels) {
    // Kills count the wrong ones; picks the ones that came.
    const bool picks = result.kind == FormulaKind::Pick;
    auto* bars = new QBarSet(picks ? QStringLiteral("选中") : QStringLiteral("错杀"));
    bars->setColor(result.ball == Ball::Red ? kRed : kBlue);
    QLineSeries* line =
        chanceLine(picks ? QStringLiteral("随机平均选中") : QStringLiteral("随机平均错杀"));
    QStringList categories;
    double top = 0;
    // The targets are stored newest first, so index count - 1 - i puts the oldest at x = 0. Each
    // bar is the size of target.drawn, and the line gives the count expected by chance.
    const std::size_t count = result.targets.size();
    for (std::size_t i = 0; i < count; ++i) {
        const StrategyTarget& target = result.targets[count - 1 - i];  // oldest left
        categories << fromStd(target.issue);
        bars->append(static_cast<double>(target.drawn.size()));
        line->append(static_cast<double>(i), target.expectedDrawn);
        top = std::max({top, static_cast<double>(target.drawn.size()), target.expectedDrawn});
    }
    return barsWithLine(picks ? QStringLiteral("每期选中个数") : QStringLiteral("每期错杀个数"),
                        categories, bars, line, top, QStringLiteral("期号"),
                        picks ? QStringLiteral("选中个数") : QStringLiteral("错杀个数"),
                        std::max<int>(1, static_cast<int>(count) / std::max(1, labels)));
}

QChart* moneyChart(const std::vector<MoneyPoint>& points, int labels) {
    // Same chart with no chance band.
    return moneyChart(points, {}, labels);
}

QChart* moneyChart(const std::vector<MoneyPoint>& points, const std::vector<MoneyBand>& band,
                   int labels) {
    // The title says the sums run on; the names are short, so that the four fit side by side
    // in a chart half a page wide.
    QChart* chart = newChart(QStringLiteral("累计花费与中奖"));
    auto* cost = new QLineSeries;
    cost->setName(QStringLiteral("花费"));
    cost->setColor(kChance);
    auto* won = new QLineSeries;
    won->setName(QStringLiteral("中奖"));
    QPen wonPen(kRed);
    wonPen.setWidth(2);
    won->setPen(wonPen);
    QLineSeries* expected = chanceLine(QStringLiteral("随机平均"));
    expected->setColor(kBlue);
    double top = 0;
    // The top is taken over every raw sum and band edge before any scaling, so the unit is chosen
    // once for the whole chart.
    for (const MoneyPoint& p : points) {
        top = std::max(
            {top, static_cast<double>(p.cost), static_cast<double>(p.won), p.expectedByChance});
    }
    for (const MoneyBand& b : band) {
        top = std::max(top, b.high);
    }
    // Large sums are drawn in 万元, so no axis label is a long row of digits.
    const double unit = top >= kTenThousandsFrom ? 10000.0 : 1.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const MoneyPoint& p = points[i];
        const auto x = static_cast<double>(i);
        cost->append(x, static_cast<double>(p.cost) / unit);
        won->append(x, static_cast<double>(p.won) / unit);
        expected->append(x, p.expectedByChance / unit);
    }
    // For a top of 250000 the unit is 10000, so the axis runs to 25 and is titled 万元. For a top of
    // 99999 the unit stays 1 yuan.
    top /= unit;
    auto* x = new QCategoryAxis;
    // With a single point the range is still -0.5 to 0.5, not empty.
    x->setRange(-0.5, std::max(0.5, static_cast<double>(points.size()) - 0.5));
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setGridLineVisible(false);
    // About `labels` issue labels. For 40 points and 3 labels the step is 13, naming x = 0, 13, 26
    // and 39.
    const int step = std::max<int>(1, static_cast<int>(points.size()) / std::max(1, labels));
    for (std::size_t i = 0; i < points.size(); i += static_cast<std::size_t>(step)) {
        x->append(fromStd(points[i].issue), static_cast<double>(i));
    }
    x->setTitleText(QStringLiteral("期号"));
    auto* y = new QValueAxis;
    countAxis(y, top);
    y->setTitleText(unit > 1 ? QStringLiteral("万元") : QStringLiteral("元"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    roomForLastLabel(chart, x);
    if (!band.empty()) {
        // The two edge lines are never added to the chart. They are parented to it so they are
        // deleted with it.
        auto* low = new QLineSeries(chart);
        auto* high = new QLineSeries(chart);
        // Only as many band points as there are money points are drawn; a longer band is cut to
        // fit.
        for (std::size_t i = 0; i < band.size() && i < points.size(); ++i) {
            low->append(static_cast<double>(i), band[i].low / unit);
            high->append(static_cast<double>(i), band[i].high / unit);
        }
        // The area is added before the lines, so it is filled in between the high and low edges.
        auto* area = new QAreaSeries(high, low);
        // Named apart from the mean's "随机平均" by its first word, which a narrow legend keeps.
        area->setName(QStringLiteral("九成范围"));
        QColor shade = kBlue;
        shade.setAlpha(40);
        area->setBrush(shade);
        area->setPen(Qt::NoPen);
        chart->addSeries(area);
        area->attachAxis(x);
        area->attachAxis(y);
    }
    for (QLineSeries* series : {cost, won, expected}) {
        // A line of one point draws nothing: the first draw shows as marks.
        series->setPointsVisible(points.size() == 1);
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }
    return chart;
}

// Counts come from the chosen colour's vector, and number i + 1 stands at x = i. The top starts at
// the expected count, so the chance line stays on the chart even when every count is lower.
QChart* frequencyChart(const NumberFrequency& frequency, Ball ball, const Game& game) {
    const bool red = ball == Ball::Red;
    const std::vector<int>& counts = red ? frequency.red : frequency.blue;
    const double expected = red ? frequency.expectedRed : frequency.expectedBlue;
    auto* bars = new QBarSet(red ? gameWords(QStringLiteral("红球出现次数"), game)
                                 : gameWords(QStringLiteral("蓝球出现次数"), game));
    bars->setColor(red ? kRed : kBlue);
    QLineSeries* line = chanceLine(QStringLiteral("随机期望 %1").arg(expected, 0, 'f', 1));
    QStringList categories;
    double top = expected;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        categories << QString::number(i + 1);
        bars->append(counts[i]);
        top = std::max(top, static_cast<double>(counts[i]));
    }
    // Two points from -0.5 to n - 0.5 draw the flat chance level across the full width of the bar
    // axis.
    line->append(-0.5, expected);
    line->append(static_cast<double>(counts.size()) - 0.5, expected);
    // Red numbers are named every second bar and blue ones every bar. kFrequencyIntervals gives
    // fewer count ticks for these half-height charts.
    return barsWithLine(QStringLiteral("最近 %1 期%2出现次数")
                            .arg(frequency.draws)
                            .arg(red ? gameWords(QStringLiteral("红球"), game)
                                     : gameWords(QStringLiteral("蓝球"), game)),
                        categories, bars, line, top, QStringLiteral("号码"),
                        QStringLiteral("出现次数"), red ? 2 : 1, kFrequencyIntervals);
}

}  // namespace strikeout

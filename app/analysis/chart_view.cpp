#include "app/analysis/chart_view.h"

#include <QAction>
#include <QFileDialog>
#include <QPixmap>

namespace strikeout {

ChartView::ChartView(const QString& name, QWidget* parent)
    : QChartView(new QChart, parent),
      saveAction_(new QAction(QStringLiteral("保存为 PNG…"), this)) {
    setObjectName(name);
    setRenderHint(QPainter::Antialiasing);
    saveAction_->setObjectName(name + QStringLiteral("_保存"));
    addAction(saveAction_);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(saveAction_, &QAction::triggered, this, &ChartView::askAndSave);
}

void ChartView::showChart(QChart* chart) {
    QChart* old = this->chart();
    setChart(chart);
    delete old;
}

bool ChartView::savePng(const QString& fileName) {
    return grab().save(fileName, "PNG");
}

void ChartView::askAndSave() {
    const QString fileName =
        QFileDialog::getSaveFileName(this, QStringLiteral("保存图表"), objectName() + ".png",
                                     QStringLiteral("PNG 图片 (*.png)"));
    if (!fileName.isEmpty()) {
        savePng(fileName);
    }
}

}  // namespace strikeout

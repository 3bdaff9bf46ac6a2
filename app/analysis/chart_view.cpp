#include "app/analysis/chart_view.h"

#include <QAction>
#include <QFileDialog>
#include <QPixmap>

#include "app/jobs/file_dialog.h"
#include "core/analysis/analysis_messages.h"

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

void ChartView::showWorking() {
    auto* chart = new QChart;
    chart->setTitle(QString::fromUtf8(analysis_messages::kWorking));
    showChart(chart);
}

bool ChartView::savePng(const QString& fileName) {
    return grab().save(fileName, "PNG");
}

// Qt's own dialog, opened without waiting: the chart is written once a name is chosen.
void ChartView::askAndSave() {
    auto* dialog = new QFileDialog(this, QStringLiteral("保存图表"));
    dialog->setObjectName(objectName() + QStringLiteral("_对话框"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QStringLiteral("PNG 图片 (*.png)"));
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dressFileDialog(dialog);
    dialog->selectFile(objectName() + QStringLiteral(".png"));
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& fileName) { savePng(fileName); });
    dialog->open();
}

}  // namespace strikeout

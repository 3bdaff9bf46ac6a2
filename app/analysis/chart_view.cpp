/*
 * Shows a chart that can be replaced, handed out or saved. showChart and takeChart swap the QChart
 * the view holds. The right-click action opens a file dialog that does not block, and an accepted
 * name goes to savePng. savePng renders the view to PNG bytes on the UI thread and hands only
 * those bytes and the path to a job that writes the file. The job's answer comes back on the UI
 * thread, reports any failure through the page's messages and emits saved.
 */
#include "app/analysis/chart_view.h"

#include <QAction>
#include <QBuffer>
#include <QFileDialog>
#include <QPixmap>

#include "app/jobs/file_dialog.h"
#include "app/jobs/page_services.h"
#include "core/analysis/analysis_messages.h"
#include "core/common/file_bytes.h"

namespace strikeout {

ChartView::ChartView(const QString& name, PageServices& services, QWidget* parent)
    : QChartView(new QChart, parent),
      services_(services),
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
    // QChartView::setChart releases the previous chart without deleting it, so it is deleted here.
    delete old;
}

QChart* ChartView::takeChart() {
    QChart* shown = chart();
    setChart(new QChart);  // the view lets go of the chart before
    return shown;
}

void ChartView::showWorking() {
    auto* chart = new QChart;
    chart->setTitle(QString::fromUtf8(analysis_messages::kWorking));
    showChart(chart);
}

void ChartView::savePng(const QString& fileName) {
    // Drawn here, on the UI thread; written by the one routine that writes files whole.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // grab() renders the widget as it is on screen now, so the file shows the chart exactly as
    // drawn, at its current size.
    grab().save(&buffer, "PNG");
    services_.jobs.run<Status>(
        this,
        [png = std::move(png), path = fileName.toStdString()] {
            return writeFileBytes(
                path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
        },
        [this](Status written) {
            if (!written) {
                services_.messages.error(QString::fromStdString(written.error()));
            }
            // Emitted on success and on failure alike, after any error message.
            emit saved(written.ok());
        });
}

// Qt's own dialog, opened without waiting: the chart is written once a name is chosen.
void ChartView::askAndSave() {
    auto* dialog = new QFileDialog(this, QStringLiteral("保存图表"));
    dialog->setObjectName(objectName() + QStringLiteral("_对话框"));
    // The dialog deletes itself when it closes, and open() returns at once. fileSelected calls
    // savePng only when a name is accepted, so cancelling writes nothing.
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

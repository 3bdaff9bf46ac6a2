/*
 * Paints a 32 x 32 transparent pixmap with four bars of fixed heights that stand on y = 28 and
 * alternate red and blue, then draws a light dashed line across at y = 15, and returns it as the
 * tab icon.
 */
#include "app/analysis/analysis_icon.h"

#include <QPainter>
#include <QPixmap>

namespace strikeout {

QIcon analysisTabIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    constexpr int kHeights[] = {12, 20, 9, 16};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i % 2 == 0 ? QColor(210, 60, 60) : QColor(40, 90, 200));
        p.drawRect(QRectF(4 + i * 6.5, 28 - kHeights[i], 5, kHeights[i]));
    }
    p.setPen(QPen(QColor(240, 240, 240), 1.5, Qt::DashLine));
    p.drawLine(QPointF(2, 15), QPointF(30, 15));
    return QIcon(pixmap);
}

}  // namespace strikeout

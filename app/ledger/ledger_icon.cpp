#include "app/ledger/ledger_icon.h"

#include <QPainter>
#include <QPixmap>

namespace strikeout {

QIcon ledgerTabIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 200, 200), 1.2));
    p.setBrush(QColor(250, 245, 225));
    p.drawRoundedRect(QRectF(5, 3, 22, 26), 2, 2);
    p.setPen(QPen(QColor(170, 170, 170), 1.2));
    for (int i = 0; i < 3; ++i) {
        p.drawLine(QPointF(9, 9 + i * 5), QPointF(23, 9 + i * 5));
    }
    p.setPen(QPen(QColor(210, 50, 50), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(11, 23), QPointF(15, 27), QPointF(25, 16)}));
    return QIcon(pixmap);
}

}  // namespace strikeout

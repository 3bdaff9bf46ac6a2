#include "app/shell/tab_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

namespace strikeout {
namespace {

void drawBall(QPainter& p, QColor colour, const QString& label) {
    QRadialGradient shade(QPointF(12, 11), 18);
    shade.setColorAt(0, colour.lighter(170));
    shade.setColorAt(1, colour.darker(130));
    p.setBrush(shade);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, label);
}

void drawForum(QPainter& p) {
    p.setPen(QPen(QColor(220, 220, 220), 1.5));
    p.setBrush(QColor(70, 150, 90));
    QPainterPath back;
    back.addRoundedRect(QRectF(10, 3, 20, 14), 4, 4);
    p.drawPath(back);
    p.setBrush(QColor(230, 160, 40));
    QPainterPath front;
    front.addRoundedRect(QRectF(2, 11, 20, 14), 4, 4);
    front.moveTo(6, 25);
    front.lineTo(5, 30);
    front.lineTo(11, 25);
    p.drawPath(front.simplified());
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i) {
        p.drawEllipse(QPointF(7 + i * 5, 18), 1.5, 1.5);
    }
}

void drawFormulas(QPainter& p) {
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(245, 240, 220));
    p.drawRect(QRectF(5, 2, 22, 28));
    p.setPen(QColor(40, 70, 160));
    QFont font = p.font();
    font.setPixelSize(14);
    font.setItalic(true);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(5, 3, 22, 16), Qt::AlignCenter, QStringLiteral("fx"));
    p.setPen(QPen(QColor(200, 40, 40), 2));
    p.drawLine(QPointF(9, 24), QPointF(23, 20));
}

void drawRecords(QPainter& p) {
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(3, 5, 26, 24));
    p.setBrush(QColor(200, 50, 50));
    p.drawRect(QRectF(3, 5, 26, 6));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            p.setBrush(col == 3 ? QColor(40, 90, 200) : QColor(210, 60, 60));
            p.drawEllipse(QPointF(7.5 + col * 6, 15 + row * 5), 2, 2);
        }
    }
}

QPixmap picture(TabPicture kind, const QString& ballWord) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
        case TabPicture::Forum:
            drawForum(p);
            break;
        case TabPicture::Formulas:
            drawFormulas(p);
            break;
        case TabPicture::RedBall:
            drawBall(p, QColor(210, 40, 40), ballWord.isEmpty() ? QStringLiteral("红") : ballWord);
            break;
        case TabPicture::BlueBall:
            drawBall(p, QColor(40, 90, 210), ballWord.isEmpty() ? QStringLiteral("蓝") : ballWord);
            break;
        case TabPicture::Records:
            drawRecords(p);
            break;
    }
    return pixmap;
}

}  // namespace

QIcon tabIcon(TabPicture kind, const QString& ballWord) {
    return QIcon(picture(kind, ballWord));
}

QIcon programIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawBall(p, QColor(210, 40, 40), QString());
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 24), QPointF(24, 8));
    return QIcon(pixmap);
}

}  // namespace strikeout

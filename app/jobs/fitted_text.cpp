#include "app/jobs/fitted_text.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextLayout>
#include <algorithm>

namespace strikeout {

QString fittedText(const QLabel* label, const QString& text) {
    const QRect room = label->contentsRect();
    const int margins = 2 * label->margin() + std::max(0, label->indent());
    const int width = std::max(1, room.width() - margins);
    const QFontMetrics metrics(label->font());
    if (!label->wordWrap()) {
        return metrics.elidedText(text, Qt::ElideRight, width);
    }
    // Lay the text out as the label wraps it and keep the lines its height holds.
    QTextLayout layout(text, label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);  // as a word-wrapping label breaks its lines
    layout.setTextOption(option);
    const int lineHeight = metrics.lineSpacing();
    const int lines = std::max(1, (room.height() - 2 * label->margin()) / lineHeight);
    layout.beginLayout();
    int shown = 0;
    int lastStart = 0;
    bool more = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (shown == lines) {
            more = true;
            break;
        }
        lastStart = line.textStart();
        ++shown;
    }
    layout.endLayout();
    if (!more) {
        return text;
    }
    // The last line that fits takes the rest of the text, elided; the lines before it break
    // where the label would break them.
    return text.left(lastStart) + QChar(QChar::LineSeparator) +
           metrics.elidedText(text.mid(lastStart), Qt::ElideRight, width);
}

void setFittedText(QLabel* label, const QString& text, const QString& tip) {
    const QString shown = fittedText(label, text);
    label->setText(shown);
    label->setToolTip(shown == text ? tip : text);
}

}  // namespace strikeout

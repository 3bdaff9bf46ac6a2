#pragma once
// Texts that may be longer than the label showing them: the label shows what its room holds and
// ends with "…", and the whole text becomes its tooltip. UI thread only.

#include <QString>

class QLabel;

namespace strikeout {

// Shows `text` within the label's present size: a one-line label elides it at the right; a
// word-wrapping label shows as many whole lines as its height holds, the last one elided. When
// the text is cut, the tooltip is the whole text; otherwise it is `tip`.
void setFittedText(QLabel* label, const QString& text, const QString& tip = {});

// The text setFittedText shows for `text` in this label (the text itself when it fits).
QString fittedText(const QLabel* label, const QString& text);

}  // namespace strikeout

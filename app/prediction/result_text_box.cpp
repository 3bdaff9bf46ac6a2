/*
 * Converts between the text callers use and the text the box displays. Each comma shown is
 * followed by a zero-width space so that word wrap can break there. Every way of reading the box
 * (text, resultText and a copied selection) strips those marks again.
 */
#include "app/prediction/result_text_box.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace strikeout {
namespace {

constexpr QChar kBreakMark(0x200B);  // zero-width space: a line may break here

// For example, "5,12," gains two marks, one after each comma.
QString withBreakMarks(QString text) {
    return text.replace(QLatin1Char(','), QStringLiteral(",") + kBreakMark);
}

QString withoutBreakMarks(QString text) {
    return text.remove(kBreakMark);
}

}  // namespace

ResultTextBox::ResultTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setWordWrapMode(QTextOption::WordWrap);
}

QString ResultTextBox::text() const {
    return withoutBreakMarks(toPlainText());
}

void ResultTextBox::setText(const QString& text) {
    setPlainText(withBreakMarks(text));
}

void ResultTextBox::appendText(const QString& text) {
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(withBreakMarks(text));
}

// Copy and drag take their text from here, so the clipboard gets the text without marks.
QMimeData* ResultTextBox::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(withoutBreakMarks(textCursor().selection().toPlainText()));
    return data;
}

QString resultText(const QPlainTextEdit* box) {
    return withoutBreakMarks(box->toPlainText());
}

}  // namespace strikeout

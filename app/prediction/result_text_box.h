#pragma once
// ResultTextBox: 编辑框_计算结果 and 编辑框_统计结果. A list of numbers joined by commas wraps
// only after a comma, never inside a number: the box keeps an invisible break mark after each
// comma it shows, and gives its text (and what is copied from it) without those marks.

#include <QPlainTextEdit>

namespace strikeout {

class ResultTextBox final : public QPlainTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultTextBox)

public:
    explicit ResultTextBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void appendText(const QString& text);  // at the end, as if typed there

protected:
    QMimeData* createMimeDataFromSelection() const override;
};

// The text of a result box as written, whatever kind of text box it is.
QString resultText(const QPlainTextEdit* box);

}  // namespace strikeout

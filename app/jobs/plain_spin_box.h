#pragma once
// A spin box that reads the full-width digits and signs a Chinese input method types (１２, －３)
// as the plain ones the player means, as every other box that takes numbers does. UI thread only.

#include <QSpinBox>

namespace strikeout {

class PlainSpinBox final : public QSpinBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlainSpinBox)

public:
    explicit PlainSpinBox(QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
};

}  // namespace strikeout

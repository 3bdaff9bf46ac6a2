#include "app/jobs/plain_spin_box.h"

#include "core/common/half_width.h"

namespace strikeout {
namespace {

// One character for one, so the cursor stays where it was.
QString plain(const QString& text) {
    const std::string typed = text.toStdString();
    return hasFullWidth(typed) ? QString::fromStdString(halfWidth(typed)) : text;
}

}  // namespace

PlainSpinBox::PlainSpinBox(QWidget* parent) : QSpinBox(parent) {}

QValidator::State PlainSpinBox::validate(QString& input, int& pos) const {
    input = plain(input);
    return QSpinBox::validate(input, pos);
}

int PlainSpinBox::valueFromText(const QString& text) const {
    return QSpinBox::valueFromText(plain(text));
}

}  // namespace strikeout

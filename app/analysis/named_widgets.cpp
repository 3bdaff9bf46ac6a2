#include "app/analysis/named_widgets.h"

#include <QComboBox>
#include <QPushButton>

namespace strikeout {

QString fromStd(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QComboBox* comboBox(const char* name, std::span<const std::string_view> items) {
    auto* box = new QComboBox;
    box->setObjectName(QString::fromUtf8(name));
    for (std::string_view item : items) {
        box->addItem(fromStd(item));
    }
    return box;
}

QPushButton* button(const char* name, const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}

QComboBox* kindBox(const char* name, bool classKinds) {
    auto* box = new QComboBox;
    box->setObjectName(QString::fromUtf8(name));
    for (const FormulaKind kind : kChoosableKinds) {
        if (classKinds || !hasWidth(kind)) {
            box->addItem(fromStd(kindName(kind)));
        }
    }
    return box;
}

FormulaKind kindOf(const QComboBox* box) {
    return kindOfName(box->currentText().toStdString()).value_or(FormulaKind::Number);
}

void chooseKind(QComboBox* box, FormulaKind kind) {
    box->setCurrentIndex(box->findText(fromStd(kindName(kind))));
}

}  // namespace strikeout

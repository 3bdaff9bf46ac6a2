#pragma once
// Small factories for the analysis page's and the mining tab's controls: each control carries its
// object name, and drop-down lists take their items as texts.

#include <QString>
#include <initializer_list>
#include <span>
#include <string_view>

#include "core/common/formula_kind.h"

class QComboBox;
class QPushButton;

namespace strikeout {

QString fromStd(std::string_view text);

QComboBox* comboBox(const char* name, std::span<const std::string_view> items);

inline QComboBox* comboBox(const char* name, std::initializer_list<std::string_view> items) {
    return comboBox(name, std::span<const std::string_view>(items.begin(), items.size()));
}

QPushButton* button(const char* name, const QString& caption);

// A list of the formula kinds by their names (杀号, 杀尾, 定胆, then 路2..路11 and 段2..段11 when
// classKinds), 杀号 chosen.
QComboBox* kindBox(const char* name, bool classKinds = true);
// The kind chosen in a kindBox.
FormulaKind kindOf(const QComboBox* box);
// Chooses `kind` in a kindBox.
void chooseKind(QComboBox* box, FormulaKind kind);

}  // namespace strikeout

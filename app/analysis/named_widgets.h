#pragma once
// Small factories for the analysis page's and the mining tab's controls: each control carries its
// object name, and drop-down lists take their items as texts.

#include <QString>
#include <initializer_list>
#include <span>
#include <string_view>

class QComboBox;
class QPushButton;

namespace strikeout {

QString fromStd(std::string_view text);

QComboBox* comboBox(const char* name, std::span<const std::string_view> items);

inline QComboBox* comboBox(const char* name, std::initializer_list<std::string_view> items) {
    return comboBox(name, std::span<const std::string_view>(items.begin(), items.size()));
}

QPushButton* button(const char* name, const QString& caption);

}  // namespace strikeout

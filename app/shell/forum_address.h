#pragma once
// The project's address, linked from the home page and named by ≡ 关于.

#include <QString>

namespace strikeout {

inline const QString kProjectHome = QStringLiteral("https://strikeout.example.org/");

}  // namespace strikeout

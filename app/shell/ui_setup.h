#pragma once
// The window's language and type: Qt's own dialogs and buttons in Chinese whatever the system's
// locale, and one CJK UI font at 9 points, the size every page's places were drawn for.

class QApplication;

namespace strikeout {

inline constexpr const char* kUiFontFamily = "Noto Sans CJK SC";
inline constexpr int kUiFontPoints = 9;

// Call once, after the QApplication is made and before any window. Returns false when Qt's
// Chinese translations are not installed (the dialogs then stay in English).
bool setUpChineseUi(QApplication& application);

}  // namespace strikeout

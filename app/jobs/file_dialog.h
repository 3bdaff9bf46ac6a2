#pragma once
// The file dialogs of the pages: Qt's own dialog (the same on every desktop), in Chinese whatever
// the system's language, and wide enough that names, sizes, kinds and dates show whole. UI
// thread only.

class QFileDialog;

namespace strikeout {

// Makes `dialog` Qt's own dialog, with its detail columns in Chinese (大小 as "639 字节" or
// "1.2 KB", 类型 "文件夹" for a folder, 修改日期 as "2026-12-13 12:23") and room for them.
void dressFileDialog(QFileDialog* dialog);

}  // namespace strikeout

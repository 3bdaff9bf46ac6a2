#pragma once
// The pictures of the program: its own icon and one 32 x 32 icon per tab, drawn in code.

#include <QIcon>

namespace strikeout {

enum class TabPicture { Forum, Formulas, RedBall, BlueBall, Records };

// A ball's picture carries `ballWord` (红, 蓝; 大乐透's 前, 后); the first game's when empty.
QIcon tabIcon(TabPicture picture, const QString& ballWord = {});
QIcon programIcon();

}  // namespace strikeout

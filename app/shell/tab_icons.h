#pragma once
// The pictures of the program: its own icon and one 32 x 32 icon per tab, drawn in code.

#include <QIcon>

namespace strikeout {

enum class TabPicture { Forum, Formulas, RedBall, BlueBall, Records };

QIcon tabIcon(TabPicture picture);
QIcon programIcon();

}  // namespace strikeout

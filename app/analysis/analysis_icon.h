#pragma once
// The 32 x 32 tab picture of the analysis page: a small bar chart with a dashed chance line.

#include <QIcon>

namespace strikeout {

QIcon analysisTabIcon();

}  // namespace strikeout

#pragma once
// The 我的投注 tab's picture: a ticket stub with a tick.

#include <QIcon>

namespace strikeout {

QIcon ledgerTabIcon();

}  // namespace strikeout

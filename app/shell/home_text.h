#pragma once
// The home page's HTML, from what the database holds.

#include <QString>
#include <optional>

#include "core/db/draw.h"

namespace strikeout {

struct HomeFacts {
    bool databaseOpen = false;
    QString databasePath;
    std::optional<Draw> newest;
    long long draws = 0;
    long long formulas = 0;
};

QString homeHtml(const HomeFacts& facts);

// The name of the place in the home page where the guide to the pages begins.
inline constexpr char kGuideAnchor[] = "guide";

}  // namespace strikeout

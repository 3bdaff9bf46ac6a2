#pragma once
// The forum's address: its home page is shown in the forum page, and two topics are opened
// in the browser from the caption buttons.

#include <QString>

namespace strikeout {

inline const QString kForumHome = QStringLiteral("https://forum.strikeout.example.org/");

// The project's page, linked from the home page.
inline const QString kProjectHome = QStringLiteral("https://strikeout.example.org/");

inline QString forumTopic(int topic) {
    return kForumHome + QStringLiteral("showtopic-%1.html").arg(topic);
}

}  // namespace strikeout

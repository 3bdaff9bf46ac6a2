#pragma once
// 窗口_球友论坛: shows the forum's home page in 彗星网页框1 (an embedded browser when the build
// has one, otherwise a link that opens the user's browser).

#include <QWidget>

namespace strikeout {

class ForumPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ForumPage)

public:
    explicit ForumPage(QWidget* parent = nullptr);
};

}  // namespace strikeout

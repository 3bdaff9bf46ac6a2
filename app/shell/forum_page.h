#pragma once
// 窗口_球友论坛: the program's home page. 彗星网页框1 is a text browser showing local HTML: a
// short guide to the pages (the guide shown by ≡ 帮助 and ?), the formula language and the
// update, the newest stored draw, the database's state, and the project's address. refresh() reads
// the database again (a job).

#include <QWidget>

#include "app/jobs/page_services.h"

class QTextBrowser;

namespace strikeout {

class ForumPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ForumPage)

public:
    explicit ForumPage(PageServices& services, QWidget* parent = nullptr);

public slots:
    void refresh();
    // Scrolls to the guide to the pages.
    void showGuide();

private:
    PageServices& services_;
    QTextBrowser* box_;
};

}  // namespace strikeout

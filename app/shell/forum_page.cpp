#include "app/shell/forum_page.h"

#include <QLabel>
#include <QUrl>
#ifdef STRIKEOUT_HAVE_WEBENGINE
#include <QWebEngineView>
#endif

#include "app/shell/forum_address.h"

namespace strikeout {

ForumPage::ForumPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("窗口_球友论坛"));
    resize(993, 552);
#ifdef STRIKEOUT_HAVE_WEBENGINE
    auto* box = new QWebEngineView(this);
    box->setUrl(QUrl(kForumHome));
#else
    auto* box = new QLabel(this);
    box->setText(QStringLiteral("<p>球友论坛：<a href=\"%1\">%1</a></p>").arg(kForumHome));
    box->setTextFormat(Qt::RichText);
    box->setOpenExternalLinks(true);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(QStringLiteral("background: white; font-size: 16px;"));
#endif
    box->setObjectName(QStringLiteral("彗星网页框1"));
    box->setGeometry(0, 0, 992, 535);
}

}  // namespace strikeout

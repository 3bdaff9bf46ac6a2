#include "app/shell/forum_page.h"

#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/shell/home_text.h"
#include "core/db/draw_table.h"
#include "core/db/formula_table.h"

namespace strikeout {

ForumPage::ForumPage(PageServices& services, QWidget* parent)
    : QWidget(parent), services_(services), box_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("窗口_球友论坛"));
    resize(798, 541);
    box_->setObjectName(QStringLiteral("彗星网页框1"));
    box_->setOpenExternalLinks(true);
    box_->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box_);
    box_->setHtml(homeHtml(HomeFacts{false, services_.databasePath, {}, 0, 0, services_.game}));
    refresh();
}

void ForumPage::refresh() {
    Database& db = services_.database;
    services_.jobs.run<HomeFacts>(
        this,
        [&db, path = services_.databasePath, game = services_.game] {
            HomeFacts facts;
            facts.databasePath = path;
            facts.game = game;
            facts.databaseOpen = db.isOpen();
            if (facts.databaseOpen) {
                auto newest = readDraws(db, 1);
                if (newest && !newest->empty()) {
                    facts.newest = newest->front();
                }
                facts.draws = drawCount(db);
                facts.formulas = formulaCount(db);
            }
            return facts;
        },
        [this](HomeFacts facts) {
            // Filled again, the page keeps the place the reader had scrolled to.
            const int at = box_->verticalScrollBar()->value();
            box_->setHtml(homeHtml(facts));
            box_->verticalScrollBar()->setValue(at);
        });
}

void ForumPage::showGuide() {
    box_->scrollToAnchor(QString::fromLatin1(kGuideAnchor));
}

}  // namespace strikeout

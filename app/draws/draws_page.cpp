#include "app/draws/draws_page.h"

#include <QDate>
#include <QLineEdit>

#include "core/db/draw_table.h"

namespace strikeout {

DrawsPage::DrawsPage(PageServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
    setObjectName(QStringLiteral("窗口_开奖记录"));
    resize(798, 489);
    issueEdit_ = new QLineEdit(this);
    issueEdit_->setObjectName(QStringLiteral("编辑框_期号"));
    issueEdit_->setGeometry(648, 51, 80, 20);
    dateEdit_ = new QLineEdit(this);
    dateEdit_->setObjectName(QStringLiteral("编辑框_开奖日期"));
    dateEdit_->setGeometry(648, 83, 80, 20);
    proposeNewDraw();
}

void DrawsPage::proposeNewDraw() {
    dateEdit_->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    Database& db = services_.database;
    services_.jobs.run<std::string>(
        this, [&db] { return proposedNextIssue(greatestIssue(db)); },
        [this](std::string issue) { issueEdit_->setText(QString::fromStdString(issue)); });
}

}  // namespace strikeout

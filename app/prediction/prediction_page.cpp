#include "app/prediction/prediction_page.h"

#include <QComboBox>
#include <QFrame>

#include "core/db/draw_table.h"

namespace strikeout {

PredictionPage::PredictionPage(Ball ball, PageServices& services, QWidget* parent)
    : QWidget(parent), ball_(ball), services_(services) {
    const bool red = ball_ == Ball::Red;
    setObjectName(red ? QStringLiteral("窗口_红球计算") : QStringLiteral("窗口_蓝球计算"));
    resize(798, 561);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("外形框1"));
    frame->setGeometry(3, 5, 791, 248);
    issueList_ = new QComboBox(frame);
    issueList_->setObjectName(QStringLiteral("组合框_期号"));
    issueList_->setGeometry(9, 13, red ? 86 : 80, 20);
    refillIssues();
}

void PredictionPage::refillIssues() {
    Database& db = services_.database;
    services_.jobs.run<std::vector<std::string>>(
        this, [&db] { return latestIssues(db, 10); },
        [this](std::vector<std::string> issues) {
            issueList_->clear();
            for (const std::string& issue : issues) {
                issueList_->addItem(QString::fromStdString(issue));
            }
            issueList_->setCurrentIndex(issues.empty() ? -1 : 0);
        });
}

}  // namespace strikeout

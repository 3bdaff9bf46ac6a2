#include "app/formula/formula_page.h"

#include <QPushButton>

namespace strikeout {

FormulaPage::FormulaPage(PageServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
    setObjectName(QStringLiteral("窗口_公式管理"));
    resize(798, 540);
    verifyButton_ = new QPushButton(QStringLiteral("验证公式"), this);
    verifyButton_->setObjectName(QStringLiteral("按钮_验证公式"));
    verifyButton_->setGeometry(6 + 197, 125 + 10, 60, 25);
    openDatabase();
}

void FormulaPage::openDatabase() {
    // Runs before any job exists, so the UI thread may touch the database here.
    if (!services_.database.open(services_.databasePath.toStdString())) {
        services_.messages.notice(QStringLiteral("数据库错误"));
    }
    verifyButton_->setEnabled(false);
}

}  // namespace strikeout

#pragma once
// 窗口_公式管理: the formula-management page. Its creation opens the database that every page
// shares; the message "数据库错误" tells the user when that fails.

#include <QWidget>

#include "app/jobs/page_services.h"

class QPushButton;

namespace strikeout {

class FormulaPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormulaPage)

public:
    explicit FormulaPage(PageServices& services, QWidget* parent = nullptr);

private:
    void openDatabase();

    PageServices& services_;
    QPushButton* verifyButton_;
};

}  // namespace strikeout

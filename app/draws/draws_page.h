#pragma once
// 窗口_开奖记录: the draw-record page. Its creation proposes the next issue and today's date.

#include <QWidget>

#include "app/jobs/page_services.h"

class QLineEdit;

namespace strikeout {

class DrawsPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrawsPage)

public:
    explicit DrawsPage(PageServices& services, QWidget* parent = nullptr);

signals:
    // The stored draws changed: the issue lists elsewhere should be filled again.
    void drawsChanged();

private:
    void proposeNewDraw();

    PageServices& services_;
    QLineEdit* issueEdit_;
    QLineEdit* dateEdit_;
};

}  // namespace strikeout

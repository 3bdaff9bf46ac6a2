#pragma once
// 窗口_红球计算 and 窗口_蓝球计算: one page class, two configurations.

#include <QWidget>

#include "app/jobs/page_services.h"

class QComboBox;

namespace strikeout {

enum class Ball { Red, Blue };

class PredictionPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PredictionPage)

public:
    PredictionPage(Ball ball, PageServices& services, QWidget* parent = nullptr);

public slots:
    // Fills 组合框_期号 with the latest ten issues, newest first and current.
    void refillIssues();

private:
    Ball ball_;
    PageServices& services_;
    QComboBox* issueList_;
};

}  // namespace strikeout

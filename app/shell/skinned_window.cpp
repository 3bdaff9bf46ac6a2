#include "app/shell/skinned_window.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSizeGrip>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "app/jobs/fitted_text.h"

namespace strikeout {
namespace {

constexpr int kTabWidth = 60;
constexpr int kTabHeight = 52;
constexpr int kTabLeft = 5;
constexpr int kTabTop = 27;
constexpr int kTabStep = 62;
constexpr int kCaptionButtonWidth = 28;
constexpr int kCaptionButtonHeight = 20;
constexpr int kSizeGripSide = 16;

// How far a page laid out by hand reaches: every control that is no window of its own, shown or
// not yet (a progress bar appears while a job runs), and a little margin.
QSize reachOfControls(const QWidget* page) {
    QRect reach;
    for (const QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) {
            reach = reach.united(child->geometry());
        }
    }
    return QSize(reach.right() + 3, reach.bottom() + 3);
}

}  // namespace

SkinnedWindow::SkinnedWindow(QWidget* parent) : QWidget(parent) {}

void SkinnedWindow::attachSkin(const SkinOptions& options) {
    options_ = options;
    options_.bannerHeight = std::max(options_.bannerHeight, 26);
    skinned_ = true;
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setMinimumSize(options_.minimumWidth, options_.minimumHeight);
    if (!options_.resizable) {
        setFixedSize(size());
    }

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("状态栏"));
    status_->setStyleSheet(QStringLiteral("background: #202020; color: #d0d0d0;"));
    status_->setContentsMargins(6, 0, 6, 0);
    if (options_.resizable) {
        sizeGrip_ = new QSizeGrip(this);
        sizeGrip_->setObjectName(QStringLiteral("大小手柄"));
        sizeGrip_->setToolTip(QStringLiteral("拖动改变窗口大小"));
    }

    // Right to left: close, then the optional buttons.
    auto* closeButton =
        addCaptionButton(QStringLiteral("按钮_关闭"), QStringLiteral("✕"), QStringLiteral("关闭"));
    connect(closeButton, &QToolButton::clicked, this, &QWidget::close);
    if (options_.maximiseButton) {
        auto* button = addCaptionButton(QStringLiteral("按钮_最大化"), QStringLiteral("□"),
                                        QStringLiteral("最大化"));
        connect(button, &QToolButton::clicked, this,
                [this] { isMaximized() ? showNormal() : showMaximized(); });
    }
    if (options_.minimiseButton) {
        auto* button = addCaptionButton(QStringLiteral("按钮_最小化"), QStringLiteral("—"),
                                        QStringLiteral("最小化"));
        connect(button, &QToolButton::clicked, this, &QWidget::showMinimized);
    }
    if (options_.helpButton) {
        auto* button = addCaptionButton(QStringLiteral("按钮_帮助"), QStringLiteral("?"),
                                        QStringLiteral("帮助"));
        connect(button, &QToolButton::clicked, this, [this] {
            if (helpRoutine_) {
                helpRoutine_();
            }
        });
    }
    if (options_.mainMenuButton) {
        auto* button = addCaptionButton(QStringLiteral("按钮_主菜单"), QStringLiteral("≡"),
                                        QStringLiteral("主菜单"));
        connect(button, &QToolButton::clicked, this, [this] {
            if (mainMenuRoutine_) {
                mainMenuRoutine_();
            }
        });
    }
    layoutFrame();
}

QToolButton* SkinnedWindow::addCaptionButton(const QString& name, const QString& text,
                                             const QString& toolTip) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(
        QStringLiteral("QToolButton { color: #e0e0e0; border: none; }"
                       "QToolButton:hover { background: #505050; }"));
    captionButtons_.push_back(button);
    return button;
}

void SkinnedWindow::setBackgroundColour(const QColor& colour) {
    background_ = colour;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
    setAutoFillBackground(true);
    update();
}

void SkinnedWindow::setStatusText(const QString& text) {
    if (status_ != nullptr) {
        // A text longer than the line ends in "…"; the whole text is its tooltip.
        statusText_ = text;
        setFittedText(status_, text);
    }
}

QString SkinnedWindow::statusText() const {
    return status_ ? statusText_ : QString();
}

int SkinnedWindow::addTabPage(const QString& title, const QIcon& icon, QWidget* page,
                              std::function<void()> routine, const QString& name) {
    if (!skinned_ || page == nullptr) {
        return 0;
    }
    const int index = tabCount();
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("标签页_") + (name.isEmpty() ? title : name));
    button->setText(title);
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(kTabLeft + index * kTabStep, kTabTop, kTabWidth, kTabHeight);
    button->setStyleSheet(QStringLiteral(
        "QToolButton { color: #f0f0f0; border: 1px solid transparent; border-radius: 4px; }"
        "QToolButton:hover { border-color: #707070; }"
        "QToolButton:checked { background: #3a3a3a; border-color: #b0b0b0; }"));
    button->show();
    connect(button, &QToolButton::clicked, this, [this, index] {
        if (tabs_[static_cast<std::size_t>(index)].routine) {
            tabs_[static_cast<std::size_t>(index)].routine();
        }
        showTab(index);
    });

    options_.bannerHeight = std::max(options_.bannerHeight, 80);
    page->setWindowFlags(Qt::Widget);
    if (page->layout() == nullptr && page->minimumSize().isNull()) {
        page->setMinimumSize(reachOfControls(page));
    }
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("滚动区_") + (name.isEmpty() ? title : name));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // Pages keep the ordinary light look; only the frame is dark.
    // (A role must be set explicitly, or the page would still inherit the frame's colour.)
    QPalette light = QApplication::palette();
    light.setColor(QPalette::Window, light.color(QPalette::Window));
    area->setPalette(light);
    area->setAutoFillBackground(true);
    page->setPalette(light);
    area->setWidget(page);
    page->setAutoFillBackground(true);
    area->hide();
    tabs_.push_back(Tab{title, button, page, area, std::move(routine)});
    layoutFrame();
    if (index == 0) {
        showTab(0);
    }
    return 1;
}

void SkinnedWindow::removeTabPages() {
    for (Tab& tab : tabs_) {
        delete tab.button;
        delete tab.area;  // and the page in it
    }
    tabs_.clear();
    selected_ = -1;
}

void SkinnedWindow::selectTabPage(const QString& title) {
    for (int i = 0; i < tabCount(); ++i) {
        if (tabs_[static_cast<std::size_t>(i)].title == title) {
            showTab(i);
            return;
        }
    }
}

void SkinnedWindow::showTab(int index) {
    selected_ = index;
    for (int i = 0; i < tabCount(); ++i) {
        const Tab& tab = tabs_[static_cast<std::size_t>(i)];
        tab.button->setChecked(i == index);
        tab.area->setVisible(i == index);
    }
    if (status_ != nullptr) {
        status_->raise();
    }
    if (sizeGrip_ != nullptr) {
        sizeGrip_->raise();
    }
}

QString SkinnedWindow::tabTitle(int index) const {
    return tabs_.at(static_cast<std::size_t>(index)).title;
}

QToolButton* SkinnedWindow::tabButton(int index) const {
    return tabs_.at(static_cast<std::size_t>(index)).button;
}

void SkinnedWindow::layoutFrame() {
    if (!skinned_) {
        return;
    }
    int x = width() - 4;
    for (QToolButton* button : captionButtons_) {
        x -= kCaptionButtonWidth;
        button->setGeometry(x, 2, kCaptionButtonWidth, kCaptionButtonHeight);
    }
    status_->setGeometry(0, height() - options_.statusHeight, width(), options_.statusHeight);
    status_->raise();
    setFittedText(status_, statusText_);
    if (sizeGrip_ != nullptr) {
        sizeGrip_->setGeometry(
            width() - kSizeGripSide,
            height() - options_.statusHeight + (options_.statusHeight - kSizeGripSide) / 2,
            kSizeGripSide, kSizeGripSide);
        sizeGrip_->raise();
    }
    // Every page fills the area between the banner and the status line.
    for (const Tab& tab : tabs_) {
        tab.area->setGeometry(0, options_.bannerHeight, width(),
                              height() - options_.bannerHeight - options_.statusHeight);
    }
}

void SkinnedWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    if (!skinned_) {
        return;
    }
    QLinearGradient banner(0, 0, 0, options_.bannerHeight);
    banner.setColorAt(0, QColor(48, 48, 48));
    banner.setColorAt(1, background_);
    painter.fillRect(0, 0, width(), options_.bannerHeight, banner);
    QIcon icon = windowIcon().isNull() ? QApplication::windowIcon() : windowIcon();
    icon.paint(&painter, 6, 4, 16, 16);
    painter.setPen(QColor(235, 235, 235));
    painter.drawText(QRect(28, 2, width() - 200, 22), Qt::AlignVCenter | Qt::AlignLeft,
                     windowTitle());
    painter.fillRect(0, height() - options_.statusHeight, width(), options_.statusHeight,
                     QColor(32, 32, 32));
}

void SkinnedWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutFrame();
}

void SkinnedWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::WindowIconChange) {
        update();
    }
}

// The banner stands in for the caption bar: dragging it moves the window.
void SkinnedWindow::mousePressEvent(QMouseEvent* event) {
    if (skinned_ && event->button() == Qt::LeftButton &&
        event->position().y() < options_.bannerHeight) {
        dragging_ = true;
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QWidget::mousePressEvent(event);
}

void SkinnedWindow::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - dragOffset_);
    } else {
        dragging_ = false;
    }
    QWidget::mouseMoveEvent(event);
}

}  // namespace strikeout

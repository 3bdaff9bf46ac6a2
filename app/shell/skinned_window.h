#pragma once
// SkinnedWindow: our own window frame. A black banner across the top holds the window's icon and
// caption, the caption buttons and a strip of tab buttons; pages are shown one at a time under
// the banner; a status line runs along the bottom. UI thread only.

#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QScrollArea;
class QSizeGrip;
class QToolButton;

namespace strikeout {

struct SkinOptions {
    int bannerHeight = 80;  // never less than 26
    int statusHeight = 26;
    bool minimiseButton = true;
    bool maximiseButton = false;
    bool helpButton = false;
    bool mainMenuButton = false;
    // A resizable window has a size grip at the right end of the status line.
    bool resizable = false;
    int minimumWidth = 150;
    int minimumHeight = 100;
};

class SkinnedWindow : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SkinnedWindow)

public:
    explicit SkinnedWindow(QWidget* parent = nullptr);

    void attachSkin(const SkinOptions& options);
    void setBackgroundColour(const QColor& colour);
    void setStatusText(const QString& text);
    void setMainMenuRoutine(std::function<void()> routine) {
        mainMenuRoutine_ = std::move(routine);
    }
    void setHelpRoutine(std::function<void()> routine) { helpRoutine_ = std::move(routine); }
    // Adds a tab button after the others; the page becomes a hidden child under the banner, in
    // a scroll area of its own that scrolls when the window is smaller than the page can be. A
    // page without a layout cannot be smaller than its controls reach (its minimum size is set
    // to that when it has none). A click runs `routine`, then selects the tab. The button is named
    // 标签页_<name>, the title when no name is given. Returns 1 when added, 0 without a skin.
    int addTabPage(const QString& title, const QIcon& icon, QWidget* page,
                   std::function<void()> routine, const QString& name = {});
    // Deletes every tab button and its page at once; none is selected afterwards.
    void removeTabPages();
    // Selects the first tab with this title without running its routine.
    void selectTabPage(const QString& title);

    int tabCount() const { return static_cast<int>(tabs_.size()); }
    QString tabTitle(int index) const;
    int selectedTab() const { return selected_; }
    QToolButton* tabButton(int index) const;
    // The whole text of the status line, which shows as much of it as fits.
    QString statusText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Tab {
        QString title;
        QToolButton* button;
        QWidget* page;
        QScrollArea* area;  // holds the page
        std::function<void()> routine;
    };
    QToolButton* addCaptionButton(const QString& name, const QString& text, const QString& toolTip);
    void layoutFrame();
    void showTab(int index);

    bool skinned_ = false;
    SkinOptions options_;
    QColor background_ = Qt::black;
    QLabel* status_ = nullptr;
    QSizeGrip* sizeGrip_ = nullptr;  // resizable windows only
    QString statusText_;             // the whole text; the line may show it cut short
    std::vector<QToolButton*> captionButtons_;
    std::vector<Tab> tabs_;
    int selected_ = -1;
    std::function<void()> mainMenuRoutine_;
    std::function<void()> helpRoutine_;
    QPoint dragOffset_;
    bool dragging_ = false;
};

}  // namespace strikeout

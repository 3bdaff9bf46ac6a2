#pragma once
// 窗口_主界面: the skinned main window. Creating it loads the pages in order and adds their
// tabs; closing it ends the program. The database of `services` is opened before (see
// database_start.h).

#include <QUrl>
#include <functional>

#include "app/jobs/page_services.h"
#include "app/shell/skinned_window.h"

namespace strikeout {

class ForumPage;
class FormulaPage;
class PredictionPage;
class DrawsPage;
class AnalysisPage;

class MainWindow final : public SkinnedWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    using UrlOpener = std::function<void(const QUrl&)>;

    // openUrl opens an address in the user's browser; its outcome is not looked at.
    MainWindow(PageServices& services, UrlOpener openUrl, QWidget* parent = nullptr);

    // Every page reads the database afresh, as after an update: for a database made at start.
    void rereadDatabase();

    static constexpr int kForumWidth = 996;
    static constexpr int kPageWidth = 800;
    static constexpr int kHeight = 647;

private:
    ForumPage* forumPage_;
    FormulaPage* formulaPage_;
    PredictionPage* redPage_;
    PredictionPage* bluePage_;
    DrawsPage* drawsPage_;
    AnalysisPage* analysisPage_;
};

}  // namespace strikeout

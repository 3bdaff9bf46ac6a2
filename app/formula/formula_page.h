#pragma once
// 窗口_公式管理: the formula-management page. The user tries a formula out and adds it to the
// library, loads the library and verifies one formula or all of them, and looks at the hot and
// cold numbers of a ball position.
//
// Every database step runs as a job of the shared JobRunner, one after another in the order
// clicked, and the page only shows what the jobs report. UI thread only.

#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

#include "app/formula/formula_page_controls.h"
#include "app/jobs/page_services.h"
#include "core/db/formula_table.h"

class QTreeWidget;

namespace strikeout {

class DrawHistoryCache;

class FormulaPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormulaPage)

public:
    explicit FormulaPage(PageServices& services, QWidget* parent = nullptr);
    ~FormulaPage() override;

public slots:
    // Formulas were added to the library (here or elsewhere): a loaded list and its count are
    // read again.
    void libraryChanged();
    // The draws changed: the rows verified against the draws before are of no use any more.
    // The tried formulas (超级列表框_单条验证) are verified again in place, ticks kept; the
    // verified library rows (超级列表框2) are cleared, with a word on the status line.
    void drawsChanged();

private:
    void showFormulaMenu(QTreeWidget* list, const QPoint& at);
    // 按钮_加载公式; `explain`: the status line says where the formulas went.
    void loadLibrary(bool explain);
    void verifyLibrary();  // 按钮_验证公式: the chosen formula, or all for "全部"
    void verifyOne(const LibraryFormula& formula);
    void verifyAllFormulas(std::vector<LibraryFormula> formulas);
    void verifySingle();  // 按钮_验证公式2
    void addVerified();   // 按钮_添加公式
    void showHotCold();   // 按钮_查看冷热

    void showProgressStart(int maximum);
    void showRejected(const std::string& reason);

    PageServices& services_;
    FormulaPageControls controls_;
    // The formulas of 组合框_公式 after "全部", in item order, as the last load read them: an
    // item shows its text with its kind (two kinds of one text are two items).
    std::vector<LibraryFormula> loaded_;
    // Read and rebuilt only inside jobs; shared with them so a job never reaches into the page.
    std::shared_ptr<DrawHistoryCache> history_;
};

}  // namespace strikeout

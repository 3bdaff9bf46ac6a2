// Every control shows its whole text at the window's font, and Qt's own buttons speak Chinese.
// Run at 1x and (as a second test) at 2x scale.

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/jobs/dialog_message_sink.h"
#include "app/jobs/file_dialog.h"
#include "app/jobs/fitted_text.h"
#include "app/shell/database_start.h"
#include "app/shell/main_window.h"
#include "app/shell/ui_setup.h"
#include "core/common/utf8_path.h"
#include "core/draws/web_update_labels.h"
#include "tests/shell/window_fixture.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/temp_database.h"

using namespace strikeout;

// initTestCase runs before the other slots, so the Chinese UI and its font are in place for every
// check.
class FitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void noControlClipsItsText();
    void textsLongerThanTheirPlaceEndInAnEllipsisWithTheWholeTextAsTooltip();
    void messageBoxButtonsAreChinese();
    void theFileDialogSpeaksChineseAndShowsItsColumnsWhole();
};

namespace {

using Fixture = testing::WindowFixture;

// Joins the chain from the top window down to the widget with '/'. For each level it uses the
// object name, or the class name when the name is empty. For example, a nameless QPushButton
// inside a widget named 状态栏 ends in "状态栏/QPushButton".
QString where(const QWidget* widget) {
    QStringList chain;
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        chain.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
    }
    return chain.join(QLatin1Char('/'));
}

// The width a control has for its text, and every text it may show.
struct TextRoom {
    int room = -1;  // -1: the control shows no text of its own
    QStringList texts;
};

// Works out the width each kind of control leaves for its text from the widget's own style. Kinds
// not handled here return {} (room -1), so clipped() compares no text for them.
TextRoom roomOf(QWidget* widget) {
    QStyle* style = widget->style();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        // The label is drawn a little inside the edit field: keep 2 px clear each side.
        TextRoom room{
            style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                    .width() -
                4,
            {}};
        // Every item is measured, not just the current one, because the combo can show any of them
        // once chosen.
        for (int i = 0; i < combo->count(); ++i) {
            room.texts << combo->itemText(i);
        }
        return room;
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        return {style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width(),
                {button->text()}};
    }
    if (auto* button = qobject_cast<QToolButton*>(widget)) {
        // For tool buttons the style is not consulted: a flat 2 px is kept clear on each side.
        return {button->width() - 4, {button->text()}};
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->wordWrap()) {
            return {};  // checked by its height, in clipped()
        }
        // Rich text is skipped, because measuring it as plain text would count its markup.
        if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())) {
            return {};
        }
        // The margin counts on both sides, and a negative indent counts as 0.
        const int margins = 2 * label->margin() + std::max(0, label->indent());
        return {label->contentsRect().width() - margins, {label->text()}};
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        const QMargins text = edit->textMargins();
        // The room is the style's contents width minus the edit's text margins on both sides.
        const int room = style->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() -
                         text.left() - text.right() - 4;  // the edit's own margin each side
        // Ball boxes must take two digits; the others their current text.
        const bool ball =
            edit->objectName().startsWith("编辑框_红") || edit->objectName() == "编辑框_蓝";
        return {room, {ball ? QStringLiteral("33") : edit->text()}};
    }
    return {};
}

// Returns one line for each fault found under top; an empty list means every visible text fits.
QStringList clipped(QWidget* top) {
    QStringList faults;
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        // Widgets whose window() is not top belong to another top-level window, such as a dialog
        // opened from it, and are checked only when that window is passed itself.
        if (!widget->isVisibleTo(top) || widget->inherits("QFileDialog") ||
            widget->window() != top) {
            continue;
        }
        // The widget's own font metrics are used, since a control's font may differ from the
        // window's.
        const QFontMetrics metrics = widget->fontMetrics();
        const TextRoom room = roomOf(widget);
        for (const QString& text : room.texts) {
            const int needed = metrics.horizontalAdvance(text);
            if (room.room >= 0 && needed > room.room) {
                // Each fault line reads as path “text”: needed > room. For example, a text needing
                // 52 px in 48 px of room reports 52 > 48.
                faults << QStringLiteral("%1 “%2”: %3 > %4")
                              .arg(where(widget), text)
                              .arg(needed)
                              .arg(room.room);
            }
        }
        if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && label->wordWrap()) {
            const QRect room = label->contentsRect();
            // The height that word wrapping at the label's contents width needs, compared with the
            // height the label actually has.
            const int needed = metrics.boundingRect(room, Qt::TextWordWrap, label->text()).height();
            if (needed > room.height()) {
                faults << QStringLiteral("%1 “%2”: %3 px high > %4")
                              .arg(where(widget), label->text())
                              .arg(needed)
                              .arg(room.height());
            }
        }
        if (auto* header = qobject_cast<QHeaderView*>(widget)) {
            // The header margin counts on both sides of a section's title.
            const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin);
            for (int i = 0; i < header->count(); ++i) {
                const QString text =
                    header->model()->headerData(i, header->orientation()).toString();
                // A title on two lines needs the width of its wider line.
                int widest = 0;
                for (const QString& line : text.split(QLatin1Char('\n'))) {
                    widest = std::max(widest, metrics.horizontalAdvance(line));
                }
                const int needed = widest + 2 * margin;
                // Hidden sections are not shown, so they are exempt however narrow they are.
                if (!header->isSectionHidden(i) && needed > header->sectionSize(i)) {
                    faults << QStringLiteral("%1 column “%2”: %3 > %4")
                                  .arg(where(widget), text)
                                  .arg(needed)
                                  .arg(header->sectionSize(i));
                }
            }
        }
    }
    return faults;
}

}  // namespace

// QApplication::font() reports the requested family even when that font is absent. QFontInfo
// reports the family actually resolved, so the second check fails when the font is not installed.
void FitTest::initTestCase() {
    QVERIFY(setUpChineseUi(*qApp));
    QCOMPARE(QApplication::font().family(), QString(kUiFontFamily));
    QVERIFY2(QFontInfo(QApplication::font()).family() == QString(kUiFontFamily),
             "the UI font is not installed (fonts-noto-cjk)");
}

// Opens the main window on 12 sample draws, puts the longest known texts into the labels that
// vary, then shows each tab in turn and checks it.
void FitTest::noControlClipsItsText() {
    testing::TempDatabase temp(testing::sampleDraws(12, 2026085));
    Fixture f(QString::fromStdString(temp.path()));
    // QTRY_VERIFY polls until the job runner is idle before any text is set.
    QTRY_VERIFY(!f.jobs.isBusy());
    // The longest texts the search labels show.
    for (const char* page : {"窗口_红球计算", "窗口_蓝球计算"}) {
        auto* host = f.window.findChild<QWidget*>(page);
        host->findChild<QLabel*>("标签_最后几条")->setText("结果:1000000");
        host->findChild<QLabel*>("标签_共几条")->setText("正在读取公式....");
    }
    // The longest end of a web update.
    f.window.findChild<QWidget*>("窗口_开奖记录")
        ->findChild<QLabel*>("标签1")
        ->setText(QString::fromStdString(finishedLabel(1000, UpdateEnd::PageLimit, 200)));
    QStringList faults;
    for (int tab = 0; tab < f.window.tabCount(); ++tab) {
        // Only the shown page counts as visible to the window, so each page is checked once it is
        // clicked into view.
        f.window.tabButton(tab)->click();
        faults << clipped(&f.window);
    }
    // Widgets outside the tab pages are checked on every pass, and their faults would otherwise
    // repeat once per tab.
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void FitTest::textsLongerThanTheirPlaceEndInAnEllipsisWithTheWholeTextAsTooltip() {
    testing::TempDatabase temp(testing::sampleDraws(12, 2026085));
    Fixture f(QString::fromStdString(temp.path()));
    QTRY_VERIFY(!f.jobs.isBusy());
    // The status line after 验证公式 of a long formula.
    const QString verified =
        QStringLiteral("已验证：") + QString("(红1+红2*3-红4)%33+abs(红5-红6)*2").repeated(3) +
        QStringLiteral(
            "  红球准确率 84.21%，随机 81.82%，p = 0.0312（好于随机）；点“添加公式”存入公式库");
    f.services.messages.status(verified);
    auto* status = f.window.findChild<QLabel*>("状态栏");
    QCOMPARE(f.window.statusText(), verified);
    // The label shows a cut text ending in U+2026 (…), while statusText() still returns the whole
    // text.
    QVERIFY(status->text().endsWith(QChar(0x2026)));
    QCOMPARE(status->toolTip(), verified);
    // A short text shows whole, with no tooltip left from before.
    f.services.messages.status(QStringLiteral("已复制公式：20"));
    QCOMPARE(status->text(), QString("已复制公式：20"));
    // A text that fits clears the tooltip left by the previous long one.
    QVERIFY(status->toolTip().isEmpty());
    // The long text is set again so that the clipped() check below sees the elided status label,
    // which must then fit its room.
    f.services.messages.status(verified);

    // An update that no source answered, beside 停止: as many whole lines as fit.
    f.window.tabButton(5)->click();
    auto* label = f.window.findChild<QWidget*>("窗口_开奖记录")->findChild<QLabel*>("标签1");
    const QString failed = QString::fromStdString(noSourceLabel(
        {sourceFailure("福彩网", "HTTP 403：被网站拦截（返回的是验证页面，不是开奖数据）"),
         sourceFailure("中彩网", "连接超时（15 秒内没有回答）"),
         sourceFailure("17500", "不是 17500 开奖数据"),
         sourceFailure("500", "网页里没有开奖表格")}));
    // setFittedText keeps as many whole lines as fit, ends the text with an ellipsis, and puts the
    // whole text in the tooltip.
    setFittedText(label, failed);
    QVERIFY(label->text().endsWith(QChar(0x2026)));
    QCOMPARE(label->toolTip(), failed);
    QVERIFY(label->text().startsWith("无法读取开奖网站"));  // the first line is kept
    QStringList faults = clipped(&f.window);

    // The analysis page's sentences at their longest: they wrap onto further lines.
    f.window.tabButton(6)->click();
    auto* analysis = f.window.findChild<QWidget*>("窗口_分析");
    auto* tabs = analysis->findChild<QTabWidget*>();
    // Each entry gives a tab index within the analysis page's QTabWidget, a label's object name,
    // and the longest text that label shows.
    const struct {
        int tab;
        const char* label;
        const char* text;
    } sentences[] = {
        {2, "标签_结论",
         "按此条件杀号 3000 期：共杀 17999 个，错杀 3271 个；随机平均错杀 3272.73 个，与随机无显著"
         "差别（p=0.4871）；所杀号码全部未开出的期数 81.82%，随机 81.80%"},
        {4, "标签_挖掘统计",
         "抽样 1000000000 个公式：训练期出错 999999999 个，结果相同合并 999999999 个，不同 "
         "999999999 个；训练 3493 期，留出最近 5000 期\n已停止，列出的是停止前排好的公式"},
        {4, "标签_挖掘结论",
         "训练期最好的 10000 个公式在最近 5000 期平均准确率 81.82%，随机 81.82%：没有发现真正有效"
         "的公式"},
    };
    for (const auto& sentence : sentences) {
        tabs->setCurrentIndex(sentence.tab);
        auto* label = analysis->findChild<QLabel*>(QString::fromUtf8(sentence.label));
        QVERIFY2(label, sentence.label);
        label->setText(QString::fromUtf8(sentence.text));
        // Posted layout requests are handled first, so the label has grown to fit its wrapped
        // lines before its height is measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        faults << clipped(&f.window);
    }
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// Builds a temporary folder holding one subfolder and one 639-byte file, then checks the names,
// sizes, types, dates and column widths the dialog shows, and its Cancel button.
void FitTest::theFileDialogSpeaksChineseAndShowsItsColumnsWhole() {
    const std::filesystem::path folder = testing::makeTempFolder();
    std::filesystem::create_directory(folder / pathFromUtf8("开奖文件夹"));
    {
        std::ofstream out(folder / "ssq_asc_2026_31_fields_tail.txt");
        out << std::string(639, 'x');
    }
    QWidget parent;
    parent.show();
    QFileDialog dialog(&parent, QStringLiteral("导入开奖文件"));
    dressFileDialog(&dialog);
    dialog.setDirectory(QString::fromStdString(utf8FromPath(folder)));
    dialog.show();
    // Only Qt's own dialog has the "treeView" child and Qt's translated texts, so dressFileDialog
    // must have chosen it.
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    auto* view = dialog.findChild<QTreeView*>("treeView");
    QVERIFY(view);
    QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    // The dialog's model reads the folder asynchronously, so the test waits until both entries are
    // listed.
    QTRY_COMPARE(model->rowCount(root), 2);
    QMap<QString, QStringList> rows;
    for (int row = 0; row < 2; ++row) {
        QStringList cells;
        for (int column = 0; column < 4; ++column) {
            cells << model->index(row, column, root).data().toString();
        }
        // Rows are keyed by their name cell, so the order the model lists them in does not matter.
        rows.insert(cells.front(), cells);
    }
    const QStringList file = rows.value("ssq_asc_2026_31_fields_tail.txt");
    QCOMPARE(file.value(1), QString("639 字节"));
    // The date column must read yyyy-MM-dd hh:mm, for example 2026-08-22 09:30.
    QVERIFY2(
        QRegularExpression("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}$").match(file.value(3)).hasMatch(),
        qPrintable(file.value(3)));
    QCOMPARE(rows.value("开奖文件夹").value(2), QString("文件夹"));
    QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QString("修改日期"));
    // Every cell shows whole: the columns are as wide as their longest text.
    QTRY_VERIFY(view->header()->sectionSize(0) > 0);
    for (int column = 1; column < 4; ++column) {
        for (const QStringList& cells : rows) {
            const int needed = view->fontMetrics().horizontalAdvance(cells.value(column));
            // The strict < leaves at least one pixel to spare in every column.
            QVERIFY2(needed < view->header()->sectionSize(column),
                     qPrintable(QStringLiteral("%1: %2 > %3")
                                    .arg(cells.value(column))
                                    .arg(needed)
                                    .arg(view->header()->sectionSize(column))));
        }
    }
    // The name column is checked against the long file name alone.
    const int nameNeeded =
        view->fontMetrics().horizontalAdvance(QString("ssq_asc_2026_31_fields_tail.txt"));
    QVERIFY(nameNeeded < view->header()->sectionSize(0));
    // Qt's own buttons are translated.
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QString("取消"));
    dialog.reject();
    std::filesystem::remove_all(folder);
}

void FitTest::messageBoxButtonsAreChinese() {
    QWidget parent;
    parent.show();
    DialogMessageSink sink;
    sink.setParentWindow(&parent);
    sink.show(
        Message{QStringLiteral("删除成功"), MessageIcon::Information, MessageButtons::OkCancel},
        {});
    QMessageBox* box = nullptr;
    // The box is looked for until it appears among parent's children. The assignment inside the
    // condition keeps the pointer once found.
    QTRY_VERIFY((box = parent.findChild<QMessageBox*>()) != nullptr);
    QCOMPARE(box->button(QMessageBox::Ok)->text(), QString("确定"));
    QCOMPARE(box->button(QMessageBox::Cancel)->text(), QString("取消"));
    // Room for the title beside the window manager's buttons.
    QVERIFY(box->sizeHint().width() >=
            box->fontMetrics().horizontalAdvance(box->windowTitle()) * 2);
    // The box is its own window, so clipped() checks its controls when it is passed as the top.
    QVERIFY(clipped(box).isEmpty());
    box->reject();
}

// QTEST_MAIN creates the application and runs the slots as tests.
QTEST_MAIN(FitTest)
#include "fit_test.moc"

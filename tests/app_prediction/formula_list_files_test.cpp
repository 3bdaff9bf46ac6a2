// The page side of list files: each row's kind goes out with its formula and comes back on the
// row, through a real GBK file.

#include "app/prediction/formula_list_files.h"

#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/prediction/result_list.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/temp_database.h"

using namespace strikeout;

class FormulaListFilesTest : public QObject {
    Q_OBJECT

private slots:
    void eachRowsKindIsWrittenAfterItsFormulaAndReadBackOntoItsRow();
};

namespace {

// PageServices keeps references to database, jobs and messages, so those members are declared
// before services. The list is parented to window, which is the parent the import and export calls
// are given.
struct Fixture {
    Fixture() : services{database, jobs, messages, {}} { setUpResultList(&list, Ball::Red); }
    // The body runs before any member is destroyed, so the runner is shut down while the list and
    // sink still exist.
    ~Fixture() { jobs.shutdown(); }

    // Adds the row first, then sets the kind and the tick mark on its index, the last row.
    void append(const std::vector<std::string>& cells, FormulaKind kind, bool checked) {
        appendResultRow(&list, cells);
        setRowKind(&list, list.rowCount() - 1, kind);
        setRowChecked(&list, list.rowCount() - 1, checked);
    }

    Database database;
    JobRunner jobs;
    testing::RecordingMessageSink messages;
    PageServices services;
    QWidget window;
    QTableWidget list{&window};
};

// Reads the file in binary mode, so the comparison sees the exact bytes, \r\n line ends included.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void FormulaListFilesTest::eachRowsKindIsWrittenAfterItsFormulaAndReadBackOntoItsRow() {
    const std::filesystem::path folder = testing::makeTempFolder();
    const QString file = QString::fromStdString((folder / "kinds.txt").string());
    Fixture from;
    // These two rows share their formula text and differ only in kind. Both are ticked, so both
    // are written.
    from.append({"蓝*2+3", "75", "4", "20", "0", "3"}, FormulaKind::Tail, true);
    from.append({"蓝*2+3", "81.81", "3", "9", "0", "2"}, FormulaKind::Number, true);
    // An unticked row is left out of the file: the expected bytes below hold three rows, not four.
    from.append({"红5", "18", "9", "2", "1", "0"}, FormulaKind::Pick, false);  // not ticked
    from.append({"红5", "20", "8", "2", "0", "1"}, FormulaKind::Pick, true);
    exportFormulaList(&from.window, &from.list, file, from.services);
    QTRY_VERIFY(!from.jobs.isBusy());
    // Each row is written as pipe-separated fields ending in "|\r\n". The tail and pick rows carry
    // extra text after the formula, while the number-kill row has none.
    QCOMPARE(fileBytes(folder / "kinds.txt"),  // 杀尾 C9 B1 CE B2, 定胆 B6 A8 B5 A8
             std::string("\xC0\xB6*2+3 \xC9\xB1\xCE\xB2|75|4|20|0|3|\r\n"
                         "\xC0\xB6*2+3|81.81|3|9|0|2|\r\n"
                         "\xBA\xEC"
                         "5 \xB6\xA8\xB5\xA8|20|8|2|0|1|\r\n"));

    // Into a list that holds 蓝*2+3 as a number kill: the tail kill of the same text is new.
    Fixture to;
    // The formula text matches the exported tail row, but the kind differs.
    to.append({"蓝*2+3"}, FormulaKind::Number, false);
    importFormulaList(&to.window, &to.list, file, to.services);
    QTRY_VERIFY(!to.jobs.isBusy());
    // One existing row plus two imported ones. The number-kill row from the file is skipped, so a
    // duplicate is judged by text and kind together.
    QCOMPARE(to.list.rowCount(), 3);
    QCOMPARE(cellText(&to.list, 1, 0), QString("蓝*2+3"));
    QCOMPARE(rowKind(&to.list, 1), FormulaKind::Tail);
    QCOMPARE(cellText(&to.list, 1, 1), QString("75"));
    QCOMPARE(cellText(&to.list, 2, 0), QString("红5"));
    QCOMPARE(rowKind(&to.list, 2), FormulaKind::Pick);
    QCOMPARE(rowKind(&to.list, 0), FormulaKind::Number);
    // Imported rows arrive unticked, even though they were ticked when exported.
    QVERIFY(!isRowChecked(&to.list, 1));
    QCOMPARE(to.messages.lastStatus(), QString("导入 2 条公式；跳过已在列表中的 1 条"));
    std::filesystem::remove_all(folder);
}

QTEST_MAIN(FormulaListFilesTest)
#include "formula_list_files_test.moc"

// Closing the program while a job runs: the job is asked to stop, the process ends within the
// bound, and the database file keeps what was committed and nothing more.

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include "core/db/formula_table.h"
#include "core/db/record_set.h"
#include "tests/support/temp_database.h"

using namespace strikeout;

// Each private slot runs as one test under QTEST_MAIN. Each test starts the close helper as a
// separate process on a temporary database, then opens that file again afterwards to check what
// the closing left in it.
class CloseTest : public QObject {
    Q_OBJECT

private slots:
    void closingDuringVerifyAllStopsItAndWritesNothing();
    void aJobThatNeverStopsEndsWithTheProcessAndItsTransactionIsRolledBack();
};

namespace {

// The bound handed to the helper on its command line. The first test requires the time from
// "closing" to the end of the process to stay under it. The second requires that time to land near
// it, because there the job never stops.
constexpr int kBoundMs = 2500;

// Reads the first row's column named "v" as text, so every query passed in must alias its result
// AS v. It returns "(none)" when the query fails to open or the value cannot be read, and that
// never equals the expected values.
std::string scalar(Database& db, const char* sql) {
    RecordSet rows(db);
    std::string value;
    if (!rows.open(sql) || !rows.readText("v", value)) {
        return "(none)";
    }
    return value;
}

struct Run {
    QByteArray out;
    int exitCode = -1;
    qint64 closingToEndMs = -1;  // from "closing" on stdout to the end of the process
};

// Starts the helper with mode, database path and bound. It reads stdout until "closing" appears or
// the process stops, then times how long the process takes to finish. If it takes over 60 s, the
// helper is killed and the run keeps exitCode -1 and closingToEndMs -1, which fail every check
// below.
Run runHelper(const char* mode, const std::string& db) {
    QProcess helper;
    helper.start(
        QStringLiteral(CLOSE_HELPER),
        {QString::fromLatin1(mode), QString::fromStdString(db), QString::number(kBoundMs)});
    Run run;
    if (!helper.waitForStarted()) {
        return run;
    }
    QElapsedTimer clock;
    // The clock starts only once "closing" has been seen, so the time measured covers the close
    // alone, not the load and start of the job.
    while (!run.out.contains("closing") && helper.state() == QProcess::Running) {
        helper.waitForReadyRead(100);
        run.out += helper.readAllStandardOutput();
    }
    clock.start();
    if (!helper.waitForFinished(60000)) {
        helper.kill();
        helper.waitForFinished();
        return run;
    }
    run.closingToEndMs = clock.elapsed();
    run.out += helper.readAllStandardOutput();
    // A crash counts as -1, so it can never pass for the expected exit code 3.
    run.exitCode = helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
    return run;
}

}  // namespace

void CloseTest::closingDuringVerifyAllStopsItAndWritesNothing() {
    testing::TempDatabase temp(testing::realHistory());
    std::vector<std::string> formulas;
    // 100000 formulas keep verify-all running long after the progress label first changes, so the
    // helper closes while the job is still busy.
    for (int i = 0; i < 100000; ++i) {
        formulas.push_back("红1*红2+" + std::to_string(i));
    }
    QCOMPARE(*insertNewFormulas(temp.db(), formulas), 100000);
    // The sum of the accuracy statistics before the run. If it is the same afterwards, the stopped
    // verification wrote no statistics.
    const std::string statisticsBefore = scalar(temp.db(), "SELECT total(准确率) AS v FROM gs");
    // Closed so that this process holds no connection to the file while the helper opens and
    // writes it.
    temp.db().close();

    const Run run = runHelper("verify", temp.path());
    QVERIFY2(run.out.contains("closing busy"), run.out.constData());
    QVERIFY2(run.out.contains("stopped in time"), run.out.constData());
    // The helper hands endJobs 3 whenever its event loop ended with 0, and returns what endJobs
    // gives back; 3 is expected here.
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.closingToEndMs < kBoundMs, qPrintable(QString::number(run.closingToEndMs)));

    Database db;
    QVERIFY(db.open(temp.path()));
    QCOMPARE(scalar(db, "SELECT integrity_check AS v FROM pragma_integrity_check"),
             std::string("ok"));
    QCOMPARE(scalar(db, "SELECT count(*) AS v FROM gs"), std::string("100000"));
    QCOMPARE(scalar(db, "SELECT total(准确率) AS v FROM gs"), statisticsBefore);
}

void CloseTest::aJobThatNeverStopsEndsWithTheProcessAndItsTransactionIsRolledBack() {
    testing::TempDatabase temp;
    QVERIFY(temp.db().execute("CREATE TABLE marks(x INTEGER)"));
    temp.db().close();

    // In stuck mode, the helper commits row 1, then opens a transaction, inserts row 2, and loops
    // without ever checking for a stop.
    const Run run = runHelper("stuck", temp.path());
    QVERIFY2(run.out.contains("closing busy"), run.out.constData());
    // The helper prints "stopped in time" only after endJobs returns. Its absence means the
    // process ended before endJobs came back.
    QVERIFY2(!run.out.contains("stopped in time"), run.out.constData());
    QCOMPARE(run.exitCode, 3);
    // The process should wait out nearly the whole bound (100 ms of tolerance below it) and end
    // within 1500 ms after it.
    QVERIFY2(run.closingToEndMs >= kBoundMs - 100 && run.closingToEndMs < kBoundMs + 1500,
             qPrintable(QString::number(run.closingToEndMs)));

    Database db;
    QVERIFY(db.open(temp.path()));
    QCOMPARE(scalar(db, "SELECT integrity_check AS v FROM pragma_integrity_check"),
             std::string("ok"));
    // Only the committed row 1 may remain. Row 2, inserted inside the open transaction, must be
    // gone after the process ended.
    QCOMPARE(scalar(db, "SELECT group_concat(x) AS v FROM marks"), std::string("1"));
}

QTEST_MAIN(CloseTest)
#include "close_test.moc"

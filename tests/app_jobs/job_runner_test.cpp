/*
 * Checks the job runner and its progress throttle. The first test shows that a job that throws is
 * reported through showJobFailures and that the queue then goes on. The next two show that
 * stopWithin cancels a job that polls its closing token, and reports false after its time runs out
 * when a job never polls. The last checks when ProgressThrottle::due says a report is due. Jobs
 * run on a thread other than the test's, since the test keeps going while a job loops. Shared
 * flags are therefore atomics, and each result is awaited with QTRY macros, which turn the event
 * loop.
 */
#include "app/jobs/job_runner.h"

#include <QElapsedTimer>
#include <QTest>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/jobs/job_failures.h"
#include "app/jobs/progress_throttle.h"
#include "core/db/record_set.h"
#include "core/db/transaction.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/temp_database.h"

using namespace strikeout;
using namespace std::chrono_literals;

class JobRunnerTest : public QObject {
    Q_OBJECT

private slots:
    void aJobThatThrowsIsReportedAndTheNextOneRuns();
    void closingStopsAJobThatChecksAndRollsItsTransactionBack();
    void closingGivesUpOnAJobThatDoesNotCheck();
    void progressGoesOutAtTheStartAtMostEvery50MsAndAtTheEnd();
};

namespace {

// The query must name its single result column "n". The text read back is parsed as a number. A
// failed open or read returns -1, which no test expects, so a failure shows up as a mismatch
// rather than a crash.
long long countRows(Database& db, const char* sql) {
    RecordSet rows(db);
    std::string count;
    if (!rows.open(sql) || !rows.readText("n", count)) {
        return -1;
    }
    return std::stoll(count);
}

}  // namespace

void JobRunnerTest::aJobThatThrowsIsReportedAndTheNextOneRuns() {
    testing::TempDatabase temp;
    Database& db = temp.db();
    QVERIFY(db.execute("CREATE TABLE marks(x INTEGER)"));
    JobRunner jobs;
    testing::RecordingMessageSink messages;
    showJobFailures(jobs, messages);
    QObject receiver;
    // Thrown halfway through a transaction: the rows written so far are rolled back.
    jobs.post(&receiver, [&db](JobContext&) {
        Transaction transaction(db);
        db.execute("INSERT INTO marks VALUES (1)");
        throw std::runtime_error("boom");
    });
    // Throwing a value that is not a std::exception gives the generic failure text compared below,
    // not a message taken from the exception.
    jobs.post(&receiver, [](JobContext&) { throw 42; });
    std::atomic<bool> ran{false};
    // The jobs run in the order they were posted. This job therefore runs after both failing ones,
    // and its count sees only the row it wrote itself.
    jobs.run<long long>(
        &receiver,
        [&db] {
            db.execute("INSERT INTO marks VALUES (2)");
            return countRows(db, "SELECT count(*) AS n FROM marks");
        },
        [&ran](long long rows) {
            // A failing QCOMPARE returns from the lambda before ran is set. The failure then also
            // shows as a timeout on the QTRY_VERIFY below.
            QCOMPARE(rows, 1LL);
            ran = true;
        });
    QTRY_VERIFY(ran.load());
    QTRY_VERIFY(!jobs.isBusy());
    // The two failures are reported in posting order, each wrapped by jobFailedText.
    QCOMPARE(messages.texts(), (QStringList{jobFailedText("boom"), jobFailedText("未知的异常")}));
    QCOMPARE(messages.shown[0].icon, MessageIcon::Error);
    // A sum of 2 means the row holding 1 left no trace after its job threw.
    QCOMPARE(countRows(db, "SELECT sum(x) AS n FROM marks"), 2LL);
}

void JobRunnerTest::closingStopsAJobThatChecksAndRollsItsTransactionBack() {
    testing::TempDatabase temp;
    QVERIFY(temp.db().execute("CREATE TABLE marks(x INTEGER)"));
    // The temp database's own connection is closed, so the file is written through the separate db
    // opened below. Reopening the file at the end then shows only what reached the disk.
    temp.db().close();
    Database db;
    QVERIFY(db.open(temp.path()));
    JobRunner jobs;
    QObject receiver;
    std::atomic<bool> inTransaction{false};
    jobs.post(&receiver, [&db, &inTransaction](JobContext& context) {
        // Written before the Transaction exists, so this row is not part of the rollback.
        db.execute("INSERT INTO marks VALUES (1)");  // committed
        Transaction transaction(db);
        // Each pass adds another uncommitted row and then sleeps 1 ms. Cancellation is therefore
        // seen within a few milliseconds of being requested.
        while (!context.closing().isCancelled()) {
            db.execute("INSERT INTO marks VALUES (2)");
            inTransaction = true;
            std::this_thread::sleep_for(1ms);
        }
    });
    jobs.post(&receiver, [&db](JobContext&) { db.execute("INSERT INTO marks VALUES (3)"); });
    // Waits until at least one uncommitted row exists; otherwise there would be nothing for the
    // rollback to undo.
    QTRY_VERIFY(inTransaction.load());
    QElapsedTimer clock;
    clock.start();
    // The allowed span is generous. The next line requires the stop to come well under a second,
    // because the job checks its token every millisecond or so.
    QVERIFY(jobs.stopWithin(2500ms));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    // The Transaction is destroyed when the job's loop ends, leaving no open transaction on this
    // connection.
    QVERIFY(!db.inTransaction());
    db.close();

    // The job queued behind it never ran; the file holds what was committed, and no more.
    Database reopened;
    QVERIFY(reopened.open(temp.path()));
    // One row with a sum of 1: neither the looped value 2 nor the queued job's value 3 was kept.
    QCOMPARE(countRows(reopened, "SELECT count(*) AS n FROM marks"), 1LL);
    QCOMPARE(countRows(reopened, "SELECT sum(x) AS n FROM marks"), 1LL);
}

void JobRunnerTest::closingGivesUpOnAJobThatDoesNotCheck() {
    // The runner is held on the heap so it can be destroyed explicitly, after the looping job has
    // been let go.
    auto runner = std::make_unique<JobRunner>();
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    QObject receiver;
    runner->post(&receiver, [&started, &release](JobContext&) {
        started = true;
        while (!release.load()) {
            std::this_thread::sleep_for(1ms);
        }
    });
    QTRY_VERIFY(started.load());
    QElapsedTimer clock;
    clock.start();
    // The job never looks at its closing token, so stopWithin gives up and reports false.
    QVERIFY(!runner->stopWithin(300ms));
    // 290 rather than 300 leaves room for timer granularity; the point is that the whole span was
    // waited out.
    QVERIFY(clock.elapsed() >= 290);
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    // The program would end here; the test lets the job go so the runner can be destroyed.
    release = true;
    runner.reset();
}

void JobRunnerTest::progressGoesOutAtTheStartAtMostEvery50MsAndAtTheEnd() {
    ProgressThrottle throttle;
    QElapsedTimer clock;
    clock.start();
    // The first report of a window is always due.
    QVERIFY(throttle.due(1, 1000));
    const bool second = throttle.due(2, 1000);
    // Only checked when the two calls came within 40 ms. On a slow machine the 50 ms window could
    // already have passed, and asserting would then fail wrongly.
    if (clock.elapsed() < 40) {
        QVERIFY(!second);
    }
    // The last report goes out however soon it follows, so the window ends on the true count.
    QVERIFY(throttle.due(1000, 1000));
    clock.restart();
    // The call without counts follows a final report at once, so it is not due yet.
    const bool after = throttle.due();
    if (clock.elapsed() < 40) {
        QVERIFY(!after);
    }
    // 60 ms is beyond the 50 ms interval, so the next call is due.
    QTest::qWait(60);
    QVERIFY(throttle.due());
}

QTEST_MAIN(JobRunnerTest)
#include "job_runner_test.moc"

// A stand-in for the desktop program's main, for the close tests: it starts the way main does,
// starts a long job, closes, and ends through the same endJobs. Prints "closing busy" (or
// "closing idle") when it closes, and "stopped in time" when the job stopped within the bound.
//   close_helper verify DB BOUND_MS   load the library on the formula page, verify all, close
//   close_helper stuck DB BOUND_MS    a job that never checks for the stop, inside a transaction

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "app/jobs/program_end.h"
#include "app/shell/database_start.h"
#include "app/shell/main_window.h"
#include "core/db/transaction.h"
#include "tests/support/recording_message_sink.h"

using namespace strikeout;

namespace {

// Polls `ready` on the UI thread until it holds, then runs `then`.
void whenReady(std::function<bool()> ready, std::function<void()> then) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ready, then] {
        if (ready()) {
            timer->stop();
            timer->deleteLater();
            then();
        }
    });
    timer->start(5);
}

void sayClosing(const JobRunner& jobs) {
    std::printf("closing %s\n", jobs.isBusy() ? "busy" : "idle");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    QApplication app(argc, argv);
    const std::string mode = argv[1];
    const std::chrono::milliseconds bound(std::stoi(argv[3]));
    Database database;
    JobRunner jobs;
    testing::RecordingMessageSink messages;
    PageServices services{database, jobs, messages, QString::fromLocal8Bit(argv[2])};
    if (!openSharedDatabase(services)) {
        return 2;
    }
    MainWindow window(services, [](const QUrl&) {});
    std::atomic<bool> started{false};

    if (mode == "verify") {
        auto* page = window.findChild<QWidget*>(QStringLiteral("窗口_公式管理"));
        auto* formulas = page->findChild<QComboBox*>(QStringLiteral("组合框_公式"));
        auto* verify = page->findChild<QPushButton*>(QStringLiteral("按钮_验证公式"));
        auto* progress = page->findChild<QLabel*>(QStringLiteral("标签1"));
        page->findChild<QPushButton*>(QStringLiteral("按钮_加载公式"))->click();
        // The pointers live in this block: the callbacks run later and keep copies.
        whenReady([verify] { return verify->isEnabled(); },
                  [formulas, verify, progress, &jobs, &window] {
                      formulas->setCurrentIndex(0);  // 全部
                      verify->click();
                      whenReady([progress] { return !progress->text().isEmpty(); },
                                [&jobs, &window] {
                                    sayClosing(jobs);
                                    window.close();
                                });
                  });
    } else if (mode == "stuck") {
        jobs.post(&window, [&database, &started](JobContext&) {
            database.execute("INSERT INTO marks VALUES (1)");  // committed
            Transaction transaction(database);
            database.execute("INSERT INTO marks VALUES (2)");
            started = true;
            while (true) {  // never looks at the stop request
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        whenReady([&started] { return started.load(); },
                  [&] {
                      sayClosing(jobs);
                      window.close();
                  });
    } else {
        return 2;
    }
    const int code = QApplication::exec();
    const int ended = endJobs(jobs, code == 0 ? 3 : code, bound);
    std::printf("stopped in time\n");
    std::fflush(stdout);
    return ended;
}

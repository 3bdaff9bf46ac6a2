// strikeout: the desktop program. Builds the services once and shows the main window.

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/jobs/dialog_message_sink.h"
#include "app/jobs/job_runner.h"
#include "app/shell/main_window.h"
#include "app/shell/program_files.h"
#include "app/shell/tab_icons.h"
#include "app/shell/ui_setup.h"
#include "core/common/version.h"

namespace {

bool haveDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("strikeout %s\n", strikeout::programVersion());
        return 0;
    }
    if (!haveDisplay()) {
        std::fprintf(stderr,
                     "strikeout: no display found (set DISPLAY, or run it under xvfb-run)\n");
        return 1;
    }
    QApplication app(argc, argv);
    strikeout::nameProgram();
    QApplication::setWindowIcon(strikeout::programIcon());
    strikeout::setUpChineseUi(app);

    strikeout::Database database;
    strikeout::JobRunner jobs;
    strikeout::DialogMessageSink messages;
    strikeout::PageServices services{database, jobs, messages, strikeout::databaseFilePath()};

    strikeout::MainWindow window(services, [](const QUrl& url) { QDesktopServices::openUrl(url); });
    messages.setParentWindow(&window);
    int code = QApplication::exec();
    if (jobs.isBusy()) {
        // Closing the window ends the program at once, even in the middle of a search or a
        // verify-all. Every change is committed when it is made; the unfinished job's open
        // transaction is rolled back by SQLite when the file is next opened.
        std::fflush(stdout);
        std::_Exit(code);
    }
    jobs.shutdown();
    return code;
}

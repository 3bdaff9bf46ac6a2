// strikeout: the desktop program, and its composition root. Opens the database, builds the
// services once, shows the main window, and on close stops the running job within a bound.

#include <QApplication>
#include <QDesktopServices>
#include <QSettings>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "app/jobs/dialog_message_sink.h"
#include "app/jobs/job_runner.h"
#include "app/jobs/program_end.h"
#include "app/shell/database_start.h"
#include "app/shell/game_choice.h"
#include "app/shell/main_window.h"
#include "app/shell/program_files.h"
#include "app/shell/startup_timing.h"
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
    const auto started = std::chrono::steady_clock::now();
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
    // The game chosen last (双色球 on a fresh start) opens, from its own default file.
    QSettings settings(strikeout::settingsFilePath(), QSettings::IniFormat);
    const strikeout::Game& game = strikeout::rememberedGame(settings);
    strikeout::PageServices services{database, jobs, messages, strikeout::databaseFilePath(game)};
    services.game = &game;
    // Opened before any page exists: the pages get an open database, or a closed one and the
    // user is told why once the window is there.
    const strikeout::Status opened = strikeout::openSharedDatabase(services);

    strikeout::MainWindow window(services, [](const QUrl& url) { QDesktopServices::openUrl(url); });
    window.fitScreen();
    window.setGameFiles(
        [](const strikeout::Game& chosen) { return strikeout::databaseFilePath(chosen); },
        [&settings](const strikeout::Game& chosen) { strikeout::rememberGame(settings, chosen); });
    messages.setParentWindow(&window);
    if (strikeout::startupTimingWanted()) {
        strikeout::timeStartup(window, jobs, started);
    }
    strikeout::reportUnopenedDatabase(services, opened, &window,
                                      [&window] { window.rereadDatabase(); });
    const int code = QApplication::exec();
    // Closing the window asks the running job to stop and waits a bounded time for it. Every
    // change is committed when it is made; a job cut short leaves its transaction rolled back.
    return strikeout::endJobs(jobs, code);
}

#pragma once
// Opt-in start-up timing. With STRIKEOUT_TIMING=1 the program writes to stderr
//   first paint after N ms (...)         the main window's first frame is drawn
//   start-up jobs done after N ms (...)  the pages' first database reads have reached the window
// each counted from the start of main, followed by the CPU time of the UI thread and of the
// whole process until then.

#include <QWidget>
#include <chrono>

#include "app/jobs/job_runner.h"

namespace strikeout {

bool startupTimingWanted();

// Watches `window` and `jobs` and writes the two lines once each. Call it before the event loop
// starts; `started` is taken first thing in main.
void timeStartup(QWidget& window, JobRunner& jobs, std::chrono::steady_clock::time_point started);

}  // namespace strikeout

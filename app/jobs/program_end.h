#pragma once
// How the desktop program ends once its window is closed: the running job is asked to stop
// (JobContext::closing) and given a bounded time to do so, so closing never hangs.

#include <chrono>

#include "app/jobs/job_runner.h"

namespace strikeout {

// How long a closing program waits for the running job.
inline constexpr std::chrono::milliseconds kCloseWait{2500};

// Stops `jobs` within `bound` and returns exitCode. When the job is still running after that,
// the process ends at once with exitCode, running no destructor: what the job committed stays,
// and its open transaction is rolled back by SQLite when the file is next opened.
int endJobs(JobRunner& jobs, int exitCode, std::chrono::milliseconds bound = kCloseWait);

}  // namespace strikeout

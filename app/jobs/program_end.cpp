#include "app/jobs/program_end.h"

#include <cstdio>
#include <cstdlib>

namespace strikeout {

int endJobs(JobRunner& jobs, int exitCode, std::chrono::milliseconds bound) {
    if (jobs.stopWithin(bound)) {
        return exitCode;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

}  // namespace strikeout

/*
 * Gives the bytes a large job may count on: MemAvailable from /proc/meminfo, or else the physical
 * memory from sysconf, capped by the soft address-space limit.
 */
#include "core/common/machine_memory.h"

#include <algorithm>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace strikeout {
namespace {

// MemAvailable of /proc/meminfo; 0 when it cannot be read.
std::uint64_t memAvailable() {
    std::ifstream in("/proc/meminfo");
    std::string name;
    std::uint64_t kilobytes = 0;
    std::string unit;
    // Each line reads as a name, a number and the rest (the unit); getline drops the rest so that
    // the next name starts on a new line.
    while (in >> name >> kilobytes) {
        std::getline(in, unit);
        if (name == "MemAvailable:") {
            return kilobytes * 1024;
        }
    }
    return 0;
}

}  // namespace

std::uint64_t availableMemoryBytes() {
    std::uint64_t bytes = memAvailable();
    if (bytes == 0) {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        // UINT64_MAX puts no bound when the system gives no size; the address-space limit may
        // still lower it.
        bytes = pages > 0 && pageSize > 0
                    ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize)
                    : UINT64_MAX;
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        bytes = std::min<std::uint64_t>(bytes, limit.rlim_cur);
    }
    return bytes;
}

}  // namespace strikeout

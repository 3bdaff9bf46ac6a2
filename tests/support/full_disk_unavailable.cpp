// Windows has no way to put a test's own write calls in front of the C library's (the POSIX
// build interposes them, full_disk.cpp): here FullDisk counts nothing and fails nothing, and the
// tests that arm it are left out of the Windows run by name (scripts/test-windows).

#include "tests/support/full_disk.h"

namespace strikeout::testing {

void FullDisk::arm(const std::string&, long long, int) {}

void FullDisk::disarm() {}

long long FullDisk::points() {
    return -1;
}

}  // namespace strikeout::testing

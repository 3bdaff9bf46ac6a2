#pragma once
// The calendar fields of a moment, in local time and in UTC: the thread-safe forms of
// localtime and gmtime, which each system spells its own way. Plain functions; any thread.

#include <ctime>

namespace strikeout {

inline std::tm localCalendar(std::time_t moment) {
    std::tm parts{};
#ifdef _WIN32
    localtime_s(&parts, &moment);
#else
    localtime_r(&moment, &parts);
#endif
    return parts;
}

inline std::tm utcCalendar(std::time_t moment) {
    std::tm parts{};
#ifdef _WIN32
    gmtime_s(&parts, &moment);
#else
    gmtime_r(&moment, &parts);
#endif
    return parts;
}

}  // namespace strikeout

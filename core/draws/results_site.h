#pragma once
// Where the draws come from: the results site and the address of its numbered list pages.

#include <string>
#include <string_view>

namespace strikeout {

// The results site that the desktop program reads; the CLI and tests may name another.
inline constexpr std::string_view kResultsSite = "http://kaijiang.zhcw.com";

// The address of list page `page` (1 is the newest draws) on the site at `site`.
inline std::string listPageAddress(std::string_view site, int page) {
    std::string address(site);
    while (!address.empty() && address.back() == '/') {
        address.pop_back();
    }
    return address + "/zhcw/html/ssq/list_" + std::to_string(page) + ".html";
}

}  // namespace strikeout

#include "core/draws/source_draw.h"

#include <algorithm>
#include <cstdio>

#include "core/common/number_text.h"

namespace strikeout {
namespace {

std::optional<int> smallNumber(std::string_view text) {
    if (text.empty() || text.size() > 2 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return static_cast<int>(*parseInteger(text));
}

std::array<int, 6> sortedReds(std::array<int, 6> reds) {
    std::sort(reds.begin(), reds.end());
    return reds;
}

std::string twoDigits(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

}  // namespace

std::optional<SourceDraw> makeSourceDraw(std::string issue, std::string date,
                                         const std::array<std::string_view, 6>& reds,
                                         std::string_view blue,
                                         const std::array<std::string_view, 6>* drawnOrder) {
    SourceDraw result;
    result.draw.issue = std::move(issue);
    result.draw.date = std::move(date);
    for (std::size_t k = 0; k < 6; ++k) {
        auto red = smallNumber(reds[k]);
        if (!red) {
            return std::nullopt;
        }
        result.draw.reds[k] = *red;
    }
    auto blueNumber = smallNumber(blue);
    if (!blueNumber) {
        return std::nullopt;
    }
    result.draw.blue = *blueNumber;
    result.draw.reds = sortedReds(result.draw.reds);
    if (drawnOrder) {
        std::array<int, 6> order{};
        for (std::size_t k = 0; k < 6; ++k) {
            auto red = smallNumber((*drawnOrder)[k]);
            if (!red) {
                return std::nullopt;
            }
            order[k] = *red;
        }
        if (sortedReds(order) != result.draw.reds) {
            return std::nullopt;
        }
        result.drawnOrder = order;
    }
    return result;
}

bool sameNumbers(const Draw& a, const Draw& b) {
    return a.issue == b.issue && a.date == b.date && a.blue == b.blue && a.blue2 == b.blue2 &&
           sortedReds(a.reds) == sortedReds(b.reds);
}

DrawConflicts takeConflicts(std::vector<SourceDraw>& draws) {
    std::map<std::string, std::vector<SourceDraw>> byIssue;
    for (const SourceDraw& draw : draws) {
        std::vector<SourceDraw>& variants = byIssue[draw.draw.issue];
        auto same = std::find_if(variants.begin(), variants.end(), [&draw](const SourceDraw& seen) {
            return sameNumbers(seen.draw, draw.draw);
        });
        if (same == variants.end()) {
            variants.push_back(draw);
        } else {
            if (same->drawnOrder != draw.drawnOrder) {
                same->drawnOrder.reset();  // two orders for one draw: neither is known
            }
            if (same->prizes != draw.prizes) {
                same->prizes.reset();  // two prize rows for one draw: neither is known
                same->refusedPrizes.clear();
            }
        }
    }
    DrawConflicts conflicts;
    std::vector<SourceDraw> kept;
    kept.reserve(draws.size());
    for (const SourceDraw& draw : draws) {
        auto found = byIssue.find(draw.draw.issue);
        if (found == byIssue.end()) {
            continue;  // taken already
        }
        if (found->second.size() == 1) {
            kept.push_back(std::move(found->second.front()));
        } else {
            conflicts.emplace(found->first, std::move(found->second));
        }
        byIssue.erase(found);
    }
    draws = std::move(kept);
    return conflicts;
}

std::vector<std::string> newIssuesInOrder(std::vector<std::string> issues,
                                          const std::string& newestStored) {
    std::erase_if(issues, [&](const std::string& issue) { return issue <= newestStored; });
    std::sort(issues.begin(), issues.end());
    issues.erase(std::unique(issues.begin(), issues.end()), issues.end());
    return issues;
}

std::optional<std::string> firstMissingIssue(const std::string& from,
                                             const std::vector<std::string>& issues) {
    // Issues of either game: the year's digits, then three digits counting its draws.
    auto number = [](const std::string& issue) -> std::optional<int> {
        if ((issue.size() != 7 && issue.size() != 5) ||
            !std::all_of(issue.begin(), issue.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        return std::stoi(issue);
    };
    std::optional<int> previous = from.empty() ? std::nullopt : number(from);
    for (const std::string& issue : issues) {
        const auto current = number(issue);
        if (!current) {
            return std::nullopt;
        }
        if (previous) {
            const int year = *previous / 1000;
            std::optional<int> missing;
            if (*current / 1000 == year) {
                if (*current > *previous + 1) {
                    missing = *previous + 1;
                }
            } else if (*current != (year + 1) * 1000 + 1) {
                missing = (year + 1) * 1000 + 1;
            }
            if (missing) {
                return issueText(*missing, issue.size());
            }
        }
        previous = current;
    }
    return std::nullopt;
}

PageDraw toPageDraw(const Draw& draw) {
    PageDraw page{draw.date, draw.issue, {}, twoDigits(draw.blue)};
    for (std::size_t k = 0; k < 6; ++k) {
        page.reds[k] = twoDigits(draw.reds[k]);
    }
    return page;
}

std::string_view trimAnswer(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    constexpr std::string_view kSpace = " \t\r\n";
    std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> splitFields(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t start = text.find_first_not_of(separators, at);
        if (start == std::string_view::npos) {
            break;
        }
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        fields.push_back(text.substr(start, end - start));
        at = end;
    }
    return fields;
}

}  // namespace strikeout

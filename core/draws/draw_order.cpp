#include "core/draws/draw_order.h"

#include <algorithm>
#include <optional>

#include "core/db/draw_check.h"

namespace strikeout {
namespace {

// The nearest entry of `dates` before `issue`.
std::optional<DatedIssue> nearestBefore(const IssueDates& dates, const std::string& issue) {
    auto at = dates.lower_bound(issue);
    if (at == dates.begin()) {
        return std::nullopt;
    }
    --at;
    return DatedIssue{at->first, at->second};
}

// The nearest entry of `dates` after `issue`.
std::optional<DatedIssue> nearestAfter(const IssueDates& dates, const std::string& issue) {
    auto at = dates.upper_bound(issue);
    if (at == dates.end()) {
        return std::nullopt;
    }
    return DatedIssue{at->first, at->second};
}

}  // namespace

std::vector<DateOrderRefusal> dateOrderRefusals(const IssueDates& stored,
                                                const std::vector<Draw>& written) {
    std::map<std::string, const Draw*> batch;  // oldest first
    for (const Draw& draw : written) {
        batch.emplace(draw.issue, &draw);
    }
    std::vector<DateOrderRefusal> kept;  // refused replacements, out of the batch for good
    for (;;) {
        // The stored draws no draw of the batch replaces stay whatever the batch holds.
        IssueDates staying;
        for (const auto& [issue, date] : stored) {
            if (!batch.contains(issue)) {
                staying.emplace(issue, date);
            }
        }
        IssueDates dates = stored;  // and, as the walk goes, the draws of the batch taken
        std::vector<DateOrderRefusal> refused;
        bool replacementRefused = false;
        for (const auto& [issue, draw] : batch) {
            if (auto why = dateOrderFault(*draw, nearestBefore(dates, issue),
                                          nearestAfter(staying, issue))) {
                refused.push_back({issue, std::move(*why)});
                if (stored.contains(issue)) {
                    kept.push_back(refused.back());
                    replacementRefused = true;
                }
            } else {
                dates[issue] = draw->date;
            }
        }
        if (!replacementRefused) {
            // Each refused replacement was judged once: by the walk that refused it.
            for (const DateOrderRefusal& refusal : kept) {
                if (std::none_of(refused.begin(), refused.end(), [&](const DateOrderRefusal& r) {
                        return r.issue == refusal.issue;
                    })) {
                    refused.push_back(refusal);
                }
            }
            std::sort(refused.begin(), refused.end(),
                      [](const DateOrderRefusal& a, const DateOrderRefusal& b) {
                          return a.issue < b.issue;
                      });
            return refused;
        }
        // The stored draw of a refused replacement stays: the batch is judged again against it.
        for (const DateOrderRefusal& refusal : kept) {
            batch.erase(refusal.issue);
        }
    }
}

}  // namespace strikeout

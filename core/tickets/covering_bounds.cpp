#include "core/tickets/covering_bounds.h"

#include <algorithm>

#include "core/common/game_rules.h"

namespace strikeout {
namespace {

constexpr std::string_view kLjcr = "La Jolla Covering Repository (ccrwest.org/cover.html)";
constexpr std::string_view kOeis =
    "OEIS A066010, covering numbers C(n,k,k-1) (CRC Handbook of Combinatorial Designs)";

// The best sizes known of C(v,6,t). A size for which only a range of the true minimum is known
// (C(11,6,5): 96 to 100) holds the size of the best covering found.
constexpr CoveringRecord kRecords[] = {
    {7, 5, 6, kOeis},    {8, 5, 12, kOeis},   {9, 5, 30, kOeis},    {10, 5, 50, kLjcr},
    {11, 5, 100, kOeis}, {12, 3, 15, kLjcr},  {12, 4, 41, kLjcr},   {12, 5, 132, kLjcr},
    {14, 5, 371, kLjcr}, {16, 3, 38, kLjcr},  {16, 4, 152, kLjcr},  {16, 5, 808, kLjcr},
    {20, 3, 71, kLjcr},  {20, 4, 382, kLjcr}, {20, 5, 2850, kLjcr},
};

}  // namespace

std::int64_t schonheimBound(int v, int k, int t) {
    std::int64_t bound = 1;
    for (int i = t - 1; i >= 0; --i) {
        // ceil((v - i) / (k - i) · bound), innermost first.
        const std::int64_t top = static_cast<std::int64_t>(v - i) * bound;
        bound = (top + (k - i) - 1) / (k - i);
    }
    return bound;
}

std::int64_t fewestWheelTickets(int v, int k, int m, int t) {
    if (m == t) {
        return schonheimBound(v, k, t);
    }
    std::int64_t held = 0;
    for (int inside = t; inside <= std::min(m, k); ++inside) {
        held += binomial(k, inside) * binomial(v - k, m - inside);
    }
    return std::max<std::int64_t>(1, (binomial(v, m) + held - 1) / std::max<std::int64_t>(1, held));
}

std::span<const CoveringRecord> coveringRecords() {
    return kRecords;
}

std::optional<std::int64_t> coveringRecord(int v, int t, int k) {
    if (k != kRecordTicketSize) {
        return std::nullopt;
    }
    const auto found = std::find_if(std::begin(kRecords), std::end(kRecords),
                                    [&](const CoveringRecord& r) { return r.v == v && r.t == t; });
    if (found == std::end(kRecords)) {
        return std::nullopt;
    }
    return found->size;
}

}  // namespace strikeout

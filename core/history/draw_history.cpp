#include "core/history/draw_history.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/common/number_text.h"
#include "core/db/draw_table.h"
#include "core/history/draw_statistics.h"

namespace strikeout {
namespace {

// Calls are 1..33, so a ball outside 0..255 can never match one; 0 keeps it that way.
std::uint8_t asByte(int ball) {
    return ball >= 0 && ball <= 255 ? static_cast<std::uint8_t>(ball) : 0;
}

}  // namespace

DrawHistory::DrawHistory(const std::vector<Draw>& newestFirst, const Game& game) : game_(&game) {
    const std::size_t n = newestFirst.size();
    constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
    const auto reds = static_cast<std::size_t>(game.redsDrawn);
    issues_.reserve(n);
    blue_.reserve(n);
    reds_.reserve(n);
    for (auto& column : columns_) {
        column.reserve(n);
    }
    for (const Draw& draw : newestFirst) {
        issues_.push_back(draw.issue);
        blue_.push_back(draw.blue);
        reds_.push_back(draw.reds);
        for (std::size_t k = 0; k < kMostRedsDrawn; ++k) {
            columns_[k].push_back(k < reds ? draw.reds[k] : kMissing);
        }
        columns_[draw_columns::kBlue].push_back(draw.blue);
        for (std::size_t k = 0; k < kMostRedsDrawn; ++k) {
            ballBytes_[k].push_back(k < reds ? asByte(draw.reds[k]) : 0);
        }
        ballBytes_[kFirstBackBall].push_back(asByte(draw.blue));
        ballBytes_[kFirstBackBall + 1].push_back(game.bluesDrawn > 1 ? asByte(draw.blue2) : 0);
        for (std::size_t k = 0; k < kBallPlaces; ++k) {
            tailBytes_[k].push_back(static_cast<std::uint8_t>(ballBytes_[k].back() % 10));
        }
        // 期号 in a formula is the issue's numeric value; an issue that is not a number reads as 0.
        columns_[draw_columns::kIssue].push_back(parseReal(draw.issue).value_or(0.0));
    }
    derived_.resize(static_cast<std::size_t>(draw_columns::kCount - kBallColumns) * n);
    for (std::size_t i = 0; i < n; ++i) {
        addDerivedColumns(newestFirst[i], i);
    }
    addWholeColumns();
    addLastYearColumns();
}

void DrawHistory::addLastYearColumns() {
    const std::size_t n = size();
    lastYear_.assign(n, kNoDraw);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& issue = issues_[i];
        const bool digits = !issue.empty() && std::all_of(issue.begin(), issue.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        if (!digits || issue.size() < 4 || issue.size() > 9) {
            continue;
        }
        long long number = 0;
        for (const char c : issue) {
            number = number * 10 + (c - '0');
        }
        if (number < 1000) {
            continue;  // year 0: no year before it
        }
        std::string before = std::to_string(number - 1000);
        before.insert(0, issue.size() - std::min(issue.size(), before.size()), '0');
        if (const auto at = indexOf(before)) {
            lastYear_[i] = *at;
        }
    }
    constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
    lastYearColumns_.assign(static_cast<std::size_t>(draw_columns::kCount) * n, kMissing);
    for (int c = 0; c < draw_columns::kCount; ++c) {
        const double* values = column(c);
        double* out = lastYearColumns_.data() + static_cast<std::size_t>(c) * n;
        for (std::size_t i = 0; i < n; ++i) {
            if (lastYear_[i] != kNoDraw) {
                out[i] = values[lastYear_[i]];
            }
        }
    }
}

void DrawHistory::addWholeColumns() {
    constexpr double kLimit = 2147483647.0;  // 2^31 - 1
    const std::size_t n = size();
    whole_.resize(static_cast<std::size_t>(draw_columns::kCount) * n);
    for (int c = 0; c < draw_columns::kCount; ++c) {
        const double* values = column(c);
        std::int32_t* out = whole_.data() + static_cast<std::size_t>(c) * n;
        WholeRange whole{true, 0, 0};
        for (std::size_t i = 0; i < n; ++i) {
            const double v = values[i];
            if (!(std::fabs(v) <= kLimit) || v != std::floor(v)) {
                whole.whole = false;
                break;
            }
            out[i] = static_cast<std::int32_t>(v);
            whole.least = i == 0 ? out[i] : std::min<std::int64_t>(whole.least, out[i]);
            whole.greatest = i == 0 ? out[i] : std::max<std::int64_t>(whole.greatest, out[i]);
        }
        wholeRanges_[static_cast<std::size_t>(c)] = whole;
    }
}

void DrawHistory::addDerivedColumns(const Draw& draw, std::size_t index) {
    namespace dc = draw_columns;
    constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
    auto put = [&](int column, double value) {
        derived_[static_cast<std::size_t>(column - kBallColumns) * size() + index] = value;
    };
    if (!draw.drawnOrder) {
        withoutDrawnOrder_.push_back(index);
    }
    const auto reds = static_cast<std::size_t>(game_->redsDrawn);
    for (std::size_t k = 0; k < kMostRedsDrawn; ++k) {
        put(dc::kDrawnOrder + static_cast<int>(k),
            draw.drawnOrder && k < reds ? (*draw.drawnOrder)[k] : kMissing);
    }
    put(dc::kBlue2, game_->bluesDrawn > 1 ? draw.blue2 : kMissing);
    const auto date = drawDate(draw.date);
    put(dc::kDay, date ? date->day : kMissing);
    put(dc::kMonth, date ? date->month : kMissing);
    put(dc::kYear, date ? date->year : kMissing);
    put(dc::kWeekday, date ? date->weekday : kMissing);
    const RedStatistics statistics =
        redStatistics(std::span<const int>(draw.reds.data(), reds), game_->bigFrom);
    put(dc::kSum, statistics.sum);
    put(dc::kSpan, statistics.span);
    put(dc::kAc, statistics.ac);
    put(dc::kPrimes, statistics.primes);
    put(dc::kOdds, statistics.odds);
    put(dc::kBigs, statistics.bigs);
    put(dc::kTailSum, statistics.tailSum);
    put(dc::kConsecutive, statistics.consecutive);
}

std::array<int, kMostRedsDrawn> DrawHistory::reds(std::size_t i) const {
    return reds_[i];
}

std::optional<std::size_t> DrawHistory::indexAtOrBefore(std::string_view issue) const {
    // Newest first means issues descend in text order.
    const auto found =
        std::partition_point(issues_.begin(), issues_.end(),
                             [&](const std::string& candidate) { return candidate > issue; });
    if (found == issues_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - issues_.begin());
}

std::optional<std::size_t> DrawHistory::indexOf(std::string_view issue) const {
    const auto at = indexAtOrBefore(issue);
    if (!at || issues_[*at] != issue) {
        return std::nullopt;
    }
    return at;
}

Result<DrawHistoryPtr> loadDrawHistory(Database& db) {
    auto draws = readDraws(db, std::nullopt);
    if (!draws) {
        return Error{draws.error()};
    }
    return DrawHistoryPtr(std::make_shared<const DrawHistory>(*draws, db.game()));
}

Result<DrawHistoryPtr> DrawHistoryCache::get(Database& db) {
    std::lock_guard lock(mutex_);
    const std::uint64_t version = db.drawsVersion();
    if (!history_ || database_ != &db || version_ != version) {
        auto loaded = loadDrawHistory(db);
        if (!loaded) {
            history_.reset();
            return loaded;
        }
        history_ = std::move(*loaded);
        version_ = version;
        database_ = &db;
    }
    return history_;
}

}  // namespace strikeout

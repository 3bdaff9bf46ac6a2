#pragma once
// DrawHistory: every draw of openorder held column by column, newest first, for evaluation.
// Immutable once built; share it between threads through DrawHistoryPtr.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/database.h"
#include "core/db/draw.h"

namespace strikeout {

class DrawHistory {
public:
    // draws newest first (as readDraws gives them).
    explicit DrawHistory(const std::vector<Draw>& newestFirst);

    std::size_t size() const { return issues_.size(); }
    const std::string& issue(std::size_t i) const { return issues_[i]; }
    std::array<int, 6> reds(std::size_t i) const;
    int blue(std::size_t i) const { return blue_[i]; }

    // Column access for the evaluator: ball 0..5 are 红1..红6, 6 is 蓝, 7 is 期号 as a number.
    // The same balls as bytes (0..5 红1..红6, 6 蓝), for judging calls a column at a time.
    const std::vector<std::uint8_t>& ballBytes(int ball) const {
        return ballBytes_[static_cast<std::size_t>(ball)];
    }

    const std::vector<double>& column(int ball) const {
        return columns_[static_cast<std::size_t>(ball)];
    }

    // Index of the first (newest) draw whose issue is <= `issue` in text order; nullopt if none.
    std::optional<std::size_t> indexAtOrBefore(std::string_view issue) const;
    // Index of the draw with exactly this issue.
    std::optional<std::size_t> indexOf(std::string_view issue) const;

private:
    std::vector<std::string> issues_;
    std::vector<int> blue_;
    std::vector<std::array<int, 6>> reds_;
    std::array<std::vector<double>, 8> columns_;
    std::array<std::vector<std::uint8_t>, 7> ballBytes_;
};

using DrawHistoryPtr = std::shared_ptr<const DrawHistory>;

// Reads openorder into a DrawHistory.
DrawHistoryPtr loadDrawHistory(Database& db);

// Keeps the last DrawHistory and reads it again only when openorder has changed
// (Database::drawsVersion). Thread-safe.
class DrawHistoryCache {
public:
    DrawHistoryPtr get(Database& db);

private:
    std::mutex mutex_;
    DrawHistoryPtr history_;
    std::uint64_t version_ = 0;
    const Database* database_ = nullptr;
};

}  // namespace strikeout

#include "tests/support/temp_database.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/db/draw_table.h"
#include "core/db/history_csv.h"

namespace strikeout::testing {

std::filesystem::path makeTempFolder() {
#ifdef _WIN32
    // No mkdtemp: a new name is tried until one is free.
    static std::atomic<unsigned> serial{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() /
            ("strikeout-" + std::to_string(stamp & 0xffffff) + "-" + std::to_string(serial++));
        std::error_code ec;
        if (std::filesystem::create_directory(folder, ec)) {
            return folder;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "strikeout-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    return pattern;
#endif
}

std::string fileContents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TempDatabase::TempDatabase(const std::vector<Draw>& draws, const Game& game)
    : folder_(makeTempFolder()) {
    if (auto made = db_.create(path(), game); !made) {
        throw std::runtime_error(made.error());
    }
    std::vector<Draw> oldestFirst(draws.rbegin(), draws.rend());
    if (auto inserted = insertDraws(db_, oldestFirst); !inserted) {
        throw std::runtime_error(inserted.error());
    }
}

TempDatabase::~TempDatabase() {
    db_.close();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

std::vector<Draw> sampleDraws(int count, int firstIssue) {
    std::vector<Draw> draws;
    for (int i = count - 1; i >= 0; --i) {
        Draw draw;
        draw.issue = std::to_string(firstIssue + i);
        draw.date = "2020-01-01";
        for (int k = 0; k < 6; ++k) {
            draw.reds[static_cast<std::size_t>(k)] = (i * 5 + k * 6) % 33 + 1;
        }
        draw.blue = i % 16 + 1;
        draws.push_back(draw);
    }
    return draws;
}

std::vector<Draw> realHistory() {
    auto draws = readHistoryCsv(STRIKEOUT_DATA "/ssq_history.csv");
    if (!draws) {
        throw std::runtime_error(draws.error());
    }
    return *draws;
}

std::vector<Draw> realDaletouHistory() {
    auto draws = readHistoryCsv(STRIKEOUT_DATA "/dlt_history.csv", kDaletou);
    if (!draws) {
        throw std::runtime_error(draws.error());
    }
    // The file lists the oldest draw first.
    std::reverse(draws->begin(), draws->end());
    return *draws;
}

std::vector<Draw> realHistoryWithDrawnOrder() {
    std::vector<Draw> draws = realHistory();
    auto ordered = readHistoryCsv(STRIKEOUT_DATA "/ssq_history_drawn_order.csv");
    if (!ordered) {
        throw std::runtime_error(ordered.error());
    }
    if (auto attached = attachDrawnOrder(draws, *ordered); !attached) {
        throw std::runtime_error(attached.error());
    }
    return draws;
}

}  // namespace strikeout::testing

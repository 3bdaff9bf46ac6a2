#pragma once
// What the real 大乐透 answers in tests/fixtures/dlt say each draw paid, read here for the tests
// alone: the official draw list (100 draws 25140–26089, with the pool before each draw) and the
// reduced per-draw records of 26090–26115. Each grade row becomes a DrawPrizes grade by its name
// in the rule in force; the 派奖 rows of a promotion are left out.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/common/game_rules.h"
#include "core/db/history_csv.h"
#include "core/db/prize_table.h"

namespace strikeout::testing {

struct RealDaletouDraw {
    std::string issue;
    std::string numbers;                     // "03 07 12 14 26 05 11"
    DrawPrizes prizes;                       // grades and 追加 as given
    std::optional<std::int64_t> poolBefore;  // 元, as the answer gives it (the official list)
};

inline nlohmann::json jsonFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

// "1,260" → 1260; "813,207,389.58" → 813207390 (to the nearest 元); "---", "-1": none.
inline std::optional<std::int64_t> moneyOf(const std::string& text) {
    if (text.empty() || text == "---" || text == "-1") {
        return std::nullopt;
    }
    std::string plain;
    for (char c : text) {
        if (c != ',') {
            plain += c;
        }
    }
    return static_cast<std::int64_t>(std::stod(plain) + 0.5);
}

// The draw's rows, by grade name: "一等奖", "一等奖(追加)" or "一等奖追加", "二等奖", ….
inline DrawPrizes prizesOf(const std::string& issue, const nlohmann::json& rows) {
    DrawPrizes prizes;
    prizes.issue = issue;
    prizes.source = "sporttery";
    const PrizeRule* rule = prizeRuleAt(kDaletou, issue);
    if (rule == nullptr) {
        throw std::runtime_error(issue + ": no rule");
    }
    for (const auto& row : rows) {
        std::string name = row.at("prizeLevel").get<std::string>();
        if (name.find("派奖") != std::string::npos) {
            continue;
        }
        bool addOn = false;
        for (const std::string mark : {"(追加)", "追加"}) {
            if (const auto at = name.find(mark); at != std::string::npos) {
                name.erase(at);
                addOn = true;
            }
        }
        int grade = 0;
        for (int g = 1; g <= rule->grades; ++g) {
            grade = rule->gradeNames[static_cast<std::size_t>(g - 1)] == name ? g : grade;
        }
        if (grade == 0 || (addOn && grade > 2)) {
            throw std::runtime_error(issue + ": a row the rule has not: " + name);
        }
        GradePrize& prize = addOn ? prizes.addOn[static_cast<std::size_t>(grade - 1)]
                                  : prizes.grades[static_cast<std::size_t>(grade - 1)];
        prize.count = moneyOf(row.at("stakeCount").get<std::string>());
        const std::string amount = row.at("stakeAmountFormat").get<std::string>();
        // Nobody won it: "---" (-1) in the official list, 0 in the reduced records.
        prize.amount = prize.count == 0 ? std::nullopt : moneyOf(amount);
    }
    return prizes;
}

// Every draw of the two answers, oldest first.
inline std::vector<RealDaletouDraw> realDaletouDraws() {
    std::vector<RealDaletouDraw> draws;
    const auto page = jsonFile(STRIKEOUT_FIXTURES "/dlt/sporttery/getHistoryPageListV1_page1.json");
    for (const auto& item : page.at("value").at("list")) {
        const std::string issue = item.at("lotteryDrawNum");
        RealDaletouDraw draw{issue, item.at("lotteryDrawResult"),
                             prizesOf(issue, item.at("prizeLevelList")),
                             moneyOf(item.at("poolBalance").get<std::string>())};
        draw.prizes.sales = moneyOf(item.at("totalSaleAmount").get<std::string>());
        draw.prizes.pool = moneyOf(item.at("poolBalanceAfterdraw").get<std::string>());
        draws.insert(draws.begin(), std::move(draw));
    }
    for (int issue = 26090; issue <= 26115; ++issue) {
        const auto item =
            jsonFile(STRIKEOUT_FIXTURES "/dlt/shanghai/kj_" + std::to_string(issue) + ".json");
        draws.push_back({item.at("lotteryDrawNum"), item.at("lotteryDrawResult"),
                         prizesOf(item.at("lotteryDrawNum"), item.at("prizeLevelList")),
                         std::nullopt});
    }
    return draws;
}

// The bundled 大乐透 history, and the sales and pool after each draw it gives.
inline std::vector<Draw> daletouHistory(std::vector<DrawPrizes>* money = nullptr) {
    return readHistoryCsv(STRIKEOUT_DATA "/dlt_history.csv", kDaletou, money).value();
}

// Draws 26085–26088 of the bundled history, newest first, with the real prizes of the answers:
// 26086–26088 pay by them (26086 at the rich tier), 26085 gives their first pool before.
struct RealDaletouRun {
    std::map<std::string, DrawPrizes> prizes;
    std::vector<Draw> draws;
};
inline RealDaletouRun realDaletouRun() {
    RealDaletouRun run;
    const auto history = daletouHistory();
    for (const auto& real : realDaletouDraws()) {
        run.prizes[real.issue] = real.prizes;
    }
    for (const char* issue : {"26088", "26087", "26086", "26085"}) {
        run.draws.push_back(*std::find_if(history.begin(), history.end(),
                                          [&](const Draw& d) { return d.issue == issue; }));
    }
    return run;
}

}  // namespace strikeout::testing

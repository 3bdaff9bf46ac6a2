#include "core/analysis/strategy_report.h"

#include <cstdio>

#include "core/common/formula_kind.h"
#include "core/common/json_text.h"
#include "core/common/number_text.h"
#include "core/tickets/guarantee.h"
#include "core/tickets/red_filter.h"

namespace strikeout {
namespace {

bool keysAreNumbers(const StrategyResult& result) {
    return result.ball == Ball::Red || result.blueMode == BlueMode::SingleNumber ||
           !result.blueMode;
}

std::string keysJson(const StrategyResult& result, const std::vector<int>& keys) {
    std::string json = "[";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string text = namedText(result.ball, result.blueMode, keys[i]);
        json += (i == 0 ? "" : ", ") + (keysAreNumbers(result) ? text : jsonString(text));
    }
    return json + "]";
}

std::string numbersJson(const std::vector<int>& numbers) {
    std::string json = "[";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        json += (i == 0 ? "" : ", ") + integerText(numbers[i]);
    }
    return json + "]";
}

std::string keysText(const StrategyResult& result, const std::vector<int>& keys) {
    std::string text;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        text += (i == 0 ? "" : ",") + namedText(result.ball, result.blueMode, keys[i]);
    }
    return text.empty() ? "-" : text;
}

std::string tailsText(const std::vector<int>& tails) {
    std::string text;
    for (std::size_t i = 0; i < tails.size(); ++i) {
        text += (i == 0 ? "" : ",") + integerText(tails[i]);
    }
    return text.empty() ? "-" : text;
}

std::string optionalJson(const std::optional<double>& value) {
    return value ? realText(*value) : "null";
}

std::string twoDecimals(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

// The words of a kind's report: kills name what they killed and the wrong kills, picks what
// they picked and the picks that came.
struct ReportWords {
    const char* named;
    const char* drawn;
    const char* expected;
    const char* accuracy;
    const char* namedLabel;
    const char* drawnLabel;
    const char* expectedLabel;
};

ReportWords wordsOf(FormulaKind kind) {
    if (kind == FormulaKind::Pick) {
        return {"picked", "came", "expected_came", "pick_accuracy", "选 ", "选中 ", "随机选中 "};
    }
    return {"killed", "wrong", "expected_wrong", "kill_accuracy", "杀 ", "错杀 ", "随机错杀 "};
}

std::string gradesJson(const MoneyReplay& replay) {
    std::string json = "[";
    for (int g = 1; g <= replay.grades; ++g) {
        json += std::string(g == 1 ? "" : ", ") + "{\"grade\": " + integerText(g) +
                ", \"wins\": " + integerText(replay.winsOf(g)) +
                ", \"expected_wins\": " + realText(replay.expectedWinsOf(g)) + "}";
    }
    return json + "]";
}

// The money fields every "money" object holds.
std::string moneyFields(const MoneyReplay& replay) {
    return "\"tickets\": " + integerText(replay.tickets) +
           ", \"cost\": " + integerText(replay.cost) + ", \"won\": " + integerText(replay.won) +
           ", \"unknown_amounts\": " + integerText(replay.unknownAmounts) +
           ", \"expected_by_chance\": " + realText(replay.expectedByChance) +
           ", \"grades\": " + gradesJson(replay);
}

std::string targetMoneyJson(const TargetMoney& target) {
    return ", \"money\": {\"reds\": " + numbersJson(target.reds) +
           ", \"blues\": " + numbersJson(target.blues) + ", " + moneyFields(target.money) + "}";
}

// A game with 追加 adds whether the tickets were bought with it and the targets whose fixed
// grades' pool tier is unknown.
std::string addOnJson(const StrategyMoney& money) {
    if (money.game->addOnPrice == 0) {
        return {};
    }
    return std::string(", \"add_on\": ") + (money.total.addOn ? "true" : "false") +
           ", \"draws_tier_unknown\": " + integerText(money.total.drawsTierUnknown);
}

std::string totalMoneyJson(const StrategyMoney& money) {
    std::string wheels = "[";
    for (std::size_t i = 0; i < money.wheels.size(); ++i) {
        const WheelUsed& w = money.wheels[i];
        wheels += std::string(i == 0 ? "" : ", ") + "{\"numbers\": " + integerText(w.numbers) +
                  ", \"guarantee\": " + jsonString(guaranteeText(w.guarantee)) +
                  ", \"size\": " + integerText(w.size) + ", \"cases\": " + integerText(w.cases) +
                  ", \"verified\": true}";
    }
    wheels += "]";
    std::string filters = "[";
    for (std::size_t i = 0; i < money.rule.filters.size(); ++i) {
        filters += (i == 0 ? "" : ", ") + jsonString(redFilterText(money.rule.filters[i]));
    }
    filters += "]";
    return ", \"money\": {\"rule\": " + jsonString(ticketRuleText(money.rule)) +
           ", \"filters\": " + filters +
           ", \"max_tickets\": " + integerText(money.rule.maxTickets) + ", " +
           moneyFields(money.total) + ", \"bought_nothing\": " + integerText(money.boughtNothing) +
           ", \"draws_without_prizes\": " + integerText(money.total.drawsWithoutPrizes) +
           addOnJson(money) + ", \"wheels\": " + wheels +
           ", \"verdict\": " + jsonString(money.verdict) + ", \"band\": [" +
           integerText(money.band.low) + ", " + integerText(money.band.high) +
           "], \"p_value\": " + realText(money.band.atLeastWon) +
           ", \"band_runs\": " + integerText(money.band.runs) + ", \"band_model\": \"" +
           chanceBandModel(money.band) +
           "\", \"band_verdict\": " + jsonString(chanceBandText(money.band)) + "}";
}

}  // namespace

std::string strategyJson(const StrategyResult& result, const StrategyMoney* money) {
    const ReportWords words = wordsOf(result.kind);
    const bool byTail = result.kind == FormulaKind::Tail;
    const bool picks = result.kind == FormulaKind::Pick;
    std::string json =
        "{\"kind\": " + jsonString(std::string(kindWord(result.kind))) + ", \"targets\": [";
    for (std::size_t i = 0; i < result.targets.size(); ++i) {
        const StrategyTarget& t = result.targets[i];
        json += std::string(i == 0 ? "\n  " : ",\n  ") + "{\"issue\": " + jsonString(t.issue) +
                ", \"candidates\": " + integerText(t.candidates) +
                ", \"passed\": " + integerText(t.passed) +
                (byTail ? ", \"tails\": " + numbersJson(t.tails) : std::string()) + ", \"" +
                words.named + "\": " + keysJson(result, t.named) + ", \"" + words.drawn +
                "\": " + keysJson(result, t.drawn) + ", \"" + words.expected +
                "\": " + realText(t.expectedDrawn) +
                (money != nullptr ? targetMoneyJson(money->targets[i]) : std::string()) + "}";
    }
    const StrategySummary& s = result.summary;
    json += std::string(result.targets.empty() ? "" : "\n") + "], \"summary\": {" +
            "\"targets\": " + integerText(s.targets) + ", \"skipped\": " + integerText(s.skipped) +
            (byTail ? ", \"tails\": " + integerText(s.tails) : std::string()) + ", \"" +
            words.named + "\": " + integerText(s.named) + ", \"" + words.drawn +
            "\": " + integerText(s.drawn) + ", \"" + words.expected +
            "\": " + realText(s.expectedDrawn) + ", \"" + words.accuracy +
            "\": " + optionalJson(s.accuracy) +
            ", \"chance_accuracy\": " + optionalJson(s.chanceAccuracy);
    if (picks) {
        // The chance of so many picks coming or more; the share of targets where one came.
        json += ", \"p_value\": " + realText(s.pMore) +
                ", \"any_came\": " + realText(100 - s.noneDrawn) +
                ", \"any_came_chance\": " + realText(100 - s.noneDrawnChance);
    } else {
        json += ", \"p_value\": " + realText(s.pFewer) +
                ", \"all_survived\": " + realText(s.noneDrawn) +
                ", \"all_survived_chance\": " + realText(s.noneDrawnChance);
    }
    return json + ", \"verdict\": " + jsonString(s.verdict) +
           (money != nullptr ? totalMoneyJson(*money) : std::string()) + "}}\n";
}

std::string strategyLines(const StrategyResult& result, const StrategyMoney* money) {
    const ReportWords words = wordsOf(result.kind);
    std::string text;
    for (std::size_t i = 0; i < result.targets.size(); ++i) {
        const StrategyTarget& t = result.targets[i];
        text +=
            t.issue + "\t候选 " + integerText(t.candidates) + "\t通过 " + integerText(t.passed) +
            (result.kind == FormulaKind::Tail ? "\t杀尾 " + tailsText(t.tails) : std::string()) +
            "\t" + words.namedLabel + keysText(result, t.named) + "\t" + words.drawnLabel +
            keysText(result, t.drawn) + "\t" + words.expectedLabel + twoDecimals(t.expectedDrawn);
        if (money != nullptr) {
            const MoneyReplay& m = money->targets[i].money;
            text += "\t买 " + integerText(m.tickets) + " 注\t中奖 " + integerText(m.won) + " 元";
        }
        text += "\n";
    }
    text += result.summary.verdict + "\n";
    if (money != nullptr) {
        text += money->verdict + "\n" + chanceBandText(money->band) + "\n";
    }
    return text;
}

}  // namespace strikeout

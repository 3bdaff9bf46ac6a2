#include "core/mining/shard_file.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "core/common/formula_kind.h"
#include "core/common/json_text.h"
#include "core/common/number_text.h"
#include "core/formula/parser.h"
#include "core/prediction/page_choices.h"

namespace strikeout {
namespace {

constexpr int kFormatVersion = 1;

// Every digit a double needs to read back as itself.
std::string exactReal(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

std::string hex64(std::uint64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%016" PRIx64, value);
    return buffer;
}

// Whether `text` is as hex64 writes a value: sixteen lower-case hex digits.
bool isHex64(const std::string& text) {
    return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string field(std::string_view name, const std::string& value) {
    std::string text = jsonString(name);
    text += ": ";
    text += value;
    return text;
}

// Members read from one JSON object. The first member missing, of the wrong type or out of
// range is remembered; the reads after it give defaults.
class Reader {
public:
    explicit Reader(const nlohmann::json& object) : object_(object) {}

    template <typename T>
    T get(const char* name) {
        const nlohmann::json* value = member(name);
        if (value == nullptr) {
            return T{};
        }
        try {
            return value->get<T>();
        } catch (const nlohmann::json::exception&) {
            fail(name);
            return T{};
        }
    }

    // A whole number in [least, most], its range checked before it is converted.
    template <typename T = long long>
    T whole(const char* name, long long least, long long most) {
        const nlohmann::json* value = member(name);
        if (value == nullptr) {
            return T{};
        }
        if (!value->is_number_integer()) {
            fail(name);
            return T{};
        }
        // Compared as written: a number above every long long is out of range, not wrapped.
        bool inRange = false;
        if (value->is_number_unsigned()) {
            const auto read = value->get<std::uint64_t>();
            inRange = most >= 0 && read <= static_cast<std::uint64_t>(most) &&
                      static_cast<long long>(read) >= least;
        } else {
            const auto read = value->get<std::int64_t>();
            inRange = read >= least && read <= most;
        }
        if (!inRange) {
            fail(name, " 超出范围");
            return T{};
        }
        return static_cast<T>(value->get<std::int64_t>());
    }

    // A finite real in [least, most].
    double real(const char* name, double least, double most) {
        const nlohmann::json* value = member(name);
        if (value == nullptr) {
            return 0;
        }
        if (!value->is_number()) {
            fail(name);
            return 0;
        }
        const double read = value->get<double>();
        if (!(read >= least && read <= most)) {
            fail(name, " 超出范围");
            return 0;
        }
        return read;
    }

    // What is wrong, naming the member; empty when every read succeeded.
    const std::string& problem() const { return problem_; }

private:
    const nlohmann::json* member(const char* name) {
        if (!object_.is_object() || !object_.contains(name)) {
            fail(name);
            return nullptr;
        }
        return problem_.empty() ? &object_.at(name) : nullptr;
    }

    void fail(const char* name, const char* what = nullptr) {
        if (problem_.empty()) {
            problem_ =
                what == nullptr ? std::string("缺少或读不懂 ") + name : name + std::string(what);
        }
    }

    const nlohmann::json& object_;
    std::string problem_;
};

}  // namespace

std::string shardJson(const MiningShard& shard) {
    const MiningSettings& s = shard.settings;
    // Appended piece by piece: GCC 12 misreads a literal put before a string in Release builds.
    std::string json = "{";
    auto member = [&json](const char* separator, std::string_view name, const std::string& value) {
        json += separator;
        json += field(name, value);
    };
    member("", "mining_shard", integerText(kFormatVersion));
    member(", ", "part", integerText(shard.part));
    member(", ", "parts", integerText(shard.parts));
    member(", ", "from", integerText(shard.from));
    member(", ", "to", integerText(shard.to));
    json += ",\n \"settings\": {";
    member("", "page", jsonString(s.rule.ball == Ball::Red ? "red" : "blue"));
    member(", ", "mode", jsonString(textOf(kBlueModeChoices, s.rule.blueMode)));
    member(", ", "kind", jsonString(kindWord(s.rule.kind)));
    member(", ", "leaves", integerText(s.leaves));
    member(", ", "count", integerText(s.count));
    member(", ", "seed", jsonString(std::to_string(s.seed)));
    member(", ", "holdout", integerText(s.holdout));
    member(", ", "top", integerText(s.top));
    member(", ", "rank", jsonString(miningRankWord(s.rank)));
    json += ", \"names\": [";
    for (std::size_t i = 0; i < s.names.size(); ++i) {
        json += i == 0 ? "" : ", ";
        json += jsonString(s.names[i]);
    }
    json += "]},\n \"history\": {";
    member("", "game", jsonString(shard.history.game->word));
    member(", ", "draws", integerText(shard.history.draws));
    member(", ", "newest_issue", jsonString(shard.history.newestIssue));
    member(", ", "digest", jsonString(shard.history.digest));
    json += "},\n ";
    member("", "planned", integerText(shard.planned));
    member(", ", "exhaustive", shard.exhaustive ? "true" : "false");
    member(", ", "generated", integerText(shard.generated));
    member(", ", "rejected", integerText(shard.rejected));
    member(", ", "distinct", integerText(shard.distinct));
    member(", ", "merged", integerText(shard.merged));
    member(", ", "train_draws", integerText(shard.trainDraws));
    member(", ", "trained_through", jsonString(shard.trainedThrough));
    json += ",\n \"kept\": [";
    for (std::size_t i = 0; i < shard.kept.size(); ++i) {
        const ShardFormula& k = shard.kept[i];
        const RunStatistics& t = k.outcome.statistics;
        json += i == 0 ? "\n  {" : ",\n  {";
        member("", "formula", jsonString(k.formula));
        member(", ", "generated_at", integerText(k.generatedAt));
        member(", ", "first", integerText(k.first));
        member(", ", "behaviour", jsonString(hex64(k.behaviour)));
        member(", ", "calls", integerText(k.outcome.judged));
        member(", ", "wrong", integerText(k.outcome.wrong));
        member(", ", "broad", integerText(k.outcome.broad));
        member(", ", "accuracy", exactReal(t.accuracy));
        member(", ", "longest_wrong", integerText(t.longestWrong));
        member(", ", "longest_right", integerText(t.longestRight));
        member(", ", "current_wrong", integerText(t.currentWrong));
        member(", ", "current_right", integerText(t.currentRight));
        json += "}";
    }
    json += shard.kept.empty() ? "]}\n" : "\n ]}\n";
    return json;
}

Result<MiningShard> parseShard(std::string_view text) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return Error{"不是 JSON 对象"};
    }
    Reader top(json);
    if (top.whole<int>("mining_shard", kFormatVersion, kFormatVersion) != kFormatVersion) {
        return Error{"不是挖掘分片（缺少 mining_shard: 1）"};
    }
    constexpr long long kMostInt = std::numeric_limits<int>::max();
    MiningShard shard;
    shard.parts = top.whole<int>("parts", 1, kMostShards);
    shard.part = top.whole<int>("part", 1, shard.parts);
    shard.planned = top.whole("planned", 1, kMostCandidates);
    shard.from = top.whole("from", 0, shard.planned);
    shard.to = top.whole("to", shard.from, shard.planned);
    shard.exhaustive = top.get<bool>("exhaustive");
    shard.generated = top.whole("generated", 0, shard.to - shard.from);
    shard.rejected = top.whole("rejected", 0, shard.generated);
    shard.distinct = top.whole("distinct", 0, shard.generated);
    shard.merged = top.whole("merged", 0, shard.generated);
    shard.trainDraws = top.whole<int>("train_draws", 2, kMostInt);
    shard.trainedThrough = top.get<std::string>("trained_through");
    if (!top.problem().empty()) {
        return Error{top.problem()};
    }
    // Every candidate tried is rejected, a fresh behaviour or one seen before.
    if (shard.rejected + shard.distinct + shard.merged != shard.generated) {
        return Error{"rejected、distinct、merged 之和不等于 generated"};
    }

    static const nlohmann::json kNone;
    const nlohmann::json& settingsJson = json.contains("settings") ? json["settings"] : kNone;
    Reader settings(settingsJson);
    MiningSettings& s = shard.settings;
    const auto page = settings.get<std::string>("page");
    const auto mode = choiceOf(kBlueModeChoices, settings.get<std::string>("mode"));
    const auto kind = kindOfWord(settings.get<std::string>("kind"));
    s.leaves = settings.whole<int>("leaves", 1, kMaxLeaves);
    s.count = settings.whole("count", 1, kMostCandidates);
    const auto seed = settings.get<std::string>("seed");
    s.holdout = settings.whole<int>("holdout", 1, kMostInt - shard.trainDraws);
    s.top = settings.whole<int>("top", 1, kMostMinedTop);
    const auto rank = settings.get<std::string>("rank");
    s.names = settings.get<std::vector<std::string>>("names");
    if (!settings.problem().empty()) {
        return Error{"settings 的 " + settings.problem()};
    }
    const std::optional<MiningRank> rankValue = miningRankOfWord(rank);
    if ((page != "red" && page != "blue") || !mode || !kind || !rankValue) {
        return Error{"settings 的 page、mode、kind 或 rank 读不懂"};
    }
    s.rule = {page == "red" ? Ball::Red : Ball::Blue, *mode, *kind};
    s.rank = *rankValue;
    // The seed is any 64-bit number: written as its decimal text, read back whole.
    char* seedEnd = nullptr;
    errno = 0;
    const unsigned long long seedValue = std::strtoull(seed.c_str(), &seedEnd, 10);
    if (seed.empty() || seed.find_first_not_of("0123456789") != std::string::npos || errno != 0 ||
        seedEnd != seed.c_str() + seed.size()) {
        return Error{"settings 的 seed 读不懂"};
    }
    s.seed = seedValue;
    // Leaves read draw names of the formula language, each once.
    for (std::size_t i = 0; i < s.names.size(); ++i) {
        if (columnOfName(s.names[i]) < 0 ||
            std::find(s.names.begin(), s.names.begin() + static_cast<std::ptrdiff_t>(i),
                      s.names[i]) != s.names.begin() + static_cast<std::ptrdiff_t>(i)) {
            return Error{"settings 的 names 有不认识或重复的名称"};
        }
    }

    const nlohmann::json& historyJson = json.contains("history") ? json["history"] : kNone;
    Reader history(historyJson);
    // A shard written before a database could hold another game is 双色球's.
    if (historyJson.is_object() && historyJson.contains("game")) {
        const Game* game = gameOfWord(history.get<std::string>("game"));
        if (game == nullptr) {
            return Error{"history 的 game 读不懂"};
        }
        shard.history.game = game;
    }
    shard.history.draws = history.whole<int>("draws", 0, kMostInt);
    shard.history.newestIssue = history.get<std::string>("newest_issue");
    shard.history.digest = history.get<std::string>("digest");
    if (!history.problem().empty()) {
        return Error{"history 的 " + history.problem()};
    }
    if (shard.history.draws != shard.trainDraws + s.holdout) {
        return Error{"train_draws 与 history 的 draws、holdout 对不上"};
    }
    if (!isHex64(shard.history.digest)) {
        return Error{"history 的 digest 读不懂"};
    }

    if (!json.contains("kept") || !json["kept"].is_array()) {
        return Error{"缺少 kept"};
    }
    // A kept behaviour's calls are judged on the training draws but the oldest.
    const int mostCalls = shard.trainDraws - 1;
    std::set<std::uint64_t> behaviours;
    for (const nlohmann::json& entry : json["kept"]) {
        Reader k(entry);
        ShardFormula kept;
        kept.formula = k.get<std::string>("formula");
        kept.generatedAt = k.whole("generated_at", shard.from, shard.to - 1);
        kept.first = k.whole("first", shard.from, kept.generatedAt);
        const auto behaviour = k.get<std::string>("behaviour");
        CandidateOutcome& outcome = kept.outcome;
        outcome.judged = k.whole<int>("calls", 0, mostCalls);
        outcome.wrong = k.whole<int>("wrong", 0, outcome.judged);
        outcome.broad = k.whole<int>("broad", 0, outcome.judged);
        RunStatistics& t = outcome.statistics;
        t.accuracy = k.real("accuracy", 0, 100);
        t.longestWrong = k.whole<int>("longest_wrong", 0, outcome.wrong);
        t.longestRight = k.whole<int>("longest_right", 0, outcome.judged - outcome.wrong);
        t.currentWrong = k.whole<int>("current_wrong", 0, t.longestWrong);
        t.currentRight = k.whole<int>("current_right", 0, t.longestRight);
        if (!k.problem().empty()) {
            return Error{"kept 的一项 " + k.problem()};
        }
        if (!isHex64(behaviour)) {
            return Error{"kept 的一项 behaviour 读不懂"};
        }
        kept.behaviour = std::strtoull(behaviour.c_str(), nullptr, 16);
        if (!behaviours.insert(kept.behaviour).second) {
            return Error{"kept 中 behaviour " + behaviour + " 出现了两次"};
        }
        shard.kept.push_back(std::move(kept));
    }
    // The shard keeps its best `top` behaviours and the ties with the last of them, each a
    // distinct behaviour it saw.
    const auto kept = static_cast<long long>(shard.kept.size());
    if (kept > shard.distinct || kept < std::min<long long>(s.top, shard.distinct)) {
        return Error{"kept 的个数与 distinct、top 对不上"};
    }
    return shard;
}

}  // namespace strikeout

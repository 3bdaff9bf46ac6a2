#pragma once
// A stored draw changed (its numbers or its date typed again) judges its plays again: what each
// play of that draw came to before and after, and the sentence that says how many changed. Any
// thread that holds the Database.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/common/result.h"
#include "core/db/database.h"

namespace strikeout {

// What each play for the draw `issue` comes to now, by id, in playOutcomeText's words.
using JudgedOutcomes = std::map<std::int64_t, std::string>;
Result<JudgedOutcomes> playOutcomesOf(Database& db, const std::string& issue);

// "我的投注里第 2026096 期的 3 条投注重新对奖：2 条的结果变了" ("…：结果都没变"); none when
// the draw has no play.
std::optional<std::string> rejudgedText(const std::string& issue, const JudgedOutcomes& before,
                                        const JudgedOutcomes& after);

// The plays of the draw `issue` as they stand before it is changed; none when the draw has no
// play or they cannot be read (the change goes on; it is only not told).
struct PlaysBeforeChange {
    std::string issue;
    JudgedOutcomes outcomes;
};
std::optional<PlaysBeforeChange> playsBeforeChange(Database& db, const std::string& issue);

// Once the draw is changed: rejudgedText for the plays seen before.
std::optional<std::string> playsAfterChange(Database& db,
                                            const std::optional<PlaysBeforeChange>& before);

}  // namespace strikeout

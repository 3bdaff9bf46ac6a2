/*
 * Shows how the plays of one draw are judged before and after that draw is changed.
 * playsBeforeChange takes a map of each play's outcome text through ledgerReport. The draw is then
 * changed, and playsAfterChange reads the outcomes again and counts the plays whose text differs.
 * The snapshot must be taken before the change: taken after it, no play would show as changed.
 */
#include "core/ledger/ledger_rejudge.h"

#include "core/ledger/ledger_report.h"

namespace strikeout {

Result<JudgedOutcomes> playOutcomesOf(Database& db, const std::string& issue) {
    auto report = ledgerReport(db, issue);
    if (!report) {
        return Error{report.error()};
    }
    JudgedOutcomes outcomes;
    for (const PlayResult& play : report->plays) {
        // ledgerReport returns this issue and every later one, so plays of the later issues are
        // dropped here.
        if (play.entry.issue == issue) {
            outcomes[play.entry.id] = playOutcomeText(db.game(), play);
        }
    }
    return outcomes;
}

std::optional<std::string> rejudgedText(const std::string& issue, const JudgedOutcomes& before,
                                        const JudgedOutcomes& after) {
    if (after.empty()) {
        return std::nullopt;
    }
    std::size_t changed = 0;
    for (const auto& [id, outcome] : after) {
        const auto was = before.find(id);
        // A play absent from `before`, or one whose text differs, counts as changed. A play only
        // in `before` is not counted. The total in the sentence is the size of `after`.
        changed += was == before.end() || was->second != outcome ? 1 : 0;
    }
    return "我的投注里第 " + issue + " 期的 " + std::to_string(after.size()) + " 条投注重新对奖：" +
           (changed == 0 ? std::string("结果都没变") : std::to_string(changed) + " 条的结果变了");
}

std::optional<PlaysBeforeChange> playsBeforeChange(Database& db, const std::string& issue) {
    auto outcomes = playOutcomesOf(db, issue);
    if (!outcomes || outcomes->empty()) {
        return std::nullopt;
    }
    return PlaysBeforeChange{issue, std::move(*outcomes)};
}

std::optional<std::string> playsAfterChange(Database& db,
                                            const std::optional<PlaysBeforeChange>& before) {
    if (!before) {
        return std::nullopt;
    }
    auto after = playOutcomesOf(db, before->issue);
    if (!after) {
        return std::nullopt;
    }
    return rejudgedText(before->issue, before->outcomes, *after);
}

}  // namespace strikeout

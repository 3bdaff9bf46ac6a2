/*
 * Builds the Chinese status texts of the web draw update, each as a fresh string joined from fixed
 * wording and the caller's counts, issues, source names and reasons. The only shared state is the
 * constant table of end notes. finishedLabel picks its wording by why the page loop ended and
 * appends that end's note from the table. waitingNote decides between missingIssueNote and
 * heldBackNote, and prizesNote and noSourceLabel join lists into one line.
 */
#include "core/draws/web_update_labels.h"

#include <array>
#include <cstdio>

namespace strikeout {
namespace {

// Pairs each way the page loop can end with the note appended to the finished label; an empty
// format means no note.
struct EndNote {
    UpdateEnd end;
    const char* format;  // takes the last page read
};

// The user must be told when the reading stopped short of the stored history: the draws between
// the last page read and the newest stored issue are still missing.
constexpr std::array kEndNotes{
    EndNote{UpdateEnd::ReachedNewest, ""},
    EndNote{UpdateEnd::EmptyPage, "（第 %d 页读取不到内容，已停止读取）"},
    EndNote{UpdateEnd::NoDrawRows, "（第 %d 页没有开奖记录，已停止读取）"},
    EndNote{UpdateEnd::PageLimit, "（已读取 %d 页仍未找到已存的最新一期，已停止读取）"},
    EndNote{UpdateEnd::NoSource, ""},
};

}  // namespace

std::string readingStartedLabel() {
    return "开始读取最新开奖结果....";
}

// Counts 20 draws to a page, so page 3 shows 60.
std::string pagesReadLabel(int page) {
    return "已读取：" + std::to_string(page * 20) + "条";
}

std::string storingLabel() {
    return "开始更新数据库....";
}

// Zero or a negative count gives an empty string, so callers can append it unconditionally.
std::string skippedNote(int skipped) {
    return skipped > 0 ? "跳过 " + std::to_string(skipped) + " 条无效记录" : std::string();
}

std::string notStoredLabel(const std::string& reason) {
    return "更新失败，开奖记录未存入数据库：" + reason;
}

std::string finishedLabel(int inserted, UpdateEnd end, int lastPage, int skipped) {
    // Not one page could be read: nothing was brought up to date, whatever the count says.
    if (end == UpdateEnd::EmptyPage && lastPage == 1) {
        // Only an empty first page means nothing was read; an empty page 4 falls through and
        // reports the draws of pages 1 to 3.
        return "无法读取开奖网站（网络不通？），开奖记录没有更新";
    }
    // Stopped by the user: the draws read before the stop are stored all the same.
    if (end == UpdateEnd::Stopped) {
        // A stop that inserted nothing gives the bare stopped word, with neither page nor skipped
        // count.
        return inserted > 0 ? "已停止：共更新 " + std::to_string(inserted) + " 条（读到第 " +
                                  std::to_string(lastPage) + " 页）"
                            : std::string("已停止");
    }
    std::string label = "开奖记录更新完成！共更新 " + std::to_string(inserted) + " 条";
    if (skipped > 0) {
        label += "，" + skippedNote(skipped);
    }
    // ReachedNewest and NoSource have empty formats and Stopped returned above, so only EmptyPage,
    // NoDrawRows and PageLimit add a note.
    for (const EndNote& note : kEndNotes) {
        if (note.end == end && note.format[0] != '\0') {
            // snprintf cuts a longer result to fit the buffer and still ends it with a terminator.
            char buffer[160];
            std::snprintf(buffer, sizeof buffer, note.format, lastPage);
            label += buffer;
        }
    }
    return label;
}

std::string drawsReadLabel(int draws, std::string_view source) {
    // sourceNote is called with no checking source, so only the source name appears.
    return "已读取：" + std::to_string(draws) + "条" + sourceNote(source);
}

std::string sourceNote(std::string_view source, std::string_view checkedWith) {
    std::string note = "（来源：" + std::string(source);
    if (!checkedWith.empty()) {
        note += "，核对：" + std::string(checkedWith);
    }
    return note + "）";
}

std::string noSourceLabel(const std::vector<std::string>& failures) {
    std::string label = "无法读取开奖网站，开奖记录没有更新";
    for (std::size_t i = 0; i < failures.size(); ++i) {
        // The first failure opens the parenthesis and later ones are joined with a semicolon, e.g.
        // two failures give "(A；B)".
        label += (i == 0 ? "（" : "；") + failures[i];
    }
    // With no failures the label has no parentheses at all.
    return failures.empty() ? label : label + "）";
}

std::string sourceFailure(std::string_view source, std::string_view reason) {
    return std::string(source) + "：" + std::string(reason);
}

std::string disagreementNote(const std::string& issue) {
    return "来源不一致：期号 " + issue;
}

std::string conflictNote(const std::string& issue) {
    return "期号 " + issue + " 有两条不同的记录";
}

std::string outOfOrderNote(const std::string& why) {
    return why + "，没有存入";
}

std::string conflictSettledNote(const std::string& issue, std::string_view checkedWith) {
    return conflictNote(issue) + "，已存入与 " + std::string(checkedWith) + " 相同的一条";
}

std::string heldBackNote(const std::string& issue, int heldBack) {
    return "期号 " + issue + " 之后的 " + std::to_string(heldBack) + " 条新记录暂未存入";
}

std::string refusedPrizeNote(const std::string& issue, std::string_view field,
                             std::string_view value, std::string_view reason) {
    return "期号 " + issue + " 的" + std::string(field) + "“" + std::string(value) + "”" +
           std::string(reason) + "，记为未知";
}

std::string missingIssueNote(const std::string& issue, int heldBack) {
    return "缺少期号 " + issue + "，其后的 " + std::to_string(heldBack) + " 条新记录暂未存入";
}

std::string waitingNote(const std::string& missingIssue, const std::string& firstDisputed,
                        int heldBack) {
    // Issues compare as text, so "123" comes before "130"; an empty missing issue always defers to
    // the disputed one.
    if (!missingIssue.empty() && (firstDisputed.empty() || missingIssue < firstDisputed)) {
        return missingIssueNote(missingIssue, heldBack);
    }
    // With no missing issue and a held-back count of 0 the result is empty even when an issue is
    // disputed.
    return heldBack > 0 ? heldBackNote(firstDisputed, heldBack) : std::string();
}

std::string otherGameSourceNote(std::string_view source, std::string_view game) {
    return "来源 " + std::string(source) + " 没有" + std::string(game) + "的开奖";
}

std::string notReachedNote(const std::string& newestIssue) {
    return "没有读到已存的最新一期 " + newestIssue;
}

std::string timeLimitNote(int seconds, const std::string& untried) {
    return "更新已用满 " + std::to_string(seconds) + " 秒，未再尝试 " + untried;
}

std::string ordersFilledNote(int filled) {
    return "补全出球顺序 " + std::to_string(filled) + " 条";
}

std::string prizesNote(int stored, const std::vector<std::string>& kept,
                       const std::vector<std::string>& disputed) {
    // Nothing stored, kept or refused gives an empty line rather than a zero count.
    if (stored == 0 && kept.empty() && disputed.empty()) {
        return {};
    }
    std::string note = "奖金记录：存入 " + std::to_string(stored) + " 期";
    auto issues = [](const std::vector<std::string>& list) {
        std::string text;
        for (const std::string& issue : list) {
            // The separator goes only between issues, never before the first.
            text += (text.empty() ? "" : "、") + issue;
        }
        return text;
    };
    if (!kept.empty()) {
        note += "；期号 " + issues(kept) + " 的奖金与已存的不同，保留已存的";
    }
    if (!disputed.empty()) {
        note += "；期号 " + issues(disputed) + " 的奖金来源不一致，未存入";
    }
    return note;
}

}  // namespace strikeout

#include "core/draws/draw_import.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/common/file_bytes.h"
#include "core/db/draw_check.h"
#include "core/db/draw_provenance.h"
#include "core/db/draw_table.h"
#include "core/db/history_csv.h"
#include "core/db/transaction.h"
#include "core/draws/draw_order.h"
#include "core/draws/source_17500.h"
#include "core/draws/source_cwl.h"
#include "core/draws/source_sporttery.h"
#include "core/draws/source_zhcw.h"
#include "core/draws/web_update_labels.h"

namespace strikeout {
namespace {

struct FormatInfo {
    ImportFormat format;
    std::string_view name;   // the stored source after "file:", and the CLI's --format
    std::string_view shown;  // what the user reads
    std::string_view game;   // the game whose draws it holds ("" the CSV, of every game)
};

constexpr FormatInfo kFormats[] = {
    {ImportFormat::Auto, "auto", "", ""},
    {ImportFormat::Csv, "csv", "CSV", ""},
    {ImportFormat::File17500, "17500", "17500 文本", "ssq"},
    {ImportFormat::Cwl, "cwl", "福彩网 JSON", "ssq"},
    {ImportFormat::Zhcw, "zhcw", "中彩网 JSON", "ssq"},
    {ImportFormat::Sporttery, "sporttery", "体彩网 JSON", "dlt"},
};

// The formats a file of unknown kind is read as, named for the user.
std::string knownFormats(const Game& game) {
    if (game == kShuangseqiu) {
        return "17500 文本、CSV（issue,date,r1,…,r6,blue）、福彩网 JSON、中彩网 JSON";
    }
    std::string known = "CSV（issue,date,r1,…,r" + std::to_string(game.redsDrawn) + ",b1,…,b" +
                        std::to_string(game.bluesDrawn) + "）";
    for (const FormatInfo& info : kFormats) {
        if (info.game == game.word) {
            known += "、" + std::string(info.shown);
        }
    }
    return known;
}

bool formatOfGame(ImportFormat format, const Game& game) {
    for (const FormatInfo& info : kFormats) {
        if (info.format == format) {
            return info.game.empty() || info.game == game.word;
        }
    }
    return false;
}

std::string_view shownFormatName(ImportFormat format) {
    for (const FormatInfo& info : kFormats) {
        if (info.format == format) {
            return info.shown;
        }
    }
    return {};
}

constexpr InputFileKind kDrawFile{"开奖文件", std::uint64_t{64} << 20};

Result<SourceAnswer> parseCsv(std::string_view bytes, const Game& game) {
    auto draws = parseHistoryCsv(trimAnswer(bytes), game);
    if (!draws) {
        return Error{draws.error()};
    }
    SourceAnswer answer;
    for (const Draw& draw : *draws) {
        answer.draws.push_back(SourceDraw{draw, std::nullopt, std::nullopt, {}});
    }
    return answer;
}

Result<SourceAnswer> parse(ImportFormat format, std::string_view bytes, const Game& game) {
    if (format != ImportFormat::Auto && !formatOfGame(format, game)) {
        return Error{std::string(shownFormatName(format)) + " 不是" + std::string(game.name) +
                     "的开奖文件（可导入：" + knownFormats(game) + "）"};
    }
    switch (format) {
        case ImportFormat::Csv:
            return parseCsv(bytes, game);
        case ImportFormat::File17500:
            return parse17500Text(bytes);
        case ImportFormat::Cwl:
            return parseCwlAnswer(bytes);
        case ImportFormat::Zhcw:
            return parseZhcwAnswer(bytes);
        case ImportFormat::Sporttery:
            return parseSportteryAnswer(bytes);
        case ImportFormat::Auto:
            break;
    }
    return Error{"无法识别的文件格式（可导入：" + knownFormats(game) + "）"};
}

std::string summary(const ImportResult& result, std::string_view source) {
    std::string label = "导入完成：读取 " + std::to_string(result.read) + " 条，新增 " +
                        std::to_string(result.added) + " 条";
    if (result.replaced > 0) {
        label += "，替换 " + std::to_string(result.replaced) + " 条";
    }
    label += sourceNote(source);
    for (const std::string& issue : result.disagreements) {
        label += "；" + disagreementNote(issue);
    }
    for (const std::string& issue : result.conflicts) {
        label += "；" + conflictNote(issue);
    }
    for (const std::string& why : result.outOfOrder) {
        label += "；" + outOfOrderNote(why);
    }
    if (const std::string waiting =
            waitingNote(result.missingIssue, result.firstDisputed, result.heldBack);
        !waiting.empty()) {
        label += "；" + waiting;
    }
    if (result.skipped > 0) {
        label += "；" + skippedNote(result.skipped);
    }
    if (result.ordersFilled > 0) {
        label += "；" + ordersFilledNote(result.ordersFilled);
    }
    return label;
}

}  // namespace

std::string_view importFormatName(ImportFormat format) {
    for (const FormatInfo& info : kFormats) {
        if (info.format == format) {
            return info.name;
        }
    }
    return {};
}

std::optional<ImportFormat> importFormatNamed(std::string_view name) {
    for (const FormatInfo& info : kFormats) {
        if (info.name == name) {
            return info.format;
        }
    }
    return std::nullopt;
}

ImportFormat detectImportFormat(std::string_view bytes, const Game& game) {
    std::string_view text = trimAnswer(bytes);
    // The history CSV, with its header or without one (as `draws` prints it): an issue of the
    // game's digits and a comma; the 17500 text parts its fields with spaces.
    const auto digits = static_cast<std::size_t>(game.issueDigits);
    const bool csvLine =
        text.size() > digits + 1 && text[digits] == ',' &&
        std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(digits),
                    [](char c) { return c >= '0' && c <= '9'; });
    if (text.starts_with("issue,") || csvLine) {
        return ImportFormat::Csv;
    }
    if (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        return ImportFormat::File17500;
    }
    if (text.find("\"lotteryDrawNum\"") != std::string_view::npos) {
        return ImportFormat::Sporttery;
    }
    if (text.find("\"resCode\"") != std::string_view::npos ||
        text.find("\"frontWinningNum\"") != std::string_view::npos) {
        return ImportFormat::Zhcw;
    }
    if (text.find("\"result\"") != std::string_view::npos) {
        return ImportFormat::Cwl;
    }
    return ImportFormat::Auto;
}

Result<ImportResult> importDraws(Database& db, std::string_view bytes,
                                 const ImportOptions& options) {
    const Game& game = db.game();
    ImportResult result;
    result.format =
        options.format == ImportFormat::Auto ? detectImportFormat(bytes, game) : options.format;
    auto answer = parse(result.format, bytes, game);
    if (!answer) {
        if (options.format == ImportFormat::Auto && result.format != ImportFormat::Auto) {
            // The format was guessed from the first bytes: say which, and what else is read.
            return Error{"按 " + std::string(shownFormatName(result.format)) + " 读取失败：" +
                         answer.error() + "（可导入：" + knownFormats(game) + "）"};
        }
        return Error{answer.error()};
    }
    result.read = static_cast<int>(answer->draws.size());
    result.skipped = answer->unreadable;
    // A line repeated alike counts once; an issue the file gives as two different draws is not
    // taken at all.
    const DrawConflicts conflicts = takeConflicts(answer->draws);
    const std::string source = "file:" + std::string(importFormatName(result.format));
    const std::string readAt = readTimeNow();

    auto storedDraws = readDraws(db, std::nullopt);
    if (!storedDraws) {
        return Error{storedDraws.error()};
    }
    std::map<std::string, Draw> stored;
    for (Draw& draw : *storedDraws) {
        stored.emplace(draw.issue, std::move(draw));
    }
    const std::set<std::string> withoutOrder = issuesWithoutDrawnOrder(db);
    // Everything in one transaction: at the first failed write nothing of the file is stored.
    Transaction transaction(db);
    if (!transaction.active()) {
        return Error{transaction.begun().error()};
    }
    const auto today = localToday();
    // A new issue in doubt is a gap: no new draw after it is added either.
    std::optional<std::string> firstGap;
    for (const auto& [issue, variants] : conflicts) {
        result.conflicts.push_back(issue);
        if (!firstGap && !stored.contains(issue)) {
            firstGap = issue;
        }
    }
    // A draw whose date breaks the order of the history is not taken either.
    IssueDates storedDates;
    for (const auto& [issue, draw] : stored) {
        storedDates.emplace(issue, draw.date);
    }
    std::vector<Draw> written;
    for (const SourceDraw& read : answer->draws) {
        if (drawFault(read.draw, today, game)) {
            continue;
        }
        const auto old = stored.find(read.draw.issue);
        if (old == stored.end() || (options.replace && !sameNumbers(old->second, read.draw))) {
            written.push_back(read.draw);
        }
    }
    std::set<std::string> outOfOrder;
    for (DateOrderRefusal& refused : dateOrderRefusals(storedDates, written)) {
        if (!stored.contains(refused.issue) && (!firstGap || refused.issue < *firstGap)) {
            firstGap = refused.issue;
        }
        outOfOrder.insert(refused.issue);
        result.outOfOrder.push_back(std::move(refused.why));
    }
    if (firstGap) {
        result.firstDisputed = *firstGap;
    }
    // Nor past a new issue the file does not give.
    const std::string newestStored = stored.empty() ? std::string() : stored.rbegin()->first;
    std::vector<std::string> newIssues;
    for (const auto& [issue, variants] : conflicts) {
        newIssues.push_back(issue);
    }
    for (const SourceDraw& read : answer->draws) {
        if (!drawFault(read.draw, today, game)) {
            newIssues.push_back(read.draw.issue);
        }
    }
    result.missingIssue =
        firstMissingIssue(newestStored, newIssuesInOrder(std::move(newIssues), newestStored))
            .value_or("");
    if (!result.missingIssue.empty() && (!firstGap || result.missingIssue < *firstGap)) {
        firstGap = result.missingIssue;
    }
    for (const SourceDraw& read : answer->draws) {
        if (drawFault(read.draw, today, game)) {
            ++result.skipped;
            continue;
        }
        if (outOfOrder.contains(read.draw.issue)) {
            continue;
        }
        Draw draw = read.draw;
        draw.drawnOrder = read.drawnOrder;
        auto old = stored.find(draw.issue);
        if (old == stored.end() && firstGap && draw.issue > *firstGap) {
            ++result.heldBack;
            continue;
        }
        if (old == stored.end()) {
            if (auto added = insertDraw(db, draw); !added) {
                return Error{added.error()};
            }
            ++result.added;
        } else if (sameNumbers(old->second, draw)) {
            ++result.unchanged;
            if (draw.drawnOrder && withoutOrder.contains(draw.issue)) {
                if (auto filled = fillDrawnOrder(db, draw.issue, *draw.drawnOrder); !filled) {
                    return Error{filled.error()};
                }
                ++result.ordersFilled;
            }
            continue;
        } else if (options.replace) {
            // The file's drawn order, or none when it gives only the numbers.
            if (auto replaced = updateDraw(db, draw); !replaced) {
                return Error{replaced.error()};
            }
            ++result.replaced;
        } else {
            result.disagreements.push_back(draw.issue);
            continue;
        }
        if (auto marked = setDrawSource(db, draw.issue, source, readAt); !marked) {
            return Error{marked.error()};
        }
    }
    if (auto committed = transaction.commit(); !committed) {
        return Error{committed.error()};
    }
    result.label = summary(result, "文件（" + std::string(shownFormatName(result.format)) + "）");
    return result;
}

std::string importFailedLabel(const std::string& reason) {
    return "导入失败：" + reason;
}

Result<ImportResult> importDrawFile(Database& db, const std::string& path,
                                    const ImportOptions& options) {
    auto bytes = readFileBytes(path, kDrawFile);
    if (!bytes) {
        return Error{bytes.error()};
    }
    auto imported = importDraws(db, *bytes, options);
    if (!imported) {
        return Error{path + "：" + imported.error()};
    }
    return imported;
}

}  // namespace strikeout

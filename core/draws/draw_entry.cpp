#include "core/draws/draw_entry.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "core/common/half_width.h"
#include "core/common/number_text.h"
#include "core/db/draw_check.h"
#include "core/db/draw_provenance.h"
#include "core/db/draw_table.h"
#include "core/db/transaction.h"

namespace strikeout {

std::string ballsText(const std::array<int, 6>& balls) {
    return ballsText(std::span<const int>(balls));
}

std::string ballsText(std::span<const int> balls) {
    std::string text;
    char number[8];
    for (int ball : balls) {
        std::snprintf(number, sizeof number, " %02d", ball);
        text += number;
    }
    return text;
}

namespace {

struct EntryMessage {
    EntryOutcome outcome;
    std::string_view text;
};

constexpr EntryMessage kEntryMessages[] = {
    {EntryOutcome::Invalid, "请输入正确信息"},
    {EntryOutcome::Added, "添加成功"},
    {EntryOutcome::Changed, "修改成功"},
    {EntryOutcome::NotStored, ""},
};

// A whole number that an integer column can hold and read back.
std::optional<std::int64_t> columnNumber(const std::string& text) {
    auto value = parseInteger(text);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> datePart(std::string_view text, std::size_t minDigits, std::size_t maxDigits) {
    if (text.size() < minDigits || text.size() > maxDigits || text.front() == '+' ||
        text.front() == '-') {
        return std::nullopt;
    }
    auto value = parseInteger(text);
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

// "2026-8-20" and "2026-08-20" are the same day, stored the one way the table keeps dates.
std::optional<std::string> canonicalDate(const std::string& text) {
    std::size_t first = text.find('-');
    std::size_t second = first == std::string::npos ? first : text.find('-', first + 1);
    if (second == std::string::npos) {
        return std::nullopt;
    }
    std::string_view view(text);
    auto year = datePart(view.substr(0, first), 4, 4);
    auto month = datePart(view.substr(first + 1, second - first - 1), 1, 2);
    auto day = datePart(view.substr(second + 1), 1, 2);
    if (!year || !month || !day) {
        return std::nullopt;
    }
    std::chrono::year_month_day date{std::chrono::year(*year),
                                     std::chrono::month(static_cast<unsigned>(*month)),
                                     std::chrono::day(static_cast<unsigned>(*day))};
    if (!date.ok()) {
        return std::nullopt;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", *year, *month, *day);
    return std::string(buffer);
}

// The draw the boxes describe, or what is wrong with the first wrong box, naming that box.
struct ParsedEntry {
    std::optional<Draw> draw;
    std::string why;
};

// How many boxes a reason names, as it is said ("填满六个").
constexpr const char* kCountWords[] = {"零", "一", "二", "三", "四", "五", "六"};

// The game's front numbers of a draw, without the places the game leaves 0.
std::span<const int> gameReds(const std::array<int, 6>& reds, const Game& game) {
    return std::span<const int>(reds).first(static_cast<std::size_t>(game.redsDrawn));
}

// The drawn order of the boxes 出1..出6: the reds as typed when all the game's boxes are empty;
// otherwise every box filled with one of the reds, each red once.
Result<std::array<int, 6>> parseDrawnOrder(const std::array<std::string, 6>& boxes,
                                           const std::array<int, 6>& reds, const Game& game) {
    const auto count = static_cast<std::size_t>(game.redsDrawn);
    const std::string redWord(game.words.red);
    std::size_t filled = 0;
    for (std::size_t k = 0; k < count; ++k) {
        filled += boxes[k].empty() ? 0 : 1;
    }
    if (filled == 0) {
        return reds;  // the order typed is the order drawn
    }
    std::array<int, 6> order{};
    for (std::size_t k = 0; k < count; ++k) {
        const std::string name(game.orderNames[k]);
        if (boxes[k].empty()) {
            return Error{"请填写" + name + "（出球顺序可以全空，或填满" + kCountWords[count] +
                         "个）"};
        }
        auto red = columnNumber(boxes[k]);
        if (!red) {
            return Error{name + " 应为整数，不是“" + boxes[k] + "”"};
        }
        order[k] = static_cast<int>(*red);
        bool isRed = false;
        for (int typed : gameReds(reds, game)) {
            isRed = isRed || typed == order[k];
        }
        if (!isRed) {
            return Error{name + " 是 " + integerText(order[k]) + "，不是这一期的" + redWord};
        }
        for (std::size_t before = 0; before < k; ++before) {
            if (order[before] == order[k]) {
                return Error{name + " 与" + std::string(game.orderNames[before]) + " 都是 " +
                             integerText(order[k]) + "，每个" + redWord + "只出一次"};
            }
        }
    }
    return order;
}

// A box's text as read: full-width forms as plain ones, without blanks around it.
std::string plainBox(std::string_view typed) {
    const std::string plain = halfWidth(typed);
    const std::size_t first = plain.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return plain.substr(first, plain.find_last_not_of(" \t") - first + 1);
}

DrawEntry plainEntry(const DrawEntry& typed) {
    DrawEntry entry = typed;
    for (std::string* box : {&entry.issue, &entry.date, &entry.blue, &entry.blue2}) {
        *box = plainBox(*box);
    }
    for (std::size_t k = 0; k < entry.reds.size(); ++k) {
        entry.reds[k] = plainBox(entry.reds[k]);
        entry.drawnOrder[k] = plainBox(entry.drawnOrder[k]);
    }
    return entry;
}

// The back number of box `name` typed as `text`, or what is wrong with it. 双色球's one back box
// is named 蓝球 in its reasons, as the page's caption says.
struct ParsedBlue {
    int number = 0;
    std::string why;
};
ParsedBlue parseBlue(const std::string& text, const std::string& name, const Game& game) {
    if (text.empty()) {
        return {0, "请填写" + name};
    }
    auto blue = columnNumber(text);
    if (!blue) {
        return {0, name + " 应为整数，不是“" + text + "”"};
    }
    const int number = static_cast<int>(*blue);
    if (!game.isBlue(number)) {
        const std::string range = "应为 1–" + integerText(game.blues) + " 号";
        return {0, game.bluesDrawn == 1 ? name + "是 " + integerText(number) + "，" + range
                                        : name + " 是 " + integerText(number) + "，" +
                                              std::string(game.words.blue) + range};
    }
    return {number, {}};
}

ParsedEntry parseEntry(const DrawEntry& typed, const Game& game) {
    const DrawEntry entry = plainEntry(typed);
    const std::string redWord(game.words.red);
    const auto missing = [](std::string_view box) {
        return ParsedEntry{std::nullopt, "请填写" + std::string(box)};
    };
    const auto notWhole = [](std::string_view box, const std::string& text) {
        return ParsedEntry{std::nullopt, std::string(box) + " 应为整数，不是“" + text + "”"};
    };
    if (entry.issue.empty()) {
        return missing("期号");
    }
    auto issue = parseInteger(entry.issue);
    if (!issue || *issue < 0) {
        return ParsedEntry{std::nullopt, "期号应为 " + integerText(game.issueDigits) +
                                             " 位数字，不是“" + entry.issue + "”"};
    }
    if (entry.date.empty()) {
        return missing("开奖日期");
    }
    auto date = canonicalDate(entry.date);
    if (!date) {
        return ParsedEntry{std::nullopt, "开奖日期 " + entry.date +
                                             " 不是真实日期（应为 年-月-日，如 2026-08-20）"};
    }
    // An issue that starts with a two-digit year keeps its leading zero (大乐透's 07001): it is
    // written with all the game's digits. A seven-digit issue is the whole number it reads as.
    const std::size_t digits =
        game.yearDigits() == 2 ? static_cast<std::size_t>(game.issueDigits) : 0;
    Draw draw{issueText(*issue, digits), *date, {}, 0};
    for (std::size_t k = 0; k < static_cast<std::size_t>(game.redsDrawn); ++k) {
        const std::string name(game.redNames[k]);
        if (entry.reds[k].empty()) {
            return missing(name);
        }
        auto red = columnNumber(entry.reds[k]);
        if (!red) {
            return notWhole(name, entry.reds[k]);
        }
        draw.reds[k] = static_cast<int>(*red);
        if (!game.isRed(draw.reds[k])) {
            return ParsedEntry{std::nullopt, name + " 是 " + integerText(draw.reds[k]) + "，" +
                                                 redWord + "应为 1–" + integerText(game.reds) +
                                                 " 号"};
        }
        for (std::size_t before = 0; before < k; ++before) {
            if (draw.reds[before] == draw.reds[k]) {
                return ParsedEntry{std::nullopt, name + " 与" + std::string(game.redNames[before]) +
                                                     " 都是 " + integerText(draw.reds[k]) + "，" +
                                                     redWord + "不能重复"};
            }
        }
    }
    // 双色球's one back box is named by its caption (蓝球), a game of two by each box's name.
    const bool oneBlue = game.bluesDrawn == 1;
    const ParsedBlue blue = parseBlue(
        entry.blue, oneBlue ? std::string(game.words.blue) : std::string(game.blueNames[0]), game);
    if (!blue.why.empty()) {
        return ParsedEntry{std::nullopt, blue.why};
    }
    draw.blue = blue.number;
    if (!oneBlue) {
        const std::string name(game.blueNames[1]);
        const ParsedBlue second = parseBlue(entry.blue2, name, game);
        if (!second.why.empty()) {
            return ParsedEntry{std::nullopt, second.why};
        }
        if (second.number == draw.blue) {
            return ParsedEntry{std::nullopt, name + " 与" + std::string(game.blueNames[0]) +
                                                 " 都是 " + integerText(second.number) + "，" +
                                                 std::string(game.words.blue) + "不能重复"};
        }
        // The back numbers have no drawn order kept: they are stored smallest first, as every
        // source gives them, whatever order they were typed in.
        draw.blue2 = second.number;
        if (draw.blue2 < draw.blue) {
            std::swap(draw.blue, draw.blue2);
        }
    }
    auto order = parseDrawnOrder(entry.drawnOrder, draw.reds, game);
    if (!order) {
        return ParsedEntry{std::nullopt, order.error()};
    }
    draw.drawnOrder = *order;
    if (entry.redOrder == RedOrder::Ascending) {
        std::sort(draw.reds.begin(), draw.reds.begin() + game.redsDrawn);
    }
    if (auto fault = drawFault(draw, game)) {
        return ParsedEntry{std::nullopt, *fault};
    }
    return ParsedEntry{std::move(draw), {}};
}

std::string drawLine(const Draw& draw, const Game& game) {
    const std::array<int, 2> blues{draw.blue, draw.blue2};
    const auto backs = std::span<const int>(blues).first(static_cast<std::size_t>(game.bluesDrawn));
    std::string line = draw.date + "  " + std::string(game.words.redShort) +
                       ballsText(gameReds(draw.reds, game)) + "  " +
                       std::string(game.words.blueShort) + ballsText(backs);
    if (!draw.drawnOrder) {
        return line + "  出球顺序未知";
    }
    if (*draw.drawnOrder != draw.reds) {
        line += "  出" + ballsText(gameReds(*draw.drawnOrder, game));
    }
    return line;
}

}  // namespace

Result<EntryCheck> checkDrawEntry(Database& db, const DrawEntry& entry) {
    ParsedEntry parsed = parseEntry(entry, db.game());
    if (!parsed.draw) {
        return EntryCheck{EntryOutcome::Invalid, std::move(parsed.why), {}, std::nullopt};
    }
    EntryCheck check{EntryOutcome::Added, {}, std::move(*parsed.draw), std::nullopt};
    auto outOfOrder = drawDateOrderFault(db, check.typed);
    if (!outOfOrder) {
        return Error{outOfOrder.error()};
    }
    if (*outOfOrder) {
        check.outcome = EntryOutcome::Invalid;
        check.why = **outOfOrder;
        return check;
    }
    auto stored = readDraw(db, check.typed.issue);
    if (!stored) {
        return Error{stored.error()};
    }
    if (*stored) {
        check.outcome = EntryOutcome::Changed;
        check.stored = std::move(*stored);
    }
    return check;
}

std::string overwriteQuestion(const Draw& stored, const Draw& typed, const Game& game) {
    return "期号 " + typed.issue + " 已存在，确定要改成新的号码吗?\n原来：" +
           drawLine(stored, game) + "\n改为：" + drawLine(typed, game);
}

bool redsAscending(const Draw& draw, const Game& game) {
    const std::span<const int> reds = gameReds(draw.reds, game);
    return std::is_sorted(reds.begin(), reds.end());
}

std::string redOrderQuestion(const Draw& typed, const Game& game) {
    std::array<int, 6> ascending = typed.reds;
    std::sort(ascending.begin(), ascending.begin() + game.redsDrawn);
    const std::string red(game.words.red);
    const std::string shortRed(game.words.redShort);
    const std::string drawn = ballsText(gameReds(typed.drawnOrder.value_or(typed.reds), game));
    const std::string typedReds = ballsText(gameReds(typed.reds, game));
    return red + "没有按从小到大的顺序输入：" + typedReds.substr(1) + "\n从开奖网站读到的每一期，" +
           red + "都从小到大存放，\n公式里的" + std::string(game.redNames[0]) + "–" +
           std::string(game.redNames[static_cast<std::size_t>(game.redsDrawn) - 1]) +
           " 也按这个顺序读。\n" + std::string(kStoreAscending) + "：" + shortRed +
           ballsText(gameReds(ascending, game)) + "，出球顺序" + drawn + "\n" +
           std::string(kStoreAsTyped) + "：" + shortRed + typedReds + "，出球顺序" + drawn;
}

Result<EntryOutcome> addOrChangeDraw(Database& db, const DrawEntry& entry, std::string* why) {
    // The draw and its source are written together or not at all.
    Transaction transaction(db);
    if (!transaction.active()) {
        // A draw refused by its boxes alone is refused without a database too.
        ParsedEntry parsed = parseEntry(entry, db.game());
        if (!parsed.draw) {
            if (why) {
                *why = parsed.why;
            }
            return EntryOutcome::Invalid;
        }
        return Error{transaction.begun().error()};
    }
    auto check = checkDrawEntry(db, entry);
    if (!check) {
        return Error{check.error()};
    }
    if (check->outcome == EntryOutcome::Invalid) {
        if (why) {
            *why = check->why;
        }
        return EntryOutcome::Invalid;
    }
    const Draw& draw = check->typed;
    const bool stored = check->stored.has_value();
    if (auto written = stored ? updateDraw(db, draw) : insertDraw(db, draw); !written) {
        return Error{written.error()};
    }
    if (auto marked = setDrawSource(db, draw.issue, kManualSource, readTimeNow()); !marked) {
        return Error{marked.error()};
    }
    if (auto committed = transaction.commit(); !committed) {
        return Error{committed.error()};
    }
    return stored ? EntryOutcome::Changed : EntryOutcome::Added;
}

std::string_view entryMessage(EntryOutcome outcome) {
    for (const EntryMessage& message : kEntryMessages) {
        if (message.outcome == outcome) {
            return message.text;
        }
    }
    return {};
}

std::string invalidEntryMessage(std::string_view why) {
    std::string message(entryMessage(EntryOutcome::Invalid));
    if (!why.empty()) {
        message += '\n';
        message += why;
    }
    return message;
}

std::string deleteQuestion(const std::string& issue, const std::optional<Draw>& stored,
                           const Game& game) {
    std::string question = std::string(kDeleteQuestion) + "\n期号 " + issue;
    return stored ? question + "：" + drawLine(*stored, game) : question;
}

Status deleteDraw(Database& db, const std::string& issue) {
    return removeDraw(db, issue);
}

}  // namespace strikeout

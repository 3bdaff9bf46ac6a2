/*
 * Reads and writes plays as text lines. A line is split at its one '+' or '|' into a front and a
 * back side, each side is split at '#' or a leading bracket pair into bankers and drags, and each
 * side is then checked against the game's range, its drawn count and its largest play. A line with
 * no bankers and no extra numbers goes to the single-ticket parser instead. Written lines use '#'
 * and '+', and each ends with CRLF.
 */
#include "core/tickets/play_text.h"

#include <algorithm>

#include "core/common/file_bytes.h"
#include "core/tickets/ticket_lines.h"
#include "core/tickets/ticket_plan.h"

namespace strikeout {
namespace {

// A side as typed: its bankers, when it marks some, and its drags.
struct TypedSide {
    // Set even when nothing comes before the mark; playSide then refuses the empty bankers.
    bool marked = false;  // "#" or brackets
    std::vector<int> bankers;
    std::vector<int> drags;
};

// What a side of the game is called and holds.
struct SideRule {
    std::string word;  // "红球", "前区", …
    int numbers = 0;   // 1..numbers
    int drawn = 0;     // on a ticket
    int most = 0;      // on a play, bankers and drags together
};

// Only one '#' is allowed, and brackets must be a single pair opening at the first non-space
// character with no '#' beside them; e.g. "(01 05)12 18" gives bankers 01 05 and drags 12 18.
Result<TypedSide> typedSide(std::string_view text) {
    TypedSide side;
    const std::size_t hash = text.find('#');
    const std::size_t open = text.find('(');
    const std::size_t close = text.find(')');
    if (hash != text.npos && text.find('#', hash + 1) != text.npos) {
        return Error{"“#”只能有一个"};
    }
    std::string_view bankers;
    std::string_view drags = text;
    if (open != text.npos || close != text.npos) {
        const bool first = open != text.npos && text.find_first_not_of(' ') == open;
        if (!first || close == text.npos || close < open || hash != text.npos ||
            text.find_first_of("()", open + 1) != close ||
            text.find_first_of("()", close + 1) != text.npos) {
            return Error{"括号只能有一对，把胆码括在最前面"};
        }
        bankers = text.substr(open + 1, close - open - 1);
        drags = text.substr(close + 1);
        side.marked = true;
    } else if (hash != text.npos) {
        bankers = text.substr(0, hash);
        drags = text.substr(hash + 1);
        side.marked = true;
    }
    auto bankerNumbers = ticketNumberFields(bankers);
    if (!bankerNumbers) {
        return Error{bankerNumbers.error()};
    }
    auto dragNumbers = ticketNumberFields(drags);
    if (!dragNumbers) {
        return Error{dragNumbers.error()};
    }
    side.bankers = std::move(*bankerNumbers);
    side.drags = std::move(*dragNumbers);
    return side;
}

// The side as a play's, or what is wrong with it.
Result<PlaySide> playSide(const TypedSide& typed, const SideRule& rule) {
    // Checks run in this order: bankers on a one-number side, the banker count, each number's
    // range and repeats, then the totals. For a side of 6 drawn, a marked side needs 1 to 5
    // bankers and at least 7 numbers in all.
    const std::string& word = rule.word;
    const auto count = [](std::size_t n) { return std::to_string(n); };
    if (typed.marked && rule.drawn == 1) {
        return Error{word + "不能设胆码"};
    }
    if (typed.marked &&
        (typed.bankers.empty() || typed.bankers.size() >= static_cast<std::size_t>(rule.drawn))) {
        const std::string most = rule.drawn == 2 ? "1" : "1–" + std::to_string(rule.drawn - 1);
        return Error{word + "胆码要 " + most + " 个（这一行有 " + count(typed.bankers.size()) +
                     " 个）"};
    }
    PlaySide side;
    side.drawn = rule.drawn;
    // Bankers are filled before drags, so a drag already among the bankers is reported as both,
    // and a repeat within one list is reported as appearing twice.
    for (const auto* numbers : {&typed.bankers, &typed.drags}) {
        NumberSet& set = numbers == &typed.bankers ? side.bankers : side.drags;
        for (int n : *numbers) {
            if (n < 1 || n > rule.numbers) {
                return Error{word + " " + twoDigits(n) + " 不在 1–" + std::to_string(rule.numbers) +
                             " 之内"};
            }
            if ((set & bitOf(n)) != 0) {
                return Error{word + " " + twoDigits(n) + " 出现两次"};
            }
            if ((side.bankers & bitOf(n)) != 0) {
                return Error{bankerAlsoDragText(word, n)};
            }
            set |= bitOf(n);
        }
    }
    const std::size_t all = typed.bankers.size() + typed.drags.size();
    // A marked side must hold more numbers than a ticket takes: e.g. 2 bankers and 4 drags of 6
    // drawn stand for C(4, 4), a single ticket.
    if (typed.marked && all <= static_cast<std::size_t>(rule.drawn)) {
        return Error{word + "胆码和拖码合起来至少要 " + std::to_string(rule.drawn + 1) +
                     " 个（这一行有 " + count(all) + " 个）"};
    }
    if (all > static_cast<std::size_t>(rule.most)) {
        return Error{word + "最多 " + std::to_string(rule.most) +
                     " 个（胆码和拖码合起来，这一行有 " + count(all) +
                     " 个）：再大的复式或胆拖没有彩票可买"};
    }
    // Reached only by unmarked sides, since marked sides were already held above the drawn count.
    if (all < static_cast<std::size_t>(rule.drawn)) {
        return Error{word + "至少要 " + std::to_string(rule.drawn) + " 个（这一行有 " + count(all) +
                     " 个）"};
    }
    return side;
}

void appendNumbers(std::string& line, NumberSet set) {
    for (int n : numbersOf(set)) {
        // No space at the start of the line or right after '#' or '+', giving e.g. 01 05#12 18+07.
        if (!line.empty() && line.back() != '#' && line.back() != '+') {
            line += ' ';
        }
        line += twoDigits(n);
    }
}

void appendSide(std::string& line, const PlaySide& side) {
    // A side with no bankers is written as drags alone, with no '#'.
    if (side.bankers != 0) {
        appendNumbers(line, side.bankers);
        line += '#';
    }
    appendNumbers(line, side.drags);
}

}  // namespace

std::string bankerAlsoDragText(std::string_view side, int number) {
    return std::string(side) + " " + twoDigits(number) + " 既是胆码又是拖码";
}

Result<Play> parsePlayLine(std::string_view line, const Game& game) {
    const std::string plain = plainTicketForms(line);
    // A line with no mark or with two is left to the single-ticket parser, except a banked line
    // with no mark, which gets its own message.
    const std::size_t mark = plain.find_first_of("+|");
    const bool banked = plain.find_first_of("#()") != plain.npos;
    if (mark == plain.npos || plain.find_first_of("+|", mark + 1) != plain.npos) {
        if (banked && mark == plain.npos) {
            return Error{"胆拖要用“+”或“|”把" + std::string(game.words.red) + "和" +
                         std::string(game.words.blue) + "分开"};
        }
        auto ticket = parseTicketLine(line, game);  // one ticket, or the single form's refusal
        if (!ticket) {
            return Error{ticket.error()};
        }
        return singlePlay(*ticket, game);
    }
    auto front = typedSide(std::string_view(plain).substr(0, mark));
    if (!front) {
        return Error{front.error()};
    }
    auto back = typedSide(std::string_view(plain).substr(mark + 1));
    if (!back) {
        return Error{back.error()};
    }
    const std::size_t fronts = front->bankers.size() + front->drags.size();
    const std::size_t backs = back->bankers.size() + back->drags.size();
    // more and enough together make a multiple: e.g. with 6 and 1 drawn, 7 reds and 1 blue are
    // both; 6 and 1 is a plain ticket; 5 and 2 is not enough and goes to the single parser too.
    const bool more = fronts > static_cast<std::size_t>(game.redsDrawn) ||
                      backs > static_cast<std::size_t>(game.bluesDrawn);
    const bool enough = fronts >= static_cast<std::size_t>(game.redsDrawn) &&
                        backs >= static_cast<std::size_t>(game.bluesDrawn);
    if (!banked && !(more && enough)) {
        // The original line is parsed, as in the branch above, not the normalised one.
        auto ticket = parseTicketLine(line, game);
        if (!ticket) {
            return Error{ticket.error()};
        }
        return singlePlay(*ticket, game);
    }
    Play play;
    play.game = &game;
    auto frontSide = playSide(
        *front, {std::string(game.words.red), game.reds, game.redsDrawn, game.mostPlayReds});
    if (!frontSide) {
        return Error{frontSide.error()};
    }
    // The back side's limit is every back number of the game.
    auto backSide =
        playSide(*back, {std::string(game.words.blue), game.blues, game.bluesDrawn, game.blues});
    if (!backSide) {
        return Error{backSide.error()};
    }
    play.front = *frontSide;
    play.back = *backSide;
    // Any '#' or bracket on either side makes a Banker play; otherwise the line is a Multiple.
    play.form = banked ? PlayForm::Banker : PlayForm::Multiple;
    return play;
}

std::string playLine(const Play& play) {
    if (play.form == PlayForm::Single) {
        // A single play is written in the ticket form joined by '+'.
        return ticketLine(ticketOf(play), TicketForm::Plus);
    }
    std::string line;
    appendSide(line, play.front);
    line += '+';
    appendSide(line, play.back);
    return line;
}

std::string playFormsHint(const Game& game) {
    // The single example with one front and one back number more, and with two bankers (and,
    // for a game of two back numbers, one back banker).
    const std::string single = exampleTicketLine(game);
    const bool twoBacks = game.bluesDrawn > 1;
    const std::string multiple =
        twoBacks ? "01 05 12 18 25 31+03 07 11" : "01 05 12 18 25 31 33+07 11";
    const std::string banker = twoBacks ? "01 05#12 18 25 31+03#07 11" : "01 05#12 18 25 31 33+07";
    return "每行一注，如 " + single + "；复式多写号码，如 " + multiple +
           "；胆拖的胆码写在“#”前或括号里，如 " + banker;
}

Result<std::vector<Play>> parsePlayText(std::string_view bytes, const Game& game) {
    std::vector<Play> plays;
    // A line that fails to parse returns its error from the callback; when the read fails, that
    // error is returned and the plays gathered so far are dropped.
    auto read = forEachTicketLine(bytes, [&](const std::string& line) -> Status {
        auto play = parsePlayLine(line, game);
        if (!play) {
            return Error{play.error()};
        }
        plays.push_back(*play);
        return success();
    });
    if (!read) {
        return Error{read.error()};
    }
    return plays;
}

Status writePlayFile(const std::string& path, const std::vector<Play>& plays) {
    std::string text;
    for (const Play& play : plays) {
        text += playLine(play);
        // Every line, the last included, ends with CRLF.
        text += "\r\n";
    }
    return writeFileBytes(path, text);
}

Result<std::vector<Play>> readPlayFile(const std::string& path, const Game& game) {
    auto bytes = readFileBytes(path, kTicketFile);
    if (!bytes) {
        return Error{bytes.error()};
    }
    auto plays = parsePlayText(*bytes, game);
    if (!plays) {
        // Parse errors are prefixed with the path; read errors above are returned as they come.
        return Error{path + "：" + plays.error()};
    }
    return plays;
}

}  // namespace strikeout

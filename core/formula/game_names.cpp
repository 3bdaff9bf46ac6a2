#include "core/formula/game_names.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/common/half_width.h"
#include "core/formula/formula.h"
#include "core/formula/lexer.h"
#include "core/formula/parser.h"

namespace strikeout {
namespace {

// The columns of the drawn numbers and their drawn order: the names that differ by game.
bool numberColumn(int column) {
    return (column >= 0 && column <= draw_columns::kBlue) ||
           (column >= draw_columns::kDrawnOrder &&
            column < draw_columns::kDrawnOrder + kMostRedsDrawn) ||
           column == draw_columns::kBlue2;
}

// The first `count` names of a list, those the game has.
template <std::size_t N>
void addNames(std::vector<std::string_view>& names, const std::array<std::string_view, N>& list,
              int count) {
    for (int k = 0; k < count; ++k) {
        if (!list[static_cast<std::size_t>(k)].empty()) {
            names.push_back(list[static_cast<std::size_t>(k)]);
        }
    }
}

// The game's names of its numbers, in the order they are shown.
std::vector<std::string_view> gameNames(const Game& game) {
    std::vector<std::string_view> names;
    addNames(names, game.redNames, game.redsDrawn);
    addNames(names, game.blueNames, game.bluesDrawn);
    addNames(names, game.redAliases, game.redsDrawn);
    addNames(names, game.blueAliases, game.bluesDrawn);
    addNames(names, game.orderNames, game.redsDrawn);
    return names;
}

// A name of a number column the game lacks, as its head character and the digit after it
// ('\0': the head alone).
struct LackedName {
    std::string head;
    char digit = 0;
};

// Every name that reads a number column (红1..红6, 蓝, 出1..出6, 前1..前5, 后1, 后2, 蓝1, 蓝2)
// and that the game does not have. Each is one character, then at most one digit.
std::vector<LackedName> lackedNames(const Game& game) {
    std::vector<std::string> all;
    for (std::string_view name : drawColumnNames()) {
        if (numberColumn(columnOfName(name))) {
            all.emplace_back(name);
        }
    }
    for (const std::string_view head : {"前", "后", "蓝"}) {
        for (char digit = '1'; digit <= '9'; ++digit) {
            std::string name = std::string(head) + digit;
            if (numberColumn(columnOfName(name))) {
                all.push_back(std::move(name));
            }
        }
    }
    const std::vector<std::string_view> names = gameNames(game);
    std::vector<LackedName> lacked;
    for (const std::string& name : all) {
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            continue;
        }
        const bool digit = name.back() >= '0' && name.back() <= '9';
        lacked.push_back(
            {name.substr(0, name.size() - (digit ? 1 : 0)), digit ? name.back() : '\0'});
    }
    return lacked;
}

// Whether some spelling of a lacked name may stand in the formula: its head character followed
// by its digit (plain or full-width), or, for a head alone, by anything but a digit. False
// proves that no name of the formula is a lacked one; true asks for a full reading.
bool mayNameLacked(std::string_view formula, const std::vector<LackedName>& lacked) {
    const auto digitAt = [&formula](std::size_t at) -> char {
        if (at >= formula.size()) {
            return 0;
        }
        if (formula[at] >= '0' && formula[at] <= '9') {
            return formula[at];
        }
        const char plain = halfWidthAt(formula, at);
        return plain >= '0' && plain <= '9' ? plain : 0;
    };
    for (const LackedName& name : lacked) {
        for (std::size_t at = formula.find(name.head); at != std::string_view::npos;
             at = formula.find(name.head, at + 1)) {
            const char digit = digitAt(at + name.head.size());
            if (name.digit == 0 ? digit == 0 : digit == name.digit) {
                return true;
            }
        }
    }
    return false;
}

std::string joined(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::string_view name : names) {
        text += text.empty() ? "" : "、";
        text += name;
    }
    return text;
}

}  // namespace

std::vector<std::string_view> gameDrawNames(const Game& game) {
    std::vector<std::string_view> names;
    addNames(names, game.redNames, game.redsDrawn);
    addNames(names, game.blueNames, game.bluesDrawn);
    for (std::string_view name : drawColumnNames()) {
        if (columnOfName(name) == draw_columns::kIssue) {
            names.push_back(name);
        }
    }
    addNames(names, game.orderNames, game.redsDrawn);
    for (std::string_view name : drawColumnNames()) {
        const int column = columnOfName(name);
        if (!numberColumn(column) && column != draw_columns::kIssue) {
            names.push_back(name);
        }
    }
    return names;
}

Status checkGameNames(std::string_view formula, const Game& game) {
    // Most formulas name only the game's own numbers: a look for the heads of the names it
    // lacks shows that without reading the formula.
    static const std::array<std::vector<LackedName>, std::size(kGames)> kLacked = [] {
        std::array<std::vector<LackedName>, std::size(kGames)> lacked;
        for (std::size_t g = 0; g < lacked.size(); ++g) {
            lacked[g] = lackedNames(*kGames[g]);
        }
        return lacked;
    }();
    for (std::size_t g = 0; g < kLacked.size(); ++g) {
        if (kGames[g] == &game && !mayNameLacked(formula, kLacked[g])) {
            return success();
        }
    }
    // Read as the compiler reads it: "%" is mod.
    const std::string rewritten = modRewrite(formula);
    std::string plain;
    std::vector<Token> tokens;
    ReadError error;
    if (!tokenizeInto(halfWidth(rewritten, plain), tokens, error)) {
        return success();
    }
    const std::vector<std::string_view> names = gameNames(game);
    for (const Token& token : tokens) {
        if (token.kind != TokenKind::Name || !numberColumn(columnOfName(token.text))) {
            continue;
        }
        if (std::find(names.begin(), names.end(), token.text) == names.end()) {
            return Error{std::string(game.name) + "没有号码「" + std::string(token.text) +
                         "」，可用的号码名：" + joined(names)};
        }
    }
    return success();
}

}  // namespace strikeout

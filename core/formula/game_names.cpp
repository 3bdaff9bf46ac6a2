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

#pragma once
// Every way of writing an operation, made from operation_list.h: its rows in order, each row
// followed by its aliases. The lexer's operator tokens and the parser's operator and function
// tables are made from these, at compile time.

#include <array>
#include <cstddef>
#include <string_view>

#include "core/formula/operation.h"

namespace strikeout::spellings {

struct Spelling {
    std::string_view text;  // Latin letters in lower case
    OpCode op = OpCode::Add;
    int operands = 0;
    Syntax syntax;
};

namespace detail {

#define STRIKEOUT_SPELLING_ROW(code, spelling, operands, syntax, scalar, kernel) \
    Spelling{spelling, OpCode::code, operands, syntax},
inline constexpr auto kRows =
    std::to_array<Spelling>({STRIKEOUT_OPERATIONS(STRIKEOUT_SPELLING_ROW)});
#undef STRIKEOUT_SPELLING_ROW

#define STRIKEOUT_ALIAS_ROW(code, spelling) Spelling{spelling, OpCode::code, 0, {}},
inline constexpr auto kAliases = std::to_array<Spelling>({STRIKEOUT_ALIASES(STRIKEOUT_ALIAS_ROW)});
#undef STRIKEOUT_ALIAS_ROW

}  // namespace detail

// The rows of operation_list.h in order, each followed by its aliases (which read as the row).
inline constexpr auto kAll = [] {
    std::array<Spelling, detail::kRows.size() + detail::kAliases.size()> all{};
    std::size_t n = 0;
    for (const Spelling& row : detail::kRows) {
        all[n++] = row;
        for (const Spelling& alias : detail::kAliases) {
            if (alias.op == row.op) {
                all[n++] = {alias.text, row.op, row.operands, row.syntax};
            }
        }
    }
    return all;
}();

// Written between or before operands (an operator: a symbol or a keyword), not as a function.
constexpr bool isOperator(const Spelling& spelling) {
    return spelling.syntax.form != Syntax::Form::Call &&
           spelling.syntax.form != Syntax::Form::Chain;
}

// Letters, digits, underscore and every non-ASCII byte (the column names are Chinese): what a
// name, and so a keyword, is made of.
constexpr bool isNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= '0' && c <= '9') || c == '_' || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z');
}

// Made of name characters only: a function, or an operator that is a keyword ("mod"); any other
// operator is a symbol ("<=").
constexpr bool spelledLikeAName(std::string_view text) {
    for (char c : text) {
        if (!isNameChar(c)) {
            return false;
        }
    }
    return !text.empty();
}

namespace detail {

constexpr std::size_t distinctOperatorCount() {
    std::size_t count = 0;
    for (std::size_t i = 0; i < kAll.size(); ++i) {
        bool first = isOperator(kAll[i]);
        for (std::size_t j = 0; j < i && first; ++j) {
            first = !(isOperator(kAll[j]) && kAll[j].text == kAll[i].text);
        }
        count += first ? 1 : 0;
    }
    return count;
}

}  // namespace detail

// Each distinct spelling of an operator, once ("-" is both the sign and the subtraction).
inline constexpr auto kOperatorTexts = [] {
    std::array<std::string_view, detail::distinctOperatorCount()> texts{};
    std::size_t n = 0;
    for (const Spelling& spelling : kAll) {
        bool seen = !isOperator(spelling);
        for (std::size_t j = 0; j < n && !seen; ++j) {
            seen = texts[j] == spelling.text;
        }
        if (!seen) {
            texts[n++] = spelling.text;
        }
    }
    return texts;
}();

// The place of `text` in kOperatorTexts, or -1.
constexpr int operatorIndex(std::string_view text) {
    for (std::size_t i = 0; i < kOperatorTexts.size(); ++i) {
        if (kOperatorTexts[i] == text) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace strikeout::spellings

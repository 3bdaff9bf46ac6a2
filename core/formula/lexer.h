#pragma once
// The first stage of reading a formula: its text cut into tokens, each of one kind, so the
// parser never looks at a token's text to tell what it is.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/formula/spellings.h"

namespace strikeout {

// What a token is. Every operator of operation_list.h, symbol ("<=") or keyword ("mod", in any
// case), has a kind of its own, from FirstOperator on: operatorKind gives it.
enum class TokenKind : std::uint8_t {
    End,
    Number,
    Name,     // a draw name or a function, as written
    Bracket,  // "[...]": a name in brackets ([红1]) or, after a name, how many draws before (蓝[1])
    OpenParen,
    CloseParen,
    Comma,
    FirstOperator,
};

inline constexpr std::size_t kTokenKinds =
    static_cast<std::size_t>(TokenKind::FirstOperator) + spellings::kOperatorTexts.size();
static_assert(kTokenKinds <= 256);

// The kind of the operator spelled `text` (as in operation_list.h); End when there is none.
constexpr TokenKind operatorKind(std::string_view text) {
    const int index = spellings::operatorIndex(text);
    return index < 0 ? TokenKind::End
                     : static_cast<TokenKind>(static_cast<int>(TokenKind::FirstOperator) + index);
}

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text;  // a view into the formula: the token as written, or what is between
                            // the brackets
    double number = 0;      // Number
    int position = 1;       // 1-based, in characters, where the token begins
};

// Why a formula cannot be read, and where.
struct ReadError {
    int position = 0;    // 1-based, in characters of the text read; 0 when there is no one place
    std::string reason;  // one of formula_messages, filled in
};

// "第 N 个字符处：" + reason, the form of every reading error with a place; the reason alone
// without one.
std::string readErrorMessage(const ReadError& error);
// The same message with the place shown as `shown` (the place in the text the player typed,
// which the text read was made from).
std::string readErrorMessageAt(const ReadError& error, int shown);

// The kind of the keyword `name` spells, in any case ("MOD"); End when it spells none.
TokenKind keywordKind(std::string_view name);

// The tokens of `formula` into `tokens` (cleared first, its storage reused); the last is always
// End. False, with `error` set, on a character or number the language lacks. Tokens view the
// formula's text, which must outlive them.
bool tokenizeInto(std::string_view formula, std::vector<Token>& tokens, ReadError& error);

// a == b for the short texts of a formula (names, symbols), compared in place: cheaper than a
// call to memcmp for a handful of bytes.
inline bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// ASCII letters of `text` in any case; `lower` is already in lower case.
inline bool equalIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != lower[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace strikeout

#pragma once
// The first stage of reading a formula: its text cut into tokens.

#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"

namespace strikeout {

struct Token {
    // Bracket: "[...]", either a name in brackets ([红1]) or, after a name, how many draws
    // before (蓝[1]); the parser tells which.
    enum class Kind { Number, Name, Symbol, Bracket, End };

    Kind kind = Kind::End;
    std::string_view text;  // a view into the formula: names as written, the symbol, or what
                            // is between the brackets
    double number = 0;
    int position = 1;  // 1-based, in characters, where the token begins
};

// Fails, with the position in the message, on a character or number the language lacks.
// The last token is always End. Tokens view the formula's text, which must outlive them.
Result<std::vector<Token>> tokenize(std::string_view formula);
// The same into `tokens` (cleared first), reusing its storage.
Status tokenizeInto(std::string_view formula, std::vector<Token>& tokens);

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

// "第 N 个字符处：" + text, the form of every reading error.
std::string errorAt(int position, const std::string& text);

}  // namespace strikeout

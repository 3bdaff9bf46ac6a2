#include "core/formula/lexer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "core/common/utf8_text.h"
#include "core/formula/formula_messages.h"

namespace strikeout {
namespace {

namespace msg = formula_messages;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

using spellings::isNameChar;

std::size_t utf8Length(char lead) {
    const auto u = static_cast<unsigned char>(lead);
    if (u >= 0xF0) {
        return 4;
    }
    if (u >= 0xE0) {
        return 3;
    }
    return u >= 0xC0 ? 2 : 1;
}

struct Spelled {
    std::string_view text;
    TokenKind kind = TokenKind::End;
};

// The punctuation of the language and every operator of operation_list.h, each with its kind.
constexpr auto kTokenTexts = [] {
    std::array<Spelled, 3 + spellings::kOperatorTexts.size()> all{{
        {"(", TokenKind::OpenParen},
        {")", TokenKind::CloseParen},
        {",", TokenKind::Comma},
    }};
    for (std::size_t i = 0; i < spellings::kOperatorTexts.size(); ++i) {
        all[3 + i] = {spellings::kOperatorTexts[i], operatorKind(spellings::kOperatorTexts[i])};
    }
    return all;
}();

constexpr std::size_t countKeywords() {
    std::size_t n = 0;
    for (const Spelled& token : kTokenTexts) {
        n += spellings::spelledLikeAName(token.text) ? 1 : 0;
    }
    return n;
}

// The operators spelled like names ("mod", "and", "or", "not"): a name that spells one, in any
// case, is that operator.
constexpr auto kKeywords = [] {
    std::array<Spelled, countKeywords()> keywords{};
    std::size_t n = 0;
    for (const Spelled& token : kTokenTexts) {
        if (spellings::spelledLikeAName(token.text)) {
            keywords[n++] = token;
        }
    }
    return keywords;
}();

constexpr std::size_t longestKeyword() {
    std::size_t longest = 0;
    for (const Spelled& keyword : kKeywords) {
        longest = std::max(longest, keyword.text.size());
    }
    return longest;
}

constexpr bool keywordsInLowerCase() {
    for (const Spelled& keyword : kKeywords) {
        for (char c : keyword.text) {
            if (c >= 'A' && c <= 'Z') {
                return false;
            }
        }
    }
    return true;
}
static_assert(keywordsInLowerCase(), "operation_list.h spells keywords in lower case");

// A symbol is ASCII and holds no character of a name, a number, a bracket or a blank, so where
// one begins is clear.
constexpr bool symbolsStandApart() {
    for (const Spelled& token : kTokenTexts) {
        if (spellings::spelledLikeAName(token.text)) {
            continue;
        }
        for (char c : token.text) {
            const auto u = static_cast<unsigned char>(c);
            if (u <= ' ' || u >= 0x7F || isNameChar(c) || c == '.' || c == '[' || c == ']') {
                return false;
            }
        }
    }
    return true;
}
static_assert(symbolsStandApart(), "an operator of operation_list.h is neither keyword nor symbol");

// The symbols by their first character, the longest first, so "<=" is read before "<".
constexpr std::size_t kMostSymbolsAChar = 4;
using SymbolChoices = std::array<Spelled, kMostSymbolsAChar>;
constexpr auto kSymbolsByFirst = [] {
    std::array<SymbolChoices, 128> table{};
    for (const Spelled& token : kTokenTexts) {
        if (spellings::spelledLikeAName(token.text)) {
            continue;
        }
        SymbolChoices& choices = table[static_cast<unsigned char>(token.text[0])];
        std::size_t at = 0;
        while (at < choices.size() && !choices[at].text.empty() &&
               choices[at].text.size() >= token.text.size()) {
            ++at;
        }
        // Kept in order: a symbol that does not fit leaves the last one empty, found below.
        for (std::size_t k = choices.size() - 1; k > at; --k) {
            choices[k] = choices[k - 1];
        }
        if (at < choices.size()) {
            choices[at] = token;
        }
    }
    return table;
}();

constexpr bool everySymbolHasItsPlace() {
    for (const Spelled& token : kTokenTexts) {
        if (spellings::spelledLikeAName(token.text)) {
            continue;
        }
        bool found = false;
        for (const Spelled& choice : kSymbolsByFirst[static_cast<unsigned char>(token.text[0])]) {
            found = found || choice.kind == token.kind;
        }
        if (!found) {
            return false;
        }
    }
    return true;
}
static_assert(everySymbolHasItsPlace(), "more symbols begin alike than kMostSymbolsAChar");

std::string format(const char* pattern, const std::string& value) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, value.c_str());
    return std::string(withoutCutCharacter(buffer));
}

class Lexer {
public:
    Lexer(std::string_view text, ReadError& error) : text_(text), error_(error) {}

    bool run(std::vector<Token>& tokens) {
        tokens.clear();
        tokens.reserve(text_.size() + 1);  // a token a byte at most, and the end
        while (true) {
            skipSpace();
            // Built in place: a token put together on the stack and then copied costs more
            // than all the reading.
            Token& token = tokens.emplace_back();
            token.position = position_;
            if (at_ >= text_.size()) {
                return true;
            }
            const char c = text_[at_];
            bool read = true;
            if (isDigit(c) || (c == '.' && at_ + 1 < text_.size() && isDigit(text_[at_ + 1]))) {
                read = readNumber(token);
            } else if (c == '[') {
                read = readBracketedName(token);
            } else if (isNameChar(c)) {
                readName(token);
            } else {
                read = readSymbol(token);
            }
            if (!read) {
                return false;
            }
        }
    }

private:
    bool fail(std::string reason) {
        error_.position = position_;
        error_.reason = std::move(reason);
        return false;
    }

    void advance(std::size_t bytes) {
        const std::size_t end = at_ + bytes;
        while (at_ < end && at_ < text_.size()) {
            at_ += utf8Length(text_[at_]);
            ++position_;
        }
    }

    void skipSpace() {
        while (at_ < text_.size() && isSpace(text_[at_])) {
            advance(1);
        }
    }

    bool readNumber(Token& token) {
        std::size_t end = at_;
        while (end < text_.size() && isDigit(text_[end])) {
            ++end;
        }
        if (end < text_.size() && text_[end] == '.') {
            ++end;
            while (end < text_.size() && isDigit(text_[end])) {
                ++end;
            }
        }
        if (end < text_.size() && (text_[end] == 'e' || text_[end] == 'E')) {
            std::size_t exponent = end + 1;
            if (exponent < text_.size() && (text_[exponent] == '+' || text_[exponent] == '-')) {
                ++exponent;
            }
            if (exponent < text_.size() && isDigit(text_[exponent])) {
                end = exponent;
                while (end < text_.size() && isDigit(text_[end])) {
                    ++end;
                }
            }
        }
        // A number runs straight into a name ("2红1", "1e"): not something the player meant.
        std::size_t tail = end;
        while (tail < text_.size() && isNameChar(text_[tail])) {
            tail += utf8Length(text_[tail]);
        }
        const auto [stop, error] =
            std::from_chars(text_.data() + at_, text_.data() + end, token.number);
        if (tail != end || error != std::errc() || stop != text_.data() + end) {
            return fail(format(msg::kBadNumber, std::string(text_.substr(at_, tail - at_))));
        }
        token.kind = TokenKind::Number;
        token.text = text_.substr(at_, end - at_);
        advance(end - at_);
        return true;
    }

    // A name, or a keyword when it spells one.
    void readName(Token& token) {
        std::size_t end = at_;
        int characters = 0;
        while (end < text_.size() && isNameChar(text_[end])) {
            end += utf8Length(text_[end]);
            ++characters;
        }
        end = std::min(end, text_.size());
        token.text = text_.substr(at_, end - at_);
        token.kind = keywordKind(token.text);
        if (token.kind == TokenKind::End) {
            token.kind = TokenKind::Name;
        }
        at_ = end;
        position_ += characters;
    }

    // [红1]: a column name may be written in brackets; it reads as the bare name. After a name,
    // 蓝[1] is the draw before.
    bool readBracketedName(Token& token) {
        const std::size_t close = text_.find(']', at_);
        if (close == std::string_view::npos) {
            return fail(msg::kMissingCloseBracket);
        }
        token.kind = TokenKind::Bracket;
        token.text = text_.substr(at_ + 1, close - at_ - 1);
        advance(close + 1 - at_);
        return true;
    }

    // The punctuation ( ) , and the symbols of operation_list.h; of two that begin alike the
    // longer is read first ("<=" is not "<" and "=").
    bool readSymbol(Token& token) {
        const char c = text_[at_];
        if (static_cast<unsigned char>(c) < kSymbolsByFirst.size()) {
            const std::string_view rest = text_.substr(at_);
            for (const Spelled& symbol : kSymbolsByFirst[static_cast<unsigned char>(c)]) {
                if (symbol.text.empty()) {
                    break;
                }
                if (rest.size() >= symbol.text.size() &&
                    sameText(rest.substr(0, symbol.text.size()), symbol.text)) {
                    token.kind = symbol.kind;
                    token.text = rest.substr(0, symbol.text.size());
                    at_ += symbol.text.size();  // symbols are ASCII: one character a byte
                    position_ += static_cast<int>(symbol.text.size());
                    return true;
                }
            }
        }
        const std::size_t bytes = std::min(utf8Length(c), text_.size() - at_);
        return fail(format(msg::kUnknownCharacter, std::string(text_.substr(at_, bytes))));
    }

    std::string_view text_;
    ReadError& error_;
    std::size_t at_ = 0;
    int position_ = 1;
};

}  // namespace

TokenKind keywordKind(std::string_view name) {
    if (name.size() <= longestKeyword()) {
        for (const Spelled& keyword : kKeywords) {
            if (equalIgnoringCase(name, keyword.text)) {
                return keyword.kind;
            }
        }
    }
    return TokenKind::End;
}

std::string readErrorMessage(const ReadError& error) {
    return readErrorMessageAt(error, error.position);
}

std::string readErrorMessageAt(const ReadError& error, int shown) {
    if (error.position <= 0) {
        return error.reason;
    }
    // A message holds at most kMessageBytes bytes; the reason keeps what fits beside the place
    // in the text read.
    constexpr std::size_t kMessageBytes = 511;
    char buffer[kMessageBytes + 1];
    const int prefix = std::snprintf(buffer, sizeof buffer, msg::kAtPosition, error.position, "");
    const std::size_t room = kMessageBytes - std::min<std::size_t>(prefix, kMessageBytes);
    const std::string reason(withoutCutCharacter(std::string_view(error.reason).substr(0, room)));
    std::snprintf(buffer, sizeof buffer, msg::kAtPosition, shown, reason.c_str());
    return std::string(withoutCutCharacter(buffer));
}

bool tokenizeInto(std::string_view formula, std::vector<Token>& tokens, ReadError& error) {
    return Lexer(formula, error).run(tokens);
}

}  // namespace strikeout

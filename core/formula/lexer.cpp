#include "core/formula/lexer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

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

// Letters, digits, underscore and every non-ASCII character (the column names are Chinese).
bool isNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || isDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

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

std::string format(const char* pattern, const std::string& value) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, value.c_str());
    return buffer;
}

class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    Status run(std::vector<Token>& tokens) {
        tokens.clear();
        tokens.reserve(text_.size() + 1);  // a token a byte at most, and the end
        while (true) {
            skipSpace();
            // Built in place: a token put together on the stack and then copied costs more
            // than all the reading.
            Token& token = tokens.emplace_back();
            token.position = position_;
            if (at_ >= text_.size()) {
                return success();
            }
            const char c = text_[at_];
            Status read = success();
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
                return Error{read.error()};
            }
        }
    }

private:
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

    Status readNumber(Token& token) {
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
            return Error{errorAt(
                position_, format(msg::kBadNumber, std::string(text_.substr(at_, tail - at_))))};
        }
        token.kind = Token::Kind::Number;
        token.text = text_.substr(at_, end - at_);
        advance(end - at_);
        return success();
    }

    void readName(Token& token) {
        std::size_t end = at_;
        int characters = 0;
        while (end < text_.size() && isNameChar(text_[end])) {
            end += utf8Length(text_[end]);
            ++characters;
        }
        end = std::min(end, text_.size());
        token.kind = Token::Kind::Name;
        token.text = text_.substr(at_, end - at_);
        at_ = end;
        position_ += characters;
    }

    // [红1]: a column name may be written in brackets; it reads as the bare name. After a name,
    // 蓝[1] is the draw before.
    Status readBracketedName(Token& token) {
        const std::size_t close = text_.find(']', at_);
        if (close == std::string_view::npos) {
            return Error{errorAt(position_, msg::kMissingCloseBracket)};
        }
        token.kind = Token::Kind::Bracket;
        token.text = text_.substr(at_ + 1, close - at_ - 1);
        advance(close + 1 - at_);
        return success();
    }

    // The symbols of the language: ( ) , ^ * / \ + - = < > and the pairs <> <= >= == != (a
    // pair is read before its first character alone, so "<=" is not "<" and "=").
    Status readSymbol(Token& token) {
        const char c = text_[at_];
        const char next = at_ + 1 < text_.size() ? text_[at_ + 1] : '\0';
        std::size_t length = 0;
        switch (c) {
            case '<':
                length = next == '>' || next == '=' ? 2 : 1;
                break;
            case '>':
            case '=':
                length = next == '=' ? 2 : 1;
                break;
            case '!':
                length = next == '=' ? 2 : 0;
                break;
            case '(':
            case ')':
            case ',':
            case '^':
            case '*':
            case '/':
            case '\\':
            case '+':
            case '-':
                length = 1;
                break;
            default:
                break;
        }
        if (length == 0) {
            const std::size_t bytes = std::min(utf8Length(c), text_.size() - at_);
            return Error{errorAt(
                position_, format(msg::kUnknownCharacter, std::string(text_.substr(at_, bytes))))};
        }
        token.kind = Token::Kind::Symbol;
        token.text = text_.substr(at_, length);
        at_ += length;  // symbols are ASCII: one character a byte
        position_ += static_cast<int>(length);
        return success();
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int position_ = 1;
};

}  // namespace

std::string errorAt(int position, const std::string& text) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, msg::kAtPosition, position, text.c_str());
    return buffer;
}

Result<std::vector<Token>> tokenize(std::string_view formula) {
    std::vector<Token> tokens;
    if (Status read = Lexer(formula).run(tokens); !read) {
        return Error{read.error()};
    }
    return tokens;
}

Status tokenizeInto(std::string_view formula, std::vector<Token>& tokens) {
    return Lexer(formula).run(tokens);
}

}  // namespace strikeout

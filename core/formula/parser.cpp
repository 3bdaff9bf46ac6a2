#include "core/formula/parser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/formula/compiler.h"
#include "core/formula/formula.h"
#include "core/formula/formula_messages.h"
#include "core/formula/lexer.h"
#include "core/formula/newest_draws.h"
#include "core/history/draw_history.h"

namespace strikeout {
namespace {

namespace msg = formula_messages;

// In the order of draw_columns.
constexpr auto kColumnNames = std::to_array<std::string_view>({
    "红1",  "红2",  "红3", "红4",      "红5",      "红6",      "蓝",   "期号",     "出1",
    "出2",  "出3",  "出4", "出5",      "出6",      "日",       "月",   "年",       "星期",
    "和值", "跨度", "ac",  "质数个数", "奇数个数", "大号个数", "尾和", "连号个数",
});
static_assert(kColumnNames.size() == draw_columns::kCount);

// Every draw name begins with a Chinese character or with the a of ac (in any case).
constexpr bool beginsLikeADrawName(char c) {
    return static_cast<unsigned char>(c) >= 0x80 || c == 'a' || c == 'A';
}
constexpr bool drawNamesBeginAlike() {
    for (std::string_view name : kColumnNames) {
        if (!beginsLikeADrawName(name[0])) {
            return false;
        }
    }
    return true;
}
static_assert(drawNamesBeginAlike());

// The deepest x[k] a formula may read.
constexpr int kMaxLag = 99;

// Binary operators by level, loosest first; every level is left-associative. `not` sits
// between `and` and the comparisons; the unary signs and `^` are above the last level.
struct BinaryOperator {
    int level;
    std::string_view spelling;  // a symbol, or a keyword in lower case
    OpCode op;
};
constexpr auto kBinaryOperators = std::to_array<BinaryOperator>({
    {0, "or", OpCode::Or},
    {1, "and", OpCode::And},
    {2, "=", OpCode::Equal},
    {2, "<>", OpCode::NotEqual},
    {2, "==", OpCode::Equal},
    {2, "!=", OpCode::NotEqual},
    {2, "<", OpCode::Less},
    {2, ">", OpCode::Greater},
    {2, "<=", OpCode::LessEqual},
    {2, ">=", OpCode::GreaterEqual},
    {3, "+", OpCode::Add},
    {3, "-", OpCode::Subtract},
    {4, "mod", OpCode::Modulo},
    {5, "\\", OpCode::IntegerDivide},
    {6, "*", OpCode::Multiply},
    {6, "/", OpCode::Divide},
});
// The one operator of kBinaryOperators a token may spell, told by its first characters (the
// caller checks the whole spelling), or -1.
constexpr int operatorCandidate(std::string_view text) {
    if (text.empty()) {
        return -1;
    }
    const char second = text.size() > 1 ? text[1] : '\0';
    switch (text[0]) {
        case 'o':
        case 'O':
            return 0;
        case 'a':
        case 'A':
            return 1;
        case '=':
            return second == '=' ? 4 : 2;
        case '<':
            return second == '>' ? 3 : second == '=' ? 8 : 6;
        case '!':
            return 5;
        case '>':
            return second == '=' ? 9 : 7;
        case '+':
            return 10;
        case '-':
            return 11;
        case 'm':
        case 'M':
            return 12;
        case '\\':
            return 13;
        case '*':
            return 14;
        case '/':
            return 15;
        default:
            return -1;
    }
}

constexpr bool candidatesSpellTheirOperators() {
    for (std::size_t i = 0; i < kBinaryOperators.size(); ++i) {
        if (operatorCandidate(kBinaryOperators[i].spelling) != static_cast<int>(i)) {
            return false;
        }
    }
    return true;
}
static_assert(candidatesSpellTheirOperators());

constexpr int kNotLevel = 2;  // `not x` takes a whole comparison as its operand
constexpr int kLevels = 7;

struct Function {
    std::string_view name;  // Latin names in lower case
    OpCode op;              // for this number of arguments
    int arguments;          // kTwoOrMore: a chain of the two-operand op, left to right
};
constexpr int kTwoOrMore = -2;
constexpr auto kFunctions = std::to_array<Function>({
    {"abs", OpCode::Abs, 1},
    {"int", OpCode::Int, 1},
    {"fix", OpCode::Fix, 1},
    {"sgn", OpCode::Sgn, 1},
    {"sqr", OpCode::Sqr, 1},
    {"exp", OpCode::Exp, 1},
    {"log", OpCode::Log, 1},
    {"sin", OpCode::Sin, 1},
    {"cos", OpCode::Cos, 1},
    {"tan", OpCode::Tan, 1},
    {"atn", OpCode::Atn, 1},
    {"round", OpCode::Round, 1},
    {"round", OpCode::RoundDigits, 2},
    {"iif", OpCode::Iif, 3},
    {"if", OpCode::Iif, 3},
    {"数字和", OpCode::DigitSum, 1},
    {"尾", OpCode::LastDigit, 1},
    {"头", OpCode::TensDigit, 1},
    {"max", OpCode::Max, kTwoOrMore},
    {"min", OpCode::Min, kTwoOrMore},
});

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// ASCII letters in any case; `lower` is already lower case.
bool equalIgnoringCase(std::string_view text, std::string_view lower) {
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

std::string format(const char* pattern, const std::string& a, const std::string& b = {}) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, a.c_str(), b.c_str());
    return buffer;
}

// Builds the syntax tree as the parser reads.
class TreeBuilder {
public:
    using Node = SyntaxNode;

    static Node number(double value) {
        SyntaxNode node;
        node.kind = SyntaxNode::Kind::Number;
        node.number = value;
        return node;
    }

    static Node column(int column, int lag) {
        SyntaxNode node;
        node.kind = SyntaxNode::Kind::Column;
        node.column = column;
        node.lag = lag;
        return node;
    }

    static Node operation(OpCode op, Node* operands, std::size_t count) {
        SyntaxNode node;
        node.kind = SyntaxNode::Kind::Operation;
        node.op = op;
        node.operands.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            node.operands.push_back(std::move(operands[i]));
        }
        return node;
    }
};

bool isKeyword(const std::string& lower) {
    return lower == "mod" || lower == "and" || lower == "or" || lower == "not";
}

// Reads the tokens by the grammar and hands what it reads to `Builder` (a syntax tree, or a
// program directly): one grammar and one set of messages for both.
template <class Builder>
class Parser {
public:
    using Node = typename Builder::Node;

    Parser(const std::vector<Token>& tokens, Builder& builder)
        : tokens_(tokens), builder_(builder) {}

    Result<Node> run() {
        if (peek().kind == Token::Kind::End) {
            return Error{msg::kEmpty};
        }
        Node tree = parseLevel(0);
        if (!failed_ && peek().kind != Token::Kind::End) {
            failHere(format(msg::kUnexpected, tokenText(peek())));
        }
        if (failed_) {
            return Error{std::move(error_)};
        }
        return tree;
    }

private:
    static std::string tokenText(const Token& token) {
        const std::string text(token.text);
        return token.kind == Token::Kind::Bracket ? "[" + text + "]" : text;
    }

    const Token& peek() const { return tokens_[at_]; }
    const Token& take() { return tokens_[at_++]; }

    bool peekSymbol(std::string_view symbol) const {
        return peek().kind == Token::Kind::Symbol && sameText(peek().text, symbol);
    }
    bool peekKeyword(std::string_view keyword) const {
        return peek().kind == Token::Kind::Name && equalIgnoringCase(peek().text, keyword);
    }

    // The parts read so far hold no error: the first failure is kept here and every part above
    // it returns an empty node at once. A part is returned bare, not wrapped with a flag: a
    // small node then comes back in registers, and nothing is copied through memory it was
    // written to piece by piece.
    Node failAt(int position, const std::string& text) {
        error_ = errorAt(position, text);
        failed_ = true;
        return Node{};
    }
    Node failHere(const std::string& text) { return failAt(peek().position, text); }

    // The binary operator at the cursor if it binds at `level` or tighter. Each operand asks
    // about the token after it once, so the token's operator is looked up once.
    const BinaryOperator* operatorFrom(int level) {
        if (operatorToken_ != at_) {
            operatorToken_ = at_;
            tokenOperator_ = nullptr;
            const int candidate = operatorCandidate(peek().text);
            if (candidate >= 0) {
                const BinaryOperator& op = kBinaryOperators[static_cast<std::size_t>(candidate)];
                const bool keyword = op.spelling[0] >= 'a' && op.spelling[0] <= 'z';
                if (keyword ? peekKeyword(op.spelling) : peekSymbol(op.spelling)) {
                    tokenOperator_ = &op;
                }
            }
        }
        return tokenOperator_ != nullptr && tokenOperator_->level >= level ? tokenOperator_
                                                                           : nullptr;
    }

    // Counts how deeply the parse functions are nested, so that a text of thousands of "(" is
    // refused instead of exhausting the stack. An expression counts once for each level of
    // operators it may hold.
    class Nesting {
    public:
        Nesting(int& depth, int weight) : depth_(depth), weight_(weight) { depth_ += weight_; }
        ~Nesting() { depth_ -= weight_; }
        bool tooDeep() const { return depth_ > kMaxDepth; }

    private:
        static constexpr int kMaxDepth = 1000;  // about a hundred levels of brackets
        int& depth_;
        int weight_;
    };

    // An expression whose operators all bind at `level` or tighter, by precedence climbing: an
    // operand, then while the next operator binds tightly enough, that operator and its right
    // operand, whose own operators must bind more tightly still (so every level is
    // left-associative). `not x` stands where a comparison may and takes a whole comparison.
    Node parseLevel(int level) {
        const Nesting nesting(depth_, kLevels - level + 1);
        if (nesting.tooDeep()) {
            return failHere(msg::kTooDeep);
        }
        Node left =
            level <= kNotLevel && peekKeyword("not") ? parseNot() : parseSigned(SignedPart::Power);
        if (failed_) {
            return left;
        }
        while (const BinaryOperator* found = operatorFrom(level)) {
            take();
            Node right = parseLevel(found->level + 1);
            if (failed_) {
                return right;
            }
            left = pair(found->op, std::move(left), std::move(right));
        }
        return left;
    }

    // not x, x a whole comparison.
    Node parseNot() {
        take();
        Node operand = parseLevel(kNotLevel);
        if (failed_) {
            return operand;
        }
        return builder_.operation(OpCode::Not, &operand, 1);
    }

    // Unary signs, then what they apply to. They bind less tightly than ^ (-2^2 is -4); an
    // exponent may carry its own signs, which apply to the exponent alone (2 ^ -1).
    enum class SignedPart { Power, Exponent };

    Node parseSigned(SignedPart part) {
        const Nesting nesting(depth_, 1);
        if (nesting.tooDeep()) {
            return failHere(msg::kTooDeep);
        }
        if (peekSymbol("-") || peekSymbol("+")) {
            const bool negate = take().text == "-";
            Node operand = parseSigned(part);
            if (failed_ || !negate) {
                return operand;
            }
            return builder_.operation(OpCode::Negate, &operand, 1);
        }
        return part == SignedPart::Power ? parsePower() : parsePrimary();
    }

    // a ^ b ^ c is (a ^ b) ^ c.
    Node parsePower() {
        Node left = parsePrimary();
        if (failed_) {
            return left;
        }
        while (peekSymbol("^")) {
            take();
            Node right = parseSigned(SignedPart::Exponent);
            if (failed_) {
                return right;
            }
            left = pair(OpCode::Power, std::move(left), std::move(right));
        }
        return left;
    }

    Node parsePrimary() {
        const Token& token = peek();
        switch (token.kind) {
            case Token::Kind::Number: {
                return builder_.number(take().number);
            }
            case Token::Kind::Name:
            case Token::Kind::Bracket:
                return parseName();
            case Token::Kind::Symbol:
                if (token.text == "(") {
                    take();
                    Node inner = parseLevel(0);
                    if (failed_) {
                        return inner;
                    }
                    if (!peekSymbol(")")) {
                        return failHere(msg::kMissingCloseParen);
                    }
                    take();
                    return inner;
                }
                return failHere(msg::kMissingOperand);
            case Token::Kind::End:
                break;
        }
        return failHere(msg::kMissingOperand);
    }

    Node parseName() {
        const Token& token = peek();
        const int column = columnOfName(token.text);
        if (column >= 0) {
            take();
            int lag = 0;
            if (peek().kind == Token::Kind::Bracket) {
                lag = parseLag();
                if (failed_) {
                    return Node{};
                }
            }
            return builder_.column(column, lag);
        }
        const std::string lower = lowerAscii(token.text);
        if (isKeyword(lower)) {
            return failHere(msg::kMissingOperand);
        }
        bool isFunction = false;
        for (const Function& function : kFunctions) {
            isFunction = isFunction || function.name == lower;
        }
        if (!isFunction) {
            return failHere(format(msg::kUnknownName, std::string(token.text)));
        }
        take();
        if (!peekSymbol("(")) {
            return failHere(format(msg::kMissingOpenParen, lower));
        }
        take();
        std::vector<Node> arguments;
        while (true) {
            Node argument = parseLevel(0);
            if (failed_) {
                return argument;
            }
            arguments.push_back(std::move(argument));
            if (!peekSymbol(",")) {
                break;
            }
            take();
        }
        if (!peekSymbol(")")) {
            return failHere(msg::kMissingCloseParen);
        }
        const int closePosition = peek().position;
        take();
        std::string counts;
        for (const Function& function : kFunctions) {
            if (function.name != lower) {
                continue;
            }
            if (function.arguments == kTwoOrMore) {
                if (arguments.size() >= 2) {
                    return chain(function.op, std::move(arguments));
                }
                return failAt(closePosition, format(msg::kArgumentCountAtLeast, lower, "2"));
            }
            if (function.arguments == static_cast<int>(arguments.size())) {
                return builder_.operation(function.op, arguments.data(), arguments.size());
            }
            counts += (counts.empty() ? "" : " 或 ") + std::to_string(function.arguments);
        }
        return failAt(closePosition, format(msg::kArgumentCount, lower, counts));
    }

    // max(a, b, c) is max(max(a, b), c).
    Node chain(OpCode op, std::vector<Node> arguments) {
        Node left = std::move(arguments[0]);
        for (std::size_t i = 1; i < arguments.size(); ++i) {
            left = pair(op, std::move(left), std::move(arguments[i]));
        }
        return left;
    }

    Node pair(OpCode op, Node left, Node right) {
        Node operands[2] = {std::move(left), std::move(right)};
        return builder_.operation(op, operands, 2);
    }

    // [k] after a draw name: k written as digits, 0 to kMaxLag.
    int parseLag() {
        const Token& token = peek();
        int lag = 0;
        bool valid = !token.text.empty();
        for (char c : token.text) {
            valid = valid && c >= '0' && c <= '9';
            lag = valid ? std::min(lag * 10 + (c - '0'), kMaxLag + 1) : lag;
        }
        if (!valid || lag > kMaxLag) {
            failHere(format(msg::kBadLag, std::string(token.text)));
            return 0;
        }
        take();
        return lag;
    }

    const std::vector<Token>& tokens_;
    Builder& builder_;
    std::string error_;
    bool failed_ = false;
    std::size_t at_ = 0;
    std::size_t operatorToken_ = static_cast<std::size_t>(-1);  // the token tokenOperator_ is of
    const BinaryOperator* tokenOperator_ = nullptr;
    int depth_ = 0;
};

}  // namespace

int columnOfName(std::string_view name) {
    // 红1..红6 and 蓝, most of what formulas name, without a search.
    constexpr std::string_view kRed = "红";
    if (name.size() == kRed.size() + 1 && name.substr(0, kRed.size()) == kRed &&
        name.back() >= '1' && name.back() <= '6') {
        return name.back() - '1';
    }
    if (name == kColumnNames[draw_columns::kBlue]) {
        return draw_columns::kBlue;
    }
    // A function's name (abs, max, …) is no draw name unless it begins as ac does.
    if (!name.empty() && !beginsLikeADrawName(name[0])) {
        return -1;
    }
    // Names are nearly always written as listed; only one with a capital needs a second look.
    for (std::size_t i = 0; i < kColumnNames.size(); ++i) {
        if (sameText(kColumnNames[i], name)) {
            return static_cast<int>(i);
        }
    }
    if (std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
        return -1;
    }
    for (std::size_t i = 0; i < kColumnNames.size(); ++i) {
        if (equalIgnoringCase(name, kColumnNames[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::span<const std::string_view> drawColumnNames() {
    return kColumnNames;
}

namespace {

// The tokens of a formula into `tokens`, or why it cannot be read.
Status formulaTokens(std::string_view formula, std::vector<Token>& tokens) {
    if (Status read = tokenizeInto(formula, tokens); !read) {
        return read;
    }
    // The later stages walk the tree recursively and number its working columns in 16 bits; a
    // bound on the tokens bounds both, far above any formula a player writes.
    constexpr std::size_t kMaxTokens = 4000;
    if (tokens.size() > kMaxTokens) {
        return Error{msg::kTooLong};
    }
    return success();
}

}  // namespace

Result<SyntaxNode> parseFormula(std::string_view formula) {
    std::vector<Token> tokens;
    if (Status read = formulaTokens(formula, tokens); !read) {
        return Error{read.error()};
    }
    TreeBuilder builder;
    return Parser<TreeBuilder>(tokens, builder).run();
}

Result<ProgramPtr> compileFormula(std::string_view formula) {
    // Reused from formula to formula on this thread.
    thread_local std::vector<Token> tokens;
    if (Status read = formulaTokens(formula, tokens); !read) {
        return Error{read.error()};
    }
    ProgramBuilder builder;
    auto result = Parser<ProgramBuilder>(tokens, builder).run();
    if (!result) {
        return Error{result.error()};
    }
    if (builder.complete()) {
        return ProgramPtr(builder.finish(std::string(formula), *result));
    }
    // A part the builder leaves to the tree compiler (an iif): read again into a tree.
    TreeBuilder trees;
    auto tree = Parser<TreeBuilder>(tokens, trees).run();
    if (!tree) {
        return Error{tree.error()};
    }
    return ProgramPtr(compileTree(std::move(tree.value())));
}

std::optional<NewestDrawValues> newestDrawValues(std::string_view formula,
                                                 const DrawHistory& history, std::size_t count) {
    if (count == 0 || count > kMostNewestDraws) {
        return std::nullopt;
    }
    thread_local std::vector<Token> tokens;
    if (!formulaTokens(formula, tokens)) {
        return std::nullopt;
    }
    thread_local std::vector<NewestDrawsBuilder::Outcome> parts;
    NewestDrawsBuilder builder(history, count, parts);
    auto read = Parser<NewestDrawsBuilder>(tokens, builder).run();
    if (!read) {
        return std::nullopt;
    }
    const NewestDrawsBuilder::Outcome& result = builder.outcome(*read);
    NewestDrawValues out;
    out.lag = result.lag;
    // Only draws whose every earlier draw read lies in the history have a value, as with a
    // program, even where a branch not taken reads past it.
    if (count + static_cast<std::size_t>(out.lag) > history.size()) {
        return std::nullopt;
    }
    for (std::size_t j = 0; j < count; ++j) {
        const ScalarOutcome& outcome = result.at[j];
        if (outcome.error != nullptr || !std::isfinite(outcome.value)) {
            return std::nullopt;
        }
        out.values[j] = std::fabs(outcome.value);
    }
    return out;
}

}  // namespace strikeout

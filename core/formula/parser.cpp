#include "core/formula/parser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/common/half_width.h"
#include "core/common/utf8_text.h"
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
static_assert(kColumnNames.size() == draw_columns::kBlue2);

// 大乐透's names: 前1..前5 (or 红1..红5), 后1 and 后2 (or 蓝1 and 蓝2).
struct OtherName {
    std::string_view name;
    int column;
};
constexpr OtherName kOtherNames[] = {
    {"前1", 0},
    {"前2", 1},
    {"前3", 2},
    {"前4", 3},
    {"前5", 4},
    {"后1", draw_columns::kBlue},
    {"后2", draw_columns::kBlue2},
    {"蓝1", draw_columns::kBlue},
    {"蓝2", draw_columns::kBlue2},
};

// 大乐透's own names, 前k and 后k, found without a search: the column of "前" or "后" followed by
// one digit, as kOtherNames lists them; -1 for any other name.
constexpr int frontOrBackColumn(std::string_view name) {
    constexpr std::string_view kFront = "前";
    constexpr std::string_view kBack = "后";
    static_assert(kFront.size() == kBack.size());
    if (name.size() != kFront.size() + 1) {
        return -1;
    }
    const std::string_view head = name.substr(0, kFront.size());
    const char digit = name.back();
    if (head == kFront && digit >= '1' && digit <= '5') {
        return digit - '1';
    }
    if (head == kBack && (digit == '1' || digit == '2')) {
        return digit == '1' ? draw_columns::kBlue : draw_columns::kBlue2;
    }
    return -1;
}
// The quick way gives each of 大乐透's names the column kOtherNames gives it.
constexpr bool frontAndBackAgree() {
    int found = 0;
    for (const OtherName& other : kOtherNames) {
        const int column = frontOrBackColumn(other.name);
        if (column >= 0) {
            ++found;
            if (column != other.column) {
                return false;
            }
        }
    }
    return found == 7;
}
static_assert(frontAndBackAgree());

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

// The value that makes no call, and the draw a year before, as a formula writes them.
constexpr std::string_view kNoneName = "无";
constexpr std::string_view kLastYearLag = "去年";

using spellings::Spelling;

// The binding levels of the infix operators: 0 to kPowerLevel - 1 are read by precedence
// climbing, each left-associative; kPowerLevel binds more tightly than the signs.
constexpr int kPowerLevel = 7;
constexpr int kLevels = kPowerLevel;

std::size_t kindIndex(TokenKind kind) {
    return static_cast<std::size_t>(kind);
}

// For each token kind, the operation it stands for written between two operands, and as a prefix
// (a sign or the negation): made from operation_list.h.
struct Infix {
    int level = -1;  // -1: not an infix operator
    OpCode op = OpCode::Add;
};
struct Prefix {
    Syntax::Form form = Syntax::Form::Call;  // Sign or Negation; Call: not a prefix
    OpCode op = OpCode::Negate;
};

constexpr auto kInfix = [] {
    std::array<Infix, kTokenKinds> table{};
    for (const Spelling& spelling : spellings::kAll) {
        if (spelling.syntax.form == Syntax::Form::Infix) {
            table[static_cast<std::size_t>(operatorKind(spelling.text))] = {spelling.syntax.level,
                                                                            spelling.op};
        }
    }
    return table;
}();

constexpr auto kPrefix = [] {
    std::array<Prefix, kTokenKinds> table{};
    for (const Spelling& spelling : spellings::kAll) {
        if (spelling.syntax.form == Syntax::Form::Sign ||
            spelling.syntax.form == Syntax::Form::Negation) {
            table[static_cast<std::size_t>(operatorKind(spelling.text))] = {spelling.syntax.form,
                                                                            spelling.op};
        }
    }
    return table;
}();

// Each spelling an operator of one form at most, in a level the grammar has.
constexpr bool operatorsFitTheGrammar() {
    for (std::size_t i = 0; i < spellings::kAll.size(); ++i) {
        const Spelling& a = spellings::kAll[i];
        if (a.syntax.form == Syntax::Form::Infix &&
            (a.syntax.level < 0 || a.syntax.level > kPowerLevel || a.operands != 2)) {
            return false;
        }
        if ((a.syntax.form == Syntax::Form::Sign || a.syntax.form == Syntax::Form::Negation) &&
            a.operands != 1) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            const Spelling& b = spellings::kAll[j];
            const bool bothPrefix =
                (a.syntax.form == Syntax::Form::Sign || a.syntax.form == Syntax::Form::Negation) &&
                (b.syntax.form == Syntax::Form::Sign || b.syntax.form == Syntax::Form::Negation);
            const bool bothInfix =
                a.syntax.form == Syntax::Form::Infix && b.syntax.form == Syntax::Form::Infix;
            if (a.text == b.text && (bothPrefix || bothInfix)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(operatorsFitTheGrammar(), "operation_list.h: an operator the grammar cannot place");

// A "+" before an operand changes nothing; "(", ")" and "," are the grammar's own.
constexpr TokenKind kPlus = operatorKind("+");
static_assert(kPlus != TokenKind::End);

// `not x` stands where a comparison may and takes a whole comparison: the level of "=".
constexpr int kNotLevel = kInfix[static_cast<std::size_t>(operatorKind("="))].level;
static_assert(kNotLevel >= 0);

// The functions: their rows in the order of operation_list.h, aliases after their row.
constexpr int kTwoOrMore = -2;  // a chain: two or more arguments
struct Function {
    std::string_view name;  // Latin names in lower case
    OpCode op;              // for this number of arguments
    int arguments;          // kTwoOrMore: a chain of the two-operand op, left to right
};

constexpr std::size_t countFunctions() {
    std::size_t n = 0;
    for (const Spelling& spelling : spellings::kAll) {
        n += spellings::isOperator(spelling) ? 0 : 1;
    }
    return n;
}

constexpr auto kFunctions = [] {
    std::array<Function, countFunctions()> functions{};
    std::size_t n = 0;
    for (const Spelling& spelling : spellings::kAll) {
        if (!spellings::isOperator(spelling)) {
            functions[n++] = {
                spelling.text, spelling.op,
                spelling.syntax.form == Syntax::Form::Chain ? kTwoOrMore : spelling.operands};
        }
    }
    return functions;
}();

// A function is called by a name in lower case that is neither an operator nor a draw name; a
// chain folds a two-operand operation.
constexpr bool functionsFitTheGrammar() {
    for (const Spelling& spelling : spellings::kAll) {
        if (spellings::isOperator(spelling)) {
            continue;
        }
        if (!spellings::spelledLikeAName(spelling.text) ||
            spellings::operatorIndex(spelling.text) >= 0 ||
            (spelling.syntax.form == Syntax::Form::Chain && spelling.operands != 2)) {
            return false;
        }
        for (char c : spelling.text) {
            if (c >= 'A' && c <= 'Z') {
                return false;
            }
        }
        for (std::string_view name : kColumnNames) {
            if (name == spelling.text) {
                return false;
            }
        }
    }
    return true;
}
static_assert(functionsFitTheGrammar(), "operation_list.h: a function the grammar cannot call");

// The message for an unknown name: it lists the functions, each name once, in the order of
// kFunctions, separated by blanks.
const char* unknownNamePattern() {
    static const std::string pattern = [] {
        std::string names = msg::kUnknownName;
        bool first = true;
        for (std::size_t i = 0; i < kFunctions.size(); ++i) {
            bool repeated = false;
            for (std::size_t j = 0; j < i; ++j) {
                repeated = repeated || kFunctions[j].name == kFunctions[i].name;
            }
            if (!repeated) {
                names += first ? "" : " ";
                names += kFunctions[i].name;
                first = false;
            }
        }
        return names;
    }();
    return pattern.c_str();
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

std::string format(const char* pattern, const std::string& a, const std::string& b = {}) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, a.c_str(), b.c_str());
    return std::string(withoutCutCharacter(buffer));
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

// Reads the tokens by the grammar and hands what it reads to `Builder` (a syntax tree, or a
// program directly): one grammar and one set of messages for both.
template <class Builder>
class Parser {
public:
    using Node = typename Builder::Node;

    Parser(const std::vector<Token>& tokens, Builder& builder)
        : tokens_(tokens), builder_(builder) {}

    // The formula's node, or empty with error() set.
    std::optional<Node> run() {
        if (peek().kind == TokenKind::End) {
            error_ = {0, msg::kEmpty};
            return std::nullopt;
        }
        Node tree = parseLevel(0);
        if (!failed_ && peek().kind != TokenKind::End) {
            failHere(format(msg::kUnexpected, tokenText(peek())));
        }
        if (failed_) {
            return std::nullopt;
        }
        return tree;
    }

    ReadError& error() { return error_; }

private:
    static std::string tokenText(const Token& token) {
        const std::string text(token.text);
        return token.kind == TokenKind::Bracket ? "[" + text + "]" : text;
    }

    const Token& peek() const { return tokens_[at_]; }
    const Token& take() { return tokens_[at_++]; }
    bool peekIs(TokenKind kind) const { return peek().kind == kind; }

    // The parts read so far hold no error: the first failure is kept here and every part above
    // it returns an empty node at once. A part is returned bare, not wrapped with a flag: a
    // small node then comes back in registers, and nothing is copied through memory it was
    // written to piece by piece.
    Node failAt(int position, std::string reason) {
        error_ = {position, std::move(reason)};
        failed_ = true;
        return Node{};
    }
    Node failHere(std::string reason) { return failAt(peek().position, std::move(reason)); }

    // The infix operator at the cursor if it binds at `level` or tighter.
    const Infix* infixFrom(int level) const {
        const Infix& found = kInfix[kindIndex(peek().kind)];
        return found.level >= level ? &found : nullptr;
    }
    // The prefix operator of `form` at the cursor, or null.
    const Prefix* prefixAt(Syntax::Form form) const {
        const Prefix& found = kPrefix[kindIndex(peek().kind)];
        return found.form == form ? &found : nullptr;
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
    // left-associative). The negation stands where a comparison may and takes a whole
    // comparison.
    Node parseLevel(int level) {
        const Nesting nesting(depth_, kLevels - level + 1);
        if (nesting.tooDeep()) {
            return failHere(msg::kTooDeep);
        }
        const Prefix* negation = level <= kNotLevel ? prefixAt(Syntax::Form::Negation) : nullptr;
        Node left =
            negation != nullptr ? parseNegation(negation->op) : parseSigned(SignedPart::Power);
        if (failed_) {
            return left;
        }
        while (const Infix* found = infixFrom(level)) {
            if (found->level >= kPowerLevel) {
                break;  // read with its left operand, by parsePower
            }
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
    Node parseNegation(OpCode op) {
        take();
        Node operand = parseLevel(kNotLevel);
        if (failed_) {
            return operand;
        }
        return builder_.operation(op, &operand, 1);
    }

    // Signs, then what they apply to. They bind less tightly than ^ (-2^2 is -4); an exponent
    // may carry its own signs, which apply to the exponent alone (2 ^ -1).
    enum class SignedPart { Power, Exponent };

    Node parseSigned(SignedPart part) {
        const Nesting nesting(depth_, 1);
        if (nesting.tooDeep()) {
            return failHere(msg::kTooDeep);
        }
        if (const Prefix* sign = prefixAt(Syntax::Form::Sign)) {
            const OpCode op = sign->op;
            take();
            Node operand = parseSigned(part);
            if (failed_) {
                return operand;
            }
            return builder_.operation(op, &operand, 1);
        }
        if (peekIs(kPlus)) {
            take();
            return parseSigned(part);
        }
        return part == SignedPart::Power ? parsePower() : parsePrimary();
    }

    // a ^ b ^ c is (a ^ b) ^ c.
    Node parsePower() {
        Node left = parsePrimary();
        if (failed_) {
            return left;
        }
        while (const Infix* found = infixFrom(kPowerLevel)) {
            const OpCode op = found->op;
            take();
            Node right = parseSigned(SignedPart::Exponent);
            if (failed_) {
                return right;
            }
            left = pair(op, std::move(left), std::move(right));
        }
        return left;
    }

    Node parsePrimary() {
        switch (peek().kind) {
            case TokenKind::Number:
                return builder_.number(take().number);
            case TokenKind::Name:
            case TokenKind::Bracket:
                return parseName();
            case TokenKind::OpenParen: {
                take();
                Node inner = parseLevel(0);
                if (failed_) {
                    return inner;
                }
                if (!peekIs(TokenKind::CloseParen)) {
                    return failHere(msg::kMissingCloseParen);
                }
                take();
                return inner;
            }
            default:
                return failHere(msg::kMissingOperand);
        }
    }

    Node parseName() {
        const Token& token = peek();
        if (token.text == kNoneName) {
            take();
            return builder_.number(std::numeric_limits<double>::quiet_NaN());
        }
        const int column = columnOfName(token.text);
        if (column >= 0) {
            take();
            int lag = 0;
            if (peekIs(TokenKind::Bracket) && peek().text == kLastYearLag) {
                take();
                return builder_.column(draw_columns::kLastYear + column, 0);
            }
            if (peekIs(TokenKind::Bracket)) {
                lag = parseLag();
                if (failed_) {
                    return Node{};
                }
            }
            return builder_.column(column, lag);
        }
        if (keywordKind(token.text) != TokenKind::End) {
            return failHere(msg::kMissingOperand);  // an operator in brackets: [mod]
        }
        const std::string lower = lowerAscii(token.text);
        bool isFunction = false;
        for (const Function& function : kFunctions) {
            isFunction = isFunction || function.name == lower;
        }
        if (!isFunction) {
            return failHere(format(unknownNamePattern(), std::string(token.text)));
        }
        take();
        if (!peekIs(TokenKind::OpenParen)) {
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
            if (!peekIs(TokenKind::Comma)) {
                break;
            }
            take();
        }
        if (!peekIs(TokenKind::CloseParen)) {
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
    ReadError error_;
    bool failed_ = false;
    std::size_t at_ = 0;
    int depth_ = 0;
};

}  // namespace

int columnOfName(std::string_view name) {
    // 红1..红6 and 蓝, most of what formulas name, without a search.
    constexpr std::string_view kRed = "红";
    if (name.size() == kRed.size() + 1 && name.substr(0, kRed.size()) == kRed &&
        name.back() >= '1' && name.back() <= '0' + kMostRedsDrawn) {
        return name.back() - '1';
    }
    if (name == kColumnNames[draw_columns::kBlue]) {
        return draw_columns::kBlue;
    }
    if (const int column = frontOrBackColumn(name); column >= 0) {
        return column;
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
    for (const OtherName& other : kOtherNames) {
        if (other.name == name) {
            return other.column;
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

// The tokens of a formula into `tokens`, or false with why it cannot be read. Full-width forms
// are read as plain ones ("红１＋红２" is 红1+红2), each one character for one, so the places of
// the tokens and of an error count the characters typed; the tokens view `plain` when the
// formula holds such a form.
bool formulaTokens(std::string_view formula, std::string& plain, std::vector<Token>& tokens,
                   ReadError& error) {
    if (!tokenizeInto(halfWidth(formula, plain), tokens, error)) {
        return false;
    }
    // The later stages walk the tree recursively and number its working columns in 16 bits; a
    // bound on the tokens bounds both, far above any formula a player writes.
    constexpr std::size_t kMaxTokens = 4000;
    if (tokens.size() > kMaxTokens) {
        error = {0, msg::kTooLong};
        return false;
    }
    return true;
}

}  // namespace

Result<SyntaxNode> parseFormula(std::string_view formula) {
    std::vector<Token> tokens;
    std::string plain;
    ReadError error;
    if (!formulaTokens(formula, plain, tokens, error)) {
        return Error{readErrorMessage(error)};
    }
    TreeBuilder builder;
    Parser<TreeBuilder> parser(tokens, builder);
    auto tree = parser.run();
    if (!tree) {
        return Error{readErrorMessage(parser.error())};
    }
    return std::move(*tree);
}

ProgramPtr readProgram(std::string_view formula, ReadError& error) {
    // Reused from formula to formula on this thread.
    thread_local std::vector<Token> tokens;
    std::string plain;
    if (!formulaTokens(formula, plain, tokens, error)) {
        return nullptr;
    }
    ProgramBuilder builder;
    Parser<ProgramBuilder> parser(tokens, builder);
    const auto result = parser.run();
    if (!result) {
        error = std::move(parser.error());
        return nullptr;
    }
    // 无 makes the draws where the formula's value is 无 make no call (see Program).
    builder.setReadsNone(formula.find(kNoneName) != std::string_view::npos &&
                         std::any_of(tokens.begin(), tokens.end(),
                                     [](const Token& token) { return token.text == kNoneName; }));
    if (builder.complete()) {
        return ProgramPtr(builder.finish(std::string(formula), *result));
    }
    // A part the builder leaves to the tree compiler (an iif): read again into a tree.
    TreeBuilder trees;
    Parser<TreeBuilder> again(tokens, trees);
    auto tree = again.run();
    if (!tree) {
        error = std::move(again.error());
        return nullptr;
    }
    return ProgramPtr(compileTree(std::move(*tree), builder.readsNone()));
}

Result<ProgramPtr> compileFormula(std::string_view formula) {
    ReadError error;
    ProgramPtr program = readProgram(formula, error);
    if (!program) {
        return Error{readErrorMessage(error)};
    }
    return program;
}

std::optional<NewestDrawValues> newestDrawValues(std::string_view formula,
                                                 const DrawHistory& history, std::size_t count) {
    if (count == 0 || count > kMostNewestDraws) {
        return std::nullopt;
    }
    thread_local std::vector<Token> tokens;
    std::string plain;
    ReadError error;
    if (!formulaTokens(formula, plain, tokens, error)) {
        return std::nullopt;
    }
    thread_local std::vector<NewestDrawsBuilder::Outcome> parts;
    NewestDrawsBuilder builder(history, count, parts);
    const auto read = Parser<NewestDrawsBuilder>(tokens, builder).run();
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

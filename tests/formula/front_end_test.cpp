// The front end made from operation_list.h: every row and alias is read as its syntax says, the
// lexer hands token kinds, a reading error keeps its place as a number, and a typed formula's
// error counts that place in the text the player typed.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/common/utf8_text.h"
#include "core/formula/formula_messages.h"
#include "core/formula/lexer.h"
#include "core/formula/parser.h"
#include "core/formula/program.h"
#include "core/formula/spellings.h"
#include "core/formula/typed_formula.h"

namespace strikeout {
namespace {

namespace msg = formula_messages;

// Upper-cases ASCII letters only; the bytes of a multi-byte UTF-8 character are all 0x80 or above,
// so Chinese spellings pass through unchanged and only Latin spellings such as "mod" become "MOD".
std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// A formula that uses `spelling` once, as its syntax says, over the operands 7, 3 and 2.
std::string formulaUsing(const spellings::Spelling& spelling, std::string_view text) {
    const std::string op(text);
    // Builds a text in which the spelling itself is the root: an infix goes between 7 and 3, a
    // sign or negation goes before 7, and a call gets as many arguments as the spelling's own
    // count.
    switch (spelling.syntax.form) {
        case Syntax::Form::Infix:
            return "7 " + op + " 3";
        case Syntax::Form::Sign:
        case Syntax::Form::Negation:
            return op + " 7";
        case Syntax::Form::Call:
            return op + (spelling.operands == 1   ? "(7)"
                         : spelling.operands == 2 ? "(7, 3)"
                                                  : "(7, 3, 2)");
        // A chain gets exactly two arguments, so no folding puts a second node at the root and the
        // operand count still matches the arity.
        case Syntax::Form::Chain:
            return op + "(7, 3)";
    }
    return {};
}

TEST(FrontEnd, EveryRowAndAliasOfTheListIsReadAsItsOperation) {
    // The list must hold more spellings than there are opcodes, so the loop also walks aliases,
    // not just one text per operation.
    ASSERT_GT(spellings::kAll.size(), static_cast<std::size_t>(OpCode::Count));
    for (const spellings::Spelling& spelling : spellings::kAll) {
        // Each spelling is read both as written and in ASCII upper case, so Latin spellings must
        // be read without regard to case.
        for (const std::string& text : {std::string(spelling.text), upper(spelling.text)}) {
            const std::string formula = formulaUsing(spelling, text);
            SCOPED_TRACE(formula);
            const auto tree = parseFormula(formula);
            ASSERT_TRUE(tree) << tree.error();
            ASSERT_EQ(tree->kind, SyntaxNode::Kind::Operation);
            EXPECT_EQ(tree->op, spelling.op);
            // The operand count must equal the arity that `operation()` gives for the op, so a
            // call form cannot silently take a different number of arguments.
            EXPECT_EQ(tree->operands.size(),
                      static_cast<std::size_t>(operation(spelling.op).arity));
        }
    }
}

TEST(FrontEnd, TheListDecidesLevelsArgumentCountsAndChains) {
    struct Case {
        const char* formula;
        OpCode root;
    };
    const Case cases[] = {
        {"1 or 2 and 3", OpCode::Or},
        {"not 1 = 2", OpCode::Not},
        {"1 = 2 + 3", OpCode::Equal},
        {"1 + 2 mod 3", OpCode::Add},
        {"1 mod 2 \\ 3", OpCode::Modulo},
        {"1 \\ 2 * 3", OpCode::IntegerDivide},
        {"-2 ^ 2", OpCode::Negate},
        {"2 ^ -1", OpCode::Power},
        {"1 == 2", OpCode::Equal},
        {"1 != 2", OpCode::NotEqual},
        {"IF(1, 2, 3)", OpCode::Iif},
        {"round(2.5)", OpCode::Round},
        {"round(2.5, 1)", OpCode::RoundDigits},
    };
    for (const Case& c : cases) {
        const auto tree = parseFormula(c.formula);
        ASSERT_TRUE(tree) << c.formula << ": " << tree.error();
        EXPECT_EQ(tree->op, c.root) << c.formula;
    }
    // max(a, b, c) is max(max(a, b), c).
    const auto chain = parseFormula("max(1, 2, 3)");
    ASSERT_TRUE(chain);
    ASSERT_EQ(chain->operands.size(), 2U);
    EXPECT_EQ(chain->operands[0].op, OpCode::Max);
    EXPECT_EQ(chain->operands[1].number, 3);
}

TEST(FrontEnd, TheLexerHandsKindsNotTexts) {
    std::vector<Token> tokens;
    ReadError error;
    ASSERT_TRUE(tokenizeInto("红1<=2 MOD [蓝]<>(3,x)!=== not", tokens, error));
    // Numbers, names and bracketed names share generic kinds, while each operator has a kind of
    // its own. "[蓝]" is one Bracket token. "!===" splits into "!=" then "==", and End always
    // closes the list.
    const std::vector<TokenKind> kinds = {
        TokenKind::Name,    operatorKind("<="),  TokenKind::Number,     operatorKind("mod"),
        TokenKind::Bracket, operatorKind("<>"),  TokenKind::OpenParen,  TokenKind::Number,
        TokenKind::Comma,   TokenKind::Name,     TokenKind::CloseParen, operatorKind("!="),
        operatorKind("=="), operatorKind("not"), TokenKind::End,
    };
    ASSERT_EQ(tokens.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(tokens[i].kind, kinds[i]) << i << ": " << tokens[i].text;
    }
    // Places in characters: 红1 is two of them.
    EXPECT_EQ(tokens[1].position, 3);
    EXPECT_EQ(tokens[3].position, 7);
    // The token keeps the text as typed, "MOD", while its kind is the one for "mod".
    EXPECT_EQ(tokens[3].text, "MOD");
    EXPECT_EQ(tokens.back().position, 29);
    // Every operator has a kind of its own; a name is never one.
    EXPECT_NE(operatorKind("-"), operatorKind("+"));
    EXPECT_NE(operatorKind("="), operatorKind("=="));
    // `operatorKind` gives End for any text that is not an operator, such as a function name.
    // `keywordKind` ignores case but does not take "ac".
    EXPECT_EQ(operatorKind("abs"), TokenKind::End);
    EXPECT_EQ(keywordKind("And"), operatorKind("and"));
    EXPECT_EQ(keywordKind("ac"), TokenKind::End);
}

TEST(FrontEnd, AReadingErrorKeepsItsPlaceAsANumber) {
    struct Case {
        const char* formula;
        int position;
        std::string reason;
    };
    // Places count characters from 1, and an error at the end points one past the text: "红1+" has
    // 3 characters, so the error is at 4. An argument-count error points at the closing
    // parenthesis, as in the 9th character of "abs(1, 2)". The empty formula has place 0.
    const Case cases[] = {
        {"", 0, msg::kEmpty},
        {"红1+", 4, msg::kMissingOperand},
        {"(红1+红2", 7, msg::kMissingCloseParen},
        {"红1 ! 2", 4, "不认识的字符“!”"},
        {"蓝 mod mod 2", 7, msg::kMissingOperand},
        {"[mod]", 1, msg::kMissingOperand},
        {"abs(1, 2)", 9, "函数 abs 需要 1 个参数"},
        {"round()", 7, msg::kMissingOperand},
        {"ROUND(1, 2, 3)", 14, "函数 round 需要 1 或 2 个参数"},
        {"max(1)", 6, "函数 max 需要至少 2 个参数"},
        {"蓝[100]", 2, "“[100]”不对：名称后的方括号里写 0 到 99 的整数期数"},
        // Full-width forms are one character each, as typed.
        {"（红１＋红２", 7, msg::kMissingCloseParen},
        {"红１　！　２", 4, "不认识的字符“!”"},
        {"红１＋＋", 5, msg::kMissingOperand},
    };
    for (const Case& c : cases) {
        ReadError error;
        // `readProgram` must return null and fill both the place and the reason.
        EXPECT_EQ(readProgram(c.formula, error), nullptr) << c.formula;
        EXPECT_EQ(error.position, c.position) << c.formula;
        EXPECT_EQ(error.reason, c.reason) << c.formula;
        const auto compiled = compileFormula(c.formula);
        ASSERT_FALSE(compiled);
        // `compileFormula` must fail with exactly the text that `readErrorMessage` makes from the
        // same error, so both ways of reading report alike.
        EXPECT_EQ(compiled.error(), readErrorMessage(error));
    }
}

TEST(FrontEnd, TheUnknownNameMessageListsTheFunctionsOfTheList) {
    // An unknown name is reported at its first character. The expected text must follow any change
    // to the names or functions that the list offers.
    const auto compiled = compileFormula("红7+1");
    ASSERT_FALSE(compiled);
    EXPECT_EQ(compiled.error(),
              "第 1 个字符处：不认识的名称“红7”，可用的名称是 红1 到 红6、蓝、期号、出1 到 "
              "出6、日、月、年、星期、和值、跨度、AC、质数个数、奇数个数、大号个数、尾和、"
              "连号个数（名称后写 [k] 取 k 期之前的值，k 为 0 到 99），可用的函数是 abs int fix "
              "sgn sqr exp log sin cos tan atn round iif if 数字和 尾 头 max min");
}

// A message cut at its byte limit never ends inside a character: it goes into JSON as it is.
TEST(FrontEnd, ALongNameOrNumberInAMessageIsCutBetweenCharacters) {
    // The 0 to 2 leading 'x' bytes shift the 3-byte characters against any byte limit, so a cut
    // can fall at each offset inside a character.
    for (int extra = 0; extra < 3; ++extra) {
        const std::string name = std::string(static_cast<std::size_t>(extra), 'x') + [] {
            std::string text;
            for (int i = 0; i < 200; ++i) {
                text += "红";
            }
            return text;
        }();
        for (const std::string& formula :
             {name + "+1", "1+" + name, "1%" + name, name + "(1)", "1.2.3" + name}) {
            const auto compiled = compileFormula(formula);
            ASSERT_FALSE(compiled) << formula;
            // Both the plain and the typed compilers must give well-formed UTF-8.
            EXPECT_TRUE(isValidUtf8(compiled.error())) << compiled.error();
            const auto typed = compileTypedFormula(formula);
            ASSERT_FALSE(typed) << formula;
            EXPECT_TRUE(isValidUtf8(typed.error())) << typed.error();
        }
    }
}

TEST(FrontEnd, ATypedFormulaIsReadWithModAndItsErrorsPlacedInTheTypedText) {
    // Each "%" is read as " mod ", and the text kept is the rewritten one.
    const auto typed = compileTypedFormula("红1%7+蓝");
    ASSERT_TRUE(typed) << typed.error();
    EXPECT_EQ(typed->text, "红1 mod 7+蓝");
    EXPECT_EQ(typed->program->tree().op, OpCode::Add);
    EXPECT_EQ(typed->program->tree().operands[0].op, OpCode::Modulo);

    struct Case {
        const char* typed;
        std::string message;
    };
    const Case cases[] = {
        // "红1 mod  mod 2" fails at its 9th character, the second "%" typed.
        {"红1%%2", "第 4 个字符处：这里缺少一个数、名称或括号"},
        // Past the end of the text read: as far past the end of the typed text.
        {"红1%", "第 4 个字符处：这里缺少一个数、名称或括号"},
        {"(红1%2", "第 6 个字符处：缺少右括号“)”"},
        {"红1%2 ! 3", "第 6 个字符处：不认识的字符“!”"},
        // No "%": the place as read.
        {"红1 + ", "第 6 个字符处：这里缺少一个数、名称或括号"},
        {"", "公式是空的"},
        // "％" is "%" typed in full width.
        {"红１％％２", "第 4 个字符处：这里缺少一个数、名称或括号"},
        {"（红１％２　！", "第 7 个字符处：不认识的字符“!”"},
    };
    for (const Case& c : cases) {
        const auto result = compileTypedFormula(c.typed);
        ASSERT_FALSE(result) << c.typed;
        EXPECT_EQ(result.error(), c.message) << c.typed;
    }
    // Each "%" becomes " mod " on its own, so two in a row leave two spaces between the mods.
    EXPECT_EQ(typedFormula("红1%%2"), "红1 mod  mod 2");
    EXPECT_EQ(typedFormula("（红１＋蓝）％７"), "(红1+蓝) mod 7")
        << "the text kept holds the plain forms";
    std::string appended = "x|";
    // The rewritten text is added after what the string already holds and does not replace it.
    appendTypedFormula(appended, "蓝%2");
    EXPECT_EQ(appended, "x|蓝 mod 2");
}

}  // namespace
}  // namespace strikeout

#include "core/prediction/search_criteria.h"

#include <gtest/gtest.h>

namespace strikeout {
namespace {

CriteriaTexts texts(const char* accuracySign, const char* accuracy, const char* longestRun,
                    const char* longestSign, const char* longest) {
    CriteriaTexts texts;
    texts.accuracySign = accuracySign;
    texts.accuracy = accuracy;
    texts.longestRun = longestRun;
    texts.longestSign = longestSign;
    texts.longest = longest;
    return texts;
}

std::optional<CandidateFilter> filterOf(const CriteriaTexts& texts) {
    const auto read = readCriteria(texts);
    const auto* filter = std::get_if<CandidateFilter>(&read);
    return filter != nullptr ? std::optional(*filter) : std::nullopt;
}

CriteriaFault faultOf(const CriteriaTexts& texts) {
    const auto read = readCriteria(texts);
    const auto* fault = std::get_if<CriteriaFault>(&read);
    EXPECT_NE(fault, nullptr) << texts.accuracy << " " << texts.longest;
    return fault != nullptr ? *fault : CriteriaFault{};
}

CandidateFilter filter(Comparison accuracySign, double accuracy, RunKind longestRun,
                       Comparison longestSign, double longest,
                       FormulaKind kind = FormulaKind::Number) {
    return {.accuracySign = accuracySign,
            .accuracy = accuracy,
            .longestRun = longestRun,
            .longestSign = longestSign,
            .longest = longest,
            .kind = kind};
}

CriteriaTexts ofKind(CriteriaTexts texts, std::string_view kind) {
    texts.kind = kind;
    return texts;
}

TEST(SearchCriteria, TextsBecomeTheirFilter) {
    using enum Comparison;
    const struct {
        CriteriaTexts texts;
        CandidateFilter filter;
    } cases[] = {
        {texts(">", "81.81", "最高连对", ">", "0"),
         filter(Greater, 81.81, RunKind::Right, Greater, 0)},
        {texts(">", "81.81", "最高连错", "<", "3"),
         filter(Greater, 81.81, RunKind::Wrong, Less, 3)},
        {texts("<", "-1E1", "最高连错", "<", "3.5"), filter(Less, -10, RunKind::Wrong, Less, 3.5)},
        // Blanks around a number are harmless.
        {texts("=", "100", "最高连对", "=", " 2 "), filter(Equal, 100, RunKind::Right, Equal, 2)},
        // Full-width forms, as a Chinese input method types them, are plain ones.
        {texts(">", "８１．８１", "最高连对", ">", "　２　"),
         filter(Greater, 81.81, RunKind::Right, Greater, 2)},
        // The kind searched, by its name in the list.
        {ofKind(texts(">", "50", "最高连对", ">", "0"), "杀尾"),
         filter(Greater, 50, RunKind::Right, Greater, 0, FormulaKind::Tail)},
        {ofKind(texts(">", "10", "最高连对", ">", "0"), "定胆"),
         filter(Greater, 10, RunKind::Right, Greater, 0, FormulaKind::Pick)},
    };
    for (const auto& c : cases) {
        const auto filter = filterOf(c.texts);
        ASSERT_TRUE(filter) << c.texts.accuracy << " " << c.texts.longest;
        EXPECT_EQ(filter->kind, c.filter.kind);
        EXPECT_EQ(filter->accuracySign, c.filter.accuracySign);
        EXPECT_EQ(filter->accuracy, c.filter.accuracy);
        EXPECT_EQ(filter->longestRun, c.filter.longestRun);
        EXPECT_EQ(filter->longestSign, c.filter.longestSign);
        EXPECT_EQ(filter->longest, c.filter.longest);
        EXPECT_FALSE(filter->asksForward());
    }
}

TEST(SearchCriteria, NumbersThatAreNoNumberAreFaultsInThePlayersWords) {
    const struct {
        CriteriaTexts texts;
        CriteriaField field;
        const char* message;
    } cases[] = {
        {texts(">", "abc", "最高连对", ">", "0"), CriteriaField::Accuracy,
         "准确率“abc”不是数字，没有公式符合条件"},
        {texts(">", "81.81 or 1=1", "最高连对", ">", "x"), CriteriaField::Accuracy,
         "准确率“81.81 or 1=1”不是数字，没有公式符合条件"},
        {texts(">", "", "最高连对", ">", "0"), CriteriaField::Accuracy,
         "准确率“”不是数字，没有公式符合条件"},
        {texts(">", "93.75'", "最高连对", ">", "0"), CriteriaField::Accuracy,
         "准确率“93.75'”不是数字，没有公式符合条件"},
        {texts(">", "81.81", "最高连对", ">", "x"), CriteriaField::Longest,
         "最高连对的值“x”不是数字，没有公式符合条件"},
        {texts(">", "1", "最高连错", ">", "  "), CriteriaField::Longest,
         "最高连错的值“  ”不是数字，没有公式符合条件"},
    };
    for (const auto& c : cases) {
        const CriteriaFault fault = faultOf(c.texts);
        EXPECT_EQ(fault.field, c.field) << c.message;
        EXPECT_EQ(fault.message, c.message);
    }
}

TEST(SearchCriteria, TheForwardRecordCriterionIsTypedAndCheckedLikeTheOthers) {
    CriteriaTexts asked = texts(">", "93.75", "最高连对", ">", "0");
    asked.forwardMinCalls = "20";
    asked.forwardSign = "<";
    asked.forwardAccuracy = "93.75";
    auto filter = filterOf(asked);
    ASSERT_TRUE(filter);
    EXPECT_TRUE(filter->asksForward());
    EXPECT_EQ(filter->forwardMinCalls, 20);
    EXPECT_EQ(filter->forwardAccuracy, 93.75);
    EXPECT_EQ(filter->forwardSign, Comparison::Less);

    const struct {
        const char* calls;
        const char* accuracy;
        CriteriaField field;
        const char* message;
    } faults[] = {
        {"x", "", CriteriaField::ForwardMinCalls,
         "加入后次数“x”不是 0 或更大的整数，没有公式符合条件"},
        {"-1", "", CriteriaField::ForwardMinCalls,
         "加入后次数“-1”不是 0 或更大的整数，没有公式符合条件"},
        {"2.5", "x", CriteriaField::ForwardMinCalls,
         "加入后次数“2.5”不是 0 或更大的整数，没有公式符合条件"},
        {"", "90 or 1=1", CriteriaField::ForwardAccuracy,
         "加入后准确率“90 or 1=1”不是数字，没有公式符合条件"},
    };
    for (const auto& c : faults) {
        CriteriaTexts wrong = asked;
        wrong.forwardMinCalls = c.calls;
        wrong.forwardAccuracy = c.accuracy;
        const CriteriaFault fault = faultOf(wrong);
        EXPECT_EQ(fault.field, c.field) << c.message;
        EXPECT_EQ(fault.message, c.message);
    }
    // The criteria before it are read first.
    CriteriaTexts both = asked;
    both.accuracy = "y";
    both.forwardMinCalls = "x";
    EXPECT_EQ(faultOf(both).field, CriteriaField::Accuracy);
}

TEST(SearchCriteria, ListTextsThatAreNoItemAreAFaultBeforeAnyNumber) {
    const struct {
        const char* accuracySign;
        const char* longestRun;
        const char* longestSign;
        const char* forwardSign;
    } unknown[] = {
        {"", "最高连对", ">", ">"},   {">=", "最高连对", ">", ">"}, {">", "id", ">", ">"},
        {">", "", ">", ">"},          {">", "最高连对", ">=", ">"}, {">", "连对", "<", ">"},
        {">", "最高连对", ">", "<>"},
    };
    for (const auto& c : unknown) {
        CriteriaTexts wrong = texts(c.accuracySign, "abc", c.longestRun, c.longestSign, "0");
        wrong.forwardSign = c.forwardSign;
        const CriteriaFault fault = faultOf(wrong);
        EXPECT_EQ(fault.field, CriteriaField::List) << c.accuracySign << c.longestRun;
        EXPECT_EQ(fault.message, kUnknownCriteriaText);
    }
    // A kind is one of the list's names, not its word.
    for (const char* kind : {"tail", "", "杀"}) {
        EXPECT_EQ(faultOf(ofKind(texts(">", "abc", "最高连对", ">", "0"), kind)).field,
                  CriteriaField::List)
            << kind;
    }
}

TEST(PageChoices, EveryItemTextStandsForItsOwnValue) {
    EXPECT_EQ(choiceOf(kSignChoices, "<"), Comparison::Less);
    EXPECT_EQ(choiceOf(kRunKindChoices, "连错"), RunKind::Wrong);
    EXPECT_EQ(choiceOf(kLongestRunChoices, "最高连错"), RunKind::Wrong);
    EXPECT_EQ(choiceOf(kBlueModeChoices, "大小"), BlueMode::Size);
    EXPECT_EQ(choiceOf(kRunKindChoices, "最高连对"), std::nullopt);
    EXPECT_EQ(choiceOf(kBlueModeChoices, ""), std::nullopt);
    EXPECT_EQ(textOf(kLongestRunChoices, RunKind::Right), "最高连对");
    EXPECT_EQ(kBlueModeTexts, (std::array<std::string_view, 3>{"单码", "单双", "大小"}));
    EXPECT_EQ(kFormulaKindTexts, (std::array<std::string_view, 3>{"杀号", "杀尾", "定胆"}));
    EXPECT_EQ(choiceOf(kFormulaKindChoices, "杀尾"), FormulaKind::Tail);
}

}  // namespace
}  // namespace strikeout

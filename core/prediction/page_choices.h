#pragma once
// The choices of the computation pages' drop-down lists: each item's exact text beside the
// value it stands for, in list order. The pages build their lists from these tables, the
// command line checks its options against them, and both turn a text into its value here,
// once; the core takes the values.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/calls/call_rule.h"
#include "core/common/formula_kind.h"
#include "core/db/candidate_filter.h"

namespace strikeout {

// The lists' values: how a statistic is compared with its threshold (Comparison), which run is
// counted, the current one or the longest (RunKind; both in core/db/candidate_filter.h), the
// blue call mode (BlueMode), and the kind of formula searched (FormulaKind, listed by its name:
// 杀号, 杀尾, 定胆).

template <class Value>
struct Choice {
    Value value;
    std::string_view text;
};

inline constexpr std::array<Choice<Comparison>, 3> kSignChoices = {{
    {Comparison::Greater, ">"},
    {Comparison::Less, "<"},
    {Comparison::Equal, "="},
}};
inline constexpr std::array<Choice<RunKind>, 2> kRunKindChoices = {{
    {RunKind::Right, "连对"},
    {RunKind::Wrong, "连错"},
}};
inline constexpr std::array<Choice<RunKind>, 2> kLongestRunChoices = {{
    {RunKind::Right, "最高连对"},
    {RunKind::Wrong, "最高连错"},
}};
inline constexpr std::array<Choice<BlueMode>, 3> kBlueModeChoices = {{
    {BlueMode::SingleNumber, "单码"},
    {BlueMode::Parity, "单双"},
    {BlueMode::Size, "大小"},
}};
inline constexpr std::array<Choice<FormulaKind>, 3> kFormulaKindChoices = {{
    {FormulaKind::Number, "杀号"},
    {FormulaKind::Tail, "杀尾"},
    {FormulaKind::Pick, "定胆"},
}};

// The value an item text stands for; nullopt for a text that is none of the items (no item
// chosen, say).
template <class Value, std::size_t N>
constexpr std::optional<Value> choiceOf(const std::array<Choice<Value>, N>& choices,
                                        std::string_view text) {
    for (const Choice<Value>& choice : choices) {
        if (choice.text == text) {
            return choice.value;
        }
    }
    return std::nullopt;
}

// The item text of a value.
template <class Value, std::size_t N>
constexpr std::string_view textOf(const std::array<Choice<Value>, N>& choices, Value value) {
    for (const Choice<Value>& choice : choices) {
        if (choice.value == value) {
            return choice.text;
        }
    }
    return {};
}

// The item texts in list order.
template <class Value, std::size_t N>
constexpr std::array<std::string_view, N> textsOf(const std::array<Choice<Value>, N>& choices) {
    std::array<std::string_view, N> texts{};
    for (std::size_t i = 0; i < N; ++i) {
        texts[i] = choices[i].text;
    }
    return texts;
}

// The item texts of the signs, the current runs, the longest runs, the blue modes and the kinds.
inline constexpr std::array<std::string_view, 3> kSignTexts = textsOf(kSignChoices);
inline constexpr std::array<std::string_view, 2> kRunKindTexts = textsOf(kRunKindChoices);
inline constexpr std::array<std::string_view, 2> kLongestRunTexts = textsOf(kLongestRunChoices);
inline constexpr std::array<std::string_view, 3> kBlueModeTexts = textsOf(kBlueModeChoices);
inline constexpr std::array<std::string_view, 3> kFormulaKindTexts = textsOf(kFormulaKindChoices);

}  // namespace strikeout

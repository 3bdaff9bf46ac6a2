#pragma once
// A formula written together with its kind, as the formula files carry it (a list file's first
// cell, a line of the starter formulas): the formula, then whitespace and the kind's name,
// "蓝*2+3 杀尾". The last whitespace-separated word of the text is the kind when it is exactly
// "杀号", "杀尾", "定胆", "路K" or "段W" (K, W: 2..11) and a formula stands before it; no formula
// can end in such a word, as the language has no such name. A text without one is a number kill
// (杀号), taken whole. Whitespace here is a space, a tab or the ideographic space U+3000.

#include <string>
#include <string_view>

#include "core/common/formula_kind.h"

namespace strikeout {

struct FormulaWithKind {
    std::string_view formula;  // a view into the text read
    FormulaKind kind = FormulaKind::Number;

    bool operator==(const FormulaWithKind&) const = default;
};

namespace formula_with_kind_detail {

inline constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

// The length of the whitespace that ends text[0, end), 0 when none.
constexpr std::size_t spaceBefore(std::string_view text, std::size_t end) {
    if (end >= 1 && (text[end - 1] == ' ' || text[end - 1] == '\t')) {
        return 1;
    }
    if (end >= kIdeographicSpace.size() &&
        text.substr(end - kIdeographicSpace.size(), kIdeographicSpace.size()) ==
            kIdeographicSpace) {
        return kIdeographicSpace.size();
    }
    return 0;
}

// text[0, end) without the whitespace that ends it.
constexpr std::size_t trimmedEnd(std::string_view text, std::size_t end) {
    while (const std::size_t space = spaceBefore(text, end)) {
        end -= space;
    }
    return end;
}

}  // namespace formula_with_kind_detail

// The formula and the kind of a text written with its kind (see above). Without a kind name the
// formula is the whole text, unchanged, and the kind is 杀号; with one, the formula is the text
// before it, less the whitespace between them.
inline FormulaWithKind splitKindName(std::string_view text) {
    using namespace formula_with_kind_detail;
    const std::size_t wordEnd = trimmedEnd(text, text.size());
    // The last word: back to the whitespace before it.
    std::size_t wordStart = wordEnd;
    while (wordStart > 0 && spaceBefore(text, wordStart) == 0) {
        --wordStart;
    }
    const auto kind = kindOfName(text.substr(wordStart, wordEnd - wordStart));
    if (!kind || wordStart == 0) {
        return {text, FormulaKind::Number};  // no kind name, or a name with no formula before it
    }
    const std::size_t formulaEnd = trimmedEnd(text, wordStart);
    if (formulaEnd == 0) {
        return {text, FormulaKind::Number};
    }
    return {text.substr(0, formulaEnd), *kind};
}

// How a formula of a kind is written: a tail, residue or block kill or a pick with " " and its
// kind's name after it ("蓝*2+3 杀尾"), a number kill bare, as every file wrote it before there
// were kinds.
inline std::string withKindName(std::string_view formula, FormulaKind kind) {
    std::string text(formula);
    if (kind != FormulaKind::Number) {
        text += ' ';
        text += kindName(kind);
    }
    return text;
}

}  // namespace strikeout
